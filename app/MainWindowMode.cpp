#include "app/MainWindow.h"

#include "app/tabs/AddressTab.h"
#include "app/tabs/DirectionsTab.h"
#include "app/tabs/ExtendedTab.h"
#include "app/tabs/KeysTab.h"
#include "app/tabs/RelaysTab.h"
#include "app/tabs/RulesTab.h"
#include "app/tabs/TabController.h"

#include "editors/ListItems.h"
#include "editors/addrZoneWidget.h"
#include "model/RelaySettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_MainWindow.h"

namespace {

constexpr quint16 allDevicesAddress = DevicePresence::allIdDevices;

const QStringList k70Boards{"К70/8", "К70/6", "К70/4", "К70/2"};
const QStringList k35Boards{"К35/12", "К35/10", "К35/8", "К35/6", "К35/4"};
const char* const k70TwoLoopBoard = "К70/2";
const char* const otherBoardCaption = "Реализация ППК:";

// The captions and controls that differ by device type once a configuration is bound.
struct TypeRow
{
    deviceConfiguration::Type type;
    const char* name;
    bool tarkesh;
    const char* boardCaption;
    bool twoLoopBoard;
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

// Versions assumed while editing offline, where no device reports one.
struct OfflineVersion
{
    deviceConfiguration::Type type;
    quint16 version;
};

const OfflineVersion offlineVersions[] = {
    {deviceConfiguration::FirePanel, 206},     {deviceConfiguration::FireConsole, 206},
    {deviceConfiguration::SecurityPanel, 202}, {deviceConfiguration::SecurityConsole, 202},
    {deviceConfiguration::K35Panel, 100},
};
constexpr quint16 defaultOfflineVersion = 200;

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

// The configuration tabs and the main-board combo by device type; types without a row leave them as they are.
struct TabRow
{
    deviceConfiguration::Type type;
    bool address;
    bool loopsZonesRelays;
    bool directions;
    bool keys;
    bool panelsAndRules;
    bool networkAndExtended;
    bool mainBoardEnabled;
};

const TabRow tabTable[] = {
    {deviceConfiguration::FirePanel, false, true, true, true, false, true, false},
    {deviceConfiguration::CombinedPanel, false, true, true, true, false, true, false},
    {deviceConfiguration::SecurityPanel, false, true, false, true, false, true, false},
    {deviceConfiguration::K35Panel, false, true, false, true, false, true, false},
    {deviceConfiguration::FireConsole, true, false, false, true, false, false, true},
    {deviceConfiguration::SecurityConsole, true, false, false, true, false, false, true},
    {deviceConfiguration::CombinedConsole, true, true, true, true, false, false, true},
    {deviceConfiguration::PanelBootloader, false, false, false, false, false, false, true},
    {deviceConfiguration::ConsoleBootloader, false, false, false, false, false, false, true},
};

}

bool MainWindow::PanelsAvailable(int mode) const
{
    // A security console before version 2.01 keeps no indication panels.
    constexpr quint16 oldConsoleVersion = 200;
    return mode == ModeOffline || connectedType != deviceConfiguration::SecurityConsole
           || ui->statusLine->GetFirmwareVersion(0) > oldConsoleVersion;
}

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
        if (connectedType == deviceConfiguration::UnknownType)
            return;
        ui->saveBtn->setEnabled(true);
        ui->loadBtn->setEnabled(true);
        if (mode == ModeOffline) {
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
    for (QWidget* picker : std::initializer_list<QWidget*>{
             ui->zoneDevLabel, ui->areaDevLabel, ui->relayDevLabel, ui->dirDevLabel, ui->netDevLabel, ui->expDevLabel,
             ui->zoneDevCmBx, ui->areaDevCmBx, ui->relayDevCmBx, ui->dirDevCmBx, ui->netDevCmBx, ui->expDevCmBx,
             ui->expandedGpBx})
        picker->setVisible(console);
    if (console) {
        ui->addressLine->SetConfiguration(configuration, connectedType, PanelsAvailable(mode));
        selectedDevice = 0;
    }

    workMode = mode;
    UpdateTabs(connectedType);
    for (int i = 0; i < PageCount; ++i) {
        if (ui->tabWidget->isTabEnabled(i)) {
            ui->tabWidget->setCurrentIndex(i);
            break;
        }
    }

    if (mode == ModeNone) {
        ui->connectLabel->setText(noLinkCaption);
        ui->serviceTable->SetStateTableEnabled(false);
        return;
    }
    if (mode == ModeOffline) {
        ui->connectLabel->setText(OfflineCaption(connectedType));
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
        SetContactIdVisible(!k35 || mode == ModeOffline || ShownVersion(ModeConnected) > k35ContactIdVersion);
        ui->tarkeshChBx->setVisible(row->tarkesh);
        ui->mainBoardRealizLabel->setText(row->boardCaption);
        if (!row->twoLoopBoard)
            ui->mainBoardRealizCmBx->removeItem(ui->mainBoardRealizCmBx->findText(k70TwoLoopBoard));
    } else {
        ui->mainBoardRealizLabel->setText(otherBoardCaption);
    }
    const bool zoneRowFlag = row && row->zoneRowFlag;
    if (connectedType <= deviceConfiguration::CombinedPanel && selectedDevice == -1)
        selectedDevice = 0;

    zonesTab->ShowConnectMode(k35);
    ui->journalTable->SetDeviceType(connectedType, uint(selectedDevice));

    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev) {
        zonesTab->SetConnectVisible(zoneRowFlag);
        return;
    }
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

quint16 MainWindow::ShownVersion(int mode) const
{
    if (mode != ModeOffline)
        return ui->statusLine->GetFirmwareVersion(connectedAddress);
    for (const OfflineVersion& fixed : offlineVersions) {
        if (fixed.type == connectedType)
            return fixed.version;
    }
    return defaultOfflineVersion;
}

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

    ui->zoneDevCmBx->setCurrentIndex(0);
    if (!uiConnected)
        ConnectUi();
    emit ui->dirCmBx->currentIndexChanged(0);

    if (ui->zoneDevCmBx->count() > 1)
        ui->zoneDevCmBx->setCurrentIndex(1);
    panelsTab->ShowFirstPanels();
    for (QComboBox* rules : {ui->ruleDirCmBx, ui->ruleRelayCmBx}) {
        if (rules->count() > 1)
            rules->setCurrentIndex(1);
    }
    ui->keyTableWidget->setCurrentCell(0, 0);
    emit ui->netModeCmBx->currentIndexChanged(ui->netModeCmBx->currentIndex());

    // The summary is kept for the connected address: on a console the shown subordinate device is
    // no bus address, and the console's own reports (its guard state among them) count only there.
    if (announce)
        emit RequestSetConfig(ConfigOf(dev), connectedAddress);
    ui->monitoringTable->SetDeviceType(connectedType, uint(selectedDevice));
}

void MainWindow::UpdateTabs(int type)
{
    const QSignalBlocker blocker(ui->addressLine);
    if (type == deviceConfiguration::UnknownType) {
        for (int i = 0; i < PageCount; ++i)
            ui->tabWidget->setTabEnabled(i, false);
    }
    for (const TabRow& row : tabTable) {
        if (row.type != type)
            continue;
        ui->tabWidget->setTabEnabled(AddressPage, row.address);
        for (int tab : {LoopsPage, ZonesPage, RelaysPage})
            ui->tabWidget->setTabEnabled(tab, row.loopsZonesRelays);
        ui->tabWidget->setTabEnabled(DirectionsPage, row.directions);
        ui->tabWidget->setTabEnabled(KeysPage, row.keys);
        for (int tab : {PiuBasePage, PiuAutPage, RulesPage})
            ui->tabWidget->setTabEnabled(tab, row.panelsAndRules);
        for (int tab : {NetworkPage, ExtendedPage})
            ui->tabWidget->setTabEnabled(tab, row.networkAndExtended);
        ui->mainBoardRealizCmBx->setEnabled(row.mainBoardEnabled);
    }
    if (workMode == ModeOffline) {
        ui->tabWidget->setTabEnabled(LinkPage, false);
        ui->journalTable->SetOfflineMode(true);
        ui->tabWidget->setTabEnabled(ServicePage, false);
        ui->tabWidget->setTabEnabled(JournalPage, true);
        ui->tabWidget->setTabEnabled(MonitoringPage, false);
    } else if (workMode == ModeConnected) {
        ui->journalTable->SetOfflineMode(false);
        ui->tabWidget->setTabEnabled(LinkPage, true);
        ui->tabWidget->setTabEnabled(ServicePage, true);
        ui->tabWidget->setTabEnabled(JournalPage, !deviceConfiguration::IsBootloader(type));
        ui->tabWidget->setTabEnabled(MonitoringPage, !deviceConfiguration::IsBootloader(type));
    } else {
        ui->tabWidget->setTabEnabled(LinkPage, true);
    }
}

void MainWindow::TabIndexChanged(int index)
{
    if (index != KeysPage) {
        emit KeyMenuSelected(false);
        return;
    }
    emit KeyMenuSelected(true);
    emit KeyDefenceAddrChanged(PanelBusAddress());
}

ushort MainWindow::PanelBusAddress() const
{
    return selectedDevice > DevicePresence::lastBusAddress ? allDevicesAddress : ushort(selectedDevice);
}

void MainWindow::ExternDeviceNumChanged(QString value) { addressTab->ChooseDevice(value); }

void MainWindow::DeviceMaskChanged(QBitArray mask) { addressTab->DeviceMaskChanged(mask); }

void MainWindow::PiuMaskChanged(QBitArray mask) { addressTab->PiuMaskChanged(mask); }

// Still under the pickers' silence: nothing shown here comes back as a further choice.
void MainWindow::ShowChosenDevice(const QString& value, bool chosen)
{
    if (!chosen)
        ui->keyLine->ClearReady();
    if (deviceConfiguration* dev = CurrentConfiguration())
        RebindShownDevice(*dev);

    ui->keyLine->DeviceChanged(value);
    ui->piuLine->SetDeviceNumber(selectedDevice);
    ui->piuAutLine->SetDeviceNumber(selectedDevice);
    ui->rulesLine->SetDeviceNumber(selectedDevice);

    keysTab->ShowDevice();
}

void MainWindow::RebindShownDevice(deviceConfiguration& dev)
{
    zonesTab->RefreshShownMask(dev);
    {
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
