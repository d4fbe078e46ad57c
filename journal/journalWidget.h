#pragma once

#include "journal/JournalSeams.h"
#include "journal/JournalTableModel.h"
#include "model/DeviceTime.h"
#include "model/JournalRecord.h"
#include "model/JournalRecordList.h"
#include "model/deviceConfiguration.h"
#include "model/serviceSettings.h"
#include "protocol/Host.h"
#include "protocol/JournalCommonSettings.h"
#include "protocol/JournalCommonVpuSettings.h"
#include "protocol/JournalRequestSettings.h"

#include <QBitArray>
#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>

class EngineTimer;
class JournalRowFilter;
class QAbstractButton;
class TimeSource;

namespace Ui {
class journalWidget;
}

// The device journal page; a second instance in monitoring mode is the monitoring page with the
// console's remote commands. The service-data base only lends its device-time conversion.
class journalWidget : public QWidget, public serviceSettings
{
    Q_OBJECT

public:
    // The journal page reads the device's journal; the monitoring page follows a console live.
    enum WidgetMode { JournalMode = 0, MonitoringMode = 1 };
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
    ~journalWidget() override;

    // File names, file writing and the printer come from here; the dialogs unless a test says otherwise.
    void SetSeams(const JournalSeams& value) { seams = value; }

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
    // The clock of the request spacing, the blinking and the console commands' waits: the real one
    // unless a test gives its own.
    void UseClock(TimeSource& clock);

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
    void ReadJournal();
    void DelayReqHandler();
    void TaskHandler();
    void VpuTaskHandler();
    void SortChBxChanged(int index);
    void ClearTable();
    void DeclineRead();
    void DeclineTextSearch();
    void TextSearchChanged(QString value);
    void DateSearchActivate();
    void DateSearchDeactivate();
    void PrintRequest();
    void DirAutoPressed();
    void DirManualPressed();
    void TestAllPressed();

private:
    static constexpr int blinkMs = 800;
    // The parts are asked for this long after the answer that planned their read.
    static constexpr int delayMs = 100;
    static constexpr int vpuTickMs = 500;

    void ConnectControls();
    void SetToolTips();
    void PlanPanelRead(const QByteArray& info);
    void PlanConsoleRead(const QByteArray& info);
    void StartPlan(quint32 start, qint64 count, qint64 capacity, bool wide);
    // position moved by records records around the ring of the current plan's form.
    quint32 AroundRing(quint32 position, qint64 records) const;
    void EndRead(const Host& answer);
    void ClearAnswered();
    void KeepReceivedAfterFailure();
    void EndWithMessage(QAbstractButton* button, const QString& header, const QString& text);
    void RequestBusy(const QString& header);
    // Adds the rows of the records from first on, judged by the filters as they stand.
    void AppendRows(int first);
    // Widens the table's columns to the widest of the rows from first on.
    void WidenColumns(int first);
    void SelectLastVisibleRow();
    bool KindFilterActive() const;
    // A kind the boxes do not name keeps what hidden says.
    bool KindHides(int kind, bool active, bool hidden) const;
    bool TextHides(int row, const QString& value) const;
    bool DateHides(int row, DeviceTime day) const;
    void SetButtonColor(QAbstractButton* button, const QColor& color);
    void ResetProgress();
    // Switches the live watch of the bound device; the monitoring page's own.
    void SwitchMonitoring();
    void ShowMonitoringSwitch(bool on);
    // Clears the three console commands and tells the engine so.
    void WithdrawCommands();

    Ui::journalWidget* ui;
    JournalSeams seams = JournalSeams::System();
    JournalRecordList records;
    int currentRequest = NoJournalRequest;
    // 0 journal page, 1 monitoring page.
    int widgetMode = JournalMode;
    int deviceType = deviceConfiguration::FirePanel;
    uint deviceAddress = 0;
    quint32 startCount = 0;
    bool dateFilterActive = false;
    bool monitoringActive = false;
    bool offlineMode = false;
    bool manualPending = false;
    bool autoPending = false;
    bool testPending = false;
    QBitArray kindHideMask;
    QBitArray textHideMask;
    QBitArray dateHideMask;
    QDate filterDate;
    quint8 vpuTicks[3] = {0, 0, 0};
    CommonSettings prevInfo;
    CommonSettings curInfo;
    CommonVpuSettings prevVpuInfo;
    CommonVpuSettings curVpuInfo;
    RequestSettings requestSettings;
    EngineTimer* delayTimer = nullptr;
    EngineTimer* blinkTimer = nullptr;
    EngineTimer* vpuTimer = nullptr;
    QColor buttonColor;
    // The last plan came from the 24-byte information answer.
    bool vpuPlan = false;
    // The width each column needs for the widest text it has shown.
    int columnNeeds[JournalTableModel::ColumnCount] = {};
    JournalTableModel* tableModel;
    JournalRowFilter* shownRows;
};
