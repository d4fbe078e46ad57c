/*
 * Ties the configuration, the link and the tab pages together. SetMode is the centre: it resets or
 * enters the tabs, opens the pages for the connected type and lets BindShownDevice fill them phase
 * by phase. Edits come back through the connections of ConnectUi, mostly to slots that hand them
 * to a tab; edits of loops, zones and sensors go through CarryEdit, which compares the device with
 * the offer remembered at binding. The shown device is looked up from connectedType and
 * selectedDevice, so these have to be set before anything is shown.
 */
#include "app/MainWindow.h"

#include "app/OfflineCaption.h"
#include "app/ServicePageBinding.h"
#include "app/TextRoom.h"
#include "app/WheelFocusFilter.h"
#include "app/tabs/AddressTab.h"
#include "app/tabs/DirectionsTab.h"
#include "app/tabs/ExtendedTab.h"
#include "app/tabs/KeysTab.h"
#include "app/tabs/LinkTab.h"
#include "app/tabs/RelaysTab.h"
#include "app/tabs/RulesTab.h"
#include "app/tabs/ShownDevice.h"
#include "app/tabs/TabTable.h"
#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "model/BoardLoops.h"
#include "model/ZoneSettings.h"
#include "ui_MainWindow.h"

#include "BuildSettings.h"

#include <QTabBar>

namespace {

const char* const tabStyle = "QTabBar:disabled {color : rgb(127, 127, 127);} QTabBar {color : rgb(0, 180, 255);}";
const char* const lineStyle = "QFrame {background-color : rgb(0, 180, 255);}";
const char* const makerLine = "ООО \"Велкаро\"";
const char* const versionSuffix = "dp";

// What the engine keeps of the shown device for its bus scan: its loop types and modes, its relay functions.
SerialPortK70::ConfigStruct LoopSummary(deviceConfiguration& dev)
{
    // The values are matched by position: entry i describes loop i or relay i, and each is
    // narrowed to one byte.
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

// A private-range address, so that a first connection never leaves the local network by accident.
const QByteArray defaultDeviceAddress = QByteArray::fromHex("c0a80164");

}

MainWindow::MainWindow(QWidget* parent, const PortLists& lists)
    : QMainWindow(parent)
    , KeySettings()
    , ui(new Ui::MainWindow)
    , configuration(new systemConfiguration)
    , scenario(new Scenario)
    , boards(*ui)
{
    // Made inside the program's frame it is a part of the frame from the start, as the frame's
    // layout would make it; made a window and moved in once built, all of it would be walked again.
    if (parent)
        setWindowFlags(Qt::Widget);
    // Before any page exists, so that every box the program shows is under it.
    new WheelFocusFilter(this);
    ui->setupUi(this);

    ui->targetIpWidget->SetIp(defaultDeviceAddress);
    ui->connectLabel->setText(noLinkCaption);
    ui->versionLabel->setText(QString("%1 %2%3").arg(makerLine, BuildSettings::programVersion, versionSuffix));

    // These three are not recorded through Link, so they go on working after DisconnectUi, when no
    // device is bound.
    connect(ui->offlineBtn, &QPushButton::clicked, this, &MainWindow::OfflineMode);
    connect(ui->searchBtn, &QPushButton::clicked, this, &MainWindow::SearchRequest);
    connect(ui->ethSearchButton, &QPushButton::clicked, this, &MainWindow::SearchEthernetRequest);

    // The tabs take the form's widgets, so they are made after setupUi. All of them have to exist
    // before the list below is filled, because SetMode calls each entry without a null check.
    linkTab = new LinkTab(*this, *ui, lists, this);
    addressTab = new AddressTab(*this, *ui, this);
    loopsTab = new LoopsTab(*this, *ui, this);
    zonesTab = new ZonesTab(*this, *ui, this);
    connect(zonesTab, &ZonesTab::AreaChanged, this, &MainWindow::AreaChanged);
    connect(zonesTab, &ZonesTab::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    relaysTab = new RelaysTab(*this, *ui, this);
    directionsTab = new DirectionsTab(*this, *ui, this);
    connect(directionsTab, &DirectionsTab::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    keysTab = new KeysTab(*this, *ui, this);
    connect(keysTab, &KeysTab::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    connect(keysTab, &KeysTab::KeyMenuSelected, this, &MainWindow::KeyMenuSelected);
    connect(keysTab, &KeysTab::KeyDefenceAddrChanged, this, &MainWindow::KeyDefenceAddrChanged);
    panelsTab = new PanelsTab(*this, *ui, this);
    rulesTab = new RulesTab(*this, *ui, this);
    networkTab = new NetworkTab(*this, *ui, this);
    extendedTab = new ExtendedTab(*this, *ui, this);
    // Within a phase: the zones before the relays, directions and loop rows that read them, the
    // loop rows after the directions, the lists and first choices of the pickers before the panels
    // and rules that follow the chosen device, the network options before the extended page.
    tabs = {linkTab,   zonesTab,  relaysTab, directionsTab, loopsTab,   addressTab,
            panelsTab, rulesTab, keysTab,   networkTab,    extendedTab};

    // Brings every tab to its empty state. It runs before MakePermanentConnections, so signals
    // sent during this reset do not reach the slots connected there.
    SetMode(ModeNone, false);

    keyFromDevice = QByteArray(keyFromDeviceBytes, '\0');

    MakePermanentConnections();

    ui->statusLine->setEnabled(false);
    ui->journalTable->SetWidgetMode(journalWidget::JournalMode);
    ui->monitoringTable->SetWidgetMode(journalWidget::MonitoringMode);

    ui->loadBtn->setToolTip("Загрузка конфигурации");
    ui->saveBtn->setToolTip("Сохранение конфигурации");
    ui->offlineBtn->setToolTip("Оффлайн режим");
    ui->sourceIpCmBx->setToolTip("ip-адрес адаптера ethernet");
    ui->targetIpWidget->setToolTip("ip-адрес прибора");

    // The sheet names only the tab bar; set on the tab widget it would re-polish every page.
    ui->tabWidget->tabBar()->setStyleSheet(tabStyle);
    for (QFrame* line : {ui->line, ui->line_2, ui->line_3, ui->line_4, ui->line_5, ui->line_7})
        line->setStyleSheet(lineStyle);
    TextRoom::Fit(this);
}

MainWindow::~MainWindow()
{
    // Deleted by hand at the start, while the configuration and the form structure freed below
    // still exist.
    delete zonesTab;
    delete configuration;
    // A box emits Decline from its destructor; cut it off first, the window is going away.
    for (MessageBox* box : messageBoxes) {
        box->disconnect(this);
        delete box;
    }
    messageBoxes.clear();
    delete scenario;
    // Frees only the structure of pointers; the widgets are children of the window and go with it
    // afterwards.
    delete ui;
}

MainWindow::StateView MainWindow::State() const
{
    // The values are matched to StateView by position. Two neighbours of the same type, such as
    // onGuard and tamperOpen, could be swapped without a compile error.
    return {workMode, connectedType, connectedAddress, pendingRequest, linkTab->IsOpen(), linkTab->PendingKind(),
            linkTab->PortName(), guardStateKnown, onGuard, tamperOpen, messageBoxes, pendingAddress, readAddress,
            uiConnected, keyFromDevice, scenario};
}

// Looks the device up anew on each call, so a pointer kept from before a change of type or
// selection may be another device's. The result can be null, and callers test it before use.
deviceConfiguration* MainWindow::CurrentConfiguration()
{
    return ShownDevice::Of(*configuration, connectedType, selectedDevice);
}

// Moves the window to a mode. For ModeNone it empties the pages and forgets the type; for the
// others connectedType must be set beforehand. With announce the loop summary is also sent out
// once the device is bound.
void MainWindow::SetMode(int mode, bool announce)
{
    if (mode == ModeNone) {
        ui->saveBtn->setEnabled(false);
        ui->loadBtn->setEnabled(false);
        ui->offlineBtn->setEnabled(true);
        // The tabs are reset while connectedType still holds the old type; it becomes unknown only
        // afterwards.
        for (TabController* tab : qAsConst(tabs))
            tab->Reset();
        connectedType = deviceConfiguration::UnknownType;
    } else {
        // With no known type there is nothing to show: the call ends here, and workMode and the
        // tabs stay as they were.
        if (connectedType == deviceConfiguration::UnknownType)
            return;
        ui->saveBtn->setEnabled(true);
        ui->loadBtn->setEnabled(true);
        // Offline mode can be chosen again while offline, but not while working with a connected
        // device.
        ui->offlineBtn->setEnabled(mode == ModeOffline);
    }
    // workMode is not changed yet, so a tab that asks State() here sees the mode being left; the
    // new one is the argument.
    for (TabController* tab : qAsConst(tabs))
        tab->Enter(mode);

    // Set before UpdateTabs, which opens the pages by workMode and not by an argument.
    workMode = mode;
    UpdateTabs(connectedType);
    TabTable::ShowFirstOpen(*ui->tabWidget);

    if (mode == ModeNone) {
        ui->connectLabel->setText(noLinkCaption);
        ui->serviceTable->SetStateTableEnabled(false);
        return;
    }
    // In the other modes the label keeps the text it has.
    if (mode == ModeOffline)
        ui->connectLabel->setText(OfflineCaption::Text(connectedType));
    boards.ShowType(connectedType, mode);

    // The slot may change here, so this comes before the journal and CurrentConfiguration, which
    // both read it.
    selectedDevice = ShownDevice::StartSlot(connectedType, selectedDevice);
    ui->journalTable->SetDeviceType(connectedType, uint(selectedDevice));
    deviceConfiguration* dev = CurrentConfiguration();
    // The type is written into the record before the tabs see it, so that they work with the type
    // that is shown.
    if (dev)
        dev->SetType(connectedType);
    // Worked out once and passed to both ShowType and Bind, so the two phases go by the same
    // version.
    const quint16 version =
        ShownDevice::Version(connectedType, mode, ui->statusLine->GetFirmwareVersion(connectedAddress));
    for (TabController* tab : qAsConst(tabs))
        tab->ShowType(dev, mode, version);
    if (dev)
        BindShownDevice(*dev, mode, version, announce);
}

void MainWindow::UpdateTabs(int type)
{
    {
        // Opening the pages must not look like a user's change of the device list, which would
        // come back through DeviceMaskChanged. The blocker ends with these braces, so the address
        // page can signal again right after.
        const QSignalBlocker blocker(ui->addressLine);
        TabTable::Open(*ui->tabWidget, type, workMode);
    }
    boards.EnableByType(type);
    // Without a mode the journal keeps the offline setting it had.
    if (workMode != ModeNone)
        ui->journalTable->SetOfflineMode(workMode == ModeOffline);
}

// Fills the pages in phases. Each phase is finished for all tabs before the next begins, so a tab
// may count on what the others did in an earlier phase; merging the loops would break that. Within
// a phase the order is that of the tabs list.
void MainWindow::BindShownDevice(deviceConfiguration& dev, int mode, quint16 version, bool announce)
{
    boards.Show(dev);
    for (TabController* tab : qAsConst(tabs))
        tab->Bind(dev, mode, version);
    for (TabController* tab : qAsConst(tabs))
        tab->LayOut(dev);
    for (TabController* tab : qAsConst(tabs))
        tab->Fill(dev);
    ServicePageBinding::Bind(*ui->serviceTable, *configuration, connectedType, deviceTimeArrivedMs);
    for (TabController* tab : qAsConst(tabs))
        tab->List();
    // Connected after the pages are filled, so that a first filling does not come back as edits,
    // yet before ChooseFirst, whose choices can then reach the slots. The test keeps a second
    // binding from connecting everything twice, which would run each slot twice for one signal.
    if (!uiConnected)
        ConnectUi();
    for (TabController* tab : qAsConst(tabs))
        tab->ChooseFirst();
    ShowBoardLoops();
    ShowDirectionAndRelay();
    // Taken after the filling, so that CarryEdit measures the next edit against the state the
    // pages now show. Taken earlier, anything the filling changed in a record would count as part
    // of that edit.
    offer.Take(*configuration);

    // The summary is kept for the connected address: on a console the shown subordinate device is
    // no bus address, and the console's own reports (its guard state among them) count only there.
    if (announce)
        emit RequestSetConfig(LoopSummary(dev), connectedAddress);
    ui->monitoringTable->SetDeviceType(connectedType, uint(selectedDevice));
}

// Still under the pickers' silence: nothing shown here comes back as a further choice. The loops the
// device offers go first, so that each page shows and measures its captions once, for that device.
void MainWindow::ShowChosenDevice(const QString& value, bool chosen)
{
    // With no device the layout step is skipped, but the tabs still get FollowChoice with a null
    // pointer.
    deviceConfiguration* dev = CurrentConfiguration();
    ShowBoardLoops();
    if (dev) {
        boards.Show(*dev);
        for (TabController* tab : qAsConst(tabs))
            tab->LayOut(*dev);
    }
    for (TabController* tab : qAsConst(tabs))
        tab->FollowChoice(dev, value, chosen);
}

void MainWindow::ShowBoardLoops()
{
    const deviceConfiguration* dev = CurrentConfiguration();
    // No device counts as no loops offered, which also withdraws those of the device shown before.
    // The zones, the direction and the relay get the same value, so their pages agree on what can
    // be picked.
    const quint32 loops = dev ? BoardLoops::Offered(*dev, connectedType) : 0;
    zonesTab->SetBoardLoops(loops);
    ui->dirLine->SetBoardLoops(loops);
    ui->relayLine->SetBoardLoops(loops);
}

void MainWindow::ShowDirectionAndRelay()
{
    ui->dirLine->ShowMembers();
    ui->relayLine->DataFill();
}

// Runs after an edit is already in the record, since it finds the change by comparing the record
// with its remembered offer. An edit that is not followed by this call is found together with the
// next one.
void MainWindow::CarryEdit()
{
    // The configuration carries the edit to every record; then, in this one pass, every page lists
    // and shows what it holds. A list rebuilt before the carry would drop an entry a record still names.
    const ConfigurationOffer::Carried carried = offer.Carry(*configuration, CurrentConfiguration());
    ShowBoardLoops();
    // A carried.ended of 5 has bits 0 and 2 set and so names the zones with index 0 and 2.
    // zonesChanged is passed apart from it, because an edit can change a zone without ending one.
    zonesTab->FollowEdit(carried.ended, carried.zonesChanged);
    ui->keyLine->AreaMaskChanged();
    ui->keyLine->RelayTypeChanged();
    keysTab->RepaintShownKeys();
    ShowDirectionAndRelay();
    ui->piuLine->Show();
    ui->piuAutLine->Show();
    ui->rulesLine->Show();
}

// Follows the selected slot and not connectedAddress, which stays that of the connected device.
ushort MainWindow::PanelBusAddress() const { return ShownDevice::BusAddress(selectedDevice); }

void MainWindow::TabIndexChanged(int index) { keysTab->TabIndexChanged(index); }

// Device pickers on several pages end here. The pages do not follow from this call directly but
// from the tab's DeviceChosen signal, which leads to ShowChosenDevice.
void MainWindow::ExternDeviceNumChanged(QString value) { addressTab->ChooseDevice(value); }

void MainWindow::DeviceMaskChanged(QBitArray mask)
{
    // The address tab takes in the new list before the rules are shown, so that they are not drawn
    // from the old one.
    addressTab->DeviceMaskChanged(mask);
    ui->rulesLine->Show();
}

void MainWindow::PiuMaskChanged(QBitArray mask)
{
    // As with the devices, the list is updated first and the panels follow it.
    addressTab->PiuMaskChanged(mask);
    panelsTab->FollowLists();
}

// Makes the connections that last as long as the window: the link, the status line, saving,
// loading and the rule buttons. The constructor calls it once; nothing here is recorded in
// uiLinks, so DisconnectUi leaves it alone and a second call would double each connection.
void MainWindow::MakePermanentConnections()
{
    addrZoneWidget* addrZonePage = loopsTab->AddressLoopPage();
    connect(loopsTab, &LoopsTab::ZoneBufferChanged, this, &MainWindow::ZoneBufferChanged);
    connect(loopsTab, &LoopsTab::ZonePasteSend, this, &MainWindow::ZonePasteSend);
    connect(this, &MainWindow::ConnectLostStateChanged, addrZonePage, &addrZoneWidget::ConnectLostStateChanged);
    connect(ui->keyLine, &keyLineWidget::ReplaceConnectPassword, this, &MainWindow::SerialChangeConnectPassword);
    connect(ui->monitoringTable, &journalWidget::DirToAutoRequest, this, &MainWindow::SerialVpuDirToAutoReq);
    connect(ui->monitoringTable, &journalWidget::DirToManualRequest, this, &MainWindow::SerialVpuDirToManualReq);
    connect(ui->monitoringTable, &journalWidget::TestAllRequest, this, &MainWindow::SerialVpuTestAllReq);
    connect(ui->monitoringTable, &journalWidget::SetMonitoring, this, &MainWindow::SerialMonitoringState);
    connect(ui->statusLine, &statusLineWidget::BlockTimeChanged, this, &MainWindow::SerialUpdateOnLineTime);
    connect(addrZonePage, &addrZoneWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    connect(ui->serviceTable, &serviceWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    connect(ui->statusLine, &statusLineWidget::RequestToPort, this, &MainWindow::StatusLineRequest);
    connect(ui->statusLine, &statusLineWidget::ConnectRestore, this, &MainWindow::DeviceRestore);
    connect(ui->statusLine, &statusLineWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    connect(ui->expandedLine, &expandedLineWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    connect(this, &MainWindow::RequestComplete, ui->statusLine, &statusLineWidget::AnswerToRequest);
    connect(this, &MainWindow::RequestDeclined, ui->statusLine, &statusLineWidget::RequestDeclined);
    // The status line takes the task as a plain number and has no use for the address, so a lambda
    // converts the one and drops the other.
    connect(this, &MainWindow::RequestStartTask, ui->statusLine,
            [this](SerialPortK70::Task type, ushort) { ui->statusLine->SetTask(ushort(type)); });
    connect(ui->addDirRuleBtn, &QPushButton::clicked, this, &MainWindow::DirRuleAdd);
    connect(ui->delDirRuleBtn, &QPushButton::clicked, this, &MainWindow::DirRuleDel);
    connect(ui->addRelayRuleBtn, &QPushButton::clicked, this, &MainWindow::RelayRuleAdd);
    connect(ui->delRelayRuleBtn, &QPushButton::clicked, this, &MainWindow::RelayRuleDel);
    connect(ui->saveBtn, &QPushButton::clicked, this, &MainWindow::SaveConfRequest);
    connect(ui->loadBtn, &QPushButton::clicked, this, &MainWindow::LoadConfRequest);
    // ConnectUi later connects TabIndexChanged to the same signal. Qt calls slots in the order
    // they were connected, so the address loop page hears of the change before the key page does.
    connect(ui->tabWidget, &QTabWidget::currentChanged, addrZonePage, &addrZoneWidget::LostFocus);
    connect(addrZonePage, &addrZoneWidget::ChangeConfModeState, this, &MainWindow::AddrZoneChangeConfModeState);
    connect(addrZonePage, &addrZoneWidget::UpdateConfAddr, this, &MainWindow::AddrZoneUpdateConfAddr);
    connect(addrZonePage, &addrZoneWidget::DeclineRequests, this, &MainWindow::AddrZoneDeclineReq);
    // RequestStartExchange is overloaded: one text starts a serial exchange, two texts and a
    // number a network one. qOverload picks the signal that fits.
    connect(linkTab, &LinkTab::StartSerial, this, qOverload<QString>(&MainWindow::RequestStartExchange));
    connect(linkTab, &LinkTab::StartUdp, this, qOverload<QString, QString, uint>(&MainWindow::RequestStartExchange));
    // An opened link starts with a scan of the port, whichever kind of link it is.
    connect(linkTab, &LinkTab::Opened, this, [this] { emit RequestStartTask(SerialPortK70::ScanPort, 0); });
    connect(linkTab, &LinkTab::Closing, this, &MainWindow::StopExchange);
    connect(linkTab, &LinkTab::Closed, this, &MainWindow::LinkClosed);
    connect(linkTab, &LinkTab::MessageRequest, this, &MainWindow::WidgetMessageRequest);
    connect(addressTab, &AddressTab::DeviceChosen, this, &MainWindow::ShowChosenDevice);
    connect(addressTab, &AddressTab::DevicesListed, ui->keyLine, &keyLineWidget::DeviceMaskChanged);
}

void MainWindow::Link(const QMetaObject::Connection& connection)
{
    // A connection made in ConnectUi without this call would outlive DisconnectUi and exist twice
    // after the next binding.
    uiLinks.append(connection);
}

// Makes the connections that are live only while a device is bound. It does not test uiConnected
// itself, so the caller has to. The order of the lines counts wherever one signal has several
// receivers.
void MainWindow::ConnectUi()
{
    const QList<zoneLineWidget*>& loopRows = loopsTab->Rows();
    addrZoneWidget* addrZonePage = loopsTab->AddressLoopPage();
    const QList<areaLineWidget*>& zoneRows = zonesTab->Rows();
    // An edit of a loop, a zone's members or a sensor is carried to every record, zones included,
    // and then shown by every page.
    for (int i = 0; i < rowCount; ++i) {
        // Both lists must hold at least rowCount rows, as the same index is used in each.
        zoneLineWidget* loop = loopRows[i];
        areaLineWidget* zone = zoneRows[i];
        Link(connect(loop, &zoneLineWidget::CopyButtonPressed, this, &MainWindow::ZoneCopy));
        Link(connect(loop, &zoneLineWidget::PasteButtonPressed, this, &MainWindow::ZonePaste));
        // These two signals of the window reach every loop row, not only the one whose button was
        // pressed.
        Link(connect(this, &MainWindow::ZoneBufferChanged, loop, &zoneLineWidget::PasteState));
        Link(connect(this, &MainWindow::ZonePasteSend, loop, &zoneLineWidget::PasteRequest));
        Link(connect(loop, &zoneLineWidget::ZoneModeTypeChanged, this, &MainWindow::CarryEdit));
        Link(connect(zone, &areaLineWidget::AreaChangeRequest, this, &MainWindow::CarryEdit));
    }
    Link(connect(addrZonePage, &addrZoneWidget::SensorTypeChanged, this, &MainWindow::CarryEdit));

    Link(connect(ui->areaAckTimeSpinBx, qOverload<int>(&QSpinBox::valueChanged), this, &MainWindow::AreaAckTimeChanged));
    Link(connect(ui->addrLineChBx, &QCheckBox::stateChanged, this, &MainWindow::AddrZoneStateChanged));
    Link(connect(ui->mainBoardRealizCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                 &MainWindow::ZoneConfChanged));
    Link(connect(ui->expBoardRealizCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                 &MainWindow::ZoneConfChanged));
    Link(connect(ui->dirCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this, &MainWindow::CurrentDirChanged));

    Link(connect(ui->addAreaBtn, &QPushButton::clicked, this, &MainWindow::AreaAdd));
    Link(connect(ui->addAddrAreaBtn, &QPushButton::clicked, this, &MainWindow::AddrAreaAdd));
    Link(connect(ui->deleteAreaBtn, &QPushButton::clicked, this, &MainWindow::AreaDel));
    Link(connect(ui->areaDelAllBtn, &QPushButton::clicked, this, &MainWindow::AreaDelAll));
    Link(connect(ui->addDirBtn, &QPushButton::clicked, this, &MainWindow::DirAdd));
    Link(connect(ui->deleteDirBtn, &QPushButton::clicked, this, &MainWindow::DirDel));
    Link(connect(ui->dirDelAllBtn, &QPushButton::clicked, this, &MainWindow::DirDelAll));

    // The network line takes the new mode before NetworkModeChanged runs for the same choice.
    Link(connect(ui->netModeCmBx, qOverload<int>(&QComboBox::currentIndexChanged), ui->networkLine,
                 &networkLineWidget::ModeChanged));
    Link(connect(ui->netModeCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                 &MainWindow::NetworkModeChanged));

    // The signal starts in the zones tab; the constructor connected it to the window's own signal
    // of the same name, which passes it on here.
    Link(connect(this, &MainWindow::AreaChanged, ui->keyLine, &keyLineWidget::AreaMaskChanged));

    Link(connect(ui->ruleDirCmBx, &QComboBox::currentTextChanged, this, &MainWindow::CurrentDirRuleChanged));
    Link(connect(ui->ruleRelayCmBx, &QComboBox::currentTextChanged, this, &MainWindow::CurrentRelayRuleChange));

    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, this, &MainWindow::DeviceMaskChanged));
    // Connected after the window's own: a device that left is forgotten everywhere before these show.
    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, ui->piuLine, &piuLineWidget::Show));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, ui->piuAutLine, &piuAutWidget::Show));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, ui->rulesLine, &rulesLineWidget::Show));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceChangeRequest, this, &MainWindow::ExternDeviceNumChanged));
    Link(connect(ui->addressLine, &addressLineWidget::PiuCountChanged, this, &MainWindow::PiuMaskChanged));

    Link(connect(ui->piuBaseCmBx, &QComboBox::currentTextChanged, this, &MainWindow::BasePiuNumChanged));
    Link(connect(ui->piuAutCmBx, &QComboBox::currentTextChanged, this, &MainWindow::AutPiuNumChanged));

    Link(connect(ui->keyLine, &keyLineWidget::SetKeyRequest, this, &MainWindow::KeyCodeChanged));
    Link(connect(ui->keyLine, &keyLineWidget::DeviceChangeRequest, this, &MainWindow::ExternDeviceNumChanged));
    Link(connect(ui->keyLine, &keyLineWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest));
    Link(connect(ui->keyLine, &keyLineWidget::KeySettingsChanged, this, &MainWindow::KeyTableRepaint));
    Link(connect(ui->keyLine, &keyLineWidget::ChannelAreaChanged, this, &MainWindow::KeyChannelAreaChanged));
    Link(connect(ui->keyLine, &keyLineWidget::AddKeyRequest, this, &MainWindow::KeyAddRequest));
    Link(connect(ui->keyLine, &keyLineWidget::DeleteKeyRequest, this, &MainWindow::KeyDeleteRequest));

    Link(connect(ui->keyTableWidget, &QTableWidget::currentCellChanged, this, &MainWindow::KeyTableCellChanged));
    // The relay slots take the chosen entry's text.
    Link(connect(ui->relayNumCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                 [this](int index) { CurrentRelayChanged(ui->relayNumCmBx->itemText(index)); }));
    // An emptied box reports index -1, for which itemText gives no text, so the slot can be called
    // without a chosen entry.
    Link(connect(ui->relayTypeCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                 [this](int index) { RelayTypeChanged(ui->relayTypeCmBx->itemText(index)); }));

    // A choice in any of these six boxes, each on its own page, selects the device for the whole
    // window.
    for (QComboBox* box : {ui->zoneDevCmBx, ui->areaDevCmBx, ui->relayDevCmBx, ui->dirDevCmBx, ui->netDevCmBx,
                           ui->expDevCmBx})
        Link(connect(box, &QComboBox::currentTextChanged, this, &MainWindow::ExternDeviceNumChanged));

    Link(connect(ui->keyLine, &keyLineWidget::SetKeyError, keysTab, &KeysTab::KeyAddError));

    Link(connect(ui->keyLine, &keyLineWidget::DefenceChanged, this, &MainWindow::KeyDefenceRequest));
    Link(connect(ui->keyLine, &keyLineWidget::DefenceTO, this, &MainWindow::KeyDefenceTimeOut));
    Link(connect(ui->keyLine, &keyLineWidget::KeyRequest, this, &MainWindow::KeyLineRequest));
    Link(connect(this, &MainWindow::DefenceKeyChanged, ui->keyLine, &keyLineWidget::DefenceRequestAnswer));

    Link(connect(ui->tabWidget, &QTabWidget::currentChanged, this, &MainWindow::TabIndexChanged));

    Link(connect(ui->serviceTable, &serviceWidget::RequestIsSet, this, &MainWindow::ServiceWidgetRequest));
    Link(connect(ui->serviceTable, &serviceWidget::DisconnectFromDevice, ui->statusLine,
                 &statusLineWidget::ExternalDisconnect));
    Link(connect(ui->serviceTable, &serviceWidget::ClearDeviceInfo, ui->statusLine,
                 &statusLineWidget::ClearDeviceInfo));

    Link(connect(ui->journalTable, &journalWidget::RequestIsSet, this, &MainWindow::JournalWidgetRequest));
    Link(connect(ui->journalTable, &journalWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest));
    Link(connect(ui->monitoringTable, &journalWidget::RequestIsSet, this, &MainWindow::MonitoringWidgetRequest));
    Link(connect(ui->monitoringTable, &journalWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest));
    Link(connect(ui->rulesLine, &rulesLineWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest));

    Link(connect(ui->usartChBx, &QCheckBox::stateChanged, this, &MainWindow::UsartChBxChecked));
    Link(connect(ui->contactIdChBx, &QCheckBox::stateChanged, this, &MainWindow::ContactIdChBxChecked));
    Link(connect(ui->tarkeshChBx, &QCheckBox::stateChanged, this, &MainWindow::TarkeshChBxChecked));
    Link(connect(ui->ciPanelNumberTxBx, &QLineEdit::textChanged, this, &MainWindow::ContactIdPanelNumChanged));
    Link(connect(ui->ciRepCountSpBx, qOverload<int>(&QSpinBox::valueChanged), this, &MainWindow::ContactIdRepCountChanged));

    // Set at the end, when every connection above is recorded.
    uiConnected = true;
}

// Undoes what ConnectUi made, so that pages can be emptied or refilled without their signals
// counting as edits. The next BindShownDevice connects them again, since uiConnected is false.
void MainWindow::DisconnectUi()
{
    for (const QMetaObject::Connection& link : qAsConst(uiLinks))
        disconnect(link);
    // Without this the list would grow with each reconnection and keep handles that no longer
    // stand for anything.
    uiLinks.clear();
    uiConnected = false;
}

// The slots from here to CurrentRelayRuleChange keep nothing in the window: each passes its
// arguments unchanged to the keys, relays, directions or rules tab. A change in behaviour belongs
// in the tab; a change in arguments must be made here, in the tab and at the connection.
void MainWindow::KeyTableRepaint(KeySettings::KeyType type, KeySettings& keys, ushort device)
{
    keysTab->KeyTableRepaint(type, keys, device);
}

void MainWindow::KeyAddRequest(KeySettings::KeyType type, ushort devNum)
{
    keysTab->KeyAddRequest(type, devNum);
}

void MainWindow::KeyDeleteRequest(KeySettings::KeyType type, ushort keyNum, ushort devNum)
{
    keysTab->KeyDeleteRequest(type, keyNum, devNum);
}

void MainWindow::KeyResetChanged(int index)
{
    keysTab->KeyResetChanged(index);
}

void MainWindow::KeySoundChanged(int index)
{
    keysTab->KeySoundChanged(index);
}

void MainWindow::KeyTableCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn)
{
    // Qt gives -1 for a row or column where there is no cell, as for the previous cell on the
    // first selection or the current one once the table is emptied.
    keysTab->KeyTableCellChanged(currentRow, currentColumn, previousRow, previousColumn);
}

void MainWindow::KeyCodeChanged(ushort row, QString value)
{
    keysTab->KeyCodeChanged(row, value);
}

void MainWindow::KeyChannelAreaChanged(ushort keyNum, ushort channel, QString value)
{
    keysTab->KeyChannelAreaChanged(keyNum, channel, value);
}

void MainWindow::CurrentRelayChanged(const QString& str)
{
    relaysTab->CurrentRelayChanged(str);
}

// Takes a reference, so a caller that starts from CurrentConfiguration has to rule out null first.
// The same holds for DirFill.
void MainWindow::RelayFill(deviceConfiguration& device)
{
    relaysTab->RelayFill(device);
}

void MainWindow::RelayTypeChanged(const QString& str)
{
    relaysTab->RelayTypeChanged(str);
}

// The index is -1 when the box of directions is emptied, and it is passed on like any other.
void MainWindow::CurrentDirChanged(int index)
{
    directionsTab->CurrentDirChanged(index);
}

void MainWindow::DirFill(deviceConfiguration& device)
{
    directionsTab->DirFill(device);
}

// The three direction buttons are connected in ConnectUi, so they act only while a device is
// bound.
void MainWindow::DirAdd()
{
    directionsTab->DirAdd();
}

void MainWindow::DirDel()
{
    directionsTab->DirDel();
}

void MainWindow::DirDelAll()
{
    directionsTab->DirDelAll();
}

// Unlike the direction buttons, the four rule buttons are connected for good, so their slots can
// also run after DisconnectUi.
void MainWindow::DirRuleAdd()
{
    rulesTab->DirRuleAdd();
}

void MainWindow::RelayRuleAdd()
{
    rulesTab->RelayRuleAdd();
}

void MainWindow::DirRuleDel()
{
    rulesTab->DirRuleDel();
}

void MainWindow::RelayRuleDel()
{
    rulesTab->RelayRuleDel();
}

// Both rule pickers pass their text and not an index; the text is empty when a list is cleared.
void MainWindow::CurrentDirRuleChanged(QString value)
{
    rulesTab->CurrentDirRuleChanged(value);
}

void MainWindow::CurrentRelayRuleChange(QString value)
{
    rulesTab->CurrentRelayRuleChange(value);
}
