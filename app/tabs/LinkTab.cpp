/*
 * Opens and closes the serial or Ethernet link and keeps the port and address lists current. A
 * timer runs both list checks, which also set what the user may press. A click on a link button
 * only emits a start request; the outcome comes back through TakeStartResult(), and until then
 * linkKind refuses further clicks. The buttons' tooltips hold the open or closed state that the
 * checks read, so they must change together with the link.
 */
#include "app/tabs/LinkTab.h"

#include "app/tabs/TabView.h"
#include "ui_MainWindow.h"

#include <QIcon>

namespace {

const char* const openPortTip = "Открыть порт";
const char* const closePortTip = "Закрыть порт";
const char* const ethernetOpenTip = "Подключиться по ethernet";
const char* const ethernetCloseTip = "Отключиться от ethernet";
const char* const linkClosedIcon = ":/images/on_blue.png";
const char* const linkOpenIcon = ":/images/on_green.png";
const char* const refusedHeader = "Операция отменена";
const char* const unknownErrorText = "Возникла неизвестная ошибка.";
// Both placeholder texts are also compared with the first list entry in SetLinkControls(), to tell
// an empty list from a filled one.
const char* const noPortsText = "Нет портов";
const char* const noAdaptersText = "Нет адаптеров";
constexpr int firstPollMs = 500;
constexpr int portPollMs = 300;

// Appends the names the list lacks and drops every entry that is gone; true when anything changed.
bool MergeInto(QComboBox* box, const QStringList& names)
{
    // With COM1 and COM3 listed and COM3 and COM4 present, COM4 is appended and COM1 dropped. A
    // placeholder goes the same way, as it is not among the names.
    bool changed = false;
    for (const QString& name : names) {
        if (box->findText(name) < 0) {
            box->addItem(name);
            changed = true;
        }
    }
    // Runs backwards so that a removal does not shift entries still to be checked.
    for (int i = box->count() - 1; i >= 0; --i) {
        if (!names.contains(box->itemText(i))) {
            box->removeItem(i);
            changed = true;
        }
    }
    return changed;
}

// Keeps the user's choice across the refill, or takes the first entry if that choice is gone.
void Refill(QComboBox* box, const QStringList& ordered)
{
    const QString current = box->currentText();
    box->clear();
    box->addItems(ordered);
    const int index = box->findText(current);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

}

LinkTab::LinkTab(TabView& view, Ui::MainWindow& ui, const PortLists& lists, QObject* parent)
    : TabController(view, ui, parent), portLists(lists), pollTimer(new QTimer(this))
{
    pollTimer->setObjectName("portPollTimer");
    // The tips tell the buttons' state to the checks below.
    ui.searchBtn->setToolTip(openPortTip);
    ui.ethSearchButton->setToolTip(ethernetOpenTip);
    // ComInfoCheck() already starts the timer with 300 ms; the start() at the end resets this
    // first wait to 500 ms.
    ComInfoCheck();
    EthernetInfoCheck();
    connect(pollTimer, &QTimer::timeout, this, &LinkTab::ComInfoCheck);
    connect(pollTimer, &QTimer::timeout, this, &LinkTab::EthernetInfoCheck);
    pollTimer->start(firstPollMs);
}

void LinkTab::ComInfoCheck()
{
    const QStringList names = portLists.portNames();
    const bool changed = MergeInto(ui.comCmBx, names);
    if (ui.comCmBx->count() > 0) {
        ui.searchBtn->setEnabled(view.Mode() != TabView::ModeOffline);
        if (changed)
            Refill(ui.comCmBx, PortLists::SortedByPortNumber(names));
    } else {
        // With no ports, the merge removes the old placeholder as well, so it is added again on
        // each check.
        ui.comCmBx->addItem(noPortsText);
        ui.searchBtn->setEnabled(false);
    }
    if (view.Mode() != TabView::ModeOffline)
        SetLinkControls();
    // Restarts the wait, so the next poll comes 300 ms after the latest check, including one
    // caused by a click.
    pollTimer->start(portPollMs);
}

void LinkTab::EthernetInfoCheck()
{
    const QStringList addresses = portLists.hostAddresses();
    const bool changed = MergeInto(ui.sourceIpCmBx, addresses);
    if (ui.sourceIpCmBx->count() > 0) {
        if (changed)
            Refill(ui.sourceIpCmBx, addresses);
    } else {
        ui.sourceIpCmBx->addItem(noAdaptersText);
        ui.ethSearchButton->setEnabled(false);
    }
    if (view.Mode() != TabView::ModeOffline)
        SetLinkControls();
}

// Only the button of the open link stays usable, so that it can close that link, and the port and
// address fields are locked meanwhile. With no link, each button depends on its list having a real
// entry.
void LinkTab::SetLinkControls()
{
    const bool udpOpen = ui.ethSearchButton->toolTip() == ethernetCloseTip;
    const bool serialOpen = ui.searchBtn->toolTip() == closePortTip;
    const bool noLink = !udpOpen && !serialOpen;
    if (udpOpen) {
        ui.searchBtn->setEnabled(false);
        ui.ethSearchButton->setEnabled(true);
    } else if (serialOpen) {
        ui.searchBtn->setEnabled(true);
        ui.ethSearchButton->setEnabled(false);
    } else {
        ui.searchBtn->setEnabled(ui.comCmBx->itemText(0) != noPortsText);
        ui.ethSearchButton->setEnabled(ui.sourceIpCmBx->itemText(0) != noAdaptersText);
    }
    ui.comCmBx->setEnabled(noLink);
    ui.sourceIpCmBx->setEnabled(noLink);
    ui.targetIpWidget->setEnabled(noLink);
}

void LinkTab::SearchRequest()
{
    // A start still awaiting its result blocks a second request on either button.
    if (linkKind != noLinkPending)
        return;
    if (ui.searchBtn->toolTip() == openPortTip) {
        // Set before the signal, because a directly connected receiver may answer through
        // TakeStartResult() while the emit is still running.
        linkKind = serialLinkPending;
        // Offline work started on a link about to open would run with the link's buttons off.
        ui.offlineBtn->setEnabled(false);
        emit StartSerial(ui.comCmBx->currentText());
    } else {
        portName.clear();
        CloseLink(ui.searchBtn, openPortTip);
    }
    ComInfoCheck();
}

void LinkTab::SearchEthernetRequest()
{
    if (linkKind != noLinkPending)
        return;
    if (ui.ethSearchButton->toolTip() == ethernetOpenTip) {
        linkKind = udpLinkPending;
        ui.offlineBtn->setEnabled(false);
        emit StartUdp(ui.targetIpWidget->GetIpText(), ui.sourceIpCmBx->currentText(), portLists.devicePort);
    } else {
        CloseLink(ui.ethSearchButton, ethernetOpenTip);
    }
    EthernetInfoCheck();
}

// Closing goes out while the device list is still filled, and Closed once the button and status
// line show no link.
void LinkTab::CloseLink(QPushButton* button, const char* openTip)
{
    ui.offlineBtn->setEnabled(true);
    linkOpen = false;
    ui.statusLine->setEnabled(false);
    emit Closing();
    button->setIcon(QIcon(linkClosedIcon));
    button->setToolTip(openTip);
    ui.statusLine->ClearDeviceList();
    ui.statusLine->SetLinkOpen(false);
    ui.statusLine->SetProgress(false, 0);
    emit Closed();
}

// An Ethernet start is judged by state alone and a serial one by value alone. The check after each
// outcome applies the new tooltip to the controls without waiting for a poll.
void LinkTab::TakeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet)
{
    if (asEthernet) {
        if (state)
            OpenLink(ui.ethSearchButton, ethernetCloseTip);
        else
            emit MessageRequest(refusedHeader, unknownErrorText);
        EthernetInfoCheck();
    } else {
        if (value == QSerialPort::NoError) {
            portName = ui.comCmBx->currentText();
            OpenLink(ui.searchBtn, closePortTip);
        } else if (value == QSerialPort::PermissionError) {
            emit MessageRequest(refusedHeader, "Выбранный COM-порт занят другим приложением.");
        } else {
            emit MessageRequest(refusedHeader, unknownErrorText);
        }
        ComInfoCheck();
    }
    // Clicks are accepted again whatever the outcome, but offline work is offered again only if no
    // link opened.
    linkKind = noLinkPending;
    if (!linkOpen)
        ui.offlineBtn->setEnabled(true);
}

// The button and status line are set before Opened is emitted, so its receivers find the link
// already marked as open.
void LinkTab::OpenLink(QPushButton* button, const char* closeTip)
{
    ui.offlineBtn->setEnabled(false);
    button->setIcon(QIcon(linkOpenIcon));
    button->setToolTip(closeTip);
    ui.statusLine->setEnabled(true);
    linkOpen = true;
    ui.statusLine->SetLinkOpen(true);
    emit Opened();
}

// Offline no link may be opened; connected, the controls stay as the link left them.
void LinkTab::Enter(int mode)
{
    if (mode != TabView::ModeOffline)
        return;
    // The polls skip SetLinkControls() while offline, so they do not enable these controls again.
    for (QWidget* control : std::initializer_list<QWidget*>{ui.searchBtn, ui.ethSearchButton, ui.comCmBx,
                                                           ui.sourceIpCmBx, ui.targetIpWidget})
        control->setEnabled(false);
}
