#include "editors/expandedLineWidget.h"

expandedLineWidget::expandedLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void expandedLineWidget::SetConfiguration(NetworkSettings*, ExpandedSettings*, SmsSettings*, int, ushort, uint)
{
}

void expandedLineWidget::UpdateView()
{
}
