/*
 * Lists the devices found on the bus, one row each, shows the link, the running task and the
 * connected device's state, and turns button presses into requests. A press is recorded as the
 * single current request and emitted by RequestToPort; its button blinks until an answer, a
 * refusal, the time-out or a cleared list ends it. Rows are indexed by address, row 0 being the
 * console, and connectedRow is -1 while nothing is connected. Button captions double as state:
 * they decide whether a press connects or disconnects, reads or writes, blocks or restores.
 */
#include "app/statusLineWidget.h"

#include "app/ContentHeight.h"
#include "app/FoldingRowLayout.h"
#include "app/PasswordEdit.h"
#include "app/TextRoom.h"
#include "app/WaitingSpinnerWidget.h"
#include "model/DeviceInfo.h"
#include "model/StateSummary.h"
#include "model/deviceState.h"
#include "model/systemConfiguration.h"
#include "protocol/Host.h"
#include "protocol/ItemTypes.h"
#include "protocol/SerialPortK70.h"
#include "ui_statusLineWidget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalMapper>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {
const char *const buttonStyle = "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
                                "QPushButton {background-color: rgb(53, 53, 53); color: white;}";
// RequestHandler compares a button's sheet with this one to find its blink phase, so nothing else
// may be mixed into the sheet of a request button.
const char *const buttonActiveStyle = "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, "
                                      "127);} QPushButton {background-color: rgb(42, 130, 218); color: black;}";
const char *const labelStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : white;}";
const char *const labelDoneStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(0, 180, 255);}";
const char *const labelActiveStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(255, 255, 0);}";
const char *const labelAlarmStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(255, 125, 0);}";

using Request = statusLineWidget::RequestType;

// A sheet set again is applied again, the widget's whole style worked out anew: clearing the list
// would pay that for every one of its hundreds of rows.
void SetSheet(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Index = stored device type 0..9.
const Request connectRequestByType[] = {
    statusLineWidget::ConnectUnknownType, statusLineWidget::ConnectFirePanel,  statusLineWidget::ConnectSecurityPanel,
    statusLineWidget::ConnectCombinedPanel, statusLineWidget::ConnectVpu,      statusLineWidget::ConnectVpuSecurity,
    statusLineWidget::ConnectVpuCombined, statusLineWidget::ConnectK35,        statusLineWidget::ConnectLoaderKxx,
    statusLineWidget::ConnectLoaderVpu};
// Indexed like connectRequestByType. NoRequest marks a type that takes no configuration, the
// unknown type 0 and the loaders 8 and 9; GetInfo turns it into a refusal.
const Request writeRequestByType[] = {
    statusLineWidget::NoRequest,          statusLineWidget::WriteFirePanel,   statusLineWidget::WriteSecurityPanel,
    statusLineWidget::WriteCombinedPanel, statusLineWidget::WriteVpu,         statusLineWidget::WriteVpuSecurity,
    statusLineWidget::WriteVpuCombined,   statusLineWidget::WriteK35,         statusLineWidget::NoRequest,
    statusLineWidget::NoRequest};

// Requests that end in a connection, and those that end in a written configuration or updated firmware.
const int connectRequests[] = {statusLineWidget::ConnectFirePanel,     statusLineWidget::ConnectVpu,
                               statusLineWidget::ConnectSecurityPanel, statusLineWidget::ConnectVpuSecurity,
                               statusLineWidget::ConnectCombinedPanel, statusLineWidget::ConnectVpuCombined,
                               statusLineWidget::ConnectK35,           statusLineWidget::ConnectLoaderKxx,
                               statusLineWidget::ConnectLoaderVpu};
const int configurationWrites[] = {statusLineWidget::WriteFirePanel,     statusLineWidget::WriteVpu,
                                   statusLineWidget::WriteSecurityPanel, statusLineWidget::WriteVpuSecurity,
                                   statusLineWidget::WriteCombinedPanel, statusLineWidget::WriteVpuCombined,
                                   statusLineWidget::WriteK35};

template <size_t N> bool IsIn(const int (&list)[N], int value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// ConnectUnknownType is absent from connectRequests because it ends in an information answer and
// not in a connection, yet it starts from the connect button and has to blink there.
bool IsConnectButtonRequest(int type) { return type == statusLineWidget::ConnectUnknownType || IsIn(connectRequests, type); }

// Firmware updates are left out: RequestButton then finds no button for them and nothing blinks.
bool IsInfoButtonRequest(int type) { return type == statusLineWidget::InfoRead || IsIn(configurationWrites, type); }

// A scenario can run far longer than the time-out and ends on a lost device instead.
bool IsTimedRequest(int type)
{
    // Among the requests recorded here this leaves the information read, the connect of a device
    // of unknown type, and the console's block and unblock.
    return type != statusLineWidget::NoRequest && !statusLineWidget::IsConnectRequest(type) && !statusLineWidget::IsWriteRequest(type);
}

bool IsRow(int address) { return address >= 0 && address < statusLineWidget::rowCount; }

const int systemTickMs = 1000;
const int blinkTickMs = 500;
const int taskTickMs = 800;
const int requestBlinkMs = 750;
const int requestTimeoutMs = 7500;
const int deviceTypeBlockMs = 15000;
const int writeBlockMs = 10000;
const int maxDots = 3;

const int rowButtonMinWidthPx = 150;
const int rowButtonMinHeightPx = 30;
const int rowsHorizontalSpacingPx = 6;
const int labelStretch = 6;
const int buttonStretch = 2;
const int vpuRowLabelStretch = 7;
const int vpuRowButtonStretch = 1;
// Rows the device list shows before it scrolls; one more stands half shown, as a sign of more.
const int listedRowsMost = 5;

const int spinnerGrey[] = {127, 127, 127};
const int spinnerBlue[] = {0, 180, 255};
const qreal spinnerRoundness = 70;
const int spinnerLineLengthPx = 40;
const int spinnerLineWidthPx = 15;
const int spinnerLineCount = 15;
const qreal spinnerMinTrailOpacity = 15;
const int spinnerInnerRadiusPx = 40;
const qreal spinnerTurnsPerSecondOpen = 1;

const char *const connectCaption = "Подключиться";
const char *const disconnectCaption = "Отключиться";
const char *const infoCaption = "Получить информацию";
const char *const writeCaption = "Записать программу";
const char *const vpuBlockCaption = "Блокировка ВПУ";
const char *const vpuRestoreCaption = "Восстановить ВПУ";
const char *const unknownText = "неизвестно";
const char *const waitingForTask = "Ожидание задачи";
const char *const waitingForCommand = "Ожидание команды";
const char *const refusedHeader = "Операция отменена";
const char *const pleaseWait = "Пожалуйста, подождите.";
const char *const impossible = "Операция невозможна.";

// The first percentage shown as an alarm: 19 still counts as normal, 20 does not.
const int lostPercentAlarm = 20;
QColor Rgb(const int (&rgb)[3]) { return QColor(rgb[0], rgb[1], rgb[2]); }
}

bool statusLineWidget::IsConnectRequest(int type) { return IsIn(connectRequests, type); }

bool statusLineWidget::IsWriteRequest(int type)
{
    return IsIn(configurationWrites, type) || type == FirmwareUpdate || type == FirmwareUpdateViaLoader;
}

// Builds the rows first, since the connections below index their buttons, and sizes rows and
// foundDevices before any timer can tick, since the handlers index them without a check.
statusLineWidget::statusLineWidget(QWidget *parent) : QWidget(parent), ui(new Ui::statusLineWidget)
{
    ui->setupUi(this);
    ui->allConfigChBx->hide();
    blinkTimer = new QTimer(this);
    taskTimer = new QTimer(this);
    requestTimer = new QTimer(this);
    BuildRows();
    ui->autoPasswChBx->setChecked(false);
    ui->passwordTxtBx->setEnabled(false);
    SetupPasswordEdit(ui->passwordTxtBx);

    rows.resize(rowCount);
    foundDevices.resize(rowCount);
    stageLabels = {ui->stage1Label, ui->stage2Label, ui->stage3Label, ui->stage4Label,
                   ui->stage5Label, ui->stage6Label, ui->stage7Label, ui->stage8Label,
                   ui->stage9Label, ui->stage10Label, ui->stage11Label, ui->stage12Label};
    for (int i = 1; i < stageLabels.size(); ++i)
        stageLabels[i]->hide();
    stageLabels[0]->setText(QString::fromUtf8(waitingForTask));
    ReserveStageRoom();
    // Narrower than its row, the group stands its state columns one above the other.
    FoldingRowLayout::Replace(ui->horizontalLayout);

    connect(blinkTimer, &QTimer::timeout, this, &statusLineWidget::CommonHandler);
    connect(taskTimer, &QTimer::timeout, this, &statusLineWidget::TaskHandler);
    connect(requestTimer, &QTimer::timeout, this, &statusLineWidget::RequestHandler);
    connect(vpuButton, &QPushButton::clicked, this, &statusLineWidget::DisableVpu);
    auto *infoMapper = new QSignalMapper(this);
    auto *connectMapper = new QSignalMapper(this);
    for (int row = 0; row < rowCount; ++row) {
        connect(infoButtons[row], &QPushButton::clicked, infoMapper, qOverload<>(&QSignalMapper::map));
        infoMapper->setMapping(infoButtons[row], row);
        connect(connectButtons[row], &QPushButton::clicked, connectMapper, qOverload<>(&QSignalMapper::map));
        connectMapper->setMapping(connectButtons[row], row);
    }
    connect(infoMapper, &QSignalMapper::mappedInt, this, &statusLineWidget::GetInfo);
    connect(connectMapper, &QSignalMapper::mappedInt, this, &statusLineWidget::GetConnect);
    BuildSpinner();

    vpuButtonColor = vpuButton->palette().color(QPalette::Button);
    blinkTimer->start(blinkTickMs);
    connect(ui->autoPasswChBx, &QCheckBox::stateChanged, this, &statusLineWidget::PasswordCheckChanged);
    // Supplies the two engine timers and their connections, so it has to come before systemTimer
    // is started.
    UseClock(TimeSource::Real());
    systemTimer->Start(systemTickMs);
}

statusLineWidget::~statusLineWidget()
{
    delete ui;
}

// Takes both engine timers from the given clock in exchange for the ones held so far, and connects
// what it gets back. Connections belong to a timer object, which is why they are made here and not
// once in the constructor.
void statusLineWidget::UseClock(TimeSource &clock)
{
    systemTimer = clock.Replace(systemTimer, this, systemTickMs);
    requestTimeoutTimer = clock.Replace(requestTimeoutTimer, this, requestTimeoutMs);
    connect(systemTimer, &EngineTimer::Timeout, this, &statusLineWidget::SystemHandler);
    connect(requestTimeoutTimer, &EngineTimer::Timeout, this, &statusLineWidget::RequestTOHandler);
}

void statusLineWidget::BuildRows()
{
    auto *frame = new QFrame;
    ui->foundedScrollArea->setWidget(frame);
    ui->foundedScrollArea->setWidgetResizable(true);
    rowsLayout = new QGridLayout(frame);
    rowsLayout->setHorizontalSpacing(rowsHorizontalSpacingPx);
    vpuButton = new QPushButton;
    for (int address = 0; address < rowCount; ++address) {
        auto *rowLayout = new QHBoxLayout;
        auto *label = new QLabel(InitialRowText(address));
        auto *connectButton = new QPushButton(QString::fromUtf8(connectCaption));
        auto *infoButton = new QPushButton(QString::fromUtf8(infoCaption));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A long caption wraps beside its buttons, so that no row is wider than the page.
        label->setWordWrap(true);
        for (QPushButton *button : {connectButton, infoButton})
            button->setMinimumSize(rowButtonMinWidthPx, rowButtonMinHeightPx);
        rowLabels << label;
        connectButtons << connectButton;
        infoButtons << infoButton;
        // Hidden explicitly, the widgets stay hidden when the frame around them is shown, until
        // DeviceFounded shows them.
        label->hide();
        connectButton->hide();
        infoButton->hide();
        rowLayout->addWidget(label);
        rowLayout->addWidget(connectButton);
        rowLayout->addWidget(infoButton);
        const bool vpuRow = address == 0;
        if (vpuRow) {
            // Room for the longer of its two captions.
            vpuButton->setText(QString::fromUtf8(vpuRestoreCaption));
            vpuButton->setMinimumSize(qMax(rowButtonMinWidthPx, vpuButton->sizeHint().width()), rowButtonMinHeightPx);
            vpuButton->hide();
            vpuButton->setText(QString::fromUtf8(vpuBlockCaption));
            rowLayout->addWidget(vpuButton, 0, Qt::AlignRight);
        }
        rowLayout->setStretch(0, vpuRow ? vpuRowLabelStretch : labelStretch);
        rowLayout->setStretch(1, vpuRow ? vpuRowButtonStretch : buttonStretch);
        rowLayout->setStretch(2, vpuRow ? vpuRowButtonStretch : buttonStretch);
        rowsLayout->addLayout(rowLayout, address, 0);
    }
    // With a vertical spacing of 6 the pitch is 30 + 6 = 36, and the height passed on is the top
    // margin plus 5.5 * 36 = 198 pixels: five rows and half of the sixth.
    const int rowPitch = rowButtonMinHeightPx + rowsLayout->verticalSpacing();
    new ContentHeight(ui->foundedScrollArea, rowsLayout->contentsMargins().top() + int((listedRowsMost + 0.5) * rowPitch));
}

void statusLineWidget::BuildSpinner()
{
    spinner = new WaitingSpinnerWidget(ui->spinnerWidget, true, true);
    spinner->setSpokeColor(Rgb(spinnerGrey));
    spinner->setSpokeRoundness(spinnerRoundness);
    spinner->setSpokeLength(spinnerLineLengthPx);
    spinner->setSpokeWidth(spinnerLineWidthPx);
    spinner->setSpokeCount(spinnerLineCount);
    spinner->setMinTrailOpacity(spinnerMinTrailOpacity);
    spinner->setHubRadius(spinnerInnerRadiusPx);
    spinner->setRotationSpeed(0);
    spinner->start();
}

// A running stage shows any command's caption with up to three dots: room for the widest, so that
// the list neither cuts one nor widens as a read moves on.
void statusLineWidget::ReserveStageRoom()
{
    QStringList running;
    for (const QString &caption : ScenarioCommand::Captions())
        running << caption + QString(maxDots, '.');
    TextRoom::Reserve(QList<QLabel *>(stageLabels.cbegin(), stageLabels.cend()), running);
}

// The text holds the word by which ShowDeviceInfo tells that a row has not been identified yet, so
// the two have to change together.
QString statusLineWidget::InitialRowText(int address) const
{
    const QString unknown = QStringLiteral("Тип: неизвестно. Версия: неизвестно");
    if (address == 0)
        return QStringLiteral("ВПУ-К70. ") + unknown;
    // Single-digit rows get a second blank so that the captions line up.
    return QStringLiteral("Номер прибора %1.%2").arg(address).arg(address < 10 ? "  " : " ") + unknown;
}

QString statusLineWidget::RowLabelText(int address) const
{
    const QString prefix = address == 0 ? QStringLiteral("ВПУ-К70. ") : QStringLiteral("Номер прибора %1. ").arg(address);
    return prefix + rows[address].info.Text();
}

void statusLineWidget::StoreAnswer(const Host &answer, int address)
{
    // The console names its own type in another item than the devices under it do.
    const struct
    {
        quint16 item;
        void (DeviceInfo::*decode)(const QByteArray &data);
    } decoders[] = {{address == 0 ? ItemTypes::deviceType : ItemTypes::selector, &DeviceInfo::SetType},
                    {ItemTypes::version, &DeviceInfo::SetVersion},
                    {ItemTypes::build, &DeviceInfo::SetBuild},
                    {ItemTypes::deviceId, &DeviceInfo::SetId}};
    for (const auto &decoder : decoders) {
        const packetItem &item = answer.FindItem(decoder.item);
        // Type none means that the answer lacks the item; the value stored before then stays.
        if (item.type != ItemTypes::none)
            (rows[address].info.*decoder.decode)(item.data);
    }
}

void statusLineWidget::StoreDeviceInfo(const Host &answer, ushort address)
{
    if (!IsRow(address))
        return;
    StoreAnswer(answer, address);
    RefreshRowLabel(address);
}

// Compares the text the fresh answer gives with the text on show, so the label itself is the
// memory of the identity last seen.
void statusLineWidget::ShowDeviceInfo(const Host &answer, ushort address)
{
    if (!IsRow(address))
        return;
    StoreAnswer(answer, address);
    QLabel *label = rowLabels[address];
    // An unidentified row keeps its text, though the answer is stored by now; StoreDeviceInfo or
    // RefreshRowLabel fills it in.
    if (label->text().contains(QString::fromUtf8(unknownText)))
        return;
    const QString text = RowLabelText(address);
    if (text == label->text())
        return;
    label->setText(text);
    // A device whose identity changed under an open connection is not the one the pages show.
    if (address == connectedRow)
        emit RequestToPort(Disconnect, address);
}

void statusLineWidget::RefreshRowLabel(ushort address)
{
    if (IsRow(address))
        rowLabels[address]->setText(RowLabelText(address));
}

// Runs for a first discovery as well as for a return. A device already in foundDevices gets
// ConnectRestore and its plain label colour back; the state Found stops CommonHandler from
// blinking the row.
void statusLineWidget::DeviceFounded(ushort value)
{
    if (!IsRow(value))
        return;
    // Tested before the bit is set further down, or a first discovery would also pass for a
    // return.
    if (foundDevices.testBit(value)) {
        emit ConnectRestore(value);
        SetSheet(rowLabels[value], labelStyle);
    }
    connectButtons[value]->setEnabled(connectedRow == -1 || connectedRow == value);
    infoButtons[value]->setEnabled(true);
    foundDevices.setBit(value);
    ui->foundLabel->hide();
    rowLabels[value]->show();
    connectButtons[value]->show();
    infoButtons[value]->show();
    if (value == 0) {
        vpuButton->setEnabled(true);
        vpuButton->show();
    }
    rowsLayout->setRowStretch(value, 1);
    rows[value].state = Found;
}

// Hides the row but keeps its stored identity, label text and block time. With the bit cleared,
// the next DeviceFounded counts as a first discovery and emits no ConnectRestore.
void statusLineWidget::DeviceRemoved(ushort value)
{
    if (!IsRow(value))
        return;
    foundDevices.clearBit(value);
    SetSheet(rowLabels[value], labelStyle);
    rowLabels[value]->hide();
    connectButtons[value]->hide();
    infoButtons[value]->hide();
    if (value == 0)
        vpuButton->hide();
    rowsLayout->setRowStretch(value, 1);
    rows[value].state = NoDevice;
}

// Only marks the row; the next tick of CommonHandler, within half a second, starts the blinking
// and disables the buttons.
void statusLineWidget::SetDeviceTimedOut(ushort address)
{
    if (IsRow(address))
        rows[address].state = Lost;
}

// Blinks the labels of found rows marked Lost, one full blink a second. Nothing here brings a row
// back to normal: DeviceFounded does when the device answers again.
void statusLineWidget::CommonHandler()
{
    for (int address = 0; address < rowCount; ++address) {
        if (!foundDevices.testBit(address) || rows[address].state != Lost)
            continue;
        SetSheet(rowLabels[address], blinkPhase ? labelStyle : labelAlarmStyle);
        // A lost device that is connected keeps this button, which then offers the disconnect, so
        // the user can still let go of it.
        connectButtons[address]->setEnabled(address == connectedRow);
        infoButtons[address]->setEnabled(false);
        if (address == 0)
            vpuButton->setEnabled(false);
    }
    blinkPhase = !blinkPhase;
}

// Starts a block of 15 s, during which GetInfo refuses to read the row and GetConnect to connect
// it. The label is not redrawn, so it goes on showing the old text.
void statusLineWidget::ClearDeviceInfo(ushort addr)
{
    if (!IsRow(addr))
        return;
    rows[addr].info.ForgetTypeAndVersion();
    rows[addr].blockTime = deviceTypeBlockMs;
}

void statusLineWidget::SetBlockTime(ushort address, int ms)
{
    if (IsRow(address))
        rows[address].blockTime = ms;
}

// The engine restarts an address's online countdown with every signal, so that a restarting
// device is not reported lost while it is blocked.
void statusLineWidget::SystemHandler()
{
    for (int address = 0; address < rowCount; ++address) {
        // A block of 10000 ms gives nine BlockTimeChanged signals, at 9000 down to 1000; the tenth
        // tick sets 0 and emits nothing. The comparison also keeps a remainder below one tick from
        // going negative.
        if (rows[address].blockTime > systemTickMs) {
            rows[address].blockTime -= systemTickMs;
            emit BlockTimeChanged(address);
        } else {
            rows[address].blockTime = 0;
        }
    }
}

// Stopping the tick timer and starting it again at the end puts the next countdown step a full
// second after the reset.
void statusLineWidget::ClearDeviceList()
{
    systemTimer->Stop();
    for (int address = 0; address < rowCount; ++address) {
        rowLabels[address]->setText(InitialRowText(address));
        SetSheet(rowLabels[address], labelStyle);
        rowLabels[address]->hide();
        infoButtons[address]->hide();
        infoButtons[address]->setEnabled(true);
        infoButtons[address]->setText(QString::fromUtf8(infoCaption));
        // Put back by hand because EndRequest below stops the blinking without touching the
        // button, which may just stand at the active colour.
        SetSheet(infoButtons[address], buttonStyle);
        connectButtons[address]->hide();
        connectButtons[address]->setEnabled(true);
        connectButtons[address]->setText(QString::fromUtf8(connectCaption));
        SetSheet(connectButtons[address], buttonStyle);
    }
    vpuButton->hide();
    vpuButton->setEnabled(true);
    vpuButton->setText(QString::fromUtf8(vpuBlockCaption));
    SetSheet(vpuButton, buttonStyle);
    ui->foundLabel->show();

    ShowWaitingLabels();
    SetSheet(ui->lineStateLabel, labelStyle);
    ui->packetLabel->setText(QStringLiteral("Всего пакетов: Ожидание связи."));
    ui->errorLabel->setText(QStringLiteral("Ошибок: Ожидание связи."));
    ui->lostLabel->setText(QStringLiteral("Процент потерь: Ожидание связи."));

    ui->allConfigChBx->setChecked(false);
    currentTask = SerialPortK70::Idle;
    requestRow = 0;
    dotCount = 0;
    blockPending = false;
    unblockPending = false;
    taskTimer->stop();
    EndRequest();

    // Block times survive: a device that restarts after a write stays blocked across a relink.
    for (Row &row : rows)
        row = Row{DeviceInfo(), NoDevice, row.blockTime};
    foundDevices.fill(false);

    stageCommand = ScenarioCommand();
    ResetStages();
    ui->searchGpBx->setEnabled(true);
    connectedRow = -1;
    systemTimer->Start(systemTickMs);
}

// The task caption and the labels that every return to the idle look shows waiting.
void statusLineWidget::ShowWaitingLabels()
{
    ui->currentOperLabel->setText(QString::fromUtf8(waitingForCommand));
    ui->lineStateLabel->setText(QStringLiteral("Линия связи в норме."));
    ui->guardLabel->setText(QStringLiteral("Зон на охране: Ожидание связи."));
    ui->emergencyLabel->setText(QStringLiteral("Вызов: Ожидание связи."));
    ui->alarmCountLabel->setText(QStringLiteral("Тревога: Ожидание связи."));
    ui->malfCountLabel->setText(QStringLiteral("Неисправность: Ожидание связи."));
    ui->powerLabel->setText(QStringLiteral("Питание: Ожидание связи."));
    ui->akbLabel->setText(QStringLiteral("Аккумулятор: Ожидание связи."));
    ui->memoryLabel->setText(QStringLiteral("Память EEPROM: Ожидание связи."));
}

quint16 statusLineWidget::GetFirmwareVersion(ushort address) const
{
    return IsRow(address) ? rows[address].info.Version() : 0;
}

quint16 statusLineWidget::GetDeviceType(ushort address) const { return IsRow(address) ? rows[address].info.Type() : 0; }

quint32 statusLineWidget::GetBuild(ushort address) const { return IsRow(address) ? rows[address].info.Build() : 0; }

QByteArray statusLineWidget::GetDeviceId(ushort address) const
{
    return IsRow(address) ? rows[address].info.Id() : QByteArray();
}

QString statusLineWidget::GetRowText(ushort address) const
{
    return IsRow(address) ? rowLabels[address]->text() : QString();
}

bool statusLineWidget::IsPasswordUsed() const { return usePassword; }

QString statusLineWidget::GetPassword() const { return ui->passwordTxtBx->text(); }

bool statusLineWidget::IsPasswordWhole() const { return HoldsWholePassword(ui->passwordTxtBx); }

void statusLineWidget::PasswordCheckChanged(int state)
{
    usePassword = state != 0;
    ui->passwordTxtBx->setEnabled(usePassword);
}

// Recorded before the emission: the main window may refuse the request while it is being emitted.
void statusLineWidget::RecordRequest(RequestType type, ushort row)
{
    currentRequest = type;
    requestRow = row;
    requestTimer->start(requestBlinkMs);
    StartRequestTimeout();
}

void statusLineWidget::StartRequestTimeout()
{
    if (IsTimedRequest(currentRequest) && !timeoutHeld)
        requestTimeoutTimer->Start(requestTimeoutMs);
    else
        requestTimeoutTimer->Stop();
}

// Leaves requestRow and the button's colour as they are. Callers restore the colour themselves,
// and where they find the button by currentRequest they must do so before this call clears it.
// Dropping timeoutHeld keeps a hold from reaching into the next request.
void statusLineWidget::EndRequest()
{
    requestTimer->stop();
    requestTimeoutTimer->Stop();
    currentRequest = NoRequest;
    timeoutHeld = false;
}

// Changes only the type of the request in progress; the row, the blink timer and the pending flags
// stay. The time-out follows the new type: a change to a write stops it.
void statusLineWidget::SetCurrentRequest(statusLineWidget::RequestType type)
{
    currentRequest = type;
    StartRequestTimeout();
}

// Gives a running request another full 7.5 s. The check keeps it from starting the clock for an
// untimed or held request.
void statusLineWidget::RestartRequestTimeout()
{
    if (requestTimeoutTimer->IsActive())
        requestTimeoutTimer->Start(requestTimeoutMs);
}

// Releasing the hold starts the full time again, not the remainder, and only if the current
// request is a timed one.
void statusLineWidget::HoldRequestTimeout(bool hold)
{
    timeoutHeld = hold;
    StartRequestTimeout();
}

// Finds the button that blinks for a request. Row buttons are taken from requestRow, so the row
// has to be recorded first and must not change until the colour is restored. Null means that no
// button belongs to the type, as with NoRequest or a firmware update.
QPushButton *statusLineWidget::RequestButton(int type) const
{
    if (type == VpuBlock || type == VpuUnblock)
        return vpuButton;
    if (IsInfoButtonRequest(type))
        return infoButtons[requestRow];
    if (IsConnectButtonRequest(type))
        return connectButtons[requestRow];
    return nullptr;
}

// Sends a block or an unblock, whichever the button's caption offers.
void statusLineWidget::DisableVpu()
{
    if (currentRequest != NoRequest) {
        emit RequestToPort(AnotherRequestRunning, 0);
        return;
    }
    requestRow = 0;
    const bool reads = vpuButton->text() == QString::fromUtf8(vpuBlockCaption);
    if (!blockPending && reads) {
        RecordRequest(VpuBlock, 0);
        // Set before the emission, so that an answer or refusal arriving during it can clear the
        // flag; set afterwards, it would stay on and make later presses do nothing.
        blockPending = true;
        emit RequestToPort(VpuBlock, 0);
    } else if (!unblockPending && !reads) {
        RecordRequest(VpuUnblock, 0);
        unblockPending = true;
        emit RequestToPort(VpuUnblock, 0);
    }
}

// One button does two jobs: AnswerToRequest gives it the write caption on a connection and the
// read caption after a write, as ResetToDisconnected does after a disconnect. The press follows
// the caption, not connectedRow.
void statusLineWidget::GetInfo(int index)
{
    if (currentRequest != NoRequest) {
        emit RequestToPort(AnotherRequestRunning, index);
        return;
    }
    const QString text = infoButtons[index]->text();
    if (text.contains(QString::fromUtf8(infoCaption))) {
        if (rows[index].blockTime != 0) {
            ShowRefusal(pleaseWait);
            return;
        }
        // The main window makes the engine bus master for the request, which takes the console off.
        vpuButton->setText(QString::fromUtf8(vpuRestoreCaption));
        RecordRequest(InfoRead, index);
        emit RequestToPort(InfoRead, index);
    } else if (text.contains(QString::fromUtf8(writeCaption))) {
        const quint16 type = rows[index].info.Type();
        // The bound is tested first because the type comes from the device. Type 1 gives
        // WriteFirePanel; type 8, a loader, gives NoRequest and so the refusal.
        const Request request = type < deviceConfiguration::typeCount ? writeRequestByType[type] : NoRequest;
        if (request == NoRequest) {
            ShowRefusal(impossible);
            return;
        }
        RecordRequest(request, index);
        emit RequestToPort(request, index);
    }
}

// Handles a press and also the second half of connecting to an unknown device, when
// AnswerToRequest calls it with the type now known. Type 0 leads to ConnectUnknownType, type 1
// straight to ConnectFirePanel.
void statusLineWidget::GetConnect(int index)
{
    if (currentRequest != NoRequest) {
        emit RequestToPort(AnotherRequestRunning, index);
        return;
    }
    // Any caption but the connect one means that the row is connected. The disconnect is emitted
    // without being recorded, so it neither blinks nor times out.
    if (connectButtons[index]->text() != QString::fromUtf8(connectCaption)) {
        emit RequestToPort(Disconnect, index);
        return;
    }
    if (rows[index].blockTime != 0) {
        ShowRefusal(pleaseWait);
        return;
    }
    vpuButton->setText(QString::fromUtf8(vpuRestoreCaption));
    requestRow = index;
    const quint16 type = rows[index].info.Type();
    if (type >= deviceConfiguration::typeCount)
        return;
    if (type != deviceConfiguration::UnknownType)
        RefreshRowLabel(index);
    RecordRequest(connectRequestByType[type], index);
    emit RequestToPort(connectRequestByType[type], index);
}

// The sheet itself is the blink phase, so no flag is needed: every 750 ms the button changes
// colour. A request without a button passes through unseen.
void statusLineWidget::RequestHandler()
{
    if (QPushButton *button = RequestButton(currentRequest))
        SetSheet(button, button->styleSheet() == buttonActiveStyle ? buttonStyle : buttonActiveStyle);
}

void statusLineWidget::RequestTOHandler()
{
    requestTimer->stop();
    if (!IsTimedRequest(currentRequest))
        return;
    if (currentRequest == VpuBlock || currentRequest == VpuUnblock) {
        blockPending = false;
        unblockPending = false;
    }
    // Looked up while type and row are still recorded: once EndRequest has run, RequestButton
    // would find nothing.
    if (QPushButton *button = RequestButton(currentRequest))
        SetSheet(button, buttonStyle);
    EndRequest();
    requestRow = 0;
    // Emitted last, when the widget is idle again, so a receiver can start a new request straight
    // from the signal.
    emit RequestToPort(RequestTimedOut, 0);
}

// Goes by the type answered, not by currentRequest. The row buttons come from requestRow, which
// must therefore still be the row that was pressed; address is used only after a write.
void statusLineWidget::AnswerToRequest(statusLineWidget::RequestType type, ushort address)
{
    requestTimer->stop();
    requestTimeoutTimer->Stop();
    if (type == VpuBlock) {
        // Without the flag, as after a time-out, the answer is late and leaves the caption as it
        // is.
        if (blockPending) {
            vpuButton->setText(QString::fromUtf8(vpuRestoreCaption));
            SetSheet(vpuButton, buttonStyle);
        }
        blockPending = false;
    } else if (type == VpuUnblock) {
        if (unblockPending) {
            vpuButton->setText(QString::fromUtf8(vpuBlockCaption));
            SetSheet(vpuButton, buttonStyle);
        }
        unblockPending = false;
    } else if (type == InfoRead) {
        SetSheet(infoButtons[requestRow], buttonStyle);
    } else if (IsConnectRequest(type)) {
        SetSheet(connectButtons[requestRow], buttonStyle);
        // From here on GetConnect takes a press on this button as a disconnect, and GetInfo takes
        // one on its neighbour as a write.
        connectButtons[requestRow]->setText(QString::fromUtf8(disconnectCaption));
        infoButtons[requestRow]->setText(QString::fromUtf8(writeCaption));
        vpuButton->setEnabled(false);
        for (int row = 0; row < rowCount; ++row)
            if (row != requestRow)
                connectButtons[row]->setEnabled(false);
        ResetStages();
        connectedRow = requestRow;
    } else if (type == ConnectUnknownType) {
        // The information answer told the type: the typed connect follows without another press,
        // unless the device reported no type this program knows.
        const quint16 stored = rows[requestRow].info.Type();
        // The check has to come first: with type 0, GetConnect would send ConnectUnknownType
        // again, and its answer would lead back here without end.
        if (stored == 0 || stored >= deviceConfiguration::typeCount) {
            RequestDeclined(ConnectUnknownType);
            ShowRefusal(impossible);
            return;
        }
        // GetConnect turns a press away while a request is recorded, so the finished one has to be
        // ended first.
        EndRequest();
        GetConnect(requestRow);
        // Skips the EndRequest at the bottom, which would wipe out the request GetConnect has just
        // recorded.
        return;
    } else if (IsWriteRequest(type)) {
        // The device restarts: it is blocked until it is back on the bus.
        for (int row = 0; row < rowCount; ++row)
            if (row != address)
                connectButtons[row]->setEnabled(true);
        vpuButton->setEnabled(true);
        if (IsRow(address))
            connectButtons[address]->setText(QString::fromUtf8(connectCaption));
        infoButtons[requestRow]->setText(QString::fromUtf8(infoCaption));
        SetSheet(infoButtons[requestRow], buttonStyle);
        ResetStages();
        rows[requestRow].blockTime = writeBlockMs;
        connectedRow = -1;
    }
    EndRequest();
}

void statusLineWidget::ShowRefusal(const char *text)
{
    emit MessageRequest(QString::fromUtf8(refusedHeader), QString::fromUtf8(text));
}

// Ends a request that was turned down. The type comes from the caller but the row from requestRow,
// so it must be called before that row changes.
void statusLineWidget::RequestDeclined(statusLineWidget::RequestType type)
{
    if (type == VpuBlock)
        blockPending = false;
    if (type == VpuUnblock)
        unblockPending = false;
    if (QPushButton *button = RequestButton(type))
        SetSheet(button, buttonStyle);
    EndRequest();
}

// Acts like a press on the console button while it offers the block: the caption makes DisableVpu
// choose VpuBlock, and the cleared flags keep it from being skipped. If another request is
// running, DisableVpu only reports that and sends no block.
void statusLineWidget::ExternMasterDisable()
{
    vpuButton->setText(QString::fromUtf8(vpuBlockCaption));
    QPalette palette = vpuButton->palette();
    palette.setColor(QPalette::All, QPalette::Button, vpuButtonColor);
    vpuButton->setPalette(palette);
    blockPending = false;
    unblockPending = false;
    DisableVpu();
}

void statusLineWidget::ExternalDisconnect(ushort addr) { emit RequestToPort(Disconnect, addr); }

void statusLineWidget::ClearConnectedRow() { connectedRow = -1; }

// Returns buttons and labels to the idle look once a device is let go. A row outside the list is
// taken as 0.
void statusLineWidget::ResetToDisconnected(ushort row)
{
    if (!IsRow(row))
        row = 0;
    for (int other = 0; other < rowCount; ++other)
        if (other != row)
            connectButtons[other]->setEnabled(true);
    vpuButton->setEnabled(true);
    connectButtons[row]->setText(QString::fromUtf8(connectCaption));
    infoButtons[row]->setText(QString::fromUtf8(infoCaption));

    ShowWaitingLabels();
    ui->fireCountLabel->setText(QStringLiteral("Два датчика: Ожидание связи."));
    ui->attentCountLabel->setText(QStringLiteral("Один датчик: Ожидание связи."));

    // A lost device cannot be connected until it is found again, so its buttons are disabled at
    // once and not at the next blink tick. This reads connectedRow, which may be cleared only
    // afterwards.
    if (connectedRow != -1 && rows[connectedRow].state == Lost) {
        connectButtons[connectedRow]->setEnabled(false);
        infoButtons[connectedRow]->setEnabled(false);
        if (connectedRow == 0)
            vpuButton->setEnabled(false);
    }
    connectedRow = -1;
}

// The bound keeps values beyond the task list out of TaskCaption. Calling TaskHandler directly
// shows the new task at once instead of after the first 800 ms.
void statusLineWidget::SetTask(ushort value)
{
    if (value >= SerialPortK70::taskCount)
        return;
    currentTask = value;
    taskTimer->start(taskTickMs);
    TaskHandler();
}

// Refreshes the task caption and, during a scenario, the current stage with the same dots. Their
// number runs 1, 2, 3, 0 and around again, one step a call, so the direct calls from SetTask and
// the stage methods move it on too.
void statusLineWidget::TaskHandler()
{
    ++dotCount;
    if (dotCount > maxDots)
        dotCount = 0;
    const QString dots(dotCount, '.');
    ui->currentOperLabel->setText(SerialPortK70::TaskCaption(currentTask) + dots);
    if (stagesActive) {
        stageLabels[currentStage]->setText(stageCommand.Caption() + dots);
        stageLabels[currentStage]->show();
    }
}

// Begins the list at the first label and hides what a previous scenario left in the others. It has
// to come before NextStage, which does not set stagesActive; without that TaskHandler shows no
// stage.
void statusLineWidget::StartStages(const ScenarioCommand &command)
{
    stagesActive = true;
    stageCommand = command;
    currentStage = 0;
    for (int i = 1; i < stageLabels.size(); ++i)
        stageLabels[i]->hide();
    SetSheet(stageLabels[0], labelActiveStyle);
    TaskHandler();
}

// Past the last label it stays current and shows each further command in turn.
void statusLineWidget::NextStage(const ScenarioCommand &command)
{
    // The twelfth command takes the last label, index 11. For the thirteenth, 12 < 12 is false, so
    // the index stays and only the text changes.
    if (currentStage + 1 < stageLabels.size()) {
        // Writes the finished command's caption once more without dots, so it must run before
        // stageCommand is replaced below.
        stageLabels[currentStage]->setText(stageCommand.Caption());
        SetSheet(stageLabels[currentStage], labelDoneStyle);
        ++currentStage;
        SetSheet(stageLabels[currentStage], labelActiveStyle);
    }
    stageCommand = command;
    TaskHandler();
}

// Leaves the finished list on show in the done colour until ResetStages or the next StartStages.
// The colour is set first because currentStage then returns to 0.
void statusLineWidget::EndStages()
{
    SetSheet(stageLabels[currentStage], labelDoneStyle);
    stagesActive = false;
    currentStage = 0;
}

// Puts the list back to the single waiting label, also when a scenario was broken off halfway.
// With stagesActive off, TaskHandler no longer overwrites that label.
void statusLineWidget::ResetStages()
{
    stagesActive = false;
    currentStage = 0;
    for (int i = 1; i < stageLabels.size(); ++i) {
        stageLabels[i]->hide();
        SetSheet(stageLabels[i], labelStyle);
    }
    SetSheet(stageLabels[0], labelStyle);
    stageLabels[0]->setText(QString::fromUtf8(waitingForTask));
    stageLabels[0]->show();
}

void statusLineWidget::SetProgress(bool show, double percent)
{
    spinner->setPercent(percent);
    spinner->setTextVisible(show);
}

void statusLineWidget::SetLinkOpen(bool open)
{
    SetSheet(ui->currentOperLabel, open ? labelDoneStyle : labelStyle);
    spinner->setSpokeColor(Rgb(open ? spinnerBlue : spinnerGrey));
    spinner->setRotationSpeed(open ? spinnerTurnsPerSecondOpen : 0);
}

void statusLineWidget::LockDeviceList(bool lock) { ui->searchGpBx->setEnabled(!lock); }

void statusLineWidget::PacketCountChanged(int value)
{
    ui->packetLabel->setText(QStringLiteral("Всего пакетов: %1.").arg(value));
}

void statusLineWidget::ErrorPacketChanged(int value) { ui->errorLabel->setText(QStringLiteral("Ошибок: %1.").arg(value)); }

void statusLineWidget::LostPercentChanged(int value)
{
    ui->lostLabel->setText(QStringLiteral("Процент потерь: %1%.").arg(value));
    const bool normal = value < lostPercentAlarm;
    ui->lineStateLabel->setText(normal ? QStringLiteral("Линия связи в норме.") : QStringLiteral("Линия связи не в норме."));
    SetSheet(ui->lineStateLabel, normal ? labelStyle : labelAlarmStyle);
}

void statusLineWidget::ShowDeviceState(systemConfiguration *configuration, const deviceState &state, int type, ushort)
{
    if (!deviceConfiguration::IsPanel(type))
        return;
    const StateSummary::PanelCounts counts =
        StateSummary::CountPanel(state, *configuration->GetMainConfiguration()->GetZones(), type);
    // The sensor counts are shared under different captions: twoSensors is shown as "Два датчика"
    // here and as "Пожар" for a fire panel, which clears the guard, call and alarm labels.
    if (type == deviceConfiguration::SecurityPanel || type == deviceConfiguration::K35Panel) {
        ui->guardLabel->setText(QStringLiteral("Зон на охране: %1.").arg(counts.guardAreas));
        ui->emergencyLabel->setText(QStringLiteral("Вызов: %1.").arg(counts.calls));
        ui->alarmCountLabel->setText(QStringLiteral("Тревога: %1.").arg(counts.alarms));
        ui->fireCountLabel->setText(QStringLiteral("Два датчика: %1.").arg(counts.twoSensors));
        ui->attentCountLabel->setText(QStringLiteral("Один датчик: %1.").arg(counts.oneSensor));
    } else if (type == deviceConfiguration::FirePanel) {
        ui->guardLabel->clear();
        ui->emergencyLabel->clear();
        ui->alarmCountLabel->clear();
        ui->fireCountLabel->setText(QStringLiteral("Пожар: %1.").arg(counts.twoSensors));
        ui->attentCountLabel->setText(QStringLiteral("Внимание: %1.").arg(counts.oneSensor));
    }
    ui->malfCountLabel->setText(QStringLiteral("Неисправность: %1.").arg(counts.malfunctions));
    ui->powerLabel->setText(state.IsMainsFault() ? QStringLiteral("Питание: Нет 220В.") : QStringLiteral("Питание: Норма."));
    // Only the first condition that holds is shown: a battery reported both discharged and low
    // reads as discharged.
    if (state.IsBatteryAbsent())
        ui->akbLabel->setText(QStringLiteral("Аккумулятор: Отсутствует."));
    else if (state.IsBatteryDischarged())
        ui->akbLabel->setText(QStringLiteral("Аккумулятор: Разряжен."));
    else if (state.IsBatteryLow())
        ui->akbLabel->setText(QStringLiteral("Аккумулятор: Ниже 12,5 В."));
    else
        ui->akbLabel->setText(QStringLiteral("Аккумулятор: Норма."));
    if (type == deviceConfiguration::K35Panel)
        ui->memoryLabel->clear();
    else
        ui->memoryLabel->setText(state.IsEepromError() ? QStringLiteral("Память EEPROM: Ошибка.")
                                                       : QStringLiteral("Память EEPROM: Норма."));
}

// Data under the minimum size is dropped and the labels keep what they show, so ConsoleLines gets
// either enough bytes or a null pointer.
void statusLineWidget::MonitoringVpuStateRecieved(QByteArray data, deviceConfiguration::Type type)
{
    if (data.size() >= StateSummary::consoleStateMinBytes)
        ShowVpuState(type, &data);
}

void statusLineWidget::ResetVpuStateLabels(int type) { ShowVpuState(type, nullptr); }

// Without data the captions show "Ожидание." in place of the counters.
void statusLineWidget::ShowVpuState(int type, const QByteArray *data)
{
    const QVector<StateSummary::ConsoleLine> lines = StateSummary::ConsoleLines(type, data);
    if (lines.isEmpty())
        return;
    // The order of the labels has to match the order of the lines, and a list that is not empty
    // must hold at least nine of them, since the loop indexes it without a check.
    QLabel *const labels[] = {ui->fireCountLabel, ui->attentCountLabel, ui->guardLabel,
                              ui->emergencyLabel, ui->alarmCountLabel,  ui->malfCountLabel,
                              ui->powerLabel,     ui->akbLabel,         ui->memoryLabel};
    for (int i = 0; i < int(std::size(labels)); ++i) {
        const StateSummary::ConsoleLine &line = lines[i];
        // An empty caption clears its label. A negative value means that there is no count to
        // show; a value of 3 appears as the caption followed by 3 and a full stop.
        if (line.caption.isEmpty())
            labels[i]->clear();
        else
            labels[i]->setText(line.caption + (line.value < 0 ? QStringLiteral("Ожидание.") : QString::number(line.value) + "."));
    }
}
