#include "editors/piuAutWidget.h"

piuAutWidget::piuAutWidget(QWidget* parent)
    : QWidget(parent)
{
}

void piuAutWidget::SetConfiguration(systemConfiguration*)
{
}

void piuAutWidget::SetDeviceNumber(int)
{
}

void piuAutWidget::SetPiuNumber(int)
{
}

void piuAutWidget::DirDataFill(ushort)
{
}

void piuAutWidget::DeviceDataFill()
{
}
