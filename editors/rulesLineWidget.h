#pragma once

#include "model/deviceConfiguration.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class systemConfiguration;

namespace Ui
{
class rulesLineWidget;
}

// Rules tab page: the installation's inter-device direction rules and fire-relay rules. Every edit
// goes at once into the rule shown; the zones and loops that edits on other pages take away the
// configuration carries to every rule, and the page shows what the rules then hold.
class rulesLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit rulesLineWidget(QWidget* parent = nullptr);
    ~rulesLineWidget() override;

    void SetConfiguration(systemConfiguration* configuration, deviceConfiguration::Type type);
    void ClearView();
    void SetDirRule(int index);
    void SetDirRuleEnabled(bool enabled);
    void SetRelayRule(int index);
    void SetRelayRuleEnabled(bool enabled);
    // The rules shown again as the configuration now holds them, each on the source it showed while
    // the rule still has it.
    void Show();

signals:
    void MessageRequest(QString headerStr, QString dataStr);

private slots:
    void DevAreaAdd();
    void DevAreaDel();
    void DevZoneAdd();
    void DevZoneDel();
    void RelayAreaAdd();
    void RelayAreaDel();
    void DirDevNumChanged(QString value);
    void DirNumChanged(QString value);
    void RelayDevNumChanged(QString value);
    void RelayNumChanged(QString value);
    void DirDevAreaChanged(QString value);
    void DirDevZoneChanged(QString value);
    void RelayDevAreaChanged(QString value);
    void DirAreaButtonPressed(int index);
    void DirZoneButtonPressed(int index);
    void RelayAreaButtonPressed(int index);

private:
    // The two sections: a direction or a fire relay of the target device.
    enum Section { DirSection, RelaySection };
    // The three kinds of rule sources: zones and loops of a direction rule, zones of a relay rule.
    enum Kind { DirAreas, DirLoops, RelayAreas };

    struct SectionView
    {
        QGroupBox* box;
        QComboBox* target;
        QComboBox* items;
        QLabel* itemsLabel;
        QString noItems;
        int itemCount;
        int ruleIndex = -1;
        QList<QMetaObject::Connection> targetLinks;
        // The rule has its target and its direction or relay: its sources are open to change.
        bool sourcesOpen = false;
    };
    struct SourceView
    {
        Section section;
        QComboBox* sources;
        QComboBox* candidates;
        QGroupBox* group;
        QList<QPushButton*> buttons;
    };

    SectionView& View(Section section) { return section == DirSection ? dirView : relayView; }
    SourceView& Sources(Kind kind) { return sourceViews[kind]; }
    QList<Kind> KindsOf(Section section) const;
    bool RuleSelected(Section section) const;

    // Rule record access, by section and kind.
    quint8 TargetDevice(Section section) const;
    void SetTargetDevice(Section section, quint8 device);
    quint8 TargetItem(Section section) const;
    void SetTargetItem(Section section, quint8 item);
    quint8 SourceDevice(Kind kind, int slot) const;
    quint32 SourceMask(Kind kind, int slot) const;
    void SetSource(Kind kind, int slot, quint8 device, quint32 mask);
    int SourceSlot(Kind kind, quint8 device) const;

    // Target items: directions 1..8 or relays 1..10 of the target device.
    QString ItemText(Section section, int item) const;
    int ItemNumber(Section section, const QString& text) const;
    bool ItemInUse(Section section, int slot, int item) const;

    void ConnectTargets(Section section);
    void DisconnectTargets(Section section);
    void ShowDeviceLists(Section section);
    void ClearSectionView(Section section);
    // A rule shown anew shows its first source; shown again, the source it showed.
    void RuleFill(Section section, bool anew);
    // The rule's sources of a kind, each once and in number order.
    void ListSources(Kind kind, int fallback, bool anew);
    // The list's entries of the rule's source devices of a kind.
    QStringList SourceEntries(Kind kind) const;
    void FillItemList(Section section);
    void TargetChanged(Section section, const QString& value);
    void ItemChanged(Section section, const QString& value);
    // Closed sources show the rule's first source, as the rule shown anew does, out of reach.
    void SetSourcesEnabled(Section section, bool enabled);
    void EnableSources(Section section, bool enabled);
    void DropFromSources(Section section, quint8 device);
    void SourceAdd(Kind kind);
    void SourceDel(Kind kind);
    void SourceChanged(Kind kind, const QString& value);
    void SourceButtonPressed(Kind kind, int index);
    void UpdateAreaButtons(Kind kind, int slot);
    void UpdateLoopButton(int slot, int loop);
    void ShowNoSource(Kind kind);
    // A loop button's first line.
    QString LoopText(int loop) const;
    // The buttons of a source device marked as the rule holds its mask.
    void ShowMembers(Kind kind, int device);

    Ui::rulesLineWidget* ui;
    systemConfiguration* configuration = nullptr;
    bool bound = false;
    const QColor memberColor = QColor(29, 140, 16);
    QColor defaultColor;
    const QString loopWord = QStringLiteral("Шлейф");
    QStringList relayNames;
    QList<QPushButton*> loopButtons;
    QList<QPushButton*> dirAreaButtons;
    QList<QPushButton*> relayAreaButtons;
    SectionView dirView;
    SectionView relayView;
    QList<SourceView> sourceViews;
};
