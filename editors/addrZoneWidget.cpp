/*
 * Shows 64 sensor addresses as picture buttons, lets the user pick a type for one through a popup,
 * and runs the configuration mode in which a sensor's address can be changed. A picked type goes
 * straight into the bound settings and is announced by a signal. Mode and address changes are
 * requests instead: a signal goes out, a timer blinks the button concerned, and an answer slot, a
 * cancel or the time-out ends the wait. Only one request runs at a time, tracked by requestState,
 * while switchOffPending blocks new ones until a switch-off the page stopped waiting for is
 * answered.
 */
#include "editors/addrZoneWidget.h"

#include "editors/sensorWidget.h"
#include "protocol/TimeSource.h"
#include "ui_addrZoneWidget.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSignalMapper>
#include <iterator>

namespace {

// The buttons form 4 rows of 16. Index 47 is the last of the third row (3 * 16 - 1), so the popup
// opens below rows one to three and above the fourth, which starts at index 48.
constexpr int sensorCount = 64;
constexpr int columns = 16;
constexpr int lastRowBelow = 47;
constexpr int popupGapAbove = 5;
constexpr int requestTickMs = 800;
// A production date is the day in the low byte and the year past 2000 in the high byte.
constexpr int dayMask = 0xFF;
constexpr int yearShift = 8;
constexpr int yearBase = 2000;

// One row per kind of picture. A kind is an index into pictureKinds, not a type code; KindOfCode
// translates. The name prefixes must not contain one another, because a button's kind is
// recognised by searching for them in the stored picture name.
struct PictureKind
{
    int code;
    const char* pathPrefix;
    const char* namePrefix;
    const char* tooltip;
};

// Must stay the index of the table's first row: KindOfCode and KindOfName fall back to it, and
// KindOfName starts its search just after it.
enum { AddSensorKind = 0 };

// The add-sensor picture stands for an empty address and for every type without a picture of its own.
const PictureKind pictureKinds[] = {
    {addrZoneSettings::NoSensor, ":/images/sensorAdd/addSens_", "addSens_", "Добавить датчик"},
    {addrZoneSettings::SmokeSensor, ":/images/smokeSens/smokeSensor_", "smokeSensor_", "Тип: Дымовой"},
    {addrZoneSettings::HeatSensor, ":/images/heatSens/heatSensor_", "heatSensor_", "Тип: Тепловой"},
    {addrZoneSettings::ManualCallPoint, ":/images/handSens/handSensor_", "handSensor_", "Тип: Ручной"},
    {addrZoneSettings::SecurityTag, ":/images/securityMarkSens/securityMarkSens_", "securityMarkSens_",
     "Тип: Охр.метка"},
};

const char* const downMarkerPath = ":/images/chooseSensBlue.png";
const char* const downMarkerName = "chooseSensBlue.png";
const char* const upMarkerPath = ":/images/chooseSensUpBlue.png";
const char* const upMarkerName = "chooseSensUpBlue.png";
const char* const chooseTooltip = "Выберите тип";

struct SensorCaption
{
    int code;
    const char* caption;
};

// Covers more types than pictureKinds: a linear sensor, for instance, has a caption here but shows
// the add-sensor picture on its button.
const SensorCaption sensorCaptions[] = {
    {addrZoneSettings::NoSensor, "Неизвестно"},     {addrZoneSettings::SmokeSensor, "Дымовой"},
    {addrZoneSettings::HeatSensor, "Тепловой"},     {addrZoneSettings::ManualCallPoint, "Ручной"},
    {addrZoneSettings::LinearSensor, "Линейный"},   {addrZoneSettings::FlameSensor, "Пламени"},
    {addrZoneSettings::LoopModule, "ВК-7"},         {addrZoneSettings::SecurityTag, "Охр.метка"},
};

const char* const modeOffIcon = ":/images/settings_blue.png";
const char* const modeOnIcon = ":/images/settings_green.png";
const char* const modeOffTooltip = "Включить режим настройки";
const char* const modeOnTooltip = "Выключить режим настройки";

// TaskHandler compares a button's style sheet with the highlight text to know which look is on, so
// both looks must be set from these constants.
const char* const normalButtonStyle = "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, "
                                      "127);} QPushButton {background-color: rgb(53, 53, 53); color: white;}";
const char* const highlightButtonStyle = "QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, "
                                         "127, 127);} QPushButton {background-color: rgb(255, 150, 30); color: black;}";
const char* const plainLabelStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : white;}";
const char* const activeLabelStyle = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(0, 180, 255);}";

const char* const sensorHeader = "Наладка датчиков";
const char* const lostHeader = "Нет соединения";
const char* const lostText = "Потеряна связь с устройством, восстановите линию.";
const char* const busyText = "Выполняется другой запрос. Подождите.";
const char* const noSensorText = "Нет связи с датчиком.";
const char* const timeoutText = "Превышено время ожидания.";
const char* const connectedText = "Датчик подключен.";
const char* const notConnectedText = "Датчик не подключен.";

int KindOfCode(int code)
{
    for (int kind = 0; kind < int(std::size(pictureKinds)); ++kind) {
        if (pictureKinds[kind].code == code)
            return kind;
    }
    return AddSensorKind;
}

// The kind a picture name belongs to; the marker names belong to none and read as add-sensor.
int KindOfName(const QString& name)
{
    // The prefix is compared without its trailing underscore, so "heatSensor_5.png" is found by
    // "heatSensor". Kind 0 needs no test, being the fallback.
    for (int kind = 1; kind < int(std::size(pictureKinds)); ++kind) {
        if (name.contains(QString(pictureKinds[kind].namePrefix).chopped(1)))
            return kind;
    }
    return AddSensorKind;
}

QString PictureName(int kind, int index)
{
    // Indexes count from 0 but pictures from 1: the smoke kind at index 4 gives
    // "smokeSensor_5.png".
    return pictureKinds[kind].namePrefix + QString::number(index + 1) + ".png";
}

// Each picture is decoded once for all the pages and windows that show it.
QIcon Picture(const QString& path)
{
    // Holds images rather than pixmaps because a static outlives the application object, and a
    // QPixmap must not. A path that fails to load is kept too, as a null image, and is not tried
    // again.
    static QHash<QString, QImage> kept;
    auto found = kept.constFind(path);
    if (found == kept.constEnd())
        found = kept.insert(path, QImage(path));
    return QIcon(QPixmap::fromImage(*found));
}

QIcon KindPicture(int kind, int index)
{
    return Picture(pictureKinds[kind].pathPrefix + QString::number(index + 1) + ".png");
}

}

addrZoneWidget::addrZoneWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::addrZoneWidget)
    , typePopup(new sensorWidget(this))
{
    // The form has to be built before the lines below: they read its initial hint and address for
    // ShowAsBuilt and look up its buttons by name.
    ui->setupUi(this);
    builtHint = ui->infoLabel->text();
    builtAddress = ui->newAddrSpinBx->value();
    auto* mapper = new QSignalMapper(this);
    for (int i = 0; i < sensorCount; ++i) {
        shownPictures.append(PictureName(AddSensorKind, i));
        typePictures.append(PictureName(AddSensorKind, i));
        // The form must hold button1 to button64; a missing one would give a null pointer that
        // ShowKind uses at once. The button is appended before ShowKind is called, which reads it
        // from the list.
        auto* button = findChild<QPushButton*>(QString("button%1").arg(i + 1));
        buttons.append(button);
        ShowKind(i, AddSensorKind);
        mapper->setMapping(button, i);
        connect(button, &QPushButton::clicked, mapper, QOverload<>::of(&QSignalMapper::map));
    }
    typePopup->hide();
    connect(mapper, &QSignalMapper::mappedInt, this, &addrZoneWidget::ShowSensorSettings);
    connect(typePopup, &sensorWidget::DeleteButtonChoosen, this, &addrZoneWidget::DeleteButtonRequest);
    connect(typePopup, &sensorWidget::SmokeTypeChoosen, this, &addrZoneWidget::SetSmokeRequest);
    connect(typePopup, &sensorWidget::HeatTypeChoosen, this, &addrZoneWidget::SetHeatRequest);
    connect(typePopup, &sensorWidget::HandTypeChoosen, this, &addrZoneWidget::SetHandRequest);
    connect(typePopup, &sensorWidget::SecurityMarkTypeChoosen, this, &addrZoneWidget::SetSecurityMarkRequest);
    connect(ui->setAddrModeButton, &QPushButton::clicked, this, &addrZoneWidget::ConfStateChanged);
    connect(ui->updateAddrButton, &QPushButton::clicked, this, &addrZoneWidget::UpdateAddrRequest);
    connect(ui->cancelButton, &QPushButton::clicked, this, &addrZoneWidget::CancelAnyRequest);
    // No sensor address can be asked for before the device is in configuration mode; the form's
    // hint stays until then.
    EnableDetails(false);
    UseClock(TimeSource::Real());
}

addrZoneWidget::~addrZoneWidget()
{
    delete ui;
}

// The tick handler is connected to whichever timer Replace returns, so a change of clock has to go
// through here or requests would neither blink nor time out.
void addrZoneWidget::UseClock(TimeSource& clock)
{
    timer = clock.Replace(timer, this, requestTickMs);
    connect(timer, &EngineTimer::Timeout, this, &addrZoneWidget::TaskHandler);
}

// Binds the record whose types the buttons show; with null, each address shows the add-sensor
// picture. Only buttons whose picture differs are redrawn.
void addrZoneWidget::SetSettings(addrZoneSettings* bound, int mode)
{
    typePopup->SetMode(mode);
    // The configuration mode belongs to the device, not to the record: rebinding leaves it alone,
    // or the mode button would ask the engine for the mode it already holds.
    settings = bound;
    // Closing leaves the marker icon on the chosen button. Its shownPictures entry is then a
    // marker name, which matches no prefix, so the loop below redraws it.
    CloseChoice();
    for (int i = 0; i < sensorCount; ++i) {
        const int kind = KindOfCode(settings ? settings->GetSensorType(quint16(i)) : addrZoneSettings::NoSensor);
        if (shownPictures[i].contains(pictureKinds[kind].namePrefix))
            continue;
        ShowKind(i, kind);
        shownPictures[i] = typePictures[i] = PictureName(kind, i);
    }
}

void addrZoneWidget::SetControlsVisible(bool visible)
{
    QWidget* const section[] = {ui->configMainLabel, ui->config1Line,      ui->setAddrModeButton, ui->config2Line,
                                ui->currentAddrLabel, ui->newAddrLabel,    ui->sensTypeLabel,     ui->numberLabel,
                                ui->factoryLabel,    ui->currentAddrTxtBx, ui->newAddrSpinBx,     ui->sensTypeTxtBx,
                                ui->numberTxtBx,     ui->factoryTxtBx,     ui->updateAddrButton,  ui->cancelButton,
                                ui->infoLabel,       ui->line_3};
    for (QWidget* control : section)
        control->setVisible(visible);
}

// The mode button and the info label are left out: the first must stay usable to enter the mode,
// the second still carries messages while the rest is disabled.
void addrZoneWidget::EnableDetails(bool enabled)
{
    QWidget* const details[] = {ui->currentAddrLabel, ui->newAddrLabel,  ui->sensTypeLabel,    ui->numberLabel,
                                ui->factoryLabel,     ui->currentAddrTxtBx, ui->sensTypeTxtBx, ui->numberTxtBx,
                                ui->factoryTxtBx,     ui->newAddrSpinBx, ui->updateAddrButton, ui->cancelButton};
    for (QWidget* control : details)
        control->setEnabled(enabled);
}

void addrZoneWidget::SetConfControlsEnabled(bool enabled)
{
    // Apart from Reset, the one place confMode changes. On enabling, the info label keeps its text
    // until a sensor reports.
    confMode = enabled;
    EnableDetails(enabled);
    if (!enabled) {
        ui->infoLabel->setText(notConnectedText);
        ui->infoLabel->setStyleSheet(plainLabelStyle);
    }
}

void addrZoneWidget::Reset()
{
    // Leaving the mode with the device in it would keep its sensors out of service.
    if (confMode || requestState != NoRequest) {
        emit DeclineRequests();
        emit ChangeConfModeState(false);
    }
    for (int i = 0; i < sensorCount; ++i) {
        if (shownPictures[i].contains(pictureKinds[AddSensorKind].namePrefix))
            continue;
        ShowKind(i, AddSensorKind);
        shownPictures[i] = typePictures[i] = PictureName(AddSensorKind, i);
    }
    // The timer is stopped directly rather than through EndRequest, since ShowAsBuilt below clears
    // the button styles anyway.
    timer->Stop();
    requestState = NoRequest;
    // The switch-off sent above is not waited for: with no request and nothing pending, its answer
    // changes nothing in AnswerConfModeChanged.
    switchOffPending = false;
    ShowModeButton(false);
    confMode = false;
    EnableDetails(false);
    currentAddr = 0;
    sensorConnected = false;
    serialNumber = 0;
    factoryDate = 0;
    sensorType = 0;
    ShowAsBuilt();
}

// Nothing a sensor reported before stays on the disabled boxes: the page looks as it was built.
void addrZoneWidget::ShowAsBuilt()
{
    for (QPushButton* button : {ui->setAddrModeButton, ui->updateAddrButton})
        button->setStyleSheet(QString());
    for (QLineEdit* box : {ui->currentAddrTxtBx, ui->sensTypeTxtBx, ui->numberTxtBx, ui->factoryTxtBx})
        box->clear();
    ui->newAddrSpinBx->setValue(builtAddress);
    ui->infoLabel->setText(builtHint);
    ui->infoLabel->setStyleSheet(QString());
}

void addrZoneWidget::ShowKind(int index, int kind)
{
    buttons[index]->setIcon(KindPicture(kind, index));
    buttons[index]->setToolTip(pictureKinds[kind].tooltip);
}

// typePictures keeps the type's picture name while shownPictures may hold a marker's, so the icon
// and tooltip can be brought back without asking the settings.
void addrZoneWidget::RestoreButton(int index)
{
    ShowKind(index, KindOfName(typePictures[index]));
}

// Does not restore the button's picture; a caller that leaves the type unchanged calls
// RestoreButton first, while chosenIndex is still valid.
void addrZoneWidget::CloseChoice()
{
    if (chosenIndex == -1)
        return;
    typePopup->hide();
    chosenIndex = -1;
}

void addrZoneWidget::ShowSensorSettings(int index)
{
    if (index < 0 || index >= sensorCount)
        return;
    // A second click on the same button takes the choice back; a click on another moves the marker
    // and the popup there.
    if (index == chosenIndex) {
        RestoreButton(index);
        CloseChoice();
        return;
    }
    if (chosenIndex != -1)
        RestoreButton(chosenIndex);
    auto x = [this](int k) { return buttons[k]->mapTo(this, QPoint(0, 0)).x(); };
    auto y = [this](int k) { return buttons[k]->mapTo(this, QPoint(0, 0)).y(); };
    const int w = buttons[index]->width();
    const int h = buttons[index]->height();
    const int popupWidth = typePopup->width();
    const int column = index % columns;
    // Width from this column to the right edge of the last one. When the popup does not fit in it,
    // the popup is shifted left instead of starting at the button.
    const int room = w + x(columns - 1) - x(column);
    const int left = room > popupWidth ? x(column) : x(columns - 1) - x(0) + w - popupWidth;
    const bool below = index <= lastRowBelow;
    const int top = below ? y(index) + h : y(index) - h - popupGapAbove;
    chosenIndex = index;
    buttons[index]->setIcon(Picture(below ? downMarkerPath : upMarkerPath));
    // Only shownPictures takes the marker name; typePictures must keep the type for RestoreButton.
    shownPictures[index] = below ? downMarkerName : upMarkerName;
    buttons[index]->setToolTip(chooseTooltip);
    typePopup->move(left, top);
    typePopup->show();
    typePopup->activateWindow();
    typePopup->raise();
}

void addrZoneWidget::ChooseType(addrZoneSettings::AddrSensorType code)
{
    if (chosenIndex == -1)
        return;
    const int i = chosenIndex;
    const int kind = KindOfCode(code);
    ShowKind(i, kind);
    // Codes are compared, not pictures: deleting a linear sensor still writes NoSensor and
    // signals, though both show the add-sensor picture. Picking the type already stored only
    // redraws and closes.
    if (settings && settings->GetSensorType(quint16(i)) != code) {
        settings->SetSensorType(code, quint16(i));
        emit SensorTypeChanged(ushort(i));
    }
    shownPictures[i] = typePictures[i] = PictureName(kind, i);
    CloseChoice();
}

void addrZoneWidget::DeleteButtonRequest()
{
    ChooseType(addrZoneSettings::NoSensor);
}

void addrZoneWidget::SetSmokeRequest()
{
    ChooseType(addrZoneSettings::SmokeSensor);
}

void addrZoneWidget::SetHeatRequest()
{
    ChooseType(addrZoneSettings::HeatSensor);
}

void addrZoneWidget::SetHandRequest()
{
    ChooseType(addrZoneSettings::ManualCallPoint);
}

void addrZoneWidget::SetSecurityMarkRequest()
{
    ChooseType(addrZoneSettings::SecurityTag);
}

void addrZoneWidget::LostFocus()
{
    if (chosenIndex == -1)
        return;
    RestoreButton(chosenIndex);
    CloseChoice();
}

// Blocks new requests only; one already running ends by its answer, a cancel or the time-out.
void addrZoneWidget::ConnectLostStateChanged(bool state)
{
    linkLost = state;
}

// Besides testing, it tells the user why, so callers just return on true.
bool addrZoneWidget::RefusedForLink()
{
    if (linkLost)
        emit MessageRequest(lostHeader, lostText);
    return linkLost;
}

bool addrZoneWidget::RefusedAsBusy()
{
    const bool busy = requestState != NoRequest || switchOffPending;
    if (busy)
        emit MessageRequest(sensorHeader, busyText);
    return busy;
}

void addrZoneWidget::StartRequest(RequestState state)
{
    requestState = state;
    // Each request gets the full number of ticks, whatever the previous one used.
    tickCount = 0;
    timer->Start(requestTickMs);
}

void addrZoneWidget::ConfStateChanged()
{
    // The short-circuit means the user sees at most one message, the lost link taking precedence.
    if (RefusedForLink() || RefusedAsBusy())
        return;
    // The state is set before the signal goes out, since an answer arriving during the emit would
    // otherwise match no request and be ignored.
    StartRequest(confMode ? SwitchingOff : SwitchingOn);
    emit ChangeConfModeState(!confMode);
}

void addrZoneWidget::UpdateAddrRequest()
{
    if (RefusedForLink())
        return;
    if (!sensorConnected) {
        emit MessageRequest(sensorHeader, noSensorText);
        return;
    }
    if (RefusedAsBusy())
        return;
    StartRequest(ChangingAddress);
    emit UpdateConfAddr(ushort(ui->newAddrSpinBx->value()));
}

QPushButton* addrZoneWidget::BlinkingButton() const
{
    switch (requestState) {
    case SwitchingOn:
    case SwitchingOff:
        return ui->setAddrModeButton;
    case ChangingAddress:
        return ui->updateAddrButton;
    default:
        return nullptr;
    }
}

void addrZoneWidget::TaskHandler()
{
    ++tickCount;
    QPushButton* button = BlinkingButton();
    if (!button)
        return;
    // The look is read from the style sheet the page set, which is there before any polish.
    const bool orange = button->styleSheet() == highlightButtonStyle;
    // A button still in the form's own look is not orange, so the first tick highlights it.
    button->setStyleSheet(orange ? normalButtonStyle : highlightButtonStyle);
    // With a limit of 15 ticks of 800 ms, a request is given up after 12 seconds.
    if (tickCount >= tickLimit) {
        emit MessageRequest(sensorHeader, timeoutText);
        CancelAnyRequest();
    }
}

void addrZoneWidget::ShowModeButton(bool on)
{
    ui->setAddrModeButton->setIcon(QIcon(on ? modeOnIcon : modeOffIcon));
    ui->setAddrModeButton->setToolTip(on ? modeOnTooltip : modeOffTooltip);
}

void addrZoneWidget::EndRequest()
{
    timer->Stop();
    // BlinkingButton depends on requestState, so the style is put back before the state is
    // cleared; otherwise the button could stay orange.
    if (QPushButton* button = BlinkingButton())
        button->setStyleSheet(normalButtonStyle);
    requestState = NoRequest;
}

// The engine keeps a request the page gives up on: dropping it there also drops the device's
// mode, so every way out leaves page, engine and device with the mode off.
void addrZoneWidget::CancelAnyRequest()
{
    switch (requestState) {
    case SwitchingOn:
        emit DeclineRequests();
        break;
    case SwitchingOff:
        // The engine finishes the switch-off it holds; its answer frees the mode button.
        switchOffPending = true;
        break;
    case ChangingAddress:
        emit DeclineRequests();
        emit ChangeConfModeState(false);
        // Until the device answers this switch-off, RefusedAsBusy turns new requests away, so a
        // late answer cannot be taken for that of a newer request.
        switchOffPending = true;
        ui->setAddrModeButton->setStyleSheet(normalButtonStyle);
        break;
    default:
        // With no request running, the cancel button does nothing and the mode stays as it is.
        return;
    }
    EndRequest();
    ShowModeButton(false);
    SetConfControlsEnabled(false);
}

void addrZoneWidget::AnswerConfModeChanged(bool state)
{
    // An answer counts only if it matches the direction asked for. A "mode off" during SwitchingOn
    // is ignored, and that request goes on until a matching answer, a cancel or the time-out.
    const bool switchedOn = requestState == SwitchingOn && state;
    const bool switchedOff = requestState == SwitchingOff && !state;
    if (switchedOn || switchedOff) {
        ShowModeButton(switchedOn);
        SetConfControlsEnabled(switchedOn);
        EndRequest();
    } else if (switchOffPending && requestState == NoRequest && !state) {
        switchOffPending = false;
    }
}

void addrZoneWidget::AnswerAddressUpdated()
{
    // An answer that comes after a cancel or time-out finds another state and is dropped.
    if (requestState == ChangingAddress)
        EndRequest();
}

void addrZoneWidget::AnswerConfDataRecieved(bool connectState, uint8_t address, ushort num, ushort factoryNum,
                                            addrZoneSettings::AddrSensorType type)
{
    // Reports arriving outside the mode are dropped, so they cannot refill boxes that are disabled
    // or were cleared by Reset.
    if (!confMode)
        return;
    sensorType = type;
    currentAddr = address;
    serialNumber = num;
    factoryDate = factoryNum;
    sensorConnected = connectState;
    ui->currentAddrTxtBx->setText(QString::number(currentAddr));
    ui->numberTxtBx->setText(QString::number(serialNumber));
    // Day and year are unpacked from one number: 0x1305 has 5 in the low byte and 19 in the high
    // byte and reads "05:2019".
    ui->factoryTxtBx->setText(
        QString("%1:%2").arg(factoryDate & dayMask, 2, 10, QChar('0')).arg(yearBase + (factoryDate >> yearShift)));
    ui->infoLabel->setText(connectState ? connectedText : notConnectedText);
    ui->infoLabel->setStyleSheet(connectState ? activeLabelStyle : plainLabelStyle);
    for (const SensorCaption& caption : sensorCaptions) {
        if (caption.code == sensorType)
            ui->sensTypeTxtBx->setText(caption.caption);
    }
}
