#pragma once

#include "model/DeviceInfo.h"
#include "model/deviceConfiguration.h"
#include "protocol/ScenarioCommand.h"

#include <QBitArray>
#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Host;
class QGridLayout;
class QLabel;
class QPushButton;
class EngineTimer;
class QTimer;
class TimeSource;
class WaitingSpinnerWidget;
class deviceState;
class systemConfiguration;

namespace Ui {
class statusLineWidget;
}

// The link and device page: the list of devices found on the bus with their connect and
// information buttons, the one request that may run at a time with its blinking, time-out and
// answers, the task caption, the stage labels and the progress spinner.
class statusLineWidget : public QWidget
{
    Q_OBJECT
    friend class tst_statusLineWidget;

public:
    // Values 12 and 30..32 have no sender; the main window only clears its pending request for them.
    enum RequestType : int {
        NoRequest = 0,
        VpuBlock = 1,
        VpuUnblock = 2,
        InfoRead = 3,
        ConnectFirePanel = 4,
        ConnectVpu = 5,
        ConnectSecurityPanel = 6,
        ConnectVpuSecurity = 7,
        ConnectCombinedPanel = 8,
        ConnectVpuCombined = 9,
        RequestTimedOut = 10,
        AnotherRequestRunning = 11,
        ConnectUnknownType = 13,
        KeyRead = 14,
        WriteFirePanel = 15,
        WriteVpu = 16,
        WriteSecurityPanel = 17,
        WriteVpuSecurity = 18,
        WriteCombinedPanel = 19,
        WriteVpuCombined = 20,
        Disconnect = 21,
        CalibrationWrite = 22,
        CalibrationReset = 23,
        MacAddressSet = 24,
        SerialNumberSet = 25,
        ManufactureDateSet = 26,
        DeviceTimeRead = 27,
        DeviceTimeSync = 28,
        DeviceTypeChange = 29,
        JournalInfoRead = 33,
        JournalRead = 34,
        MasterKeyChange = 35,
        VpuMonitoringUnblock = 36,
        ConnectK35 = 37,
        WriteK35 = 38,
        ConnectLoaderKxx = 39,
        ConnectLoaderVpu = 40,
        FirmwareUpdate = 41,
        FirmwareUpdateViaLoader = 42
    };
    Q_ENUM(RequestType)

    static constexpr int rowCount = 255;

    // Requests that end in a connection, and those that end in a written configuration or updated firmware.
    static bool IsConnectRequest(int type);
    static bool IsWriteRequest(int type);

    explicit statusLineWidget(QWidget *parent = nullptr);
    ~statusLineWidget() override;

    void SetDeviceTimedOut(ushort address);
    void StoreDeviceInfo(const Host &answer, ushort address);
    void ShowDeviceInfo(const Host &answer, ushort address);
    void RefreshRowLabel(ushort address);
    void ClearDeviceList();
    void SetBlockTime(ushort address, int ms);
    quint16 GetFirmwareVersion(ushort address) const;
    quint16 GetDeviceType(ushort address) const;
    quint32 GetBuild(ushort address) const;
    QByteArray GetDeviceId(ushort address) const;
    QString GetRowText(ushort address) const;
    bool IsPasswordUsed() const;
    QString GetPassword() const;
    // Whether the field holds a whole password: a shorter one would reach the device padded.
    bool IsPasswordWhole() const;

    void SetCurrentRequest(statusLineWidget::RequestType type);
    // Engine answers that move a timed request on give it its full time again.
    void RestartRequestTimeout();
    // While a password or confirmation box waits, the time-out stands; it restarts in full on release.
    void HoldRequestTimeout(bool hold);
    void ClearConnectedRow();
    void ResetToDisconnected(ushort row);
    void StartStages(const ScenarioCommand &command);
    void NextStage(const ScenarioCommand &command);
    void EndStages();
    void ResetStages();
    void SetProgress(bool show, double percent);
    void SetLinkOpen(bool open);
    void LockDeviceList(bool lock);
    // The clock of the device countdowns and the request time-out: the engine's own, which for the
    // program is the real one.
    void UseClock(TimeSource &clock);

    void ShowDeviceState(systemConfiguration *configuration, const deviceState &state, int type, ushort address);
    void ResetVpuStateLabels(int type);

public slots:
    void DeviceFounded(ushort value);
    void DeviceRemoved(ushort value);
    void ClearDeviceInfo(ushort addr);
    void AnswerToRequest(statusLineWidget::RequestType type, ushort address);
    void RequestDeclined(statusLineWidget::RequestType type);
    void SetTask(ushort value);
    void ExternMasterDisable();
    void ExternalDisconnect(ushort addr);
    void PacketCountChanged(int value);
    void ErrorPacketChanged(int value);
    void LostPercentChanged(int value);
    void MonitoringVpuStateRecieved(QByteArray data, deviceConfiguration::Type type);

signals:
    void RequestToPort(statusLineWidget::RequestType type, ushort address);
    void MessageRequest(QString headerStr, QString dataStr);
    void ConnectRestore(ushort address);
    void BlockTimeChanged(ushort addr);

private slots:
    void SystemHandler();
    void CommonHandler();
    void PasswordCheckChanged(int state);
    void DisableVpu();
    void GetInfo(int index);
    void GetConnect(int index);
    void RequestHandler();
    void RequestTOHandler();
    void TaskHandler();

private:
    enum RowState { NoDevice = 0, Found = 1, Lost = 2 };

    // What the status line knows of the device at one address.
    struct Row
    {
        DeviceInfo info;
        RowState state = NoDevice;
        // Left of the time the row's buttons refuse requests, in ms.
        int blockTime = 0;
    };

    void BuildRows();
    void BuildSpinner();
    void ReserveStageRoom();
    QString InitialRowText(int address) const;
    QString RowLabelText(int address) const;
    void StoreAnswer(const Host &answer, int address);
    void ShowWaitingLabels();
    void RecordRequest(RequestType type, ushort row);
    void StartRequestTimeout();
    void EndRequest();
    QPushButton *RequestButton(int type) const;
    void ShowRefusal(const char *text);
    void ShowVpuState(int type, const QByteArray *data);

    Ui::statusLineWidget *ui;

    QVector<Row> rows;
    QBitArray foundDevices;
    QVector<QLabel *> rowLabels;
    QVector<QPushButton *> connectButtons;
    QVector<QPushButton *> infoButtons;
    QPushButton *vpuButton;
    QGridLayout *rowsLayout;
    int connectedRow = -1;
    QColor vpuButtonColor;
    bool usePassword = false;
    bool blinkPhase = false;

    int currentRequest = NoRequest;
    ushort requestRow = 0;
    bool blockPending = false;
    bool unblockPending = false;
    bool timeoutHeld = false;
    int currentTask = 0;
    int dotCount = 0;
    QVector<QLabel *> stageLabels;
    bool stagesActive = false;
    ushort currentStage = 0;
    ScenarioCommand stageCommand;
    WaitingSpinnerWidget *spinner;

    EngineTimer *systemTimer = nullptr;
    QTimer *blinkTimer;
    QTimer *taskTimer;
    QTimer *requestTimer;
    EngineTimer *requestTimeoutTimer = nullptr;
};
