/*
 * Receives what the serial exchange reports and passes it to the part of the window that shows it.
 * Most handlers forward their arguments to a widget or re-emit them as a signal. The guard, tamper
 * and lost-link handlers instead set flags that the request code consults before it starts a page
 * request or a guarded write. Losing the link clears the guard flags, so they have to be reported
 * again after a recovery.
 */
#include "app/MainWindow.h"

#include "app/tabs/LinkTab.h"
#include "editors/addrZoneWidget.h"
#include "ui_MainWindow.h"

void MainWindow::SerialPacketCountChanged(int value)
{
    ui->statusLine->PacketCountChanged(value);
}

void MainWindow::SerialErrorPacketChanged(int value)
{
    ui->statusLine->ErrorPacketChanged(value);
}

void MainWindow::SerialLostPercentChanged(int value)
{
    ui->statusLine->LostPercentChanged(value);
}

void MainWindow::SerialDeviceFounded(ushort addr)
{
    ui->statusLine->DeviceFounded(addr);
}

void MainWindow::SerialExternMasterDisable()
{
    ui->statusLine->ExternMasterDisable();
}

void MainWindow::SerialDeviceRemoved(ushort value)
{
    ui->statusLine->DeviceRemoved(value);
}

void MainWindow::SerialMonitoringVpuStateRecieved(QByteArray data, deviceConfiguration::Type type)
{
    ui->statusLine->MonitoringVpuStateRecieved(data, type);
}

void MainWindow::SerialJournalPartRecieved(QByteArray data, ushort stageNum, ushort totalCount)
{
    ui->journalTable->JournalPartRecieved(data, stageNum, totalCount);
    // Each part shows the read is still moving, so its time-out starts over.
    ui->statusLine->RestartRequestTimeout();
}

// Uses the same part format as the journal, but goes to the monitoring table and leaves the
// request time-out running.
void MainWindow::SerialMonitoringPartRecieved(QByteArray data, ushort stageNum, ushort totalCount)
{
    ui->monitoringTable->JournalPartRecieved(data, stageNum, totalCount);
}

void MainWindow::SerialMonitoringStateChanged(bool state)
{
    ui->monitoringTable->MonitoringStateChanged(state);
}

void MainWindow::SerialAnswerToMonitoring(QByteArray data)
{
    ui->monitoringTable->AnswerToMonitoring(data);
}

void MainWindow::SerialModuleInfoUpdate(QByteArray data)
{
    ui->serviceTable->ModuleInfoUpdate(data);
}

void MainWindow::SerialChangeConnectPassword(QByteArray data)
{
    emit RequestToPasswordChange(data);
}

void MainWindow::SerialVpuDirToAutoReq(bool state)
{
    emit RequestVpuDirToAuto(state);
}

void MainWindow::SerialVpuDirToManualReq(bool state)
{
    emit RequestVpuDirToManual(state);
}

void MainWindow::SerialVpuTestAllReq(bool state)
{
    emit RequestVpuTestAll(state);
}

void MainWindow::SerialMonitoringState(uint addr, bool state)
{
    emit RequestMonitoringState(addr, state);
}

void MainWindow::SerialUpdateOnLineTime(ushort addr)
{
    emit RequestUpdateOnLineTime(addr);
}

void MainWindow::SerialKeyArrayRecieved(QByteArray data)
{
    // Shorter codes are padded with zero bytes, which no key family starts with.
    data.resize(keyFromDeviceBytes);
    keyFromDevice = data;
}

// Counts in PassesGuardCheck once guardStateKnown is set; until then a guarded write is refused
// whatever this flag says.
void MainWindow::SerialDevOnGuardChanged(bool state)
{
    onGuard = state;
}

// An open case lets a guarded write through even while the device is on guard.
void MainWindow::SerialTamperStateChanged(bool state)
{
    tamperOpen = state;
}

void MainWindow::SerialGuardSettRecieved(bool state)
{
    guardStateKnown = state;
}

void MainWindow::SerialInfoStrChanged(QString data)
{
    infoText = data;
}

// The existing scenario object takes over the snapshot, so the pointer to it stays the same.
void MainWindow::SerialChangeScenario(ScenarioSnapshot data)
{
    scenario->AdoptSnapshot(data);
}

void MainWindow::SerialInfoRecieved(Host data, ushort addrS)
{
    ui->statusLine->ShowDeviceInfo(data, addrS);
}

void MainWindow::SerialKeyDefenceStateChanged(bool state)
{
    emit DefenceKeyChanged(state);
    ShowMessage(MessageBox::Information, "Операция выполнена",
                state ? "Инициализация защищенных ключей включена." : "Инициализация защищенных ключей отключена.");
}

void MainWindow::SerialConfDataRecieved(bool connectState, uint8_t currentAddr, ushort num, ushort factoryNum, ushort type)
{
    // The sensor type is cut to its low byte before it becomes the enum: 0x0102 is passed on as 2.
    loopsTab->AddressLoopPage()->AnswerConfDataRecieved(connectState, currentAddr, num, factoryNum,
                                                        addrZoneSettings::AddrSensorType(quint8(type)));
}

void MainWindow::SerialConfModeChanged(bool state)
{
    loopsTab->AddressLoopPage()->AnswerConfModeChanged(state);
}

void MainWindow::SerialAddressUpdated()
{
    loopsTab->AddressLoopPage()->AnswerAddressUpdated();
}

// With guardStateKnown false, writes that need a guard check are refused until the device reports
// its state again. Clearing the other two flags as well keeps values of an earlier connection from
// being combined with a new report.
void MainWindow::ForgetGuardState()
{
    guardStateKnown = false;
    onGuard = false;
    tamperOpen = false;
}

void MainWindow::SerialExchangeStartResult(QSerialPort::SerialPortError value, bool state, bool asEthernet)
{
    linkTab->TakeStartResult(value, state, asEthernet);
}

void MainWindow::ConnectedDevLost()
{
    // From here RefusedAsLost turns page requests away, until ConnectedDevRecover or a disconnect
    // clears the flag.
    deviceLost = true;
    ForgetGuardState();
    emit ConnectLostStateChanged(true);
}

void MainWindow::ConnectedDevRecover()
{
    // The guard flags are not restored: they were forgotten at the loss and wait for new reports.
    deviceLost = false;
    emit ConnectLostStateChanged(false);
}
