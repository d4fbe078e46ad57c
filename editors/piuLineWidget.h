#pragma once

#include <QWidget>

class systemConfiguration;

// Base indication-panel tab page: the 128 indicator lines of one base panel.
class piuLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit piuLineWidget(QWidget* parent = nullptr);

    void SetConfiguration(systemConfiguration* configuration);
    void SetDeviceNumber(int index);
    void SetPiuNumber(int slot);
    void DirDataFill(ushort index);

public slots:
    void RelayDataFill(ushort index);
    void ZoneDataFill(ushort index);
    void AreaDataFill();
    void AddrSensorFill(ushort index);
    void DeviceDataFill();
};
