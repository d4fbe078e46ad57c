/*
 * Runs the serial or UDP link of the window, from the port and adapter lists to the state of the
 * two link buttons. A press on a closed link sets linkKind and emits a start request;
 * SerialExchangeStartResult takes the answer, calls OpenLink on success and clears linkKind again.
 * A press on an open link goes straight to CloseLink. The button tooltips hold the open or closed
 * state that the other methods read back, so a tooltip must change together with its link.
 */
#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include <QIcon>
#include <QTimer>

namespace {

const char* const openPortTip = "Открыть порт";
const char* const closePortTip = "Закрыть порт";
const char* const ethernetOpenTip = "Подключиться по ethernet";
const char* const ethernetCloseTip = "Отключиться от ethernet";
const char* const linkClosedIcon = ":/images/on_blue.png";
const char* const linkOpenIcon = ":/images/on_green.png";
const char* const refusedHeader = "Операция отменена";
const char* const unknownErrorText = "Возникла неизвестная ошибка.";
// Placeholders for an empty list. SetLinkControls compares item 0 with them to decide whether a
// link can be opened at all.
const char* const noPortsText = "Нет портов";
const char* const noAdaptersText = "Нет адаптеров";
constexpr int portPollMs = 300;

// Appends the names the list lacks and drops every entry that is gone; true when anything changed.
bool MergeInto(QComboBox* box, const QStringList& names)
{
    bool changed = false;
    for (const QString& name : names) {
        if (box->findText(name) < 0) {
            box->addItem(name);
            changed = true;
        }
    }
    // Runs backwards so that a removal does not shift entries still to be visited. A placeholder
    // is in no name list, so it goes here too and counts as a change.
    for (int i = box->count() - 1; i >= 0; --i) {
        if (!names.contains(box->itemText(i))) {
            box->removeItem(i);
            changed = true;
        }
    }
    return changed;
}

// Rebuilds the box in the given order and restores the choice by its text, since its index may
// have moved; a choice that is gone falls back to the first entry.
void Refill(QComboBox* box, const QStringList& ordered)
{
    const QString current = box->currentText();
    box->clear();
    box->addItems(ordered);
    const int index = box->findText(current);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

}

void MainWindow::ComInfoCheck()
{
    const QStringList names = portLists.portNames();
    const bool changed = MergeInto(ui->comCmBx, names);
    if (ui->comCmBx->count() > 0) {
        ui->searchBtn->setEnabled(workMode != ModeOffline);
        if (changed)
            Refill(ui->comCmBx, PortLists::SortedByPortNumber(names));
    } else {
        ui->comCmBx->addItem(noPortsText);
        ui->searchBtn->setEnabled(false);
    }
    // Offline, SetMode has disabled the link controls, and this poll must not enable them again.
    if (workMode != ModeOffline)
        SetLinkControls();
    // Each check arms the next one, so a check made from a button press also restarts the 300 ms
    // wait.
    portPollTimer->start(portPollMs);
}

void MainWindow::EthernetInfoCheck()
{
    const QStringList addresses = portLists.hostAddresses();
    const bool changed = MergeInto(ui->sourceIpCmBx, addresses);
    if (ui->sourceIpCmBx->count() > 0) {
        if (changed)
            Refill(ui->sourceIpCmBx, addresses);
    } else {
        ui->sourceIpCmBx->addItem(noAdaptersText);
        ui->ethSearchButton->setEnabled(false);
    }
    if (workMode != ModeOffline)
        SetLinkControls();
}

// Allows one link at a time: while one is open, its own button stays enabled for closing, and the
// other button and the address choices are locked.
void MainWindow::SetLinkControls()
{
    const bool udpOpen = ui->ethSearchButton->toolTip() == ethernetCloseTip;
    const bool serialOpen = ui->searchBtn->toolTip() == closePortTip;
    const bool noLink = !udpOpen && !serialOpen;
    if (udpOpen) {
        ui->searchBtn->setEnabled(false);
        ui->ethSearchButton->setEnabled(true);
    } else if (serialOpen) {
        ui->searchBtn->setEnabled(true);
        ui->ethSearchButton->setEnabled(false);
    } else {
        ui->searchBtn->setEnabled(ui->comCmBx->itemText(0) != noPortsText);
        ui->ethSearchButton->setEnabled(ui->sourceIpCmBx->itemText(0) != noAdaptersText);
    }
    ui->comCmBx->setEnabled(noLink);
    ui->sourceIpCmBx->setEnabled(noLink);
    ui->targetIpWidget->setEnabled(noLink);
}

void MainWindow::SearchRequest()
{
    // A start request is still unanswered; a second one would overwrite linkKind before its result
    // arrives.
    if (linkKind != noLinkPending)
        return;
    if (ui->searchBtn->toolTip() == openPortTip) {
        linkKind = serialLinkPending;
        emit RequestStartExchange(ui->comCmBx->currentText());
    } else {
        portName.clear();
        CloseLink(ui->searchBtn, openPortTip);
    }
    ComInfoCheck();
}

void MainWindow::SearchEthernetRequest()
{
    if (linkKind != noLinkPending)
        return;
    if (ui->ethSearchButton->toolTip() == ethernetOpenTip) {
        linkKind = udpLinkPending;
        emit RequestStartExchange(ui->targetIpWidget->GetIpText(), ui->sourceIpCmBx->currentText(),
                                  portLists.devicePort);
    } else {
        CloseLink(ui->ethSearchButton, ethernetOpenTip);
    }
    EthernetInfoCheck();
}

// The engine is stopped before it is reset, so that nothing is sent on a link about to close.
void MainWindow::CloseLink(QPushButton* button, const char* openTip)
{
    ui->offlineBtn->setEnabled(true);
    linkOpen = false;
    ui->statusLine->setEnabled(false);
    emit RequestStopExchange();
    emit RequestSetDefault();
    connectedAddress = noConnectedAddress;
    button->setIcon(QIcon(linkClosedIcon));
    button->setToolTip(openTip);
    ui->statusLine->ClearDeviceList();
    ui->serviceTable->Reset();
    // The boxes are detached by the request still pending, so this comes before pendingRequest is
    // cleared.
    DetachRequestBoxes(pendingRequest);
    pendingRequest = statusLineWidget::NoRequest;
    ui->statusLine->SetLinkOpen(false);
    ui->statusLine->SetProgress(false, 0);
    // Comes last because it returns at once in ModeNone: a link closed before any device was bound
    // still needs the steps above.
    ResetToDisconnected();
}

// The flag picks which result counts: state for ethernet, value for a serial port. The list check
// after either outcome brings the controls in line with the tooltip just set or left alone.
void MainWindow::SerialExchangeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet)
{
    if (asEthernet) {
        if (state)
            OpenLink(ui->ethSearchButton, ethernetCloseTip);
        else
            ShowMessage(MessageBox::Information, refusedHeader, unknownErrorText);
        EthernetInfoCheck();
    } else {
        if (value == QSerialPort::NoError) {
            portName = ui->comCmBx->currentText();
            OpenLink(ui->searchBtn, closePortTip);
        } else if (value == QSerialPort::PermissionError) {
            ShowMessage(MessageBox::Information, refusedHeader, "Выбранный COM-порт занят другим приложением.");
        } else {
            ShowMessage(MessageBox::Information, refusedHeader, unknownErrorText);
        }
        ComInfoCheck();
    }
    // Cleared on failure as well, otherwise both link buttons would ignore every further press.
    linkKind = noLinkPending;
}

void MainWindow::OpenLink(QPushButton* button, const char* closeTip)
{
    ui->offlineBtn->setEnabled(false);
    button->setIcon(QIcon(linkOpenIcon));
    button->setToolTip(closeTip);
    ui->statusLine->setEnabled(true);
    linkOpen = true;
    ui->statusLine->SetLinkOpen(true);
    emit RequestStartTask(SerialPortK70::ScanPort, 0);
}

void MainWindow::ConnectedDevLost()
{
    // The link itself stays open here; just the device is marked as lost, so ConnectedDevRecover
    // can undo it without a new scan.
    deviceLost = true;
    ForgetGuardState();
    emit ConnectLostStateChanged(true);
}

void MainWindow::ConnectedDevRecover()
{
    deviceLost = false;
    emit ConnectLostStateChanged(false);
}
