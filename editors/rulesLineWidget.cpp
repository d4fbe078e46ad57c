#include "editors/rulesLineWidget.h"

rulesLineWidget::rulesLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void rulesLineWidget::SetConfiguration(systemConfiguration*, deviceConfiguration::Type)
{
}

void rulesLineWidget::SetDeviceNumber(int)
{
}

void rulesLineWidget::ClearView()
{
}

void rulesLineWidget::SetDirRule(int)
{
}

void rulesLineWidget::SetDirRuleEnabled(bool)
{
}

void rulesLineWidget::DirDataFill(ushort)
{
}

void rulesLineWidget::SetRelayRule(int)
{
}

void rulesLineWidget::SetRelayRuleEnabled(bool)
{
}

void rulesLineWidget::RelayDataFill(ushort)
{
}

void rulesLineWidget::ZoneDataFill(ushort)
{
}

void rulesLineWidget::AreaDataFill()
{
}

void rulesLineWidget::DeviceDataFill()
{
}
