#pragma once

#include "protocol/AnswerTimeout.h"
#include "protocol/DevicePresence.h"
#include "protocol/FrameAssembler.h"
#include "protocol/Host.h"
#include "protocol/JournalCommonSettings.h"
#include "protocol/JournalCommonVpuSettings.h"
#include "protocol/JournalRequestSettings.h"
#include "protocol/JournalWatch.h"
#include "protocol/PacketCounters.h"
#include "protocol/Scenario.h"
#include "protocol/TimeSource.h"

#include "model/deviceState.h"
#include "model/serviceSettings.h"

#include <QDateTime>
#include <QObject>
#include <QSerialPort>
#include <QVector>

#include <optional>

class ByteLink;

// The protocol engine: owns the device link (a serial port, a UDP socket, or for tests one end of an
// in-process pair) and its timers, and lives in the worker thread. Everything it learns leaves it as
// a queued signal. Time comes from its time source, so tests can run its waits on a clock of their own.
class SerialPortK70 : public QObject
{
    Q_OBJECT

public:
    // What the engine does; one task at a time, set by the main window.
    enum Task {
        Idle = 0,
        ScanPort = 1,
        LockVpu = 2,
        UnlockVpu = 3,
        PingPort = 4,
        ReadConfiguration = 5,
        ReadInformation = 6,
        ReadKey = 7,
        WriteConfiguration = 8,
        ReadTime = 9,
        SyncTime = 10,
        SetMac = 11,
        SetFactoryNumber = 12,
        SetFactoryDate = 13,
        UpdateCalibration = 14,
        ChangeAddress = 15,
        ChangeDeviceType = 16,
        ReadJournalData = 17,
        ReadJournal = 18,
        SetMasterKey = 19,
        MonitorVpu = 20,
        UpdateFirmware = 21
    };
    Q_ENUM(Task)

    // The loop and relay summary of one device that the bus scan asks the device's state with.
    struct ConfigStruct
    {
        static constexpr int loopCount = 24;
        static constexpr int relayCount = 10;
        quint8 zoneTypes[loopCount] = {};
        quint8 zoneModes[loopCount] = {};
        quint8 relayTypes[relayCount] = {};
    };

    static constexpr int taskCount = 22;
    // The connected address when no device is connected; the window sends it on letting go.
    static constexpr quint16 noAddress = 0xAAAA;
    // The name the status line shows for a task; empty outside the list.
    static QString TaskCaption(int task);

    explicit SerialPortK70(TimeSource &clock = TimeSource::Real());

    // A link opened elsewhere (an in-process pair), in the engine's thread; the engine takes it over.
    void LaunchExchange(ByteLink *openLink);

public slots:
    void Run();
    // The end of the engine, in its own thread: timers stopped, the link closed and freed.
    void Finished();
    void LaunchExchange(QString comName);
    void LaunchExchange(QString targetAddr, QString sourceAddr, uint port);
    void CancelExchange();
    void SetDefault();

    void StartTask(SerialPortK70::Task value, ushort addr);
    void StopTask();
    // Takes a snapshot handed over by the main window as the engine's scenario.
    void ChangeScenario(ScenarioSnapshot data);
    void ChangeConnectPassword(QByteArray data);
    void ChangeConnectedAddr(ushort addr);
    void ChangeConnectedType(deviceConfiguration::Type type);
    void ChangeMasterKey(QByteArray data);
    void ChangeKxxK(float value);
    void ChangeZV40K(float value);
    void ChangeAkbK(float value);
    void ChangeKxxOffset(float value);
    void ChangeZV40Offset(float value);
    void ChangeAkbOffset(float value);
    void ChangeMacTmp(QByteArray data);
    void ChangeDevTimeDate(QDateTime value);
    void ChangeTmpDevType(ushort value);
    void ChangeTmpFirmNum(uint value);
    void ChangeTmpTimeDate(uint value);

    // Bus scan and device presence.
    void ForceDiableVPU();
    void ResetScanStruct();
    void ChangeConfig(SerialPortK70::ConfigStruct config, ushort address);
    void ClearConfig();
    void ClearConfig(ushort address);
    void UpdateOnLineTime(ushort addr);
    void RestoreDev(ushort addr);
    void ChangeKeyMenuState(bool state);
    void ChangeKeyDefence(bool state);
    void ChangeKeyDefenceReq(bool state);
    void ChangeKeyDefenceSended(bool state);
    void ChangeKeyDefenceAddr(ushort addr);
    void ChangeConfModeState(bool state);
    void UpdateConfAddr(ushort addr);
    void DeclineConfRequest();

    // Journal reading, journal watching and console monitoring.
    void ChangeJournalSettings(JournalRequestSettings reqSettings, JournalCommonSettings commonSettings,
                               JournalCommonVpuSettings commonVpuSettings);
    void MonitoringState(uint addr, bool state);
    void ResetJournalMonitor();
    // The bits of the command word the engine replies to a monitoring console with.
    void VpuDirToManualReq(bool state);
    void VpuTestAllReq(bool state);
    void VpuDirToAutoReq(bool state);

signals:
    void ExchangeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet);
    void SerialErrorDetected();
    void PacketCount(int value);
    void ErrorCount(int value);
    void LostPercent(int value);

    // A snapshot of the engine's scenario as it stood at emission.
    void RequestUpdateScenario(ScenarioSnapshot data);
    // addrS: where the request went; addrD: the answer's address item.
    void AnswerToRequest(Host value, ushort addrS, ushort addrD);
    void KeyArrayChanged(QByteArray data);
    void InfoStrChanged(QString data);

    void DeviceFound(ushort value);
    void DeviceRepeatance(ushort value);
    void DeviceOnLineRecover();
    void DeviceOnLineLost();
    void ConnectionLost(ushort address);
    // A console at address 0 answered the engine's own poll.
    void MasterDisabledByScan();
    void InfoRecived(Host value, ushort addrS);
    void ConnectionRestored(ushort address);
    void MessageRequest(QString headerStr, QString dataStr);

    // Reports of the connected device.
    void DeviceStateRecieved(deviceState stateObj, ushort address);
    void ModuleInfoChanged(QByteArray data);
    void ServiceStateRecieved(serviceSettings serviceObj, ushort address);
    void GuardSettRecieved(bool state);
    void DevOnGuardChanged(bool state);
    void TamperStateChanged(bool state);
    void KeyDefenceChanged(bool state);
    void ConfModeChanged(bool state);
    void ConfDataRecieved(bool connectState, uint8_t currentAddr, ushort num, ushort factoryNum, ushort type);
    void AddressUpdated();

    // Journal parts and the monitoring console's reports.
    void JournalPartRecieved(QByteArray data, ushort stageNum, ushort totalCount);
    void MonitoringPartRecieved(QByteArray data, ushort stageNum, ushort totalCount);
    void VpuMonitoringState(bool state);
    void VpuStateRecieved(QByteArray data, deviceConfiguration::Type type);
    void VpuAnswerRecieved(QByteArray data);

protected:
    // One frame to the device; on the serial link it waits a bounded time for the write.
    virtual void Send(const QByteArray &frame);
    // Received bytes held for later framing.
    int ReceiveBacklog() const { return framer.Backlog(); }

private slots:
    void CommonHandler();
    void SendHandler();
    void recieveRequest(const QByteArray &bytes);
    void RecieveHandler();
    void ActivityStop();
    // The link broke: a serial port that went away.
    void SerialErrorHandler();
    void SystemHandler();

private:
    static constexpr int commandIntervalMs = 100;
    static constexpr int shortRearmMs = 10;
    static constexpr int receivePollMs = 15;
    static constexpr int systemIntervalMs = 1000;
    static constexpr quint8 requestValueByte = 1;
    static constexpr quint16 lastBusAddress = DevicePresence::lastBusAddress;
    static constexpr quint16 lastSlotAddress = DevicePresence::lastSlot;
    static constexpr quint16 allIdDevices = DevicePresence::allIdDevices;
    static constexpr int burstRearmMs = 3 * shortRearmMs;
    static constexpr int scanWaitMs = commandIntervalMs;
    static constexpr int idSlotWaitMs = 2 * commandIntervalMs;
    static constexpr int masterKeySize = 6;
    static constexpr int masterSilenceTicks = 40;
    // A device that restarts instead of answering is given this long before the next tick.
    static constexpr int restartWaitMs = 500;

    struct LinkState
    {
        bool open = false;
        // A device has answered at address 0: another bus master is there.
        bool masterPresent = false;
        bool masterForcedOff = false;
        bool bytesArriving = false;
        bool requestOutstanding = false;
        bool awaitingAnswer = false;
        bool sending = false;
        bool framing = false;
        bool longCommand = false;
        bool rearmAtBurstEnd = false;
        // The scenario is with the main window; the next command waits for it.
        bool scenarioAway = false;
        Host requestFrame;
    };

    // Where the bus scan stands: the address it polls and the commands it sends there.
    struct ScanState
    {
        bool scanning = false;
        bool requestSent = false;
        // Command ticks without a bus master.
        int masterSilence = 0;
        quint16 address = 0;
        int commandIndex = 0;
        QList<int> commands;
    };

    // What the presence poll carries for the key menu of a device.
    struct KeyProtection
    {
        bool menuShown = false;
        bool state = false;
        bool request = false;
        bool requestSent = false;
        quint16 address = noAddress;
    };

    // Entering and leaving the mode in which a device sets the addresses of its sensors.
    struct ConfMode
    {
        bool requestActive = false;
        bool desiredState = false;
        bool requestSent = false;
        bool modeOn = false;
        bool updateRequested = false;
        bool updateSent = false;
        quint16 newAddress = 0;
    };

    // Tasks and their requests.
    // Ends the task's request as a silent device's when it has been neither sent nor answered for
    // a device's online time.
    void EndOverdueRequest();
    // Whether the task has a request of its own out or to send and waits for its device.
    bool AwaitsDevice() const;
    // Where the task's request goes, as the presence tables number it.
    quint16 RequestAddress() const;
    void BuildRequest();
    void BuildTaskRequest(int counter);
    void BuildScenarioRequest(int counter);
    void ScanTick();
    bool AnswerRestartItself();
    void HandOverScenario();
    void ArmAnswerWait();
    void AppendDeviceItems(QList<packetItem> &items) const;
    QList<packetItem> TaskItems() const;
    quint16 BusAddressOf(quint16 address) const;
    // The address of the request just built: the scanned one for a scan request, else the task's.
    quint16 CurrentAddress() const;

    // Bus scan.
    void DecideScanning();
    // Devices whose online time ran out, reported lost.
    void ReportLost(const QList<quint16> &addresses);
    void BuildScanRequest();
    void AdvanceScan();
    QList<int> ScanCommands(quint16 address) const;
    QList<packetItem> ScanItems(int command);
    packetItem ConfModeItem();
    void TakeSender();

    // Answers.
    bool CounterMatches();
    void HandleTaskAnswer(quint16 addrS, quint16 addrD);
    // The answer of a task that completes on one answer of its own.
    void TakeTaskAnswer(quint16 addrS, quint16 addrD);
    void TakeScanAnswer(quint16 addrD);
    void AnswerTail(quint16 addrD);
    void TakeScenarioAnswer(quint16 addrS, quint16 addrD);
    // The answer's twelve-byte ID; empty when it carries none.
    QByteArray AnswerId() const;
    bool IdMatches(quint16 addrD) const;
    void ReplyAsMaster();
    QString InformationText() const;
    void RearmAfterAnswer();

    // Reports of the connected device, from its answers to the scan.
    bool IsConnectedDevice(quint16 addrD) const;
    void ReportConnectedDevice();
    void TakeDeviceState();
    void TakeServiceState();
    void TakeConfMode();
    void ReportGuardAndTamper();

    // Journal reading, journal watching and console monitoring (SerialPortK70Journal.cpp).
    // Task 18: an answer while the journal is read in parts.
    void TakeJournalPart(quint16 addrS);
    // Task 20: a frame of the console that polls the bus, answered at once.
    void TakeConsolePoll();
    // The connected device's answer to the scan's journal information (15) or part (16) request.
    void WatchJournal(int command);
    // Whether the scan asks the address for its journal information.
    bool IsJournalWatched(quint16 address) const;
    // Whether the scan stays on the address's journal part request for a further part; a read that
    // is done is closed here.
    bool JournalPartsLeft(quint16 address);
    // Item 17 of the scan's journal part request to the address.
    packetItem JournalPartItem(quint16 address) const;
    void TakeConsoleMonitoring();
    void TakeConsoleEvents();
    void SetCommandWordBit(quint16 bit, bool state);

    static void StartTimer(EngineTimer *timer, int ms);
    static void StopTimer(EngineTimer *timer);
    void OpenLink(ByteLink *openLink);
    void CloseLink();
    void RunFramer();
    // The packet and error counts as they stand, for the line-state panel.
    void ReportCounts();
    // The counts, when they changed since they were last reported, with the lost percentage.
    void ReportPendingCounts();
    // Where a parsed answer goes; it closes the frame's count with the lost percentage.
    void ProcessAnswer();
    void EmitLostPercent();
    void StopTimers();

    // Link.
    TimeSource &clock;
    ByteLink *byteLink = nullptr;
    LinkState link;

    // Receive path.
    FrameAssembler framer;
    Host answerFrame;
    // What the line-state panel was told last; nothing yet while unset.
    std::optional<FrameAssembler::Counts> reportedCounts;
    qint64 countsReportedMs = -receivePollMs;

    // Tasks.
    Task task = Idle;
    quint16 taskAddress = 0;
    quint16 busAddress = 0;
    quint16 connectedAddress = noAddress;
    deviceConfiguration::Type connectedType = deviceConfiguration::UnknownType;
    bool taskAnswerAwaited = false;
    // When the task's request began to wait for its device; -1 while it does not.
    qint64 awaitedSinceMs = -1;
    // The request just built polls the bus for the scan, not for the task.
    bool scanFrame = false;
    // The task's request has been answered, or the journal read in full; asking again helps nobody.
    bool taskComplete = false;
    PacketCounters packetCounters;
    AnswerTimeout answerTimeout;
    serviceSettings pendingValues;
    QByteArray masterKey;
    Scenario scenario;

    // Bus scan and presence.
    ScanState scan;
    DevicePresence presence;
    // Per address, the loop and relay summary that the state request carries.
    QVector<ConfigStruct> configs = QVector<ConfigStruct>(DevicePresence::addressCount);
    KeyProtection keyProtection;
    ConfMode confMode;

    // What the connected device reported last.
    deviceState devState;
    serviceSettings serviceState;

    // The journal read of task 18, and the journals the scan watches.
    JournalRequestSettings journalRead;
    JournalCommonSettings journalInfo;
    JournalCommonVpuSettings journalVpuInfo;
    JournalWatch journalWatch;
    // What the engine asks of a monitoring console.
    quint16 vpuCommandWord = 0;

    // Made in Run, in the worker thread.
    EngineTimer *systemTimer = nullptr;
    EngineTimer *commandTimer = nullptr;
    EngineTimer *burstTimer = nullptr;
    EngineTimer *pollTimer = nullptr;
};

Q_DECLARE_METATYPE(SerialPortK70::ConfigStruct)
