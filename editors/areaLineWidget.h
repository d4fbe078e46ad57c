#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class AreaSettings;
class QPushButton;
class ZoneSettings;
class addrZoneSettings;

namespace Ui {
class areaLineWidget;
}

// One zone row of the zones tab: the loops or addressable sensors that belong to one zone. A click
// changes the zone's members and asks for the edit to be carried; what that takes from other zones
// and records is the configuration's to carry, and every row then shows what it holds.
class areaLineWidget : public QWidget
{
    Q_OBJECT

public:
    enum LineType { LoopLine = 0, SensorLine = 1 };
    Q_ENUM(LineType)

    explicit areaLineWidget(QWidget* parent = nullptr);
    ~areaLineWidget() override;

    void SetLoopLine(QVector<ZoneSettings>* loops, AreaSettings* areas, const QString& caption, quint16 zoneIndex,
                     const QString& prefix, quint16 visibleCount);
    void SetSensorLine(addrZoneSettings* map, const QString& caption, quint16 zoneIndex, const QString& prefix,
                       quint16 visibleCount);
    // Every member's caption, enabled state and mark and the zone's flag box, from the bound data.
    void Show();
    // Back to a neutral look once the row's zone is deleted.
    void AnnounceMembers();
    // The loops the device offers (bit k = loop k): a loop line offers no other loop. The captions
    // change only with the loops.
    void SetBoardLoops(quint32 loops);
    void SetConnectMode(bool on);
    void SetConnectVisible(bool on);
    LineType GetLineType() const { return lineType; }
    // The colour of a free member, as the style gave it to the buttons.
    QColor DefaultColour() const { return defaultColour; }

signals:
    void AreaChangeRequest();

public slots:
    void ButtonPressed(int index);

private slots:
    void ConnectChBxChanged(int state);

private:
    bool IsBound() const;
    int MemberCount() const;
    // The members zone holds, bit i for member i.
    quint64 Members(int zone) const;
    void ShowVisibleButtons(int count);
    void ShowMember(int member, quint64 own, quint64 held);
    void ShowConnectBox();
    // Paints a member's button unless the row painted it so last.
    void Paint(int member, const QColor& colour);

    const QColor memberColour;
    const QColor takenColour;
    QColor defaultColour;
    quint16 areaIndex;
    QList<QPushButton*> buttons;
    QVector<ZoneSettings>* loops = nullptr;
    quint32 boardLoops = ~0u;
    AreaSettings* areas = nullptr;
    addrZoneSettings* addrZones = nullptr;
    QString prefix;
    // The kind each button's text shows, so that a show builds only the texts that change.
    QStringList kindTexts;
    // The colour each button was last painted, invalid before its first painting.
    QVector<QColor> paintedColours;
    LineType lineType = LoopLine;
    bool confirmMode = false;
    Ui::areaLineWidget* ui;
};
