#include "editors/addressLineWidget.h"

addressLineWidget::addressLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void addressLineWidget::SetConfiguration(systemConfiguration*, deviceConfiguration::Type, bool)
{
}

void addressLineWidget::Reset()
{
}

void addressLineWidget::DeviceChanged(QString)
{
}
