/*
 * Switches the window between disconnected, offline and connected work and binds the pages to the
 * configuration shown. SetMode adjusts the controls and tabs to the mode and connectedType, then
 * hands the current configuration to BindShownDevice, which fills the pages, connects the signals
 * and selects the first entries. A later choice of another device arrives through ShowChosenDevice
 * and takes the shorter way of RebindShownDevice. connectedType must be known before SetMode is
 * called with a mode other than ModeNone. The tables above the methods hold what differs between
 * device types.
 */
#include "app/MainWindow.h"

#include "app/tabs/AddressTab.h"
#include "app/tabs/DirectionsTab.h"
#include "app/tabs/ExtendedTab.h"
#include "app/tabs/KeysTab.h"
#include "app/tabs/RelaysTab.h"
#include "app/tabs/RulesTab.h"
#include "app/tabs/ShownDevice.h"
#include "app/tabs/TabController.h"
#include "app/tabs/TabTable.h"

#include "editors/ListItems.h"
#include "editors/addrZoneWidget.h"
#include "model/RelaySettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_MainWindow.h"

namespace {

// The stored board variant is used as the combo index, so the order is part of the data: variant 0
// shows "К70/8" and variant 3 "К70/2".
const QStringList k70Boards{"К70/8", "К70/6", "К70/4", "К70/2"};
const QStringList k35Boards{"К35/12", "К35/10", "К35/8", "К35/6", "К35/4"};
// Last in its list, so removing it leaves the indexes of the other variants unchanged.
const char* const k70TwoLoopBoard = "К70/2";
const char* const otherBoardCaption = "Реализация ППК:";

// The captions and controls that differ by device type once a configuration is bound.
struct TypeRow
{
    deviceConfiguration::Type type;
    const char* name;
    // Decides whether tarkeshChBx is visible.
    bool tarkesh;
    const char* boardCaption;
    // When false, SetMode takes the "К70/2" entry out of the board list. The K35 list has no such
    // entry, so nothing is removed there.
    bool twoLoopBoard;
    // Passed to SetConnectVisible of the zones tab; a type without a row counts as false.
    bool zoneRowFlag;
};

const TypeRow typeTable[] = {
    {deviceConfiguration::FirePanel, "ППКПиУ", true, "Реализация ППКПиУ:", true, true},
    {deviceConfiguration::SecurityPanel, "ППКО", false, "Реализация ППКО:", false, false},
    {deviceConfiguration::CombinedPanel, "ППК Комбинированный", true, "Реализация ППК:", true, false},
    {deviceConfiguration::FireConsole, "ВПУ-К70/700", true, "Реализация ППКПиУ:", true, true},
    {deviceConfiguration::SecurityConsole, "ВПУ-К70/700 (О)", false, "Реализация ППКО:", false, false},
    {deviceConfiguration::CombinedConsole, "ВПУ-К70/700 (К)", true, "Реализация ППК:", true, true},
    {deviceConfiguration::K35Panel, "ППКО К35", false, "Реализация ППКО:", true, true},
};

// Null for a type without a row, such as the bootloaders; callers then use a general caption.
const TypeRow* FindTypeRow(int type)
{
    for (const TypeRow& row : typeTable) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

QString OfflineCaption(int type)
{
    const TypeRow* row = FindTypeRow(type);
    if (!row)
        return "Оффлайн режим: ошибка типа устройства.";
    const QString caption = QString("Оффлайн режим: \"%1\"").arg(row->name);
    return type == deviceConfiguration::K35Panel ? caption : caption + ".";
}

// Condenses the loop types, loop modes and relay types into one byte each for RequestSetConfig.
SerialPortK70::ConfigStruct ConfigOf(deviceConfiguration& dev)
{
    SerialPortK70::ConfigStruct config;
    for (int i = 0; i < SerialPortK70::ConfigStruct::loopCount; ++i) {
        const ZoneSettings& loop = dev.GetZone(quint16(i));
        config.zoneTypes[i] = quint8(loop.GetType());
        config.zoneModes[i] = quint8(loop.GetMode());
    }
    for (int i = 0; i < SerialPortK70::ConfigStruct::relayCount; ++i)
        config.relayTypes[i] = quint8(dev.GetRelayType(quint16(i)));
    return config;
}

// The main-board combo by device type; types without a row leave it as it is.
struct BoardRow
{
    deviceConfiguration::Type type;
    bool mainBoardEnabled;
};

// These values hold for connected work; offline, SetMode enables the combo afterwards for every
// type.
const BoardRow boardTable[] = {
    {deviceConfiguration::FirePanel, false},      {deviceConfiguration::CombinedPanel, false},
    {deviceConfiguration::SecurityPanel, false},  {deviceConfiguration::K35Panel, false},
    {deviceConfiguration::FireConsole, true},     {deviceConfiguration::SecurityConsole, true},
    {deviceConfiguration::CombinedConsole, true}, {deviceConfiguration::PanelBootloader, true},
    {deviceConfiguration::ConsoleBootloader, true},
};

}

bool MainWindow::PanelsAvailable(int mode) const
{
    // A security console before version 2.01 keeps no indication panels.
    constexpr quint16 oldConsoleVersion = 200;
    // The limit itself is excluded: 201, meaning 2.01, has panels and 200 does not. Offline the
    // firmware version plays no part.
    return mode == ModeOffline || connectedType != deviceConfiguration::SecurityConsole
           || ui->statusLine->GetFirmwareVersion(0) > oldConsoleVersion;
}

// The order matters: type and mode are settled first, then tabs and captions, then the board list,
// and the pages are bound last. With announce set, the device summary is also sent out at the end
// of the binding.
void MainWindow::SetMode(int mode, bool announce)
{
    if (mode == ModeNone) {
        ui->saveBtn->setEnabled(false);
        ui->loadBtn->setEnabled(false);
        ui->offlineBtn->setEnabled(true);
        for (TabController* tab : qAsConst(tabs))
            tab->Reset();
        connectedType = deviceConfiguration::UnknownType;
    } else {
        // Without a device type there is nothing to bind, so the call ends before any control or
        // workMode has changed.
        if (connectedType == deviceConfiguration::UnknownType)
            return;
        ui->saveBtn->setEnabled(true);
        ui->loadBtn->setEnabled(true);
        if (mode == ModeOffline) {
            // No link can be opened while working offline; ComInfoCheck respects this by leaving
            // the controls alone in that mode.
            for (QWidget* control : std::initializer_list<QWidget*>{ui->searchBtn, ui->ethSearchButton, ui->comCmBx,
                                                                   ui->sourceIpCmBx, ui->targetIpWidget})
                control->setEnabled(false);
            ui->offlineBtn->setEnabled(true);
            loopsTab->AddressLoopPage()->SetControlsVisible(false);
        } else {
            ui->offlineBtn->setEnabled(false);
            loopsTab->AddressLoopPage()->SetControlsVisible(connectedType == deviceConfiguration::FirePanel
                                                            || connectedType == deviceConfiguration::SecurityPanel);
        }
    }

    const bool console = deviceConfiguration::IsConsole(connectedType);
    // Choosing among subordinate devices makes sense on a console alone; on other types the labels
    // and combos are hidden.
    for (QWidget* picker : std::initializer_list<QWidget*>{
             ui->zoneDevLabel, ui->areaDevLabel, ui->relayDevLabel, ui->dirDevLabel, ui->netDevLabel, ui->expDevLabel,
             ui->zoneDevCmBx, ui->areaDevCmBx, ui->relayDevCmBx, ui->dirDevCmBx, ui->netDevCmBx, ui->expDevCmBx,
             ui->expandedGpBx})
        picker->setVisible(console);
    if (console) {
        // Takes the new mode from the argument, because workMode still holds the previous one at
        // this point.
        ui->addressLine->SetConfiguration(configuration, connectedType, PanelsAvailable(mode));
        selectedDevice = 0;
    }

    // Set before UpdateTabs, which reads workMode both to open the tabs and to switch the journal.
    workMode = mode;
    UpdateTabs(connectedType);
    TabTable::ShowFirstOpen(*ui->tabWidget);

    if (mode == ModeNone) {
        ui->connectLabel->setText(noLinkCaption);
        ui->serviceTable->SetStateTableEnabled(false);
        return;
    }
    if (mode == ModeOffline) {
        ui->connectLabel->setText(OfflineCaption(connectedType));
        // Comes after UpdateTabs, whose board table would otherwise leave the combo disabled for a
        // panel.
        ui->mainBoardRealizCmBx->setEnabled(true);
    }

    const bool k35 = connectedType == deviceConfiguration::K35Panel;
    // Refilling the board list must not lay the loops out for a transient variant and store it.
    const QSignalBlocker boardBlocker(ui->mainBoardRealizCmBx);
    ui->mainBoardRealizCmBx->clear();
    ui->mainBoardRealizCmBx->addItems(k35 ? k35Boards : k70Boards);
    ui->expBoardRealizCmBx->setVisible(!k35);
    ui->expBoardRealizLabel->setVisible(!k35);

    const TypeRow* row = FindTypeRow(connectedType);
    if (row) {
        constexpr quint16 k35ContactIdVersion = 100;
        // A connected K35 shows this control from version 101 on, since 100 itself is excluded.
        // Offline there is no version to ask and it is shown.
        SetContactIdVisible(!k35 || mode == ModeOffline || ShownVersion(ModeConnected) > k35ContactIdVersion);
        ui->tarkeshChBx->setVisible(row->tarkesh);
        ui->mainBoardRealizLabel->setText(row->boardCaption);
        if (!row->twoLoopBoard)
            ui->mainBoardRealizCmBx->removeItem(ui->mainBoardRealizCmBx->findText(k70TwoLoopBoard));
    } else {
        ui->mainBoardRealizLabel->setText(otherBoardCaption);
    }
    const bool zoneRowFlag = row && row->zoneRowFlag;
    selectedDevice = ShownDevice::StartSlot(connectedType, selectedDevice);

    zonesTab->ShowConnectMode(k35);
    ui->journalTable->SetDeviceType(connectedType, uint(selectedDevice));

    deviceConfiguration* dev = CurrentConfiguration();
    // With no configuration to show, the mode stays set but no page is bound.
    if (!dev) {
        zonesTab->SetConnectVisible(zoneRowFlag);
        return;
    }
    // Stored in the configuration before the pages below are filled from it.
    dev->SetType(connectedType);
    if (k35)
        zonesTab->ShowAckTime(*dev);
    relaysTab->FillRelayFunctions(true, true);
    ui->relayLine->SetButtonPrefix(ListItems::zonePrefix);
    zonesTab->FillAreaLines();
    zonesTab->SetConnectVisible(zoneRowFlag);
    keysTab->BindKeyTable();
    BindShownDevice(*dev, mode, announce);
}

// The firmware version is looked up by connectedAddress, not by the slot shown;
// ShownDevice::Version then settles the value for the type and mode.
quint16 MainWindow::ShownVersion(int mode) const
{
    return ShownDevice::Version(connectedType, mode, ui->statusLine->GetFirmwareVersion(connectedAddress));
}

// Fills the pages from the configuration first and connects the signals afterwards, so that on a
// first binding the filling does not reach the slots. The selections at the end run with the
// signals connected, because the slots are meant to react to them.
void MainWindow::BindShownDevice(deviceConfiguration& dev, int mode, bool announce)
{
    networkTab->Show(dev, ShownVersion(mode));

    ui->zoneGridLayout->setAlignment(Qt::AlignTop);
    {
        // Both variants are set before the layout below reads them.
        const QSignalBlocker mainBoard(ui->mainBoardRealizCmBx);
        const QSignalBlocker expBoard(ui->expBoardRealizCmBx);
        ui->mainBoardRealizCmBx->setCurrentIndex(dev.GetMainBoardRealiz());
        ui->expBoardRealizCmBx->setCurrentIndex(dev.GetExpBoardRealiz());
    }

    relaysTab->ShowRelayFeature(dev, mode, ShownVersion(mode));

    panelsTab->BindPages();
    ui->rulesLine->SetConfiguration(configuration, connectedType);
    configuration->UpdateRuleMasks();

    ZoneConfChanged();
    AreaFill(dev);
    RelayFill(dev);
    DirFill(dev);
    loopsTab->LoadZoneLines(dev);
    for (TabController* tab : qAsConst(tabs))
        tab->Bind(dev, mode);

    // On a console the service record is taken from subordinate slot 0, whichever slot is shown.
    const deviceConfiguration& serviceDevice =
        deviceConfiguration::IsConsole(connectedType) ? *configuration->GetDevice(0) : *configuration->GetMainConfiguration();
    const serviceSettings* service = serviceDevice.GetServiceSettings();
    ui->serviceTable->SetDeviceType(connectedType);
    ui->serviceTable->SetDeviceDateTime(service->GetDevTimeDate());
    ui->serviceTable->SetServiceWord(service->GetServiceWord());
    ui->serviceTable->SetDeviceIdentity(service->GetIdentity());
    ui->serviceTable->SetVersionInfo(service->GetVersion());

    addressTab->FillLists(configuration->GetDeviceMask(), configuration->GetPiuMask());
    rulesTab->FillRuleLists();

    // Starting from the placeholder makes the later step to index 1 a real change; QComboBox emits
    // nothing when its index stays the same.
    ui->zoneDevCmBx->setCurrentIndex(0);
    // The guard keeps the connections single: a second connect would run each slot twice per
    // signal.
    if (!uiConnected)
        ConnectUi();
    // Emitted by hand so that the direction page is filled even when index 0 was already current.
    emit ui->dirCmBx->currentIndexChanged(0);

    // More than one entry means that a device follows the placeholder; the first one is chosen.
    if (ui->zoneDevCmBx->count() > 1)
        ui->zoneDevCmBx->setCurrentIndex(1);
    panelsTab->ShowFirstPanels();
    // The rule combos likewise skip their first entry when there is something behind it.
    for (QComboBox* rules : {ui->ruleDirCmBx, ui->ruleRelayCmBx}) {
        if (rules->count() > 1)
            rules->setCurrentIndex(1);
    }
    ui->keyTableWidget->setCurrentCell(0, 0);
    // As with the directions, the current network mode is announced again because its index has
    // not changed.
    emit ui->netModeCmBx->currentIndexChanged(ui->netModeCmBx->currentIndex());

    // The summary is kept for the connected address: on a console the shown subordinate device is
    // no bus address, and the console's own reports (its guard state among them) count only there.
    if (announce)
        emit RequestSetConfig(ConfigOf(dev), connectedAddress);
    ui->monitoringTable->SetDeviceType(connectedType, uint(selectedDevice));
}

void MainWindow::UpdateTabs(int type)
{
    {
        // Opening and closing tabs must not let the address line report a change.
        const QSignalBlocker blocker(ui->addressLine);
        TabTable::Open(*ui->tabWidget, type, workMode);
    }
    for (const BoardRow& row : boardTable) {
        if (row.type == type)
            ui->mainBoardRealizCmBx->setEnabled(row.mainBoardEnabled);
    }
    // ModeNone is neither offline nor connected, so the journal keeps its last setting.
    if (workMode != ModeNone)
        ui->journalTable->SetOfflineMode(workMode == ModeOffline);
}

void MainWindow::TabIndexChanged(int index)
{
    // Leaving the key page, or moving between other pages, just closes the key menu; the bus
    // address is sent only when the key page opens.
    if (index != KeysPage) {
        emit KeyMenuSelected(false);
        return;
    }
    emit KeyMenuSelected(true);
    emit KeyDefenceAddrChanged(PanelBusAddress());
}

ushort MainWindow::PanelBusAddress() const
{
    return ShownDevice::BusAddress(selectedDevice);
}

void MainWindow::ExternDeviceNumChanged(QString value) { addressTab->ChooseDevice(value); }

void MainWindow::DeviceMaskChanged(QBitArray mask) { addressTab->DeviceMaskChanged(mask); }

void MainWindow::PiuMaskChanged(QBitArray mask) { addressTab->PiuMaskChanged(mask); }

// Still under the pickers' silence: nothing shown here comes back as a further choice.
void MainWindow::ShowChosenDevice(const QString& value, bool chosen)
{
    if (!chosen)
        ui->keyLine->ClearReady();
    // The pages are bound to the new slot's configuration before the widgets below are given its
    // number.
    if (deviceConfiguration* dev = CurrentConfiguration())
        RebindShownDevice(*dev);

    ui->keyLine->DeviceChanged(value);
    ui->piuLine->SetDeviceNumber(selectedDevice);
    ui->piuAutLine->SetDeviceNumber(selectedDevice);
    ui->rulesLine->SetDeviceNumber(selectedDevice);

    // Runs last, when the key line already knows the chosen device.
    keysTab->ShowDevice();
}

// Refreshes what depends on the chosen slot. Unlike BindShownDevice it leaves the signal
// connections, the service table and the rule masks alone, since type and mode stay the same.
void MainWindow::RebindShownDevice(deviceConfiguration& dev)
{
    zonesTab->RefreshShownMask(dev);
    {
        // Both blockers end with this scope, so the indexes change silently and the user's own
        // choices are heard again afterwards.
        const QSignalBlocker mainBoard(ui->mainBoardRealizCmBx);
        const QSignalBlocker expBoard(ui->expBoardRealizCmBx);
        ui->mainBoardRealizCmBx->setCurrentIndex(dev.GetMainBoardRealiz());
        ui->expBoardRealizCmBx->setCurrentIndex(dev.GetExpBoardRealiz());
    }
    networkTab->ShowNetworkOptions(dev, true);

    ZoneConfChanged();
    zonesTab->FillAreaLines(dev);
    DirFill(dev);
    networkTab->RefreshNetworkPage();
    loopsTab->LoadZoneLines(dev);
    extendedTab->FillExtendedPage(dev);

    relaysTab->ShowChosenRelay(dev);
    directionsTab->RebuildDirList(dev);
    keysTab->Rebind(dev);
}
