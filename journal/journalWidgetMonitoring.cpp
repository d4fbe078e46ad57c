/*
 * Switches the live watch on and off and runs the console's three remote commands: automatic,
 * manual and test. A panel's watch flips at once, while switching a console's on is only requested
 * and takes effect when MonitoringStateChanged reports it, which also starts vpuTimer. A pressed
 * command sets its pending flag and signals true; its button blinks until AnswerToMonitoring finds
 * its bit, the wait runs out or the watch ends. vpuTicks holds the waits in the order automatic,
 * manual, test.
 */
#include "journal/journalWidget.h"

#include "protocol/TimeSource.h"
#include "ui_journalWidget.h"

#include <QIcon>

// The monitoring page's live watch and the console's remote commands.

namespace {

// Blue phases a command waits for the console's acknowledgement before it is withdrawn.
constexpr int vpuTickLimit = 9;
// Must stay equal to the background in blueButtonStyle: VpuTaskHandler recognises the blue phase
// by comparing the button's palette with it.
const QColor commandBlue(0, 180, 255);

const char* const darkButtonStyle =
    "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
    "QPushButton {background-color: rgb(53, 53, 53); color: white;}";
const char* const blueButtonStyle =
    "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
    "QPushButton {background-color: rgb(0, 180, 255); color: black;}";

// Console acknowledgement bits, by byte of item 12.
constexpr quint8 manualAckBit = 0x01; // byte 0
constexpr quint8 testAckBit = 0x02;   // byte 0
constexpr quint8 autoAckBit = 0x01;   // byte 1

} // namespace

void journalWidget::ShowMonitoringSwitch(bool on)
{
    ui->readButton->setIcon(QIcon(on ? ":/images/download_green.png" : ":/images/download_blue.png"));
    ui->readButton->setToolTip(on ? "Отключить мониторинг" : "Запустить мониторинг");
    emit MessageRequest("Операция выполнена", on ? "Режим мониторинга включен." : "Режим мониторинга отключен.");
}

void journalWidget::SwitchMonitoring()
{
    if (deviceConfiguration::IsPanel(deviceType)) {
        // The header width is set before SetMonitoring goes out, because JournalPartRecieved cuts
        // each live part by it. currentRequest is not touched, so a panel's watch does not block
        // other requests.
        monitoringActive = !monitoringActive;
        if (monitoringActive)
            requestSettings.wideHeader = deviceType == deviceConfiguration::K35Panel ? 1 : 0;
        emit SetMonitoring(deviceAddress, monitoringActive);
        ShowMonitoringSwitch(monitoringActive);
        return;
    }
    if (deviceConfiguration::IsConsole(deviceType)) {
        if (monitoringActive) {
            monitoringActive = false;
            currentRequest = MonitoringOff;
            ui->readButton->setIcon(QIcon(":/images/download_blue.png"));
            ui->readButton->setToolTip("Запустить мониторинг");
            emit MessageRequest("Операция выполнена", "Режим мониторинга отключен.");
        } else {
            currentRequest = MonitoringOn;
        }
    }
    blinkTimer->Start(blinkMs);
    emit RequestIsSet(JournalRequest(currentRequest));
}

void journalWidget::MonitoringStateChanged(bool state)
{
    // Repeated reports of the same state stop here, so they neither show a second message nor
    // restart the timer.
    if (state == monitoringActive || (currentRequest != MonitoringOn && currentRequest != MonitoringOff))
        return;
    if (state) {
        vpuTimer->Start(vpuTickMs);
        ui->distanceControlGpBx->setEnabled(true);
    } else {
        WithdrawCommands();
        ui->distanceControlGpBx->setEnabled(false);
    }
    ShowMonitoringSwitch(state);
    SetButtonColor(ui->readButton, buttonColor);
    monitoringActive = state;
}

void journalWidget::WithdrawCommands()
{
    vpuTimer->Stop();
    autoPending = false;
    manualPending = false;
    testPending = false;
    std::fill(std::begin(vpuTicks), std::end(vpuTicks), 0);
    // Paints the buttons dark at once, since the stopped timer will not do it. The flags are
    // already cleared, so no phase is counted.
    VpuTaskHandler();
    emit DirToAutoRequest(false);
    emit DirToManualRequest(false);
    emit TestAllRequest(false);
}

void journalWidget::AnswerToMonitoring(QByteArray data)
{
    // Both bytes are read below, so a shorter item is ignored.
    if (data.size() < 2 || !monitoringActive)
        return;
    // Bytes 0x03 and 0x00 acknowledge manual and test and leave automatic waiting. The buttons
    // themselves turn dark on a later tick.
    if (quint8(data.at(0)) & manualAckBit) {
        manualPending = false;
        vpuTicks[1] = 0;
    }
    if (quint8(data.at(0)) & testAckBit) {
        testPending = false;
        vpuTicks[2] = 0;
    }
    if (quint8(data.at(1)) & autoAckBit) {
        autoPending = false;
        vpuTicks[0] = 0;
    }
}

void journalWidget::VpuTaskHandler()
{
    struct Command
    {
        QPushButton* button;
        bool& pending;
        quint8& ticks;
        void (journalWidget::*signal)(bool);
    };
    const Command commands[] = {
        {ui->toAutoButton, autoPending, vpuTicks[0], &journalWidget::DirToAutoRequest},
        {ui->toManualButton, manualPending, vpuTicks[1], &journalWidget::DirToManualRequest},
        {ui->testButton, testPending, vpuTicks[2], &journalWidget::TestAllRequest},
    };
    for (const Command& command : commands) {
        if (!command.pending) {
            // Compared first so that an idle button is not restyled twice a second.
            if (command.button->styleSheet() != darkButtonStyle)
                command.button->setStyleSheet(darkButtonStyle);
            continue;
        }
        if (command.button->palette().color(QPalette::Current, QPalette::Button) == commandBlue) {
            command.button->setStyleSheet(darkButtonStyle);
            continue;
        }
        // Only blue phases count, so the 500 ms tick adds one every other time: the tenth blue
        // phase comes on tick 19 and takes the command back, a little over nine seconds after the
        // press.
        if (++command.ticks > vpuTickLimit) {
            command.pending = false;
            emit(this->*command.signal)(false);
            emit MessageRequest("Операция отменена", "Превышено время ожидания.");
            command.ticks = 0;
        }
        command.button->setStyleSheet(blueButtonStyle);
    }
}

void journalWidget::DirAutoPressed()
{
    // Automatic and manual exclude each other: either one waiting blocks both buttons. The test
    // command waits on its own.
    if (autoPending || manualPending)
        return;
    autoPending = true;
    emit DirToAutoRequest(true);
}

void journalWidget::DirManualPressed()
{
    if (manualPending || autoPending)
        return;
    manualPending = true;
    emit DirToManualRequest(true);
}

void journalWidget::TestAllPressed()
{
    if (testPending)
        return;
    testPending = true;
    emit TestAllRequest(true);
}
