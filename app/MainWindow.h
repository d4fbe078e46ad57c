#pragma once

#include "app/FileNames.h"
#include "app/MessageBox.h"
#include "app/PortLists.h"
#include "app/statusLineWidget.h"
#include "app/tabs/TabView.h"
#include "editors/keyLineWidget.h"
#include "journal/journalWidget.h"
#include "model/KeySettings.h"
#include "model/deviceConfiguration.h"
#include "model/deviceState.h"
#include "model/serviceSettings.h"
#include "model/systemConfiguration.h"
#include "protocol/Host.h"
#include "protocol/Scenario.h"
#include "protocol/SerialPortK70.h"
#include "service/serviceWidget.h"

#include <QBitArray>
#include <QBrush>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMetaObject>
#include <QSerialPort>
#include <QString>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSignalMapper;
class QTimer;
class TabController;
class ZoneSettings;
class addrZoneWidget;
class areaLineWidget;
class zoneLineWidget;

namespace Ui {
class MainWindow;
}

// The program's one working window: the pages, the working configuration and the road to the engine.
class MainWindow : public QMainWindow, public KeySettings, public TabView
{
    Q_OBJECT
    friend class tst_MainWindow;
    friend class tst_MainWindowBoxes;
    friend class tst_MainWindowLists;
    friend class tst_MainWindowZones;
    friend class tst_MainWindowLoops;
    friend struct ProgramWindow;

public:
    // The network tab's channels, of which the shown device uses at most one.
    enum Channel { UsartChannel, ContactIdChannel, TarkeshChannel };

    // Where the window stands, for a reader outside that must not reach into it.
    struct StateView
    {
        int workMode;
        deviceConfiguration::Type connectedType;
        quint16 connectedAddress;
        statusLineWidget::RequestType pendingRequest;
        bool linkOpen;
        int linkKind;
        QString portName;
        bool guardStateKnown;
        bool onGuard;
        bool tamperOpen;
        QVector<MessageBox*> openBoxes;
        quint16 pendingAddress;
        // The device the working configuration was read from, the only one it may be written to.
        quint16 readAddress;
        // The pages' signals reach the window: it works on a configuration.
        bool pagesBound;
        bool portPolling;
        int portPollMs;
        QByteArray keyFromDevice;
        // What the last read brought or the next write sends.
        const Scenario* scenario;
    };

    explicit MainWindow(QWidget* parent = nullptr, const PortLists& lists = PortLists::System());
    ~MainWindow() override;

    StateView State() const;

    int Mode() const override { return workMode; }
    deviceConfiguration::Type ConnectedType() const override { return connectedType; }
    quint16 ConnectedAddress() const override { return connectedAddress; }
    int SelectedDevice() const override { return selectedDevice; }
    systemConfiguration& Configuration() override { return *configuration; }
    deviceConfiguration* CurrentConfiguration() override;
    statusLineWidget::RequestType PendingRequest() const override { return pendingRequest; }
    void SetMode(int mode, bool announce);
    void UpdateTabs(int type);
    void SetContactIdVisible(bool visible);
    void SetFileNames(const FileNames& names) { fileNames = names; }
    // Two upper-case hexadecimal digits and a blank for each of the first seven bytes.
    static QString KeyAnswerText(const QByteArray& code);

signals:
    void ConnectLostStateChanged(bool state);
    void ZoneBufferChanged(bool state);
    void ZonePasteSend(int index, ZoneSettings& settings);
    void AreaChanged();
    void RelayChanged();
    void RequestComplete(statusLineWidget::RequestType value, ushort addr);
    void RequestDeclined(statusLineWidget::RequestType value);
    void DefenceKeyChanged(bool state);
    void RequestStartTask(SerialPortK70::Task type, ushort addr);
    void RequestToPasswordChange(QByteArray data);
    void RequestVpuDirToAuto(bool state);
    void RequestVpuDirToManual(bool state);
    void RequestVpuTestAll(bool state);
    void RequestMonitoringState(uint addr, bool state);
    void RequestUpdateOnLineTime(ushort addr);
    void RequestChangeConnAddr(ushort addr);
    void RequestResetConfig();
    void RequestResetConfig(ushort addr);
    void RequestResetJournMonitor();
    void KeyMenuSelected(bool state);
    void RequestSetKeyDefence(bool state);
    void RequestSetKeyDefenceReq(bool state);
    void RequestSetKeyDefenceSended(bool state);
    void KeyDefenceAddrChanged(ushort addr);
    void ConnectedTypeChanged(deviceConfiguration::Type type);
    void RequestStopTask();
    void RequestForceDisableVpu();
    void JournalSettingsChanged(journalWidget::RequestSettings reqSettings, journalWidget::CommonSettings commonSettings,
                                journalWidget::CommonVpuSettings commonVpuSettings);
    void RequestRenewScanStruct();
    void RequestRestoreDevice(ushort addr);
    void RequestSetConfig(SerialPortK70::ConfigStruct config, ushort address);
    void RequestSetKxxK(float value);
    void RequestSetZV40K(float value);
    void RequestSetAkbK(float value);
    void RequestSetKxxOffset(float value);
    void RequestSetZV40Offset(float value);
    void RequestSetAkbOffset(float value);
    void RequestSetMacTmp(QByteArray data);
    void RequestSetDevTimeDate(QDateTime value);
    void RequestSetTmpDevType(ushort value);
    void RequestSetTmpFirmNum(uint value);
    void RequestSetTmpTimeDate(uint value);
    void RequestStopExchange();
    void RequestSetDefault();
    void RequestUpdateScenario(ScenarioSnapshot data);
    void RequestStartExchange(QString comName);
    void RequestStartExchange(QString targetAddr, QString sourceAddr, uint port);
    void RequestChangeMasterKey(QByteArray data);
    void AddrZoneChangeConfModeState(bool state);
    void AddrZoneUpdateConfAddr(ushort addr);
    void AddrZoneDeclineReq();

public slots:
    void ZoneConfChanged();
    void CurrentDirChanged(int index);
    void ZoneCopy(int index, ZoneSettings& settings);
    void ZoneClearBuffer();
    void ZonePaste(int index);
    void LoopModeTypeChanged(ushort index);
    void AddrZoneStateChanged(int state);
    void AreaAdd();
    void AddrAreaAdd();
    void AreaFill(deviceConfiguration& devPtr);
    void AreaDel();
    void AreaDelAll();
    void AreaAckTimeChanged(int value);
    void DirAdd();
    void DirFill(deviceConfiguration& device);
    void DirDel();
    void DirDelAll();
    void CurrentRelayChanged(const QString& str);
    void RelayFill(deviceConfiguration& device);
    void RelayTypeChanged(const QString& str);
    void DirRuleAdd();
    void RelayRuleAdd();
    void CurrentDirRuleChanged(QString value);
    void CurrentRelayRuleChange(QString value);
    void DirRuleDel();
    void RelayRuleDel();
    void TabIndexChanged(int index);
    void UsartChBxChecked(int state);
    void ContactIdChBxChecked(int state);
    void TarkeshChBxChecked(int state);
    void ContactIdPanelNumChanged(QString value);
    void ContactIdRepCountChanged(int value);
    void NetworkModeChanged(int index);
    void OfflineMode();
    void MessageBoxClosed(MessageBox::BoxType type, int index1, int index2, QString txt1);
    void MessageBoxDecline(MessageBox::BoxType type);
    void KeyTableRepaint(KeySettings::KeyType type, KeySettings& keys, ushort device);
    void KeyAddRequest(KeySettings::KeyType type, ushort devNum);
    void KeyDeleteRequest(KeySettings::KeyType type, ushort keyNum, ushort devNum);
    void KeyResetChanged(int index);
    void KeySoundChanged(int index);
    void KeyTableCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void KeyCodeChanged(ushort row, QString value);
    void KeyDefenceRequest(bool state);
    void KeyDefenceTimeOut(bool state);
    void KeyChannelAreaChanged(ushort keyNum, ushort channel, QString value);
    void ExternDeviceNumChanged(QString value);
    void BasePiuNumChanged(QString value);
    void AutPiuNumChanged(QString value);
    void DeviceMaskChanged(QBitArray mask);
    void PiuMaskChanged(QBitArray mask);
    void DeviceClearRequest(int number);
    void PiuClearRequest(int number);
    void SearchRequest();
    void ComInfoCheck();
    void SerialErrorOccured();
    void StateChanged(deviceState stateData, ushort address);
    void ServiceChanged(serviceSettings stateData, ushort address);
    void KeyLineRequest(keyLineWidget::KeyLineRequest type);
    void StatusLineRequest(statusLineWidget::RequestType type, ushort address);
    void ServiceWidgetRequest(serviceWidget::ServiceRequest type);
    void JournalWidgetRequest(journalWidget::JournalRequest type);
    void MonitoringWidgetRequest(journalWidget::JournalRequest type);
    void WidgetMessageRequest(QString headerStr, QString dataStr);
    void PortRequestAnswer(Host value, ushort addrS, ushort addrD);
    void DeviceTimeout(ushort address);
    void DeviceRestore(ushort address);
    void ConnectedDevLost();
    void ConnectedDevRecover();
    void SaveConfRequest();
    void LoadConfRequest();
    void SearchEthernetRequest();
    void EthernetInfoCheck();
    void SerialPacketCountChanged(int value);
    void SerialErrorPacketChanged(int value);
    void SerialLostPercentChanged(int value);
    void SerialDeviceFounded(ushort addr);
    void SerialExternMasterDisable();
    void SerialDeviceRemoved(ushort value);
    void SerialMonitoringVpuStateRecieved(QByteArray data, deviceConfiguration::Type type);
    void SerialJournalPartRecieved(QByteArray data, ushort stageNum, ushort totalCount);
    void SerialMonitoringPartRecieved(QByteArray data, ushort stageNum, ushort totalCount);
    void SerialMonitoringStateChanged(bool state);
    void SerialAnswerToMonitoring(QByteArray data);
    void SerialModuleInfoUpdate(QByteArray data);
    void SerialChangeConnectPassword(QByteArray data);
    void SerialVpuDirToAutoReq(bool state);
    void SerialVpuDirToManualReq(bool state);
    void SerialVpuTestAllReq(bool state);
    void SerialMonitoringState(uint addr, bool state);
    void SerialUpdateOnLineTime(ushort addr);
    void SerialKeyArrayRecieved(QByteArray data);
    void SerialDevOnGuardChanged(bool state);
    void SerialTamperStateChanged(bool state);
    void SerialGuardSettRecieved(bool state);
    void SerialInfoStrChanged(QString data);
    void SerialExchangeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet);
    void SerialChangeScenario(ScenarioSnapshot data);
    void SerialInfoRecieved(Host data, ushort addrS);
    void SerialKeyDefenceStateChanged(bool state);
    void SerialConfDataRecieved(bool connectState, uint8_t currentAddr, ushort num, ushort factoryNum, ushort type);
    void SerialConfModeChanged(bool state);
    void SerialAddressUpdated();

private:
    static constexpr int rowCount = 24;
    static constexpr int maskEntries = 255;
    static constexpr int firstPollMs = 500;
    static constexpr const char* noLinkCaption = "Статус подключения: Подключение отсутствует.";
    static constexpr int keyFromDeviceBytes = 8;
    // What linkKind says: no open request, a serial one or a UDP one waits for its result.
    static constexpr int noLinkPending = 0;
    static constexpr int serialLinkPending = 1;
    static constexpr int udpLinkPending = 2;
    static constexpr quint16 noConnectedAddress = SerialPortK70::noAddress;
    // The console is bus master while it is monitored; no device answers at this address.
    static constexpr quint16 vpuMonitoringAddress = 1000;
    static constexpr int lastDeviceAddress = DevicePresence::lastSlot;

    void BuildZoneLines();
    void BuildAreaLines();
    void BuildKeyTable();
    void MakePermanentConnections();
    void ConnectUi();
    void DisconnectUi();
    // Keeps the handle so that DisconnectUi removes exactly what ConnectUi made.
    void Link(const QMetaObject::Connection& connection);
    void SetLinkControls();
    void KeyAddError(keyLineWidget::ErrorStruct data);
    void BindShownDevice(deviceConfiguration& dev, int mode, bool announce);
    void ShowNetworkOptions(const deviceConfiguration& dev, bool withUsart);
    quint16 ShownVersion(int mode) const;
    void FillRelayFunctions(bool withNumbers, bool withTypes);
    void KeyColumnsByType(int type);
    void FillExtendedPage(deviceConfiguration& dev);
    void LoadZoneLines(deviceConfiguration& dev);
    void BindLoop(int row, int loop, deviceConfiguration& dev, int family);
    void AlignLoopRows();
    void ResetLoop(int loop, deviceConfiguration& dev);
    void SwitchAddrLoopOff(deviceConfiguration& dev);
    bool AddrLoopOffered() const;
    void FillRuleLists();
    void RefreshNetworkPage();
    void SetNumberValidator(bool decimal);
    // The extended settings that the network options edit; none while no device is shown.
    ExpandedSettings* ShownExpandedSettings();
    void ShowNumberField(bool on, bool decimal, bool otherChannelOn);
    void ChooseChannel(int channel, bool on);
    void FillAreaLines();
    void FillAreaLines(deviceConfiguration& dev);
    void UpdateAreaControls(bool visible);
    void UpdateActiveAreaCount();
    void FillDeviceLists(QBitArray mask);
    void FillPiuLists(QBitArray mask);
    QList<QComboBox*> DeviceCombos() const;
    void ForgetDevice(int slot);
    void SetDeviceTabs(bool chosen);
    void RebindShownDevice(deviceConfiguration& dev);
    void RebuildDirList(deviceConfiguration& dev);
    // The shown device's directions in use.
    QBitArray& ShownDirMask();
    // Tells the panel and rule pages that a direction came or went.
    void AnnounceDir(int d);
    void UpdateDirCounter();
    void ShowDir(deviceConfiguration& dev, int index);
    void ShowRelayFunction(int code);
    bool RuleListBound(const QComboBox* box);
    void UpdateDirRuleCounter();
    void UpdateRelayRuleCounter();
    QCheckBox* KeyFlagBox(int row, int column) const;
    void FillKeyRow(int r, KeySettings::KeyType type, const KeySettings& keys, const QVector<DeviceKeys>& index,
                    ushort device);
    // The shown panel's bus address, or the call to all devices for slot devices above the bus.
    ushort PanelBusAddress() const;
    void ResetToDisconnected();
    QBitArray& ShownAreaMask();
    void BuildAreaRow(int i, deviceConfiguration& dev);
    void MakeLoopRow(int i, deviceConfiguration& dev);
    void MakeSensorRow(int i, deviceConfiguration& dev);
    void MarkAreaInUse(int i);
    void AddFirstFreeArea(int below, bool sensorLine);
    void ReleaseArea(int i, deviceConfiguration& dev);
    // Deletes zone i as the zones tab's delete does; AreasDeleted then tells the other pages.
    void DeleteArea(int i, deviceConfiguration& dev);
    void AreasDeleted();
    void ShowMessage(MessageBox::BoxType type, const QString& header, const QString& text);
    void ShowQuery(MessageBox::BoxType type);
    MessageBox* OpenBox(MessageBox::BoxType type);
    // The tail of every answer: the box that answered leaves the stack, cut off from the window.
    void DropBox(MessageBox* box);
    void CancelRequest(MessageBox::BoxType type, MessageBox* box);
    void TakeResult(int request);
    void ChooseOfflineType(int index);
    // Hands the engine a copy of the scenario as it stands now; the receiver owns the copy.
    void HandOverScenario();
    void PrepareConfigForWrite();
    void DetachRequestBoxes(statusLineWidget::RequestType request);

    // Link and engine reports.
    void CloseLink(QPushButton* button, const char* openTip);
    void OpenLink(QPushButton* button, const char* closeTip);
    void ForgetGuardState();

    // Requests.
    void ConnectToDevice(int type, quint16 address);
    void WriteToDevice(statusLineWidget::RequestType type, quint16 address);
    bool PassesGuardCheck(bool console);
    void AskForPassword();
    bool RefusedAsLost(const std::function<void()>& endRequest);
    bool RefusedAsBusy(const std::function<void()>& endRequest);
    void StartPageRequest(statusLineWidget::RequestType type, quint16 address);
    quint16 PageAddress(bool bootloadersToo) const;
    void EndVpuMonitoring();

    // Answers and the endings of a request.
    void TakeDeviceType(const Host& value, ushort addrS);
    void TakeKeyAnswer(const Host& value, ushort addrS);
    void TakeScenarioAnswer(const Host& value, bool writing);
    void CompleteScenario(bool writing);
    bool ShowsReportsOf(ushort address) const;
    void EndPendingRequest(bool declined);
    void EndPageRequest(statusLineWidget::RequestType request);
    void EndBeforeDisconnect();
    bool IsVpuMonitored() const;
    void StartScanAt(int address);
    void ClearPendingRequest();
    // Whether a console's indication panels are offered in the given work mode.
    bool PanelsAvailable(int mode) const;

    Ui::MainWindow* ui;
    bool uiConnected = false;
    int zoneBufferIndex = -1;
    ZoneSettings* zoneBuffer;
    addrZoneWidget* addrZonePage;
    QList<zoneLineWidget*> loopRows;
    QList<areaLineWidget*> zoneRows;
    QVector<QBitArray> usedAreaMasks;
    QVector<QBitArray> usedDirMasks;
    systemConfiguration* configuration;
    QMap<QString, quint16> relayIndexByName;
    QMap<int, QString> relayFunctionText;
    QMap<QString, int> relayFunctionByName;
    int lastRepaintedKeyType = 3;
    QSignalMapper* keyRowMappers[2];
    deviceConfiguration::Type connectedType = deviceConfiguration::UnknownType;
    int workMode = ModeNone;
    QBitArray deviceMask;
    QBitArray piuMask;
    int selectedDevice = 0;
    QBrush keyTableBrush;
    QVector<MessageBox*> messageBoxes;
    QTimer* portPollTimer;
    statusLineWidget::RequestType pendingRequest = statusLineWidget::NoRequest;
    quint16 pendingAddress = 0;
    QString portName;
    bool linkOpen = false;
    bool deviceLost = false;
    QByteArray keyFromDevice;
    bool guardStateKnown = false;
    bool onGuard = false;
    bool tamperOpen = false;
    QString infoText;
    Scenario* scenario;
    quint16 connectedAddress = noConnectedAddress;
    // The device the working configuration was read from in this connection: the only one it may be
    // written to. Console monitoring moves the connected address; this stays.
    quint16 readAddress = noConnectedAddress;
    int linkKind = 0;

    PortLists portLists;
    FileNames fileNames = FileNames::System();
    QVector<QMetaObject::Connection> uiLinks;
    // Every tab's controller, in the order the shown device is bound to them.
    QVector<TabController*> tabs;
};
