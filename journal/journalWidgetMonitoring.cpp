#include "journal/journalWidget.h"

// The monitoring page's live watch and the console's remote commands. Until they are built the
// monitoring page switches nothing and its command buttons stay as the form draws them.

void journalWidget::SwitchMonitoring()
{
}

void journalWidget::MonitoringStateChanged(bool)
{
}

void journalWidget::AnswerToMonitoring(QByteArray)
{
}

void journalWidget::VpuTaskHandler()
{
}

void journalWidget::DirAutoPressed()
{
}

void journalWidget::DirManualPressed()
{
}

void journalWidget::TestAllPressed()
{
}
