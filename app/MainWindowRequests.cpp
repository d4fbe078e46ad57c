/*
 * Turns requests from the status line and the pages into tasks for the serial engine. Page
 * handlers first refuse work while the link is lost or another request is pending, emit the values
 * the task needs, and then enter StatusLineRequest through StartPageRequest. There the tables
 * decide whether a request starts one task, connects and reads a device, or writes to it;
 * connecting and writing also build a scenario and hand it over before the task starts. The
 * pending request and address are shared by all these paths, and a refusal or time-out has to end
 * them so that the next request can run.
 */
#include "app/MainWindow.h"

#include "app/tabs/AddressTab.h"
#include "app/tabs/DirectionsTab.h"
#include "app/tabs/LinkTab.h"
#include "editors/addrZoneWidget.h"
#include "ui_MainWindow.h"

#include <QDateTime>
#include <QStringList>

namespace {

using Request = statusLineWidget::RequestType;
using Task = SerialPortK70::Task;

// Requests that become one engine task; the console's own requests always go to address 0.
struct TaskRequest
{
    Request request;
    Task task;
    bool toConsole;
};

// VpuUnblock and VpuMonitoringUnblock start the same task but stay separate requests, because
// MonitoringWidgetRequest recognises running monitoring by the second one. A request should stand
// in just one of the three tables: StatusLineRequest searches this one first and stops at the
// first match.
const TaskRequest taskRequests[] = {
    {statusLineWidget::VpuBlock, SerialPortK70::LockVpu, true},
    {statusLineWidget::VpuUnblock, SerialPortK70::UnlockVpu, true},
    {statusLineWidget::VpuMonitoringUnblock, SerialPortK70::UnlockVpu, true},
    {statusLineWidget::InfoRead, SerialPortK70::ReadInformation, false},
    {statusLineWidget::ConnectUnknownType, SerialPortK70::ReadInformation, false},
    {statusLineWidget::KeyRead, SerialPortK70::ReadKey, false},
    {statusLineWidget::CalibrationWrite, SerialPortK70::UpdateCalibration, false},
    {statusLineWidget::CalibrationReset, SerialPortK70::UpdateCalibration, false},
    {statusLineWidget::MacAddressSet, SerialPortK70::SetMac, false},
    {statusLineWidget::SerialNumberSet, SerialPortK70::SetFactoryNumber, false},
    {statusLineWidget::ManufactureDateSet, SerialPortK70::SetFactoryDate, false},
    {statusLineWidget::DeviceTimeRead, SerialPortK70::ReadTime, false},
    {statusLineWidget::DeviceTimeSync, SerialPortK70::SyncTime, false},
    {statusLineWidget::DeviceTypeChange, SerialPortK70::ChangeDeviceType, false},
    {statusLineWidget::JournalInfoRead, SerialPortK70::ReadJournalData, false},
    {statusLineWidget::JournalRead, SerialPortK70::ReadJournal, false},
    {statusLineWidget::MasterKeyChange, SerialPortK70::SetMasterKey, false},
};

// The device type each connect request reads.
struct ConnectRequest
{
    Request request;
    deviceConfiguration::Type type;
};

// The combined devices have rows so that their requests reach ConnectToDevice, which refuses them
// with a message; without a row the request would be dropped silently.
const ConnectRequest connectRequests[] = {
    {statusLineWidget::ConnectFirePanel, deviceConfiguration::FirePanel},
    {statusLineWidget::ConnectVpu, deviceConfiguration::FireConsole},
    {statusLineWidget::ConnectSecurityPanel, deviceConfiguration::SecurityPanel},
    {statusLineWidget::ConnectVpuSecurity, deviceConfiguration::SecurityConsole},
    {statusLineWidget::ConnectCombinedPanel, deviceConfiguration::CombinedPanel},
    {statusLineWidget::ConnectVpuCombined, deviceConfiguration::CombinedConsole},
    {statusLineWidget::ConnectK35, deviceConfiguration::K35Panel},
    {statusLineWidget::ConnectLoaderKxx, deviceConfiguration::PanelBootloader},
    {statusLineWidget::ConnectLoaderVpu, deviceConfiguration::ConsoleBootloader},
};

// What a write or firmware update takes from the working configuration, and what it checks first.
enum class WriteData { Device, Installation, Firmware, FirmwareViaLoader };
// Panel and Console apply the same conditions and differ in the message shown. Console also makes
// WriteToDevice compact the keys before an installation write.
enum class GuardCheck { None, Panel, Console };

struct WriteRequest
{
    Request request;
    deviceConfiguration::Type type;
    WriteData data;
    GuardCheck check;
};

// The type here, not the type of the device at the address, is what the scenario is built for.
// Both firmware rows therefore build for the panel bootloader.
const WriteRequest writeRequests[] = {
    {statusLineWidget::WriteFirePanel, deviceConfiguration::FirePanel, WriteData::Device, GuardCheck::None},
    {statusLineWidget::WriteVpu, deviceConfiguration::FireConsole, WriteData::Installation, GuardCheck::None},
    {statusLineWidget::WriteSecurityPanel, deviceConfiguration::SecurityPanel, WriteData::Device, GuardCheck::Panel},
    {statusLineWidget::WriteVpuSecurity, deviceConfiguration::SecurityConsole, WriteData::Installation,
     GuardCheck::Console},
    {statusLineWidget::WriteCombinedPanel, deviceConfiguration::CombinedPanel, WriteData::Device, GuardCheck::None},
    {statusLineWidget::WriteVpuCombined, deviceConfiguration::CombinedConsole, WriteData::Installation,
     GuardCheck::None},
    {statusLineWidget::WriteK35, deviceConfiguration::K35Panel, WriteData::Device, GuardCheck::Panel},
    {statusLineWidget::FirmwareUpdate, deviceConfiguration::PanelBootloader, WriteData::Firmware, GuardCheck::None},
    {statusLineWidget::FirmwareUpdateViaLoader, deviceConfiguration::PanelBootloader, WriteData::FirmwareViaLoader,
     GuardCheck::None},
};

// Gives null when no row matches. WriteToDevice dereferences the result untested, so it may be
// called just with requests listed in writeRequests.
template<class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], Request request)
{
    for (const Row& row : rows)
        if (row.request == request)
            return &row;
    return nullptr;
}

// A firmware version word of 200 reads 2.00; older devices cannot be read, except the K35 panel and
// the bootloaders.
constexpr quint16 firstReadableVersion = 200;
const char* const versionHeader = "Несовместимость версии";
const char* const versionText = "Операция недоступна в данной версии программы.";
const char* const scenarioHeader = "Ошибка сценария";

// The program knows no configuration layout of the combined devices.
bool IsCombined(int type)
{
    return type == deviceConfiguration::CombinedPanel || type == deviceConfiguration::CombinedConsole;
}

// Factory calibration: the K35 panel's coefficients differ from the K70 family's.
constexpr float k35LoopFactor = 9.9f;
// These factors are what a calibration reset sends; the loop factor serves both the Kxx and the
// ZV40 coefficient.
constexpr float k35BatteryFactor = 18.21f;
constexpr float k70LoopFactor = 25.09f;
constexpr float k70BatteryFactor = 24.63f;

bool IsReadableWithOldFirmware(int type)
{
    return type == deviceConfiguration::K35Panel || type == deviceConfiguration::PanelBootloader
        || type == deviceConfiguration::ConsoleBootloader;
}

}

// Records the new request as pending before dispatching it, since the called methods work on the
// pending request and may end it on a refusal. Three types are not work of their own but news
// about the running request: time-out, busy and disconnect. They put the previous request and
// address back before acting. A type that matches nothing leaves no request pending.
void MainWindow::StatusLineRequest(statusLineWidget::RequestType type, ushort address)
{
    const Request previousRequest = pendingRequest;
    const quint16 previousAddress = pendingAddress;
    pendingRequest = type;
    pendingAddress = address;

    if (const TaskRequest* row = FindRow(taskRequests, type)) {
        // Information reads force the VPU off before their task is queued, as ConnectToDevice does
        // before a configuration read.
        if (row->task == SerialPortK70::ReadInformation)
            emit RequestForceDisableVpu();
        emit RequestStartTask(row->task, row->toConsole ? 0 : address);
    } else if (const ConnectRequest* row = FindRow(connectRequests, type)) {
        ConnectToDevice(row->type, address);
    } else if (FindRow(writeRequests, type)) {
        WriteToDevice(type, address);
    } else if (type == statusLineWidget::RequestTimedOut) {
        // The request that timed out is the one that was pending; its page stops waiting too.
        pendingRequest = previousRequest;
        pendingAddress = previousAddress;
        // Needs the restored request: with the time-out type still pending, the boxes of the
        // request that really expired would not be found.
        DetachRequestBoxes(pendingRequest);
        ShowMessage(MessageBox::Information, "Таймаут запроса", "Превышен интервал ожидания ответа на запрос.");
        emit RequestStopTask();
        EndPendingRequest(false);
    } else if (type == statusLineWidget::AnotherRequestRunning) {
        // The refused request must not replace the running one. If a journal read is pending when
        // a key read is refused, the journal read stays pending with its own address.
        pendingRequest = previousRequest;
        pendingAddress = previousAddress;
        ShowMessage(MessageBox::Information, "Планировщик занят", "Уже выполняется другой запрос, подождите.");
    } else if (type == statusLineWidget::Disconnect) {
        pendingRequest = previousRequest;
        pendingAddress = previousAddress;
        // Runs while the previous request is still pending and the connected state is intact; the
        // reset after it wipes the addresses and the configuration.
        EndBeforeDisconnect();
        ResetToDisconnected();
        ui->statusLine->ClearConnectedRow();
        ui->offlineBtn->setEnabled(false);
        ClearPendingRequest();
    } else {
        ClearPendingRequest();
    }
}

// Starts reading a device: checks version and type, builds a fresh read scenario, settles the
// password and queues the task. Each refusal shows its message and ends the pending request, so
// nothing is queued after one.
void MainWindow::ConnectToDevice(int type, quint16 address)
{
    emit RequestForceDisableVpu();
    // Guard reports of the device connected before must not decide over writes to this one.
    ForgetGuardState();
    const quint16 version = ui->statusLine->GetFirmwareVersion(address);
    // Version 199 is refused and 200 accepted, while a K35 panel or a bootloader passes with any
    // version. The type tested here is the one the status line lists for the address, not the
    // requested type.
    const bool tooOld = version < firstReadableVersion && !IsReadableWithOldFirmware(ui->statusLine->GetDeviceType(address));
    if (tooOld || IsCombined(type)) {
        ShowMessage(MessageBox::Information, versionHeader, versionText);
        EndPendingRequest(true);
        return;
    }
    *scenario = Scenario();
    // The last argument is 0 for reading; WriteToDevice passes 1.
    scenario->Build(type, version, 0);
    scenario->SetAddress(address);
    scenario->SetPasswordPending(true);
    if (!scenario->IsBuilt()) {
        ShowMessage(MessageBox::Information, scenarioHeader, "Ошибка создания сценария при подключении к устройству.");
        EndPendingRequest(true);
        return;
    }
    // RefusesShortPassword has already shown the message and ended the request, so a plain return
    // is enough.
    if (ui->statusLine->IsPasswordUsed() && RefusesShortPassword())
        return;
    ui->statusLine->StartStages(scenario->CurrentCommand());
    if (ui->statusLine->IsPasswordUsed()) {
        // The password and its cleared flag go in before the hand-over, so the scenario handed
        // over is already complete.
        scenario->SetPassword(ui->statusLine->GetPassword());
        scenario->SetPasswordPending(false);
        HandOverScenario();
    } else {
        // Without a stored password the scenario is handed over still marked as waiting for one,
        // and the operator is asked afterwards. The read task is queued in both cases.
        HandOverScenario();
        AskForPassword();
    }
    emit RequestStartTask(SerialPortK70::ReadConfiguration, address);
}

// Prepares a configuration write or firmware update. The order matters: the checks come first,
// then the scenario is emptied and given its data, and Build follows once the data is in. The
// table row decides which data is taken and whether the guard state is checked.
void MainWindow::WriteToDevice(statusLineWidget::RequestType type, quint16 address)
{
    const WriteRequest& row = *FindRow(writeRequests, type);
    if (IsCombined(row.type)) {
        ShowMessage(MessageBox::Information, versionHeader, versionText);
        EndPendingRequest(true);
        return;
    }
    const bool configurationWrite = row.data == WriteData::Device || row.data == WriteData::Installation;
    // A configuration goes back just to the address it was read from: one read from address 3 is
    // refused for address 5. Firmware updates skip this check because they need no configuration
    // read before.
    if (configurationWrite && (workMode != ModeConnected || address != readAddress)) {
        ShowMessage(MessageBox::Information, "Операция отменена", "Операция невозможна.");
        EndPendingRequest(true);
        return;
    }
    // Saved because the next line empties the whole scenario, the password included.
    const QString password = scenario->GetPassword();
    *scenario = Scenario();
    scenario->SetPassword(password);

    // PassesGuardCheck reports the reason and ends the request itself when it refuses.
    if (row.check != GuardCheck::None && !PassesGuardCheck(row.check == GuardCheck::Console))
        return;
    switch (row.data) {
    case WriteData::Device:
        scenario->SetDeviceConfiguration(*configuration->GetMainConfiguration());
        scenario->SetKeySettings(*configuration->GetKeySettings());
        break;
    case WriteData::Installation:
        // Compacts the keys in the working configuration itself, before it is given to the
        // scenario, so both hold the same key order.
        if (row.check == GuardCheck::Console)
            configuration->GetKeySettings()->CompactKeys();
        scenario->SetSystemConfiguration(*configuration);
        break;
    case WriteData::FirmwareViaLoader:
        // Going through the loader differs from a direct update just by this switch; the falling
        // through adds the same configuration and image.
        scenario->SetBootloaderSwitch(1);
        Q_FALLTHROUGH();
    case WriteData::Firmware:
        scenario->SetDeviceConfiguration(*configuration->GetMainConfiguration());
        scenario->SetFirmwareImage(ui->serviceTable->GetFirmwareImage());
        break;
    }

    scenario->Build(row.type, ui->statusLine->GetFirmwareVersion(address), 1);
    scenario->SetAddress(address);
    // The password kept from the earlier scenario is set, but still marked as pending until the
    // operator has answered the query below.
    scenario->SetPasswordPending(true);
    if (!scenario->IsBuilt()) {
        ShowMessage(MessageBox::Information, scenarioHeader, "Ошибка создания сценария при записи программы.");
        EndPendingRequest(true);
        return;
    }
    ui->statusLine->StartStages(scenario->CurrentCommand());
    HandOverScenario();
    const bool firmware = row.data == WriteData::Firmware || row.data == WriteData::FirmwareViaLoader;
    if (firmware)
        ui->tabWidget->setCurrentIndex(LinkPage);
    // The answer is not looked at here. The task is queued right away, and the request time-out is
    // held so that the operator's thinking time does not count as a missing reply.
    ShowQuery(firmware ? MessageBox::FirmwareUpdateConfirm : MessageBox::WriteConfirm);
    ui->statusLine->HoldRequestTimeout(true);
    emit RequestStartTask(firmware ? SerialPortK70::UpdateFirmware : SerialPortK70::WriteConfiguration, address);
}

// Tells whether a guarded write may go on. An unknown state refuses it, and so does a device on
// guard with its case closed. A device off guard passes, as does one on guard with its case open.
// The unknown state is tested first because the other two flags mean nothing without it. A refusal
// ends the pending request, so callers just return.
bool MainWindow::PassesGuardCheck(bool console)
{
    if (!guardStateKnown)
        ShowMessage(MessageBox::Information, "Запрос отменен", "Не получены данные о состоянии прибора.");
    else if (onGuard && !tamperOpen && console)
        ShowMessage(MessageBox::Information, "Система на охране", "Для записи конфигурации необходимо вскрыть корпус ВПУ.");
    else if (onGuard && !tamperOpen)
        ShowMessage(MessageBox::Information, "Прибор на охране", "Для записи конфигурации необходимо вскрыть прибор.");
    else
        return true;
    EndPendingRequest(true);
    return false;
}

// Holds the time-out for as long as the operator is typing, as the write confirmation does.
void MainWindow::AskForPassword()
{
    ShowQuery(MessageBox::Authorization);
    ui->statusLine->HoldRequestTimeout(true);
}

// True means the request has been refused and already ended; the caller must not end it again.
bool MainWindow::RefusesShortPassword()
{
    if (ui->statusLine->IsPasswordWhole())
        return false;
    ShowMessage(MessageBox::Information, "Запрос отменен", "Пароль для автоввода должен содержать шесть символов.");
    EndPendingRequest(true);
    return true;
}

void MainWindow::KeyLineRequest(keyLineWidget::KeyLineRequest type)
{
    const auto endRequest = [this] { ui->keyLine->EndRequest(); };
    if (RefusedAsLost(endRequest) || RefusedAsBusy(endRequest))
        return;
    // Bootloaders get address 0 here, unlike on the service page.
    const quint16 address = PageAddress(false);
    if (type == keyLineWidget::KeyReadRequest) {
        StartPageRequest(statusLineWidget::KeyRead, address);
    } else if (type == keyLineWidget::MasterKeyChangeRequest) {
        // The key is sent ahead of the request, so that the engine has it before the SetMasterKey
        // task is queued.
        emit RequestChangeMasterKey(ui->keyLine->GetBoundMasterKey());
        StartPageRequest(statusLineWidget::MasterKeyChange, address);
    }
}

// Does not pass through StatusLineRequest, so it neither sets a pending request nor is refused
// when one is running.
void MainWindow::KeyDefenceRequest(bool state)
{
    emit RequestSetKeyDefence(state);
    emit RequestSetKeyDefenceReq(true);
    // Stays 0 unless the connected device is a panel, which is addressed by its bus address.
    ushort address = 0;
    if (deviceConfiguration::IsPanel(connectedType))
        address = PanelBusAddress();
    emit KeyDefenceAddrChanged(address);
}

// Withdraws the request and its sent mark, then reports the given state as the current one, so
// that the page and the engine agree again after the missing reply.
void MainWindow::KeyDefenceTimeOut(bool state)
{
    emit RequestSetKeyDefence(state);
    emit RequestSetKeyDefenceReq(false);
    emit RequestSetKeyDefenceSended(false);
    emit DefenceKeyChanged(state);
    ui->keyLine->EndRequest();
    ShowMessage(MessageBox::Information, "Таймаут запроса", "Превышен интервал ожидания ответа на запрос.");
}

// Each write case emits its values before StartPageRequest, because the request itself carries
// just a type and an address. A value emitted afterwards could come too late for the task that
// uses it.
void MainWindow::ServiceWidgetRequest(serviceWidget::ServiceRequest type)
{
    const auto endRequest = [this] { ui->serviceTable->EndRequest(); };
    if (RefusedAsLost(endRequest) || RefusedAsBusy(endRequest))
        return;
    // Bootloaders are addressed by their own number here, so that a firmware update can reach
    // them.
    const quint16 address = PageAddress(true);
    switch (type) {
    case serviceWidget::CalibrationWrite: {
        const serviceSettings values = ui->serviceTable->GetServiceSettings();
        emit RequestSetKxxK(values.GetKxxK());
        emit RequestSetZV40K(values.GetZV40K());
        emit RequestSetAkbK(values.GetAkbK());
        emit RequestSetKxxOffset(values.GetKxxOffset());
        emit RequestSetZV40Offset(values.GetZV40Offset());
        emit RequestSetAkbOffset(values.GetAkbOffset());
        StartPageRequest(statusLineWidget::CalibrationWrite, address);
        break;
    }
    case serviceWidget::CalibrationReset: {
        const bool k35 = connectedType == deviceConfiguration::K35Panel;
        // A K35 panel gets 9.9 for both loop coefficients and 18.21 for the battery; other types
        // get 25.09 and 24.63. The offsets go back to zero for all of them.
        emit RequestSetKxxK(k35 ? k35LoopFactor : k70LoopFactor);
        emit RequestSetZV40K(k35 ? k35LoopFactor : k70LoopFactor);
        emit RequestSetAkbK(k35 ? k35BatteryFactor : k70BatteryFactor);
        emit RequestSetKxxOffset(0.0f);
        emit RequestSetZV40Offset(0.0f);
        emit RequestSetAkbOffset(0.0f);
        StartPageRequest(statusLineWidget::CalibrationReset, address);
        break;
    }
    case serviceWidget::MacWrite:
        emit RequestSetMacTmp(ui->serviceTable->GetMac());
        StartPageRequest(statusLineWidget::MacAddressSet, address);
        break;
    case serviceWidget::SerialNumberWrite:
        emit RequestSetTmpFirmNum(ui->serviceTable->GetFirmwareNumber());
        StartPageRequest(statusLineWidget::SerialNumberSet, address);
        break;
    case serviceWidget::ManufacturingDateWrite:
        emit RequestSetTmpTimeDate(ui->serviceTable->GetFirmwareDate());
        StartPageRequest(statusLineWidget::ManufactureDateSet, address);
        break;
    case serviceWidget::DeviceClockRead:
        StartPageRequest(statusLineWidget::DeviceTimeRead, address);
        break;
    case serviceWidget::DeviceClockSet:
        emit RequestSetDevTimeDate(QDateTime::currentDateTime());
        StartPageRequest(statusLineWidget::DeviceTimeSync, address);
        break;
    case serviceWidget::DeviceTypeChange:
        emit RequestSetTmpDevType(ui->serviceTable->GetServiceSettings().GetTmpDevType());
        StartPageRequest(statusLineWidget::DeviceTypeChange, address);
        break;
    case serviceWidget::BootloaderFirmwareUpdate:
        StartPageRequest(statusLineWidget::FirmwareUpdate, address);
        break;
    // Takes the path that sets the bootloader switch in WriteToDevice; the case above starts the
    // update without it.
    case serviceWidget::FirmwareUpdate:
        StartPageRequest(statusLineWidget::FirmwareUpdateViaLoader, address);
        break;
    default:
        break;
    }
}

void MainWindow::JournalWidgetRequest(journalWidget::JournalRequest type)
{
    const auto endRequest = [this] { ui->journalTable->StopBlinking(); };
    // A cancel returns before the busy check: the read to be cancelled is itself pending, and the
    // check would answer with the busy message.
    if (RefusedAsLost(endRequest) || type == journalWidget::ReadCancel || RefusedAsBusy(endRequest))
        return;
    const quint16 address = PageAddress(false);
    if (type == journalWidget::JournalInfoRead) {
        StartPageRequest(statusLineWidget::JournalInfoRead, address);
    } else if (type == journalWidget::JournalRead) {
        // The read limits must be out before the task that works by them is queued.
        emit JournalSettingsChanged(ui->journalTable->GetRequestSettings(), ui->journalTable->GetCommonSettings(),
                                    ui->journalTable->GetCommonVpuSettings());
        StartPageRequest(statusLineWidget::JournalRead, address);
    } else if (type == journalWidget::JournalClear) {
        // Clearing starts no request here; it just asks the operator for confirmation.
        ShowQuery(MessageBox::JournalClearConfirm);
    } else {
        endRequest();
    }
}

void MainWindow::MonitoringWidgetRequest(journalWidget::JournalRequest type)
{
    const auto endRequest = [this] { ui->monitoringTable->StopBlinking(); };
    if (RefusedAsLost(endRequest))
        return;
    // Tested before the busy check, because running monitoring is itself the pending request and
    // could otherwise never be switched off from its own page.
    if (type == journalWidget::MonitoringOff && pendingRequest == statusLineWidget::VpuMonitoringUnblock) {
        EndVpuMonitoring();
        return;
    }
    if (RefusedAsBusy(endRequest))
        return;
    if (type == journalWidget::EventsClear)
        ShowQuery(MessageBox::EventsClearConfirm);
    else if (type == journalWidget::MonitoringOn)
        StartPageRequest(statusLineWidget::VpuMonitoringUnblock, 0);
    else
        endRequest();
}

void MainWindow::WidgetMessageRequest(QString headerStr, QString dataStr)
{
    ShowMessage(MessageBox::Information, headerStr, dataStr);
}

// True means the request was refused, the operator told and the page released through endRequest;
// the caller then just returns.
bool MainWindow::RefusedAsLost(const std::function<void()>& endRequest)
{
    if (!deviceLost)
        return false;
    ShowMessage(MessageBox::Information, "Нет соединения", "Потеряна связь с устройством, восстановите линию.");
    endRequest();
    return true;
}

bool MainWindow::RefusedAsBusy(const std::function<void()>& endRequest)
{
    if (pendingRequest == statusLineWidget::NoRequest)
        return false;
    // Sent through StatusLineRequest for its message. That call puts the running request and its
    // address back, so the refusal leaves them unchanged.
    StatusLineRequest(statusLineWidget::AnotherRequestRunning, ushort(selectedDevice));
    endRequest();
    return true;
}

// A page request counts as the status line's own, unless it was refused while it started.
void MainWindow::StartPageRequest(statusLineWidget::RequestType type, quint16 address)
{
    StatusLineRequest(type, address);
    if (pendingRequest == type)
        ui->statusLine->SetCurrentRequest(type);
}

// Panels are addressed by the selected device number, consoles and unknown types by 0. For a
// bootloader selected as 7 the result is 7 when bootloadersToo is set, and 0 otherwise.
quint16 MainWindow::PageAddress(bool bootloadersToo) const
{
    switch (connectedType) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::K35Panel:
        return quint16(selectedDevice);
    case deviceConfiguration::PanelBootloader:
    case deviceConfiguration::ConsoleBootloader:
        return bootloadersToo ? quint16(selectedDevice) : 0;
    default:
        return 0;
    }
}

// Undoes what monitoring took over: the connection returns to the selected device, the VPU is
// forced off and scanning starts again there. Then the monitoring table and the device list are
// released. Until ClearPendingRequest runs, RefusedAsBusy would still turn other page requests
// away.
void MainWindow::EndVpuMonitoring()
{
    connectedAddress = quint16(selectedDevice);
    emit RequestChangeConnAddr(connectedAddress);
    emit RequestForceDisableVpu();
    emit RequestRenewScanStruct();
    StartScanAt(selectedDevice);
    ui->monitoringTable->MonitoringStateChanged(false);
    ui->monitoringTable->StopBlinking();
    ui->statusLine->LockDeviceList(false);
    ClearPendingRequest();
    if (connectedType == deviceConfiguration::FireConsole || connectedType == deviceConfiguration::SecurityConsole)
        ui->statusLine->ResetVpuStateLabels(connectedType);
}

void MainWindow::ComInfoCheck() { linkTab->ComInfoCheck(); }

void MainWindow::EthernetInfoCheck() { linkTab->EthernetInfoCheck(); }

void MainWindow::SearchRequest() { linkTab->SearchRequest(); }

void MainWindow::SearchEthernetRequest() { linkTab->SearchEthernetRequest(); }

// The engine is stopped before it is reset, so that nothing is sent on a link about to close.
void MainWindow::StopExchange()
{
    emit RequestStopExchange();
    emit RequestSetDefault();
    connectedAddress = noConnectedAddress;
}

void MainWindow::LinkClosed()
{
    ui->serviceTable->Reset();
    // Must come before ClearPendingRequest, which takes away the request whose boxes are to be
    // detached.
    DetachRequestBoxes(pendingRequest);
    ClearPendingRequest();
    ResetToDisconnected();
}

// Brings the window back to its unconnected state, from a disconnect request as well as from a
// closed link. When no mode is active there is nothing to reset and it returns at once, so a
// repeated call does no harm.
void MainWindow::ResetToDisconnected()
{
    if (workMode == ModeNone)
        return;
    // A panel's bus address is no slot of the next configuration: a fresh window shows slot 0.
    selectedDevice = 0;
    deviceLost = false;
    emit ConnectLostStateChanged(false);

    // The status line's connected row is that of the device, not the console slot the pages showed.
    const quint16 connectedRow = readAddress;
    readAddress = noConnectedAddress;
    connectedAddress = noConnectedAddress;
    // What the device reported of itself goes with it.
    ForgetGuardState();
    keyFromDevice.fill('\0');
    // Emitted after the member is cleared, so the engine receives noConnectedAddress and not the
    // old address.
    emit RequestChangeConnAddr(connectedAddress);
    emit RequestResetConfig();
    emit RequestResetJournMonitor();
    ui->connectLabel->setText(noLinkCaption);
    DisconnectUi();

    ui->addressLine->Reset();
    ui->keyLine->Reset();
    ui->serviceTable->Reset();
    // Uses the saved row, since readAddress has been overwritten by now.
    ui->statusLine->ResetToDisconnected(connectedRow);
    ui->rulesLine->ClearView();
    loopsTab->AddressLoopPage()->Reset();
    ui->journalTable->ResetWidget();
    ui->monitoringTable->ResetWidget();

    // In place: the pages still hold pointers into it until the next mode binds them again.
    *configuration = systemConfiguration();
    zonesTab->ClearUsedAreas();
    directionsTab->ForgetUsedDirs();

    deviceConfiguration* main = configuration->GetMainConfiguration();
    // Binds the key line to the emptied configuration, with the fire panel as the type to show
    // while nothing is connected.
    ui->keyLine->Init(main->GetAddrZones(), main->GetAreas(), main->GetRelays(), *configuration->GetKeySettings(),
                      deviceConfiguration::FirePanel, false);
    addressTab->ClearLists();
    // Last, because workMode tells until here that there was something to reset.
    SetMode(ModeNone, true);
}
