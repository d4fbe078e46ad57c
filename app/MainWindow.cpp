#include "app/MainWindow.h"

#include "app/TextRoom.h"
#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "model/ZoneSettings.h"
#include "ui_MainWindow.h"

#include "BuildSettings.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalMapper>
#include <QTimer>

namespace {

const char* const openPortTip = "Открыть порт";
const char* const hexPanelNumberRule = "[0-9B-Fb-f]+$";
const char* const tabStyle = "QTabBar:disabled {color : rgb(127, 127, 127);} QTabBar {color : rgb(0, 180, 255);}";
const char* const lineStyle = "QFrame {background-color : rgb(0, 180, 255);}";
const char* const makerLine = "ООО \"Велкаро\"";
const char* const versionSuffix = "dp";

constexpr int repCountMin = 2;
constexpr int repCountMax = 15;
constexpr int deviceMaskBits = 30;
constexpr int piuMaskBits = 24;
constexpr int areaGridSpacing = 6;
constexpr int areaLastRowStretch = 2;
// A private-range address, so that a first connection never leaves the local network by accident.
const QByteArray defaultDeviceAddress = QByteArray::fromHex("c0a80164");

}

MainWindow::MainWindow(QWidget* parent, const PortLists& lists)
    : QMainWindow(parent)
    , KeySettings()
    , ui(new Ui::MainWindow)
    , zoneBuffer(new ZoneSettings(deviceConfiguration::FirePanel, 0))
    , addrZonePage(new addrZoneWidget)
    , configuration(new systemConfiguration)
    , keyRowMappers{new QSignalMapper(this), new QSignalMapper(this)}
    , deviceMask(deviceMaskBits)
    , piuMask(piuMaskBits)
    , keyTableBrush(Qt::white)
    , portPollTimer(new QTimer)
    , scenario(new Scenario)
    , portLists(lists)
{
    ui->setupUi(this);

    ComInfoCheck();
    EthernetInfoCheck();

    ui->targetIpWidget->SetIp(defaultDeviceAddress);
    ui->ciPanelNumberTxBx->setValidator(
        new QRegularExpressionValidator(QRegularExpression(hexPanelNumberRule), ui->ciPanelNumberTxBx));
    ui->connectLabel->setText(noLinkCaption);
    ui->usartChBx->hide();
    ui->ciRepCountSpBx->setRange(repCountMin, repCountMax);
    ui->versionLabel->setText(QString("%1 %2%3").arg(makerLine, BuildSettings::programVersion, versionSuffix));

    for (QComboBox* box : {ui->zoneDevCmBx, ui->areaDevCmBx, ui->relayDevCmBx, ui->dirDevCmBx})
        box->addItem("Нет приборов");
    for (QComboBox* box : {ui->piuBaseCmBx, ui->piuAutCmBx})
        box->addItem("Нет панелей");
    for (QComboBox* box : {ui->ruleDirCmBx, ui->ruleRelayCmBx})
        box->addItem("Нет правил");

    connect(portPollTimer, &QTimer::timeout, this, &MainWindow::ComInfoCheck);
    connect(portPollTimer, &QTimer::timeout, this, &MainWindow::EthernetInfoCheck);
    portPollTimer->start(firstPollMs);

    connect(ui->offlineBtn, SIGNAL(clicked()), this, SLOT(OfflineMode()));
    connect(ui->searchBtn, SIGNAL(clicked()), this, SLOT(SearchRequest()));
    connect(ui->ethSearchButton, &QPushButton::clicked, this, &MainWindow::SearchEthernetRequest);

    BuildZoneLines();
    BuildAreaLines();
    BuildKeyTable();

    SetMode(ModeNone, false);

    usedAreaMasks = QVector<QBitArray>(maskEntries, QBitArray(rowCount));
    usedDirMasks = QVector<QBitArray>(maskEntries, QBitArray(rowCount));
    keyFromDevice.resize(keyFromDeviceBytes);

    MakePermanentConnections();

    ui->statusLine->setEnabled(false);
    ui->journalTable->SetWidgetMode(0);
    ui->monitoringTable->SetWidgetMode(1);

    ui->loadBtn->setToolTip("Загрузка конфигурации");
    ui->saveBtn->setToolTip("Сохранение конфигурации");
    ui->searchBtn->setToolTip(openPortTip);
    ui->offlineBtn->setToolTip("Оффлайн режим");
    ui->ethSearchButton->setToolTip("Подключиться по ethernet");
    ui->sourceIpCmBx->setToolTip("ip-адрес адаптера ethernet");
    ui->targetIpWidget->setToolTip("ip-адрес прибора");

    ui->tabWidget->setStyleSheet(tabStyle);
    for (QFrame* line : {ui->line, ui->line_2, ui->line_3, ui->line_4, ui->line_5, ui->line_7})
        line->setStyleSheet(lineStyle);
    TextRoom::Fit(this);
}

MainWindow::~MainWindow()
{
    delete zoneBuffer;
    qDeleteAll(loopRows);
    loopRows.clear();
    qDeleteAll(zoneRows);
    zoneRows.clear();
    delete configuration;
    // A box emits Decline from its destructor; cut it off first, the window is going away.
    for (MessageBox* box : messageBoxes) {
        box->disconnect(this);
        delete box;
    }
    messageBoxes.clear();
    delete portPollTimer;
    delete scenario;
    delete ui;
    delete addrZonePage;
}

deviceConfiguration* MainWindow::CurrentConfiguration()
{
    switch (connectedType) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::K35Panel:
    case deviceConfiguration::PanelBootloader:
    case deviceConfiguration::ConsoleBootloader:
        return configuration->GetMainConfiguration();
    case deviceConfiguration::FireConsole:
    case deviceConfiguration::SecurityConsole:
    case deviceConfiguration::CombinedConsole:
        return selectedDevice < 0 ? nullptr : configuration->GetDevice(quint16(selectedDevice));
    default:
        return nullptr;
    }
}

void MainWindow::BuildAreaLines()
{
    if (!zoneRows.isEmpty())
        return;
    auto* frame = new QFrame(ui->areaScrollArea);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(areaGridSpacing);
    ui->areaScrollArea->setWidgetResizable(true);
    ui->areaScrollArea->setWidget(frame);
    for (int i = 0; i < rowCount; ++i) {
        auto* row = new areaLineWidget;
        row->setObjectName(QString("areaLine%1").arg(i + 1));
        row->hide();
        grid->addWidget(row, i, 0, Qt::AlignTop);
        zoneRows.append(row);
    }
    grid->setRowStretch(rowCount - 1, areaLastRowStretch);
}

void MainWindow::MakePermanentConnections()
{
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
    connect(this, &MainWindow::RequestStartTask, ui->statusLine,
            [this](SerialPortK70::Task type, ushort) { ui->statusLine->SetTask(ushort(type)); });
    connect(ui->addDirRuleBtn, &QPushButton::clicked, this, &MainWindow::DirRuleAdd);
    connect(ui->delDirRuleBtn, &QPushButton::clicked, this, &MainWindow::DirRuleDel);
    connect(ui->addRelayRuleBtn, &QPushButton::clicked, this, &MainWindow::RelayRuleAdd);
    connect(ui->delRelayRuleBtn, &QPushButton::clicked, this, &MainWindow::RelayRuleDel);
    connect(ui->saveBtn, SIGNAL(clicked()), this, SLOT(SaveConfRequest()));
    connect(ui->loadBtn, SIGNAL(clicked()), this, SLOT(LoadConfRequest()));
    connect(ui->tabWidget, SIGNAL(currentChanged(int)), addrZonePage, SLOT(LostFocus()));
    connect(addrZonePage, &addrZoneWidget::ChangeConfModeState, this, &MainWindow::AddrZoneChangeConfModeState);
    connect(addrZonePage, &addrZoneWidget::UpdateConfAddr, this, &MainWindow::AddrZoneUpdateConfAddr);
    connect(addrZonePage, &addrZoneWidget::DeclineRequests, this, &MainWindow::AddrZoneDeclineReq);
}

void MainWindow::Link(const QMetaObject::Connection& connection)
{
    uiLinks.append(connection);
}

void MainWindow::ConnectUi()
{
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < rowCount; ++j) {
            Link(connect(loopRows[j], SIGNAL(ZoneModeTypeChanged(ushort)), zoneRows[i], SLOT(ZoneChanged(ushort))));
            if (j != i)
                Link(connect(zoneRows[j], &areaLineWidget::AreaIntersection, zoneRows[i], &areaLineWidget::AreaChanged));
        }
        zoneLineWidget* loop = loopRows[i];
        areaLineWidget* zone = zoneRows[i];
        Link(connect(loop, SIGNAL(CopyButtonPressed(int, ZoneSettings&)), this, SLOT(ZoneCopy(int, ZoneSettings&))));
        Link(connect(loop, SIGNAL(PasteButtonPressed(int)), this, SLOT(ZonePaste(int))));
        Link(connect(this, SIGNAL(ZoneBufferChanged(bool)), loop, SLOT(PasteState(bool))));
        Link(connect(this, SIGNAL(ZonePasteSend(int, ZoneSettings&)), loop, SLOT(PasteRequest(int, ZoneSettings&))));
        Link(connect(loop, SIGNAL(ZoneModeTypeChanged(ushort)), ui->relayLine, SLOT(StateChanged())));
        Link(connect(loop, SIGNAL(ZoneModeTypeChanged(ushort)), ui->relayLine, SLOT(SetName())));
        Link(connect(loop, SIGNAL(ZoneModeTypeChanged(ushort)), ui->dirLine, SLOT(ZoneButtonFill(ushort))));
        Link(connect(loop, SIGNAL(ZoneModeTypeChanged(ushort)), ui->piuLine, SLOT(ZoneDataFill(ushort))));
        Link(connect(loop, SIGNAL(ZoneModeTypeChanged(ushort)), ui->rulesLine, SLOT(ZoneDataFill(ushort))));
        Link(connect(zone, &areaLineWidget::AreaIntersection, ui->relayLine, &relayLineWidget::StateChanged));
        Link(connect(zone, &areaLineWidget::AreaIntersection, ui->dirLine, &dirLineWidget::AreaStateChanged));
        Link(connect(zone, SIGNAL(AreaChangeRequest()), ui->keyLine, SLOT(AreaMaskChanged())));
        Link(connect(zone, SIGNAL(AreaChangeRequest()), ui->piuLine, SLOT(AreaDataFill())));
        Link(connect(zone, SIGNAL(AreaChangeRequest()), ui->rulesLine, SLOT(AreaDataFill())));
        Link(connect(addrZonePage, &addrZoneWidget::SensorTypeChanged, zone, &areaLineWidget::SensorChanged));
    }
    Link(connect(addrZonePage, &addrZoneWidget::SensorTypeChanged, ui->piuLine, &piuLineWidget::AddrSensorFill));

    Link(connect(ui->areaAckTimeSpinBx, SIGNAL(valueChanged(int)), this, SLOT(AreaAckTimeChanged(int))));
    Link(connect(ui->addrLineChBx, &QCheckBox::stateChanged, this, &MainWindow::AddrZoneStateChanged));
    Link(connect(ui->mainBoardRealizCmBx, SIGNAL(currentIndexChanged(int)), this, SLOT(ZoneConfChanged())));
    Link(connect(ui->expBoardRealizCmBx, SIGNAL(currentIndexChanged(int)), this, SLOT(ZoneConfChanged())));
    Link(connect(ui->dirCmBx, SIGNAL(currentIndexChanged(int)), this, SLOT(CurrentDirChanged(int))));

    Link(connect(ui->addAreaBtn, SIGNAL(clicked()), this, SLOT(AreaAdd())));
    Link(connect(ui->addAddrAreaBtn, &QPushButton::clicked, this, &MainWindow::AddrAreaAdd));
    Link(connect(ui->deleteAreaBtn, SIGNAL(clicked()), this, SLOT(AreaDel())));
    Link(connect(ui->areaDelAllBtn, SIGNAL(clicked()), this, SLOT(AreaDelAll())));
    Link(connect(ui->addDirBtn, SIGNAL(clicked()), this, SLOT(DirAdd())));
    Link(connect(ui->deleteDirBtn, SIGNAL(clicked()), this, SLOT(DirDel())));
    Link(connect(ui->dirDelAllBtn, SIGNAL(clicked()), this, SLOT(DirDelAll())));

    Link(connect(ui->netModeCmBx, SIGNAL(currentIndexChanged(int)), ui->networkLine, SLOT(ModeChanged(int))));
    Link(connect(ui->netModeCmBx, SIGNAL(currentIndexChanged(int)), this, SLOT(NetworkModeChanged(int))));

    Link(connect(this, SIGNAL(AreaChanged()), ui->keyLine, SLOT(AreaMaskChanged())));
    Link(connect(this, SIGNAL(RelayChanged()), ui->keyLine, SLOT(RelayTypeChanged())));

    Link(connect(ui->ruleDirCmBx, &QComboBox::currentTextChanged, this, &MainWindow::CurrentDirRuleChanged));
    Link(connect(ui->ruleRelayCmBx, &QComboBox::currentTextChanged, this, &MainWindow::CurrentRelayRuleChange));

    Link(connect(ui->addressLine, SIGNAL(DeviceCountChanged(QBitArray)), this, SLOT(DeviceMaskChanged(QBitArray))));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, ui->piuLine, &piuLineWidget::DeviceDataFill));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, ui->piuAutLine, &piuAutWidget::DeviceDataFill));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceCountChanged, ui->rulesLine,
                 &rulesLineWidget::DeviceDataFill));
    Link(connect(ui->addressLine, &addressLineWidget::DeviceChangeRequest, this, &MainWindow::ExternDeviceNumChanged));
    Link(connect(ui->addressLine, &addressLineWidget::PiuCountChanged, this, &MainWindow::PiuMaskChanged));

    Link(connect(ui->piuBaseCmBx, &QComboBox::currentTextChanged, this, &MainWindow::BasePiuNumChanged));
    Link(connect(ui->piuAutCmBx, &QComboBox::currentTextChanged, this, &MainWindow::AutPiuNumChanged));

    Link(connect(ui->keyLine, SIGNAL(SetKeyRequest(ushort, QString)), this, SLOT(KeyCodeChanged(ushort, QString))));
    Link(connect(ui->keyLine, &keyLineWidget::DeviceChangeRequest, this, &MainWindow::ExternDeviceNumChanged));
    Link(connect(ui->keyLine, &keyLineWidget::MessageRequest, this, &MainWindow::WidgetMessageRequest));
    Link(connect(ui->keyLine, SIGNAL(KeySettingsChanged(KeySettings::KeyType, KeySettings&, ushort)), this,
                 SLOT(KeyTableRepaint(KeySettings::KeyType, KeySettings&, ushort))));
    Link(connect(ui->keyLine, &keyLineWidget::ChannelAreaChanged, this, &MainWindow::KeyChannelAreaChanged));
    Link(connect(ui->keyLine, &keyLineWidget::AddKeyRequest, this, &MainWindow::KeyAddRequest));
    Link(connect(ui->keyLine, &keyLineWidget::DeleteKeyRequest, this, &MainWindow::KeyDeleteRequest));

    Link(connect(ui->keyTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
                 SLOT(KeyTableCellChanged(int, int, int, int))));
    Link(connect(ui->relayNumCmBx, SIGNAL(currentIndexChanged(const QString)), this,
                 SLOT(CurrentRelayChanged(const QString))));
    Link(connect(ui->relayTypeCmBx, SIGNAL(currentIndexChanged(const QString)), this,
                 SLOT(RelayTypeChanged(const QString))));

    for (QComboBox* box : {ui->zoneDevCmBx, ui->areaDevCmBx, ui->relayDevCmBx, ui->dirDevCmBx, ui->netDevCmBx,
                           ui->expDevCmBx})
        Link(connect(box, &QComboBox::currentTextChanged, this, &MainWindow::ExternDeviceNumChanged));

    Link(connect(ui->dirLine, SIGNAL(RelayStateChanged(int)), ui->dirLine, SLOT(RelayButtonFill(int))));
    Link(connect(ui->keyLine, &keyLineWidget::SetKeyError, this, &MainWindow::KeyAddError));

    Link(connect(ui->keyLine, SIGNAL(DefenceChanged(bool)), this, SLOT(KeyDefenceRequest(bool))));
    Link(connect(ui->keyLine, SIGNAL(DefenceTO(bool)), this, SLOT(KeyDefenceTimeOut(bool))));
    Link(connect(ui->keyLine, &keyLineWidget::KeyRequest, this, &MainWindow::KeyLineRequest));
    Link(connect(this, SIGNAL(DefenceKeyChanged(bool)), ui->keyLine, SLOT(DefenceRequestAnswer(bool))));

    Link(connect(ui->tabWidget, SIGNAL(currentChanged(int)), this, SLOT(TabIndexChanged(int))));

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
    Link(connect(ui->ciPanelNumberTxBx, SIGNAL(textChanged(QString)), this, SLOT(ContactIdPanelNumChanged(QString))));
    Link(connect(ui->ciRepCountSpBx, SIGNAL(valueChanged(int)), this, SLOT(ContactIdRepCountChanged(int))));

    uiConnected = true;
}

void MainWindow::DisconnectUi()
{
    for (const QMetaObject::Connection& link : qAsConst(uiLinks))
        disconnect(link);
    uiLinks.clear();
    uiConnected = false;
}
