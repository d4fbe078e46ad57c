#pragma once

#include "app/FileNames.h"
#include "app/MessageBox.h"
#include "app/PortLists.h"
#include "app/ConfigurationOffer.h"
#include "app/statusLineWidget.h"
#include "app/tabs/BoardVariants.h"
#include "app/tabs/LoopsTab.h"
#include "app/tabs/NetworkTab.h"
#include "app/tabs/PanelsTab.h"
#include "app/tabs/TabView.h"
#include "app/tabs/ZonesTab.h"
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
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QSerialPort>
#include <QString>
#include <QVector>

#include <functional>

class QComboBox;
class QPushButton;
class AddressTab;
class DirectionsTab;
class ExtendedTab;
class KeysTab;
class LinkTab;
class RelaysTab;
class RulesTab;
class TabController;
class ZoneSettings;

namespace Ui {
class MainWindow;
}

// The program's one working window: the pages, the working configuration and the road to the engine.
class MainWindow : public QMainWindow, public KeySettings, public TabView
{
    Q_OBJECT

public:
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
    void SetSelectedDevice(int slot) override { selectedDevice = slot; }
    bool PanelsAvailable(int mode) const override { return panelsTab->Available(mode); }
    bool UiConnected() const override { return uiConnected; }
    void CarryEdit() override;
    void SetMode(int mode, bool announce);
    void UpdateTabs(int type);
    void SetContactIdVisible(bool visible) { networkTab->SetContactIdVisible(visible); }
    void SetFileNames(const FileNames& names) { fileNames = names; }
    // Two upper-case hexadecimal digits and a blank for each of the first seven bytes.
    static QString KeyAnswerText(const QByteArray& code);
    // What closing the program now would cut short on a device, as the question to ask first; empty
    // while no configuration write or firmware update runs.
    QString ClosingQuestion() const;

signals:
    void ConnectLostStateChanged(bool state);
    void ZoneBufferChanged(bool state);
    void ZonePasteSend(int index, ZoneSettings& settings);
    void AreaChanged();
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
    // What closing the program would cut short may have changed: a request ended, or a write or an
    // update has reached its end on the device.
    void ClosingQuestionChanged();

public slots:
    void ZoneConfChanged() { loopsTab->ZoneConfChanged(); }
    void CurrentDirChanged(int index);
    void ZoneCopy(int index, ZoneSettings& settings) { loopsTab->ZoneCopy(index, settings); }
    void ZonePaste(int index) { loopsTab->ZonePaste(index); }
    void AddrZoneStateChanged(int state) { loopsTab->AddrZoneStateChanged(state); }
    void AreaAdd() { zonesTab->AreaAdd(); }
    void AddrAreaAdd() { zonesTab->AddrAreaAdd(); }
    void AreaFill(deviceConfiguration& devPtr) { zonesTab->AreaFill(devPtr); }
    void AreaDel() { zonesTab->AreaDel(); }
    void AreaDelAll() { zonesTab->AreaDelAll(); }
    void AreaAckTimeChanged(int value) { zonesTab->AreaAckTimeChanged(value); }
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
    void UsartChBxChecked(int state) { networkTab->UsartChBxChecked(state); }
    void ContactIdChBxChecked(int state) { networkTab->ContactIdChBxChecked(state); }
    void TarkeshChBxChecked(int state) { networkTab->TarkeshChBxChecked(state); }
    void ContactIdPanelNumChanged(QString value) { networkTab->ContactIdPanelNumChanged(value); }
    void ContactIdRepCountChanged(int value) { networkTab->ContactIdRepCountChanged(value); }
    void NetworkModeChanged(int index) { networkTab->NetworkModeChanged(index); }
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
    void BasePiuNumChanged(QString value) { panelsTab->BasePiuNumChanged(value); }
    void AutPiuNumChanged(QString value) { panelsTab->AutPiuNumChanged(value); }
    void DeviceMaskChanged(QBitArray mask);
    void PiuMaskChanged(QBitArray mask);
    void DeviceClearRequest(int) {}
    void PiuClearRequest(int) {}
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
    static constexpr const char* noLinkCaption = "Статус подключения: Подключение отсутствует.";
    static constexpr int keyFromDeviceBytes = 8;
    static constexpr quint16 noConnectedAddress = SerialPortK70::noAddress;
    // The console is bus master while it is monitored; no device answers at this address.
    static constexpr quint16 vpuMonitoringAddress = 1000;
    static constexpr int lastDeviceAddress = DevicePresence::lastSlot;

    void MakePermanentConnections();
    void ConnectUi();
    void DisconnectUi();
    // Keeps the handle so that DisconnectUi removes exactly what ConnectUi made.
    void Link(const QMetaObject::Connection& connection);
    // The pages take the shown device, for the firmware version they offer its settings for.
    void BindShownDevice(deviceConfiguration& dev, int mode, quint16 version, bool announce);
    void ShowChosenDevice(const QString& value, bool chosen);
    // Every page that offers loops offers those the shown device offers, and no other; the zone rows
    // show them at once, the direction and relay pages at their next show.
    void ShowBoardLoops();
    // The direction members and the relay buttons show the bound device as it stands.
    void ShowDirectionAndRelay();
    // The shown panel's bus address, or the call to all devices for slot devices above the bus.
    ushort PanelBusAddress() const;
    void ResetToDisconnected();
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
    void DetachRequestBoxes(statusLineWidget::RequestType request);

    // Link and engine reports.
    void StopExchange();
    void LinkClosed();
    void ForgetGuardState();

    // Requests.
    void ConnectToDevice(int type, quint16 address);
    void WriteToDevice(statusLineWidget::RequestType type, quint16 address);
    bool PassesGuardCheck(bool console);
    void AskForPassword();
    // The status line's own password is sent whole or not at all: a short one ends the request.
    bool RefusesShortPassword();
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
    // The success text of a write, naming the listed rules it left out.
    QString WrittenText() const;
    bool ShowsReportsOf(ushort address) const;
    void EndPendingRequest(bool declined);
    void EndPageRequest(statusLineWidget::RequestType request);
    void EndBeforeDisconnect();
    bool IsVpuMonitored() const;
    void StartScanAt(int address);
    void ClearPendingRequest();

    Ui::MainWindow* ui;
    bool uiConnected = false;
    systemConfiguration* configuration;
    ConfigurationOffer offer;
    deviceConfiguration::Type connectedType = deviceConfiguration::UnknownType;
    int workMode = ModeNone;
    int selectedDevice = 0;
    QVector<MessageBox*> messageBoxes;
    statusLineWidget::RequestType pendingRequest = statusLineWidget::NoRequest;
    quint16 pendingAddress = 0;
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
    // When the device time of the running read, and that of the working configuration, arrived, on
    // the service page's clock: the device clock counts from there, not from when the result box
    // closes.
    qint64 readTimeArrivedMs = 0;
    qint64 deviceTimeArrivedMs = 0;

    FileNames fileNames = FileNames::System();
    QVector<QMetaObject::Connection> uiLinks;
    LinkTab* linkTab;
    AddressTab* addressTab;
    LoopsTab* loopsTab;
    ZonesTab* zonesTab;
    RelaysTab* relaysTab;
    DirectionsTab* directionsTab;
    KeysTab* keysTab;
    PanelsTab* panelsTab;
    RulesTab* rulesTab;
    NetworkTab* networkTab;
    ExtendedTab* extendedTab;
    // Every tab's controller, in the order each phase of the mode switch runs through them.
    QVector<TabController*> tabs;
    BoardVariants boards;
};
