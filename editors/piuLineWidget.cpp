#include "editors/piuLineWidget.h"

piuLineWidget::piuLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void piuLineWidget::SetConfiguration(systemConfiguration*)
{
}

void piuLineWidget::SetDeviceNumber(int)
{
}

void piuLineWidget::SetPiuNumber(int)
{
}

void piuLineWidget::DirDataFill(ushort)
{
}

void piuLineWidget::RelayDataFill(ushort)
{
}

void piuLineWidget::ZoneDataFill(ushort)
{
}

void piuLineWidget::AreaDataFill()
{
}

void piuLineWidget::AddrSensorFill(ushort)
{
}

void piuLineWidget::DeviceDataFill()
{
}
