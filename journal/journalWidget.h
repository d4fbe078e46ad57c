#pragma once

#include "model/DeviceTime.h"
#include "model/JournalRecord.h"
#include "model/serviceSettings.h"
#include "protocol/Host.h"
#include "protocol/JournalCommonSettings.h"
#include "protocol/JournalCommonVpuSettings.h"
#include "protocol/JournalRequestSettings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

// The device journal page; a second instance in monitoring mode is the monitoring page with the
// console's remote commands. The service-data base only lends its device-time conversion.
class journalWidget : public QWidget, public serviceSettings
{
    Q_OBJECT

public:
    enum JournalRequest {
        NoJournalRequest = 0,
        JournalInfoRead = 1,
        JournalRead = 2,
        JournalClear = 3,
        EventsClear = 4,
        ReadCancel = 5,
        MonitoringOn = 6,
        MonitoringOff = 7,
    };
    Q_ENUM(JournalRequest)

    // The engine includes no page, so these records live with the protocol under their own names.
    using RequestSettings = JournalRequestSettings;
    using CommonSettings = JournalCommonSettings;
    using CommonVpuSettings = JournalCommonVpuSettings;

    explicit journalWidget(QWidget* parent = nullptr);

    void JournalAnswerHandler(const Host& answer);
    RequestSettings GetRequestSettings() const;
    CommonSettings GetCommonSettings() const;
    CommonVpuSettings GetCommonVpuSettings() const;
    void AddMessages(const QVector<JournalRecord>& records);
    void AddMessage(quint16 code, DeviceTime time, quint16 parameter, int kind);
    void UpdateStatistics();
    void ApplyDateFilter(const QDate& date);
    void SetWidgetMode(int mode);
    void SetDeviceType(int type, uint address);
    void SetOfflineMode(bool state);
    void StopBlinking();
    void ResetWidget();

signals:
    void RequestIsSet(journalWidget::JournalRequest request);
    void MessageRequest(QString headerStr, QString dataStr);
    void SetMonitoring(uint addr, bool state);
    void DirToAutoRequest(bool state);
    void DirToManualRequest(bool state);
    void TestAllRequest(bool state);

public slots:
    void JournalPartRecieved(QByteArray data, ushort stageNum, ushort totalCount);
    void MonitoringStateChanged(bool state);
    void AnswerToMonitoring(QByteArray data);

private slots:
    void LoadJournalFile();
    void SaveJournalFile();

private:
    // 0 journal page, 1 monitoring page.
    int widgetMode = 0;
    RequestSettings requestSettings;
    CommonSettings curInfo;
    CommonVpuSettings curVpuInfo;
};
