#pragma once

#include <QBitArray>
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

// One zone row of the zones tab: the loops or addressable sensors that belong to one zone.
class areaLineWidget : public QWidget
{
    Q_OBJECT

public:
    enum Actions { Taken = 0, Released = 1, TakenOver = 2 };
    Q_ENUM(Actions)
    enum LineType { LoopLine = 0, SensorLine = 1 };
    Q_ENUM(LineType)

    explicit areaLineWidget(QWidget* parent = nullptr);
    ~areaLineWidget() override;

    void SetLoopLine(QVector<ZoneSettings>* loops, AreaSettings* areas, const QString& caption, quint16 zoneIndex,
                     const QString& prefix, quint16 visibleCount);
    void SetSensorLine(addrZoneSettings* map, const QString& caption, quint16 zoneIndex, const QString& prefix,
                       quint16 visibleCount);
    void AnnounceMembers();
    // The loops the device's boards give it (bit k = loop k): a loop line offers no other loop. The
    // captions change only with the loops.
    void SetBoardLoops(quint32 loops);
    void SetConnectMode(bool on);
    void SetConnectVisible(bool on);
    LineType GetLineType() const { return lineType; }
    // The colour of a free member, as the style gave it to the buttons.
    QColor DefaultColour() const { return defaultColour; }

signals:
    void AreaIntersection(QBitArray mask, areaLineWidget::Actions action, areaLineWidget::LineType senderType);
    void AreaChangeRequest();

public slots:
    void ButtonPressed(int index);
    void ZoneChanged(ushort index);
    void SensorChanged(ushort index);
    void AreaChanged(QBitArray mask, areaLineWidget::Actions action, areaLineWidget::LineType senderType);

private slots:
    void ConnectChBxChanged(int state);

private:
    bool IsBound() const;
    int MemberCount() const;
    bool HoldsMember(int zone, int member) const;
    void SetMembership(int member, bool on);
    int FireLoopCount() const;
    void ShowVisibleButtons(int count);
    void RelabelLoops();
    void RelabelSensors();
    // Kind text and enabled state of one member from the bound data; false when they stay as they were.
    bool ReadKind(int member);
    void RelabelMember(int member);
    void ReleaseMember(int member);
    void UpdateConnectBox();
    void ShowConnectBox();
    void PaintMember(int member);
    void RetextButton(int member);
    static void PaintButton(QPushButton* button, const QColor& colour);
    QBitArray MaskOf(int member) const;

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
    QStringList kindTexts;
    LineType lineType = LoopLine;
    bool confirmMode = false;
    Ui::areaLineWidget* ui;
};
