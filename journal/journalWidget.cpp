#include "journal/journalWidget.h"

journalWidget::journalWidget(QWidget* parent)
    : QWidget(parent)
{
}

void journalWidget::JournalAnswerHandler(const Host&)
{
}

journalWidget::RequestSettings journalWidget::GetRequestSettings() const
{
    return requestSettings;
}

journalWidget::CommonSettings journalWidget::GetCommonSettings() const
{
    return curInfo;
}

journalWidget::CommonVpuSettings journalWidget::GetCommonVpuSettings() const
{
    return curVpuInfo;
}

void journalWidget::AddMessages(const QVector<JournalRecord>&)
{
}

void journalWidget::AddMessage(quint16, DeviceTime, quint16, int)
{
}

void journalWidget::UpdateStatistics()
{
}

void journalWidget::ApplyDateFilter(const QDate&)
{
}

void journalWidget::SetWidgetMode(int mode)
{
    widgetMode = mode;
}

void journalWidget::SetDeviceType(int, uint)
{
}

void journalWidget::SetOfflineMode(bool)
{
}

void journalWidget::StopBlinking()
{
}

void journalWidget::ResetWidget()
{
}

void journalWidget::JournalPartRecieved(QByteArray, ushort, ushort)
{
}

void journalWidget::MonitoringStateChanged(bool)
{
}

void journalWidget::AnswerToMonitoring(QByteArray)
{
}

void journalWidget::LoadJournalFile()
{
}

void journalWidget::SaveJournalFile()
{
}
