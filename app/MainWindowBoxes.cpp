/*
 * Opens the window's message boxes and acts on their answers: confirming or cancelling a request,
 * passing on a password, choosing an offline type and taking over a finished scenario. Open boxes
 * are kept in messageBoxes, and an answer is taken to come from the last one. A handler that opens
 * a follow-up box therefore drops the answered one first, or its later signals would be matched to
 * the new box. Each box also carries the request that was pending when it opened, so that a stale
 * result can be told from a current one.
 */
#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include <QIcon>

#include <iterator>

namespace {

using Request = statusLineWidget::RequestType;

// OfflineMode reads the button's state back from its tooltip, so this text must keep the word
// "Оффлайн" and the next one "Завершить".
const char* const offlineTip = "Оффлайн режим";
const char* const endOfflineTip = "Завершить работу";

// The offline device type behind each entry of the type choice, in list order.
const deviceConfiguration::Type offlineTypes[] = {
    deviceConfiguration::FirePanel, deviceConfiguration::FireConsole, deviceConfiguration::SecurityPanel,
    deviceConfiguration::SecurityConsole, deviceConfiguration::K35Panel};

bool IsConnectRequest(int request)
{
    // Relies on the enum order for the range; the K35 and the two bootloader connections are
    // tested by name.
    return (request >= Request::ConnectFirePanel && request <= Request::ConnectVpuCombined)
           || request == Request::ConnectK35 || request == Request::ConnectLoaderKxx
           || request == Request::ConnectLoaderVpu;
}

bool IsWriteRequest(int request)
{
    return (request >= Request::WriteFirePanel && request <= Request::WriteVpuCombined) || request == Request::WriteK35;
}

bool IsFirmwareRequest(int request)
{
    return request == Request::FirmwareUpdate || request == Request::FirmwareUpdateViaLoader;
}

// Reads of a console bring a whole installation; every other read brings one device.
bool IsConsoleRead(int request)
{
    return request == Request::ConnectVpu || request == Request::ConnectVpuSecurity
           || request == Request::ConnectVpuCombined;
}

// What the user is told after declining, by the request the box belongs to; none for bootloader
// connections, which end without a word.
const char* CancelText(MessageBox::BoxType type, int request)
{
    // A confirmation box is known by its type, but the password box serves several kinds of
    // request, so there the request decides. A password box declined during ConnectFirePanel
    // passes the first two tests and gets the connection text.
    if (type == MessageBox::WriteConfirm || (type == MessageBox::Authorization && IsWriteRequest(request)))
        return "Вы отменили запрос на запись программы.";
    if (type == MessageBox::FirmwareUpdateConfirm || (type == MessageBox::Authorization && IsFirmwareRequest(request)))
        return "Вы отменили запрос на обновление программного обеспечения.";
    if (IsConnectRequest(request) && request != Request::ConnectLoaderKxx && request != Request::ConnectLoaderVpu)
        return "Вы отменили запрос на подключение к устройству.";
    // CancelRequest opens no notice on a null text.
    return nullptr;
}

}

// An empty string means that closing needs no question. A running connect gives one too, since
// only writes and firmware updates ask.
QString MainWindow::ClosingQuestion() const
{
    if (!scenario->IsBuilt() || scenario->IsComplete())
        return QString();
    if (IsWriteRequest(pendingRequest))
        return "Запись конфигурации не завершена: в устройстве может остаться только часть новой конфигурации. "
               "Закрыть программу?";
    if (IsFirmwareRequest(pendingRequest))
        return "Обновление ПО устройства не завершено и будет прервано. Закрыть программу?";
    return QString();
}

// The box is returned hidden, so that the caller can fill it before showing it.
MessageBox* MainWindow::OpenBox(MessageBox::BoxType type)
{
    auto* box = new MessageBox;
    messageBoxes.append(box);
    box->SetType(type);
    // Stamped now because pendingRequest may change while the box is open.
    box->SetPendingRequest(pendingRequest);
    connect(box, &MessageBox::SendData, this, &MainWindow::MessageBoxClosed);
    connect(box, &MessageBox::Decline, this, &MainWindow::MessageBoxDecline);
    // A box deleted before it answered leaves the stack, or the next answer would reach a dead box.
    connect(box, &QObject::destroyed, this, [this, box] { messageBoxes.removeOne(box); });
    // Set before the box is shown: Qt does not apply a new modality to a window that is already
    // visible.
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void MainWindow::ShowMessage(MessageBox::BoxType type, const QString& header, const QString& text)
{
    MessageBox* box = OpenBox(type);
    box->SetHeader(header);
    box->SetText(text);
    box->show();
}

void MainWindow::ShowQuery(MessageBox::BoxType type)
{
    OpenBox(type)->show();
}

void MainWindow::DropBox(MessageBox* box)
{
    // Cut off first: an accepted box still sends Decline while it closes.
    box->disconnect(this);
    // The disconnect above also removed the destroyed handler, so the entry must be taken out
    // here.
    messageBoxes.removeOne(box);
}

// Callers set the password and the pending flags before this call, so that the snapshot carries
// them.
void MainWindow::HandOverScenario()
{
    emit RequestUpdateScenario(scenario->Snapshot());
}

void MainWindow::MessageBoxDecline(MessageBox::BoxType type)
{
    if (messageBoxes.isEmpty())
        return;
    MessageBox* box = messageBoxes.last();
    // Stops further signals of this box while its answer is handled; from here on, only DropBox
    // takes it off the list.
    box->disconnect(this);
    switch (type) {
    case MessageBox::Authorization:
    case MessageBox::WriteConfirm:
    case MessageBox::FirmwareUpdateConfirm:
        CancelRequest(type, box);
        return;
    // Closing a result box counts as accepting it, because the work it reports is already done.
    case MessageBox::RequestResult:
        TakeResult(box->PendingRequest());
        break;
    // Declining skips the save that accepting would click first.
    case MessageBox::PortFailure:
        ui->searchBtn->click();
        break;
    case MessageBox::JournalClearConfirm:
        ui->journalTable->StopBlinking();
        break;
    case MessageBox::EventsClearConfirm:
        ui->monitoringTable->StopBlinking();
        break;
    default:
        break;
    }
    DropBox(box);
}

// The request stays pending to the end because the text, the page cleanup and RequestDeclined all
// read it.
void MainWindow::CancelRequest(MessageBox::BoxType type, MessageBox* box)
{
    ui->statusLine->ResetStages();
    ui->statusLine->SetProgress(false, 0);
    // Dropped before the notice opens, so that the notice is the last box when it is answered.
    DropBox(box);
    if (const char* text = CancelText(type, pendingRequest))
        ShowMessage(MessageBox::Information, "Запрос отменен", text);
    if (type == MessageBox::FirmwareUpdateConfirm
        || (type == MessageBox::Authorization && IsFirmwareRequest(pendingRequest)))
        ui->serviceTable->EndRequest();
    emit RequestDeclined(pendingRequest);
    emit RequestStartTask(SerialPortK70::ScanPort, 0);
    // Nothing runs any more: a request left pending would refuse every page request as busy.
    ClearPendingRequest();
}

// The first index matters only to the offline type choice and the text only to the password box.
void MainWindow::MessageBoxClosed(MessageBox::BoxType type, int index1, int, QString txt1)
{
    if (messageBoxes.isEmpty())
        return;
    MessageBox* box = messageBoxes.last();
    switch (type) {
    case MessageBox::Preconfiguration:
        ChooseOfflineType(index1);
        break;
    case MessageBox::Authorization:
        scenario->SetPassword(txt1);
        scenario->SetPasswordPending(false);
        HandOverScenario();
        break;
    case MessageBox::RequestResult:
        TakeResult(box->PendingRequest());
        break;
    case MessageBox::WriteConfirm:
    case MessageBox::FirmwareUpdateConfirm:
        // Three roads from here: no password in the status line asks for one, an incomplete one is
        // refused, and a whole one goes into the scenario at once.
        if (!ui->statusLine->IsPasswordUsed()) {
            // The confirmation goes before the password box comes, or its closing Decline would
            // cancel the write.
            DropBox(box);
            ShowQuery(MessageBox::Authorization);
            return;
        }
        if (!ui->statusLine->IsPasswordWhole()) {
            // The confirmation goes first here too: its Decline would reach the refusal's box.
            DropBox(box);
            RefusesShortPassword();
            return;
        }
        scenario->SetPassword(ui->statusLine->GetPassword());
        scenario->SetPasswordPending(false);
        HandOverScenario();
        break;
    case MessageBox::PortFailure:
        // Dropped before the clicks, so that a box they open is the last in the list. Saving comes
        // before the search click.
        DropBox(box);
        ui->saveBtn->click();
        ui->searchBtn->click();
        return;
    case MessageBox::JournalClearConfirm:
        // No device answer is involved: an empty Host passes the user's consent to the handler
        // that also takes the real answers.
        ui->journalTable->JournalAnswerHandler(Host());
        break;
    case MessageBox::EventsClearConfirm:
        ui->monitoringTable->JournalAnswerHandler(Host());
        break;
    default:
        break;
    }
    DropBox(box);
}

void MainWindow::ChooseOfflineType(int index)
{
    // An index outside the list, such as -1 for no choice, leaves the mode and configuration as
    // they were. Index 2 gives SecurityPanel.
    if (index < 0 || index >= int(std::size(offlineTypes)))
        return;
    connectedType = offlineTypes[index];
    // In place, as a file of the type loads it: what a save of it opens as again.
    *configuration = systemConfiguration::Empty(connectedType);
    // Both security types start with the two resistor settings at 1. A panel has them in its main
    // configuration; a console has them in each device slot, so every slot is set.
    if (connectedType == deviceConfiguration::SecurityPanel) {
        NetworkSettings* network = configuration->GetMainConfiguration()->GetNetwork();
        network->SetDevResistor(1);
        network->SetModuleResistor(1);
    } else if (connectedType == deviceConfiguration::SecurityConsole) {
        for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
            NetworkSettings* network = configuration->GetDevice(slot)->GetNetwork();
            network->SetDevResistor(1);
            network->SetModuleResistor(1);
        }
    }
    ui->offlineBtn->setIcon(QIcon(":/images/offline_green.png"));
    // With this text in place, the next click in OfflineMode leaves the offline mode.
    ui->offlineBtn->setToolTip(endOfflineTip);
    SetMode(ModeOffline, false);
}

// Takes over what a finished scenario brought, once its result box is closed either way. A connect
// copies the configuration and enters the connected mode; a write or firmware update returns the
// window to disconnected.
void MainWindow::TakeResult(int request)
{
    // The result of a request that no longer runs belongs to nothing the window works on.
    if (request != pendingRequest)
        return;
    if (IsConsoleRead(request)) {
        *configuration = *scenario->GetSystemConfiguration();
        // Nothing is read into a slot the console lists no device in.
        for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
            if (!configuration->HasDevice(slot))
                configuration->ResetDevice(slot);
        // The keys are held apart from the configuration in the scenario and have to be copied on
        // both roads.
        configuration->SetKeySettings(*scenario->GetKeySettings());
        configuration->GetKeySettings()->CompactKeys();
    } else if (IsConnectRequest(request)) {
        configuration->SetMainConfiguration(*scenario->GetDeviceConfiguration());
        configuration->SetKeySettings(*scenario->GetKeySettings());
    }

    if (IsConnectRequest(request)) {
        deviceTimeArrivedMs = readTimeArrivedMs;
        // The type and all the addresses below come from pendingAddress, so it is zeroed only
        // after its last use in the label text.
        connectedType = deviceConfiguration::Type(ui->statusLine->GetDeviceType(pendingAddress));
        selectedDevice = pendingAddress;
        connectedAddress = pendingAddress;
        readAddress = pendingAddress;
        ui->serviceTable->SetAddress(pendingAddress);
        emit RequestChangeConnAddr(connectedAddress);
        emit RequestComplete(Request(request), pendingAddress);
        emit RequestStartTask(SerialPortK70::ScanPort, pendingAddress);
        pendingRequest = Request::NoRequest;
        ui->connectLabel->setText("Статус подключения: " + ui->statusLine->GetRowText(pendingAddress));
        pendingAddress = 0;
        SetMode(ModeConnected, true);
    } else if (IsWriteRequest(request) || IsFirmwareRequest(request)) {
        emit RequestComplete(Request(request), pendingAddress);
        emit RequestStartTask(SerialPortK70::ScanPort, pendingAddress);
        // The real answers went to the scenario, so the service table is told of the end with an
        // empty one.
        if (IsFirmwareRequest(request))
            ui->serviceTable->RequestAnswer(Host());
        pendingAddress = 0;
        ResetToDisconnected();
        ui->offlineBtn->setEnabled(false);
        pendingRequest = Request::NoRequest;
    }

    emit ConnectedTypeChanged(connectedType);
    ui->statusLine->SetProgress(false, 0);
    if (connectedType == deviceConfiguration::FireConsole || connectedType == deviceConfiguration::SecurityConsole)
        ui->statusLine->ResetVpuStateLabels(connectedType);
}

// The first click only opens the type choice. The icon and tooltip change in ChooseOfflineType, so
// cancelling the choice leaves the button as it was.
void MainWindow::OfflineMode()
{
    const QString tip = ui->offlineBtn->toolTip();
    if (tip.contains("Оффлайн")) {
        ShowQuery(MessageBox::Preconfiguration);
        return;
    }
    if (tip.contains("Завершить")) {
        ui->offlineBtn->setIcon(QIcon(":/images/offline_blue.png"));
        ui->offlineBtn->setToolTip(offlineTip);
        ResetToDisconnected();
    }
}
