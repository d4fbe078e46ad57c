/*
 * Turns what the serial engine reports (an answer, a lost or restored device, a port error) into
 * window state, message boxes and the next engine task. Answers are routed by pendingRequest: page
 * requests go to the widget that waits for them, while connect and write requests go to the
 * scenario, whose result decides the next step. A page request ends with RequestComplete, a new
 * scan and a cleared pendingRequest. A completed scenario keeps its request pending until the
 * result box is closed, because TakeResult compares the two.
 */
#include "app/MainWindow.h"

#include "app/tabs/LinkTab.h"
#include "app/tabs/RulesTab.h"
#include "protocol/ItemTypes.h"
#include "ui_MainWindow.h"

namespace {

using Request = statusLineWidget::RequestType;

// Both update routes count, so either one gets the same success text and releases the service
// table when it ends.
bool IsFirmwareRequest(int request)
{
    return request == statusLineWidget::FirmwareUpdate || request == statusLineWidget::FirmwareUpdateViaLoader;
}

// What a device reports in a firmware update answer, by the scenario's result.
const char* const deviceErrorTexts[] = {
    "Устройство сообщило об ошибке данных.",
    "Устройство сообщило об ошибке шифрования.",
    "Устройство сообщило о критической ошибке.",
    "Устройство сообщило о десинхронизации обновления.",
};

// Key families: a plain key and a protected one; any other first byte means no key at the reader.
constexpr quint8 plainKeyFamily = 0x01;
constexpr quint8 protectedKeyFamily = 0x33;
// A key's text shows its first 7 bytes; a shorter code gives an empty text, not a partial one.
constexpr int keyTextBytes = 7;
constexpr double fullProgress = 100.0;
const char* const lostLinkHeader = "Соединение прервано";

}

// Dispatches on the pending request, not on the content of the answer. A case that breaks is over:
// the scan restarts and the request is cleared below. A case that returns must see to the pending
// request on its own road.
void MainWindow::PortRequestAnswer(Host value, ushort addrS, ushort addrD)
{
    const Request request = pendingRequest;
    switch (request) {
    case statusLineWidget::VpuBlock:
    case statusLineWidget::VpuUnblock:
        // Only the console's own answer releases the bus.
        if (addrS != 0 || addrD != 0)
            return;
        emit RequestComplete(request, 0);
        break;
    case statusLineWidget::InfoRead:
        ShowMessage(MessageBox::Information, "Получена информация", infoText);
        ui->statusLine->StoreDeviceInfo(value, addrS);
        emit RequestComplete(request, addrS);
        break;
    case statusLineWidget::ConnectUnknownType:
        // Skips the common ending: a known type goes on as a typed connect request, and a refused
        // one has already cleared the request itself.
        TakeDeviceType(value, addrS);
        return;
    case statusLineWidget::KeyRead:
        TakeKeyAnswer(value, addrS);
        break;
    case statusLineWidget::CalibrationWrite:
    case statusLineWidget::CalibrationReset:
    case statusLineWidget::MacAddressSet:
    case statusLineWidget::SerialNumberSet:
    case statusLineWidget::ManufactureDateSet:
    case statusLineWidget::DeviceTypeChange:
        ui->serviceTable->RequestAnswer(value);
        emit RequestComplete(request, addrS);
        break;
    case statusLineWidget::DeviceTimeRead: {
        // The table takes the answer before its clock is read, so the box shows the time after
        // this answer.
        ui->serviceTable->RequestAnswer(value);
        const QDateTime clock = ui->serviceTable->CurrentDeviceDateTime();
        ShowMessage(MessageBox::Information, "Операция выполнена",
                    "Дата и время устройства: " + clock.toString("dd.MM.yyyy") + " " + clock.toString("HH:mm:ss"));
        emit RequestComplete(request, addrS);
        break;
    }
    case statusLineWidget::DeviceTimeSync:
        ui->serviceTable->RequestAnswer(value);
        ShowMessage(MessageBox::Information, "Операция выполнена", "Дата и время устройства синхронизировано.");
        emit RequestComplete(request, addrS);
        break;
    case statusLineWidget::JournalInfoRead:
    case statusLineWidget::JournalRead:
        ui->journalTable->JournalAnswerHandler(value);
        emit RequestComplete(request, addrS);
        break;
    case statusLineWidget::MasterKeyChange:
        ui->keyLine->RequestAnswer(value);
        emit RequestComplete(request, addrS);
        break;
    case statusLineWidget::VpuMonitoringUnblock:
        // The console is bus master now; the request stays pending until monitoring is switched off.
        // The engine reports each release it sends; the first one is the answer.
        if (IsVpuMonitored())
            return;
        // This is the half of IsVpuMonitored that was still missing; from here on, further answers
        // stop at the check above.
        connectedAddress = vpuMonitoringAddress;
        emit RequestChangeConnAddr(vpuMonitoringAddress);
        ui->statusLine->LockDeviceList(true);
        emit RequestStartTask(SerialPortK70::MonitorVpu, 0);
        emit RequestComplete(request, addrS);
        // The common ending would ask for a scan right after the monitor task and clear the
        // request that IsVpuMonitored depends on.
        return;
    default:
        // Connect and write requests take many answers, so one answer must not clear them;
        // TakeScenarioAnswer decides when they end.
        if (statusLineWidget::IsConnectRequest(request) || statusLineWidget::IsWriteRequest(request)) {
            TakeScenarioAnswer(value, statusLineWidget::IsWriteRequest(request));
            return;
        }
        break;
    }
    StartScanAt(selectedDevice);
    ClearPendingRequest();
}

// The answer is stored first because the type is then looked up in the status line by address.
void MainWindow::TakeDeviceType(const Host& value, ushort addrS)
{
    ui->statusLine->StoreDeviceInfo(value, addrS);
    emit RequestStopTask();
    const quint16 type = ui->statusLine->GetDeviceType(addrS);
    // Numbers past the known types are refused like the unknown one, since TakeResult later casts
    // the stored type to deviceConfiguration::Type.
    if (type == deviceConfiguration::UnknownType || type >= deviceConfiguration::typeCount) {
        // Asking again would only bring the same answer back.
        ShowMessage(MessageBox::Information, "Операция отменена", "Операция невозможна.");
        emit RequestDeclined(statusLineWidget::ConnectUnknownType);
        StartScanAt(0);
        ClearPendingRequest();
        return;
    }
    // The status line now knows the type and raises the typed connect request itself.
    emit RequestComplete(statusLineWidget::ConnectUnknownType, addrS);
}

// The key code comes from keyFromDevice, which must already hold at least one byte; the answer
// itself is only passed on to the key line.
void MainWindow::TakeKeyAnswer(const Host& value, ushort addrS)
{
    const quint8 family = quint8(keyFromDevice.at(0));
    if (family == plainKeyFamily || family == protectedKeyFamily)
        ui->keyLine->ShowReadKey(keyFromDevice, KeyAnswerText(keyFromDevice));
    else
        ShowMessage(MessageBox::Information, "Код ключа отсутствует", "Поднесите ключ к считывающему устройству.");
    // Done whether or not a key was at the reader: a missing key completes the request and does
    // not decline it.
    ui->keyLine->RequestAnswer(value);
    emit RequestComplete(statusLineWidget::KeyRead, addrS);
}

QString MainWindow::KeyAnswerText(const QByteArray& code)
{
    QString text;
    if (code.size() < keyTextBytes)
        return text;
    // Each byte becomes two upper-case hex digits and a blank, so 0x01 0xA5 gives "01 A5 " and the
    // full text has 21 characters. The cast to quint8 keeps bytes from 0x80 up from turning
    // negative where char is signed.
    for (int i = 0; i < keyTextBytes; ++i)
        text += QString("%1 ").arg(quint8(code.at(i)), 2, 16, QChar('0')).toUpper();
    return text;
}

// Makes one step of a connect or write: applies the answer, shows the progress, acts on the result
// and hands the scenario over again. Exhausted retries are the one way out without a hand-over.
void MainWindow::TakeScenarioAnswer(const Host& value, bool writing)
{
    // Stamped before the answer is processed, to stay close to its arrival. TakeResult copies the
    // stamp to deviceTimeArrivedMs once the connection is taken over.
    if (!writing && value.FindItem(ItemTypes::deviceTime).type != ItemTypes::none)
        readTimeArrivedMs = ui->serviceTable->ClockMs();
    const int result = scenario->ApplyAnswer(value);
    ui->statusLine->SetProgress(scenario->HasProgress(), scenario->UpdateProgress());
    switch (result) {
    case Scenario::RetriesExhausted:
        if (writing)
            ShowMessage(MessageBox::Information, "Запись прервана", "Ошибка записи. Превышено максимальное количество повторов.");
        else
            ShowMessage(MessageBox::Information, lostLinkHeader, "Нет ответа. Превышено максимальное количество повторов.");
        EndPendingRequest(true);
        // The engine keeps the scenario it holds; it is never handed back.
        return;
    case Scenario::CommandDone:
        ui->statusLine->NextStage(scenario->CurrentCommand());
        break;
    case Scenario::PasswordRefused:
        // The flag stays set until MessageBoxClosed receives a password, clears it and hands the
        // scenario over again.
        scenario->SetPasswordPending(1);
        AskForPassword();
        break;
    case Scenario::Authorised:
        // The step to the next command is made here, before its stage is shown; CommandDone shows
        // the current command as it stands.
        scenario->NextCommand();
        ui->statusLine->NextStage(scenario->CurrentCommand());
        break;
    case Scenario::ScenarioComplete:
        CompleteScenario(writing);
        break;
    // These results count only while writing; during a connect they change nothing and the
    // scenario is handed over as usual.
    case Scenario::DeviceDataError:
    case Scenario::DeviceCipherError:
    case Scenario::DeviceCriticalError:
    case Scenario::UpdateDesync:
        if (writing) {
            // The text is chosen by the distance from DeviceDataError, so the four results must be
            // consecutive and in the order of deviceErrorTexts. DeviceDataError itself gives index
            // 0, the data error text.
            ShowMessage(MessageBox::Information, "Обновление прервано",
                        deviceErrorTexts[result - Scenario::DeviceDataError]);
            EndPendingRequest(true);
        }
        break;
    default:
        break;
    }
    // Cleared before the hand-over so that the snapshot already carries it.
    scenario->SetAnswerPending(0);
    HandOverScenario();
}

// Shows the outcome but leaves pendingRequest set. TakeResult does the rest when the result box is
// closed, and for a connect that is where the configuration is taken over.
void MainWindow::CompleteScenario(bool writing)
{
    if (!writing) {
        ui->statusLine->SetProgress(scenario->HasProgress(), fullProgress);
        ShowMessage(MessageBox::RequestResult, "Соединение установлено", "Соединение с устройством установлено.");
        ui->statusLine->EndStages();
        return;
    }
    // The device restarts with its new configuration or firmware; nothing is connected any more.
    connectedAddress = noConnectedAddress;
    ui->statusLine->SetProgress(scenario->HasProgress(), fullProgress);
    emit RequestChangeConnAddr(noConnectedAddress);
    emit RequestResetConfig(ushort(selectedDevice));
    // ClosingQuestion depends on whether the scenario is complete, so its listeners are told
    // although the request is still pending.
    emit ClosingQuestionChanged();
    // Needs pendingRequest still set: it selects the text here, and OpenBox stamps it on the box
    // for TakeResult.
    ShowMessage(MessageBox::RequestResult, "Операция завершена",
                IsFirmwareRequest(pendingRequest) ? "Обновление ПО завершено успешно." : WrittenText());
    ui->statusLine->EndStages();
}

// The write leaves out the rules that wait for their target or name what the installation lacks,
// and the sources the installation lacks or the rule cannot use; the window keeps the rules as the
// user left them.
QString MainWindow::WrittenText() const
{
    QString text = "Конфигурация успешно записана.";
    if (connectedType != deviceConfiguration::FireConsole)
        return text;
    // Compared with the scenario's configuration, which is the one that was sent, and not with the
    // window's own.
    const systemConfiguration& sent = *scenario->GetSystemConfiguration();
    const QString leftOut = rulesTab->LeftOut(sent);
    if (!leftOut.isEmpty())
        text += "\nПравила без прибора-назначения, направления, реле или источников в установке, которые правило может "
                "использовать, не записываются в прибор. Не записаны " + leftOut + ".";
    // Independent of the list above: the text can gain either note, both or none.
    const QString withoutSources = rulesTab->WithoutSources(sent);
    if (!withoutSources.isEmpty())
        text += "\nИсточники, которых нет в установке или которые правило не может использовать, не записываются в "
                "прибор. Записаны без них " + withoutSources + ".";
    return text;
}

// Address 0 is the console. A timeout ends the pending request only if a connect or write is
// running, the silent device is the one it works with and the scenario is not complete; otherwise
// the user is just informed.
void MainWindow::DeviceTimeout(ushort address)
{
    const QString text = address == 0 ? QString("Связь с ВПУ-К70 была потеряна.")
                                      : QString("Связь с прибором %1 была потеряна.").arg(address);
    const bool scenarioRunning = statusLineWidget::IsConnectRequest(pendingRequest) || statusLineWidget::IsWriteRequest(pendingRequest);
    if (scenarioRunning && address == pendingAddress && !scenario->IsComplete()) {
        // A device that restarts after its result is meant to be silent; before it, the request is lost.
        DetachRequestBoxes(pendingRequest);
        // Opened after the detaching, because this box carries the same request and would be
        // detached with the others.
        ShowMessage(MessageBox::Information, lostLinkHeader, "Потеряна связь с устройством.");
        EndPendingRequest(true);
    } else {
        // Monitoring lives on the console at address 0; the loss of another device leaves it
        // running.
        if (IsVpuMonitored() && address == 0)
            EndVpuMonitoring();
        ShowMessage(MessageBox::Information, "Потеря связи", text);
    }
    ui->statusLine->SetDeviceTimedOut(address);
}

void MainWindow::DeviceRestore(ushort address)
{
    const QString text = address == 0 ? QString("Связь с ВПУ-К70 была восстановлена.")
                                      : QString("Связь с прибором %1 была восстановлена.").arg(address);
    ShowMessage(MessageBox::Information, "Восстановление связи", text);
    emit RequestRestoreDevice(address);
}

// Errors on a closed link are ignored. While connected, the PortFailure box lets the user save
// before the search button is clicked; otherwise there is only a notice and the click follows at
// once.
void MainWindow::SerialErrorOccured()
{
    if (!linkTab->IsOpen())
        return;
    if (workMode == ModeConnected) {
        emit RequestSetDefault();
        connectedAddress = noConnectedAddress;
        ShowQuery(MessageBox::PortFailure);
        return;
    }
    ShowMessage(MessageBox::Information, "Критическая ошибка", "Потеряно соединение с COM-портом.");
    ui->searchBtn->click();
}

void MainWindow::StateChanged(deviceState stateData, ushort address)
{
    // Without this check, a report from another address would overwrite what the page shows for
    // the connected device.
    if (!ShowsReportsOf(address))
        return;
    ui->statusLine->ShowDeviceState(configuration, stateData, connectedType, address);
    ui->serviceTable->ShowDeviceState(stateData);
}

void MainWindow::ServiceChanged(serviceSettings stateData, ushort address)
{
    if (!ShowsReportsOf(address))
        return;
    ui->serviceTable->SetStateTableEnabled(true);
    ui->serviceTable->ServiceChanged(stateData);
}

// A console's state comes through its own monitoring, not through these reports.
bool MainWindow::ShowsReportsOf(ushort address) const
{
    return workMode == ModeConnected && address == connectedAddress && !deviceConfiguration::IsConsole(connectedType);
}

// Ends the pending request that its own road did not finish.
void MainWindow::EndPendingRequest(bool declined)
{
    // The request is needed by the page cleanup and the signal, so it is cleared last, and slots
    // called directly by RequestDeclined still find it pending.
    const Request request = pendingRequest;
    EndPageRequest(request);
    if (declined)
        emit RequestDeclined(request);
    ui->statusLine->ResetStages();
    ui->statusLine->SetProgress(false, 0);
    StartScanAt(0);
    ClearPendingRequest();
}

void MainWindow::EndPageRequest(statusLineWidget::RequestType request)
{
    switch (request) {
    case statusLineWidget::KeyRead:
    case statusLineWidget::MasterKeyChange:
        ui->keyLine->EndRequest();
        break;
    case statusLineWidget::JournalInfoRead:
    case statusLineWidget::JournalRead:
        ui->journalTable->StopBlinking();
        break;
    case statusLineWidget::VpuMonitoringUnblock:
        ui->monitoringTable->StopBlinking();
        break;
    default:
        // Relies on the enum order: every value from CalibrationWrite to DeviceTypeChange must be
        // a request of the service table.
        if ((request >= statusLineWidget::CalibrationWrite && request <= statusLineWidget::DeviceTypeChange)
            || IsFirmwareRequest(request))
            ui->serviceTable->EndRequest();
        break;
    }
}

// Monitoring has its own ending. For other requests the boxes are detached while pendingRequest
// still names the request they belong to.
void MainWindow::EndBeforeDisconnect()
{
    if (pendingRequest == statusLineWidget::NoRequest)
        return;
    if (IsVpuMonitored()) {
        EndVpuMonitoring();
        return;
    }
    DetachRequestBoxes(pendingRequest);
    emit RequestStopTask();
    EndPendingRequest(true);
}

bool MainWindow::IsVpuMonitored() const
{
    // The request alone is not enough: it is pending from the moment the release is asked for,
    // while the address is set by the first answer.
    return pendingRequest == statusLineWidget::VpuMonitoringUnblock && connectedAddress == vpuMonitoringAddress;
}

void MainWindow::StartScanAt(int address)
{
    // Any address outside 1 to lastDeviceAddress becomes 0. The check also guards the narrowing:
    // -1 would otherwise turn into 65535 as a ushort.
    const bool device = address >= 1 && address <= lastDeviceAddress;
    emit RequestStartTask(SerialPortK70::ScanPort, device ? ushort(address) : 0);
}

void MainWindow::ClearPendingRequest()
{
    pendingRequest = statusLineWidget::NoRequest;
    pendingAddress = 0;
    // Sent after both fields are reset, so that listeners asking ClosingQuestion see no request.
    emit ClosingQuestionChanged();
}

// The boxes still open for a request that has ended: answering them now must change nothing.
void MainWindow::DetachRequestBoxes(statusLineWidget::RequestType request)
{
    // Boxes opened while nothing was pending belong to no request.
    if (request == statusLineWidget::NoRequest)
        return;
    // Runs backwards because a removal shifts the later entries: with four boxes, removing index 2
    // moves box 3 there, and it has been checked already.
    for (int i = messageBoxes.size() - 1; i >= 0; --i) {
        MessageBox* box = messageBoxes[i];
        if (box->PendingRequest() != request)
            continue;
        // This cuts the destroyed handler too, so the entry has to be removed by hand. The box
        // itself stays open for the user.
        box->disconnect(this);
        messageBoxes.remove(i);
    }
}
