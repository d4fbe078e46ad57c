#include "app/MainWindow.h"

#include "app/tabs/RelaysTab.h"
#include "app/tabs/RulesTab.h"
#include "app/tabs/TabController.h"

#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "model/AreaSettings.h"
#include "model/ExpandedSettings.h"
#include "model/RelaySettings.h"
#include "model/ZoneSettings.h"
#include "ui_MainWindow.h"

namespace {

constexpr int tabCount = 15;
constexpr int keysTab = 6;
constexpr int serviceTab = 12;
constexpr int journalTab = 13;
constexpr int monitoringTab = 14;
constexpr int usartNetworkMode = 2;
constexpr quint16 allDevicesAddress = DevicePresence::allIdDevices;

const QStringList k70Boards{"К70/8", "К70/6", "К70/4", "К70/2"};
const QStringList k35Boards{"К35/12", "К35/10", "К35/8", "К35/6", "К35/4"};
const char* const k70TwoLoopBoard = "К70/2";
const char* const otherBoardCaption = "Реализация ППК:";
constexpr int k35AckTimeMinS = 10;
constexpr int k35AckTimeMaxS = 120;

// The captions and controls that differ by device type once a configuration is bound.
struct TypeRow
{
    int type;
    const char* name;
    bool tarkesh;
    const char* boardCaption;
    bool twoLoopBoard;
    bool zoneRowFlag;
};

const TypeRow typeTable[] = {
    {1, "ППКПиУ", true, "Реализация ППКПиУ:", true, true},
    {2, "ППКО", false, "Реализация ППКО:", false, false},
    {3, "ППК Комбинированный", true, "Реализация ППК:", true, false},
    {4, "ВПУ-К70/700", true, "Реализация ППКПиУ:", true, true},
    {5, "ВПУ-К70/700 (О)", false, "Реализация ППКО:", false, false},
    {6, "ВПУ-К70/700 (К)", true, "Реализация ППК:", true, true},
    {7, "ППКО К35", false, "Реализация ППКО:", true, true},
};

// Versions assumed while editing offline, where no device reports one.
struct OfflineVersion
{
    int type;
    quint16 version;
};

const OfflineVersion offlineVersions[] = {{1, 206}, {4, 206}, {2, 202}, {5, 202}, {7, 100}};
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

// Tabs 1..11 and the main-board combo by device type; types without a row leave them as they are.
struct TabRow
{
    int type;
    bool address;
    bool loopsZonesRelays;
    bool directions;
    bool keys;
    bool panelsAndRules;
    bool networkAndExtended;
    bool mainBoardEnabled;
};

const TabRow tabTable[] = {
    {1, false, true, true, true, false, true, false},   {3, false, true, true, true, false, true, false},
    {2, false, true, false, true, false, true, false},  {7, false, true, false, true, false, true, false},
    {4, true, false, false, true, false, false, true},  {5, true, false, false, true, false, false, true},
    {6, true, true, true, true, false, false, true},    {8, false, false, false, false, false, false, true},
    {9, false, false, false, false, false, false, true},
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
        AreaDelAll();
        DirDelAll();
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
            addrZonePage->SetControlsVisible(false);
        } else {
            ui->offlineBtn->setEnabled(false);
            addrZonePage->SetControlsVisible(connectedType == deviceConfiguration::FirePanel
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
    for (int i = 0; i < tabCount; ++i) {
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

    UpdateAreaControls(k35);
    for (areaLineWidget* zone : qAsConst(zoneRows))
        zone->SetConnectMode(k35);
    ui->journalTable->SetDeviceType(connectedType, uint(selectedDevice));

    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev) {
        for (areaLineWidget* zone : qAsConst(zoneRows))
            zone->SetConnectVisible(zoneRowFlag);
        return;
    }
    dev->SetType(connectedType);
    if (k35) {
        AreaSettings* areas = dev->GetAreas();
        if (areas->GetAckTime() < k35AckTimeMinS || areas->GetAckTime() > k35AckTimeMaxS)
            areas->SetAckTime(k35AckTimeMinS);
        ui->areaAckTimeSpinBx->setValue(areas->GetAckTime());
    }
    relaysTab->FillRelayFunctions(true, true);
    ui->relayLine->SetButtonPrefix("Зона ");
    FillAreaLines();
    for (areaLineWidget* zone : qAsConst(zoneRows))
        zone->SetConnectVisible(zoneRowFlag);
    KeyColumnsByType(connectedType);
    KeyTableRepaint(KeySettings::OwnerKeyType, *configuration->GetKeySettings(), 0);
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

void MainWindow::ShowNetworkOptions(const deviceConfiguration& dev, bool withUsart)
{
    const ExpandedSettings* expanded = dev.GetExpanded();
    if (withUsart)
        ui->usartChBx->setChecked(expanded->GetUsart() != 0);
    ui->contactIdChBx->setChecked(expanded->contactId != 0);
    ui->tarkeshChBx->setChecked(expanded->tarkesh != 0);
    SetNumberValidator(expanded->tarkesh != 0);
    if (expanded->tarkesh != 0)
        ui->ciPanelNumberTxBx->setText(QString::fromUtf8(reinterpret_cast<const char*>(expanded->tarkeshId)));
    else
        ui->ciPanelNumberTxBx->setText(QString::number(expanded->cidAccount, 16).toUpper());
    ui->ciRepCountSpBx->setValue(expanded->cidRepeatCount);
    const bool numbered = ui->contactIdChBx->isChecked() || ui->tarkeshChBx->isChecked();
    ui->ciNumberLabel->setEnabled(numbered);
    ui->ciPanelNumberTxBx->setEnabled(numbered);
    ui->ciNumberOfRepLabel->setEnabled(ui->contactIdChBx->isChecked());
    ui->ciRepCountSpBx->setEnabled(ui->contactIdChBx->isChecked());
}

void MainWindow::BindShownDevice(deviceConfiguration& dev, int mode, bool announce)
{
    RefreshNetworkPage();
    constexpr quint16 usartVersion = 204;
    const bool usartType = connectedType == deviceConfiguration::FirePanel
                           || connectedType == deviceConfiguration::FireConsole;
    const bool usart = usartType && ShownVersion(mode) >= usartVersion;
    ui->usartChBx->setVisible(usart);
    ShowNetworkOptions(dev, usart);

    ui->zoneGridLayout->setAlignment(Qt::AlignTop);
    {
        // Both variants are set before the layout below reads them.
        const QSignalBlocker mainBoard(ui->mainBoardRealizCmBx);
        const QSignalBlocker expBoard(ui->expBoardRealizCmBx);
        ui->mainBoardRealizCmBx->setCurrentIndex(dev.GetMainBoardRealiz());
        ui->expBoardRealizCmBx->setCurrentIndex(dev.GetExpBoardRealiz());
    }

    relaysTab->ShowRelayFeature(dev, mode, ShownVersion(mode));

    ui->piuLine->SetConfiguration(configuration);
    ui->piuAutLine->SetConfiguration(configuration);
    ui->rulesLine->SetConfiguration(configuration, connectedType);
    configuration->UpdateRuleMasks();

    ZoneConfChanged();
    AreaFill(dev);
    RelayFill(dev);
    DirFill(dev);
    FillExtendedPage(dev);
    LoadZoneLines(dev);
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

    FillDeviceLists(configuration->GetDeviceMask());
    FillPiuLists(configuration->GetPiuMask());
    rulesTab->FillRuleLists();

    ui->zoneDevCmBx->setCurrentIndex(0);
    if (!uiConnected)
        ConnectUi();
    emit ui->dirCmBx->currentIndexChanged(0);

    if (ui->zoneDevCmBx->count() > 1)
        ui->zoneDevCmBx->setCurrentIndex(1);
    for (QComboBox* panels : {ui->piuBaseCmBx, ui->piuAutCmBx}) {
        QWidget* page = panels == ui->piuBaseCmBx ? static_cast<QWidget*>(ui->piuLine) : ui->piuAutLine;
        if (panels->count() < 2)
            page->setEnabled(false);
        else
            panels->setCurrentIndex(1);
    }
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
        for (int i = 0; i < tabCount; ++i)
            ui->tabWidget->setTabEnabled(i, false);
    }
    for (const TabRow& row : tabTable) {
        if (row.type != type)
            continue;
        ui->tabWidget->setTabEnabled(1, row.address);
        for (int tab : {2, 3, 4})
            ui->tabWidget->setTabEnabled(tab, row.loopsZonesRelays);
        ui->tabWidget->setTabEnabled(5, row.directions);
        ui->tabWidget->setTabEnabled(keysTab, row.keys);
        for (int tab : {7, 8, 9})
            ui->tabWidget->setTabEnabled(tab, row.panelsAndRules);
        for (int tab : {10, 11})
            ui->tabWidget->setTabEnabled(tab, row.networkAndExtended);
        ui->mainBoardRealizCmBx->setEnabled(row.mainBoardEnabled);
    }
    if (workMode == ModeOffline) {
        ui->tabWidget->setTabEnabled(0, false);
        ui->journalTable->SetOfflineMode(true);
        ui->tabWidget->setTabEnabled(serviceTab, false);
        ui->tabWidget->setTabEnabled(journalTab, true);
        ui->tabWidget->setTabEnabled(monitoringTab, false);
    } else if (workMode == ModeConnected) {
        ui->journalTable->SetOfflineMode(false);
        ui->tabWidget->setTabEnabled(0, true);
        ui->tabWidget->setTabEnabled(serviceTab, true);
        ui->tabWidget->setTabEnabled(journalTab, !deviceConfiguration::IsBootloader(type));
        ui->tabWidget->setTabEnabled(monitoringTab, !deviceConfiguration::IsBootloader(type));
    } else {
        ui->tabWidget->setTabEnabled(0, true);
    }
}

void MainWindow::SetContactIdVisible(bool visible)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui->contactIdChBx, ui->ciNumberLabel,
                                                           ui->ciPanelNumberTxBx, ui->ciNumberOfRepLabel,
                                                           ui->ciRepCountSpBx})
        control->setVisible(visible);
}

void MainWindow::TabIndexChanged(int index)
{
    if (index != keysTab) {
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

void MainWindow::NetworkModeChanged(int index)
{
    const bool usart = index == usartNetworkMode;
    ui->usartChBx->setEnabled(usart);
    if (!usart)
        ui->usartChBx->setChecked(false);
}
