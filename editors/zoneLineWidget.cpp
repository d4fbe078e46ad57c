#include "editors/zoneLineWidget.h"

zoneLineWidget::zoneLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void zoneLineWidget::SetCaption(const QString&, int)
{
}

void zoneLineWidget::SetSettings(ZoneSettings&, int)
{
}

void zoneLineWidget::ResetTypes()
{
}

void zoneLineWidget::UpdateModeFields(bool)
{
}

void zoneLineWidget::PasteState(bool)
{
}

void zoneLineWidget::PasteRequest(int, ZoneSettings&)
{
}
