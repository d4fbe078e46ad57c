#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QVector>
#include <QWidget>

class AreaSettings;
class DirSettings;
class QCheckBox;
class QPushButton;
class RelaySettings;
class ZoneSettings;
class addrZoneSettings;

namespace Ui
{
class dirLineWidget;
}

// Direction tab page: the settings, relays, loops and zones of one direction of the current device.
// It edits the bound direction record in place and keeps no copy of it.
class dirLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit dirLineWidget(QWidget* parent = nullptr);
    ~dirLineWidget() override;

    // Blanks the controls and marks without writing into any record.
    void ClearView();
    // Binds a device's parts with no direction selected: every slot then does nothing, the buttons
    // show that device's captions, unmarked, and the settings those of a direction holding nothing.
    void BindParts(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
                   QVector<DirSettings>* directions, addrZoneSettings* addressZones);
    // Binds the parts and edits direction index (0..7).
    void SetConfiguration(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
                          QVector<DirSettings>* directions, addrZoneSettings* addressZones, quint16 index);
    // Every relay, loop and zone button shows the bound device's caption and what the edited
    // direction holds.
    void ShowMembers();
    // The loops the device offers (bit k = loop k): no other loop is offered from the next show on.
    void SetBoardLoops(quint32 loops) { boardLoops = loops; }

public slots:
    void AreaStateChanged();
    void ZoneButtonFill(ushort index);
    void RelayButtonFill(int index);

private slots:
    void SilenceChanged(int state);
    void AutoOffChanged(int state);
    void AlwaysAutoChanged(int state);
    void LaunchOnlyChanged(int state);
    void NotActivateChanged(int state);
    void LaunchChBxChanged(int index);
    void NoActChBxChanged(int index);
    void ModeChanged(int index);
    void ChannelChanged(int index);
    void KeyChanged(QString value);
    void ReserveDirChanged(int index);
    void RelayButtonPressed(int index);
    void ZoneButtonPressed(int index);
    void AreaButtonPressed(int index);

private:
    void Bind(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
              QVector<DirSettings>* directions, addrZoneSettings* addressZones, int index);
    void ShowBound();
    void UpdateView(bool captionsOnly);
    void ReserveListFill();
    // Caption, enabling and mark of one button, from the bound parts alone.
    void ShowLoop(int index);
    void ShowRelay(int index);
    void ShowZone(int index);
    bool HeldElsewhere(bool (DirSettings::*holds)(quint16) const, quint16 item) const;
    void FillSettings();
    void ConnectSettings();
    void DisconnectSettings();

    bool ZoneAvailable(int index) const;
    bool LoopCanJoin(int index) const;
    DirSettings& Edited();
    // Joins loop index to the set its mode belongs to (1 technological, 2 control).
    void JoinLoop(int index);

    Ui::dirLineWidget* ui;
    const QColor memberColor;
    const QColor otherColor;
    QColor defaultColor;
    QList<QPushButton*> relayButtons;
    QList<QPushButton*> loopButtons;
    QList<QPushButton*> zoneButtons;
    QList<QCheckBox*> launchBoxes;
    QList<QCheckBox*> noActivateBoxes;
    QVector<ZoneSettings>* loops = nullptr;
    quint32 boardLoops = ~0u;
    AreaSettings* zones = nullptr;
    QVector<RelaySettings>* relays = nullptr;
    QVector<DirSettings>* directions = nullptr;
    addrZoneSettings* addressZones = nullptr;
    int directionIndex = -1;
    quint16 directionsInUse = 0;
    bool clearing = false;
    QList<QMetaObject::Connection> settingLinks;
};
