#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

class AreaSettings;
class RelaySettings;
class ZoneSettings;
class addrZoneSettings;

// Relay tab page: timing, options, activating factors and switching loops or zones of one relay.
class relayLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit relayLineWidget(QWidget* parent = nullptr);

    void SetButtonPrefix(const QString& prefix);
    void SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                     addrZoneSettings* addressZones, int deviceType);
    void SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                     addrZoneSettings* addressZones, int deviceType, bool resetDurationEnabled);
    void SetRelayType(int function);
    void DataFill(bool visionOnly);

public slots:
    void StateChanged();
    void SetName();
};
