#pragma once

#include <QWidget>

class systemConfiguration;

// Automatic indication-panel tab page: the 16 autonomous lines of one automatic panel.
class piuAutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit piuAutWidget(QWidget* parent = nullptr);

    void SetConfiguration(systemConfiguration* configuration);
    void SetDeviceNumber(int index);
    void SetPiuNumber(int slot);
    void DirDataFill(ushort index);

public slots:
    void DeviceDataFill();
};
