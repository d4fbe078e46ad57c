#pragma once

#include <QVector>
#include <QWidget>

class AreaSettings;
class DirSettings;
class RelaySettings;
class ZoneSettings;
class addrZoneSettings;

// Direction tab page: the settings, relays, loops and zones of one direction of the current device.
class dirLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit dirLineWidget(QWidget* parent = nullptr);

    void ClearView();
    void BindParts(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
                   QVector<DirSettings>* directions, addrZoneSettings* addressZones);
    void SetConfiguration(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
                          QVector<DirSettings>* directions, addrZoneSettings* addressZones, quint16 index);

signals:
    // Emitted on this page by the relays tab when a relay changed its function.
    void RelayStateChanged(int index);

public slots:
    void AreaStateChanged();
    void ZoneButtonFill(ushort index);
    void RelayButtonFill(int index);
};
