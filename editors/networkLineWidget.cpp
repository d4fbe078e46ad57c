#include "editors/networkLineWidget.h"

networkLineWidget::networkLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void networkLineWidget::SetSettings(NetworkSettings*, ExpandedSettings*)
{
}

void networkLineWidget::DataFill(bool)
{
}

void networkLineWidget::ModeChanged(int)
{
}
