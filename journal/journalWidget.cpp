/*
 * Builds the journal page and holds its general state: mode, bound device, button looks, timers
 * and the return to a blank page. The constructor stacks a filter on the table model, wires the
 * buttons to their slots and takes three timers from a clock. currentRequest is shared with the
 * reading, file and monitoring code: it names the request under way, and StopBlinking and
 * ResetWidget bring it back to NoJournalRequest. On a monitoring page SetWidgetMode has to run
 * before SetDeviceType, which shows the remote commands only in that mode.
 */
#include "journal/journalWidget.h"

#include "journal/JournalRowFilter.h"
#include "protocol/TimeSource.h"
#include "ui_journalWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalMapper>

namespace {

const QDate formDate(2020, 1, 1);

struct ModeLook
{
    int buttonSize;
    int iconSize;
    const char* readToolTip;
};

const ModeLook journalLook = {25, 18, "Прочитать журнал"};
const ModeLook monitoringLook = {60, 50, "Запустить мониторинг"};

// Code, time and kind, in the order of JournalTableModel::Column; the message column has no entry
// because it stretches over what is left.
const int columnWidths[] = {40, 150, 150};
const char headerStyle[] = "QHeaderView { font-size: 11pt; }";

}

journalWidget::journalWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::journalWidget)
{
    ui->setupUi(this);
    ui->dateEdit->setDate(formDate);
    // Read before anything recolours the button, since blinking and ended requests go back to this
    // colour.
    buttonColor = ui->readButton->palette().color(QPalette::Button);

    tableModel = new JournalTableModel(this);
    shownRows = new JournalRowFilter(kindHideMask, textHideMask, dateHideMask, this);
    shownRows->setSourceModel(tableModel);
    QTableView* table = ui->journalTable;
    // The header has no sections until a model is set, so the widths can only follow this line.
    table->setModel(shownRows);
    for (int column = 0; column < int(std::size(columnWidths)); ++column) {
        table->setColumnWidth(column, columnWidths[column]);
        columnNeeds[column] = columnWidths[column];
    }
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setStyleSheet(headerStyle);

    ui->readBar->setValue(0);
    ConnectControls();
    UseClock(TimeSource::Real());
    UpdateStatistics();
    SetToolTips();
    ui->distanceControlGpBx->setEnabled(false);
}

journalWidget::~journalWidget()
{
    // Only the struct of pointers goes here; the widgets, the model and the filter are children of
    // the page and go with it.
    delete ui;
}

// The slots are connected to the timers Replace returns. The constructor calls this while the
// three pointers are still null; a later clock must also come through here, or its timers would
// drive no slot.
void journalWidget::UseClock(TimeSource& clock)
{
    delayTimer = clock.Replace(delayTimer, this, delayMs);
    blinkTimer = clock.Replace(blinkTimer, this, blinkMs);
    vpuTimer = clock.Replace(vpuTimer, this, vpuTickMs);
    connect(delayTimer, &EngineTimer::Timeout, this, &journalWidget::DelayReqHandler);
    connect(blinkTimer, &EngineTimer::Timeout, this, &journalWidget::TaskHandler);
    connect(vpuTimer, &EngineTimer::Timeout, this, &journalWidget::VpuTaskHandler);
}

void journalWidget::ConnectControls()
{
    connect(ui->readButton, &QPushButton::clicked, this, &journalWidget::ReadJournal);
    connect(ui->clearTableButton, &QPushButton::clicked, this, &journalWidget::ClearTable);
    connect(ui->stopReadButton, &QPushButton::clicked, this, &journalWidget::DeclineRead);
    connect(ui->saveButton, &QPushButton::clicked, this, &journalWidget::SaveJournalFile);
    connect(ui->loadButton, &QPushButton::clicked, this, &journalWidget::LoadJournalFile);
    connect(ui->txtDeclineButton, &QPushButton::clicked, this, &journalWidget::DeclineTextSearch);
    connect(ui->applyDateButton, &QPushButton::clicked, this, &journalWidget::DateSearchActivate);
    connect(ui->dateDeclineButton, &QPushButton::clicked, this, &journalWidget::DateSearchDeactivate);
    connect(ui->textSearchTxtBx, &QLineEdit::textChanged, this, &journalWidget::TextSearchChanged);
    connect(ui->printButton, &QPushButton::clicked, this, &journalWidget::PrintRequest);
    connect(ui->toAutoButton, &QPushButton::clicked, this, &journalWidget::DirAutoPressed);
    connect(ui->toManualButton, &QPushButton::clicked, this, &journalWidget::DirManualPressed);
    connect(ui->testButton, &QPushButton::clicked, this, &journalWidget::TestAllPressed);

    // The boxes send their state, but SortChBxChanged needs to know which box changed. The mapper
    // sends an index instead: 0 for stateChBx, 1 for malfChBx, 2 for infoChBx.
    auto* kindMapper = new QSignalMapper(this);
    QCheckBox* const kindBoxes[] = {ui->stateChBx, ui->malfChBx, ui->infoChBx};
    for (int i = 0; i < 3; ++i) {
        kindMapper->setMapping(kindBoxes[i], i);
        connect(kindBoxes[i], &QCheckBox::stateChanged, kindMapper, qOverload<>(&QSignalMapper::map));
    }
    connect(kindMapper, &QSignalMapper::mappedInt, this, &journalWidget::SortChBxChanged);
}

void journalWidget::SetToolTips()
{
    ui->txtDeclineButton->setToolTip("Очистить поиск");
    ui->dateDeclineButton->setToolTip("Очистить поиск");
    ui->applyDateButton->setToolTip("Применить фильтр");
    ui->loadButton->setToolTip("Загрузка событий");
    ui->saveButton->setToolTip("Сохранение событий");
    ui->clearTableButton->setToolTip("Очистка событий");
    ui->printButton->setToolTip("Распечатать");
    // ResetWidget comes here too, which takes back the switch-off hint that a running watch leaves
    // on the button.
    ui->readButton->setToolTip(widgetMode == MonitoringMode ? monitoringLook.readToolTip : journalLook.readToolTip);
}

void journalWidget::SetWidgetMode(int mode)
{
    widgetMode = mode;
    if (mode != JournalMode && mode != MonitoringMode)
        return;
    const ModeLook& look = mode == JournalMode ? journalLook : monitoringLook;
    ui->readBar->setVisible(mode == JournalMode);
    for (QPushButton* button : {ui->readButton, ui->stopReadButton, ui->clearTableButton}) {
        button->setFixedSize(look.buttonSize, look.buttonSize);
        button->setIconSize(QSize(look.iconSize, look.iconSize));
    }
    ui->stopReadButton->hide();
    ui->loadButton->setVisible(mode == JournalMode);
    ui->readButton->setToolTip(look.readToolTip);
    // Showing the box again is left to SetDeviceType, since it depends on the device.
    if (mode == JournalMode)
        ui->distanceControlGpBx->hide();
}

void journalWidget::SetDeviceType(int type, uint address)
{
    deviceType = type;
    deviceAddress = address;
    if (widgetMode == MonitoringMode)
        ui->distanceControlGpBx->setVisible(type == deviceConfiguration::FireConsole);
}

void journalWidget::SetOfflineMode(bool state)
{
    offlineMode = state;
}

// Ends the current request without an answer: its button gets its colour back and the page accepts
// a new request. States without a button here, such as MonitoringOff or ReadCancel, are left
// untouched, timers included.
void journalWidget::StopBlinking()
{
    QAbstractButton* button = nullptr;
    if (currentRequest == JournalInfoRead || currentRequest == JournalRead || currentRequest == MonitoringOn)
        button = ui->readButton;
    else if (currentRequest == JournalClear || currentRequest == EventsClear)
        button = ui->clearTableButton;
    if (!button)
        return;
    // Parts already taken stay; the next read goes on after them.
    if (currentRequest == JournalRead)
        KeepReceivedAfterFailure();
    currentRequest = NoJournalRequest;
    delayTimer->Stop();
    blinkTimer->Stop();
    SetButtonColor(button, buttonColor);
}

// Forgets the device, its events, the filters and the information records, so the next read has no
// earlier answer to count from. The page's mode stays.
void journalWidget::ResetWidget()
{
    ui->distanceControlGpBx->setEnabled(false);
    delayTimer->Stop();
    blinkTimer->Stop();
    offlineMode = false;
    startCount = 0;
    deviceAddress = 0;
    deviceType = deviceConfiguration::FirePanel;
    kindHideMask.clear();
    textHideMask.clear();
    dateHideMask.clear();
    dateFilterActive = false;
    monitoringActive = false;
    vpuTimer->Stop();
    manualPending = autoPending = testPending = false;
    std::fill(std::begin(vpuTicks), std::end(vpuTicks), 0);
    // With nothing pending this call only paints the three buttons dark. It has to follow the
    // clearing of the flags, because a command still pending could have a blue phase counted
    // instead.
    VpuTaskHandler();
    ui->dateEdit->setDate(formDate);
    records = JournalRecordList();
    currentRequest = NoJournalRequest;
    prevInfo = CommonSettings();
    curInfo = CommonSettings();
    requestSettings = RequestSettings();
    curVpuInfo = CommonVpuSettings();
    prevVpuInfo = CommonVpuSettings();
    ui->readButton->setIcon(QIcon(":/images/download_blue.png"));
    ui->applyDateButton->setIcon(QIcon(":/images/tick_blue.png"));
    ui->autoIncChBx->setChecked(false);
    tableModel->Clear();
    ResetProgress();
    UpdateStatistics();
    SetToolTips();
    // Starts from the application's palette, not the button's own, so only buttonColor is carried
    // over.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, buttonColor);
    ui->readButton->setPalette(palette);
}

// The colour set here is also state: TaskHandler reads it back from the palette to tell a lit
// button from an unlit one. The button's other colours are kept.
void journalWidget::SetButtonColor(QAbstractButton* button, const QColor& color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

void journalWidget::ResetProgress()
{
    ui->readBar->setValue(0);
    ui->readBar->setFormat("0%");
}
