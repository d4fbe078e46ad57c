#include "editors/relayLineWidget.h"

#include "editors/ButtonMark.h"
#include "editors/LoopCaption.h"
#include "model/AreaSettings.h"
#include "model/RelaySettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "model/deviceConfiguration.h"
#include "ui_relayLineWidget.h"

#include <QSignalMapper>

#include <initializer_list>

namespace
{
constexpr int buttonCount = 24;
// The K35 has 12 loops and zones.
constexpr int shortButtonCount = 12;
constexpr int customMode = 4;
constexpr int modeCount = 5;
constexpr int resetFunction = 8;
constexpr int faultFunction = 4;
constexpr int resetDurationMinS = 10;

// Activation mask bits; bits 0..23 are the loops or zones.
constexpr uint factor5Bit = 24;
constexpr uint factor1Bit = 28;
constexpr uint alwaysOnBit = 29;
constexpr uint dirForceBit = 30;
constexpr uint controlBit = 31;

enum ButtonSource { Zones = 0, FireLoops = 1, SecurityLoops = 2, AccessLoops = 3, ZonesOfFunction13 = 4, NoButtons };

// What a function does to one control or group of controls.
enum class Control : quint8 { Keep, On, Off, Unchecked, OffUnchecked, OffAtMinimum };
enum class Duration : quint8 { Keep, Off, OnUnlessAlwaysOn, On, ResetOnly };

struct FunctionRow
{
    bool main;
    Control mode;
    Control delay;
    Duration duration;
    Control alwaysOn;
    Control dirForce;
    bool factors;
    bool area;
    ButtonSource source;
    // Keeps the pulse mode and the custom pattern.
    bool pulse;
};

constexpr FunctionRow offRow = {false, Control::Keep, Control::Keep, Duration::Keep, Control::Keep, Control::Keep,
                                false, false, NoButtons, false};
constexpr FunctionRow alarmRow = {true, Control::On, Control::On, Duration::OnUnlessAlwaysOn, Control::On,
                                  Control::OffUnchecked, false, true, Zones, true};
constexpr FunctionRow functionRows[] = {
    {false, Control::Keep, Control::Keep, Duration::Keep, Control::Unchecked, Control::Unchecked, false, false,
     NoButtons, false},
    alarmRow,
    {true, Control::Off, Control::On, Duration::OnUnlessAlwaysOn, Control::On, Control::On, false, false, NoButtons,
     false},
    {true, Control::Off, Control::Off, Duration::Off, Control::OffUnchecked, Control::OffUnchecked, false, false,
     NoButtons, false},
    // The factor group of function 4 depends on the device type as well.
    {false, Control::Keep, Control::Keep, Duration::Keep, Control::Unchecked, Control::Unchecked, true, false,
     NoButtons, false},
    {true, Control::On, Control::On, Duration::OnUnlessAlwaysOn, Control::On, Control::Off, true, true, SecurityLoops,
     true},
    {true, Control::Off, Control::OffAtMinimum, Duration::On, Control::OffUnchecked, Control::Off, false, true,
     AccessLoops, false},
    offRow,
    // The main group and the duration of function 8 also depend on resetDurationEnabled.
    {true, Control::Off, Control::Off, Duration::ResetOnly, Control::OffUnchecked, Control::OffUnchecked, false, true,
     FireLoops, false},
    alarmRow,
    alarmRow,
    {true, Control::Off, Control::Off, Duration::Off, Control::Off, Control::Off, false, true, SecurityLoops, false},
    {true, Control::Off, Control::Off, Duration::Off, Control::OffUnchecked, Control::OffUnchecked, false, true, Zones,
     false},
    {true, Control::On, Control::On, Duration::OnUnlessAlwaysOn, Control::On, Control::Off, true, true,
     ZonesOfFunction13, false},
};
constexpr int functionCount = int(sizeof(functionRows) / sizeof(functionRows[0]));

const FunctionRow& RowOf(int function)
{
    return function >= 0 && function < functionCount ? functionRows[function] : offRow;
}

bool CircuitControlOffered(int function)
{
    return (function >= 1 && function <= 3) || function == 5 || function == 6 || (function >= 9 && function <= 13);
}

bool DurationFollowsAlwaysOn(int function)
{
    return RowOf(function).duration == Duration::OnUnlessAlwaysOn;
}

void ApplyEnabling(std::initializer_list<QWidget*> widgets, Control control)
{
    if (control == Control::Keep || control == Control::Unchecked)
        return;
    for (QWidget* widget : widgets)
        widget->setEnabled(control == Control::On);
}

void ApplyToBox(QCheckBox* box, Control control)
{
    ApplyEnabling({box}, control);
    if (control == Control::Unchecked || control == Control::OffUnchecked)
        box->setChecked(false);
}

const QStringList loopSuffixes = {"\nпожарный", "\nтехнолог.",     "\nконтрол.",   "\nохранный",  "\nтревожный",
                                  "\nкруглосут.", "\nкнопка подтв.", "\nтамперный", "\nкнопка СКД"};

const QStringList faultFactorCaptions = {"Любая неисправность", "Разряд АКБ", "Отсутствие основного питания",
                                         "Вскрытие, не на охране", "Отсутствие связи с ПЦН"};
const QStringList securityFactorCaptions = {"Тревожная кнопка", "Принуждение", "Подбор ключа", "Вскрытие в охране",
                                            "Индикация времени входа/выхода"};

void ToMinimum(QSpinBox* box)
{
    if (box->value() != box->minimum())
        box->setValue(box->minimum());
}
}  // namespace

relayLineWidget::relayLineWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::relayLineWidget),
      activeColor(29, 140, 16)
{
    ui->setupUi(this);
    defaultColor = ButtonMark::Get(ui->pushButton1);
    factorBoxes = {ui->factor1ChBx, ui->factor2ChBx, ui->factor3ChBx, ui->factor4ChBx, ui->factor5ChBx};
    auto* mapper = new QSignalMapper(this);
    for (int i = 0; i < buttonCount; ++i) {
        QPushButton* button = findChild<QPushButton*>(QString("pushButton%1").arg(i + 1));
        buttons.append(button);
        mapper->setMapping(button, i);
        connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
    }
    connect(mapper, &QSignalMapper::mappedInt, this, &relayLineWidget::ButtonPressed);
}

relayLineWidget::~relayLineWidget()
{
    delete ui;
}

void relayLineWidget::SetButtonPrefix(const QString& prefix)
{
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->setText(prefix + QString::number(i + 1));
}

void relayLineWidget::SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                                  addrZoneSettings* addressZones, int deviceType, bool resetDurationEnabled)
{
    this->resetDurationEnabled = resetDurationEnabled;
    SetSettings(loops, zones, relay, addressZones, deviceType);
}

void relayLineWidget::SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                                  addrZoneSettings* addressZones, int deviceType)
{
    this->loops = loops;
    this->zones = zones;
    this->relay = &relay;
    this->addressZones = addressZones;
    this->deviceType = deviceType;
    relayFunction = relay.GetType();
    const bool shortDevice = deviceType == deviceConfiguration::K35Panel;
    for (int i = shortButtonCount; i < buttonCount; ++i)
        buttons[i]->setHidden(shortDevice);
    if (shortDevice)
        ui->controlChBx->setEnabled(false);
    DisconnectControls();
    bound = true;
    DataFill(false);
    ConnectControls();
}

void relayLineWidget::SetRelayType(int function)
{
    // Bits that a function without buttons kept out of sight go with it, as do those of a relay whose
    // new function has no buttons: only a change of function drops them.
    const bool keepsBits = RowOf(relayFunction).area && RowOf(function).area;
    relayFunction = function;
    DataFill(true);
    // Bits kept through the change name what the new function names: those it cannot use go.
    const quint32 usable = keepsBits ? UsableButtons() : 0;
    for (int i = 0; i < buttonCount; ++i) {
        if (!(usable & (1u << i)))
            relay->ClearBit(uint(i));
    }
    StateChanged();
}

void relayLineWidget::ConnectControls()
{
    controlLinks = {
        connect(ui->durationSpinBx, qOverload<int>(&QSpinBox::valueChanged), this, &relayLineWidget::DurationChanged),
        connect(ui->delaySpinBx, qOverload<int>(&QSpinBox::valueChanged), this, &relayLineWidget::DelayChanged),
        connect(ui->modeDurOnSpinBx, qOverload<int>(&QSpinBox::valueChanged), this,
                &relayLineWidget::ModeDurOnSpinChanged),
        connect(ui->modeDurOffSpinBx, qOverload<int>(&QSpinBox::valueChanged), this,
                &relayLineWidget::ModeDurOffSpinChanged),
        connect(ui->repeatSpinBx, qOverload<int>(&QSpinBox::valueChanged), this, &relayLineWidget::ModeRepSpinChanged),
        connect(ui->pauseSpinBx, qOverload<int>(&QSpinBox::valueChanged), this, &relayLineWidget::ModePauseSpinChanged),
        connect(ui->alwaysOnChBx, &QCheckBox::stateChanged, this, &relayLineWidget::AlwaysOnChanged),
        connect(ui->controlChBx, &QCheckBox::stateChanged, this, &relayLineWidget::ControlOnChanged),
        connect(ui->dirForceChBx, &QCheckBox::stateChanged, this, &relayLineWidget::DirForceChanged),
        connect(ui->factor1ChBx, &QCheckBox::stateChanged, this, &relayLineWidget::Factor1Changed),
        connect(ui->factor2ChBx, &QCheckBox::stateChanged, this, &relayLineWidget::Factor2Changed),
        connect(ui->factor3ChBx, &QCheckBox::stateChanged, this, &relayLineWidget::Factor3Changed),
        connect(ui->factor4ChBx, &QCheckBox::stateChanged, this, &relayLineWidget::Factor4Changed),
        connect(ui->factor5ChBx, &QCheckBox::stateChanged, this, &relayLineWidget::Factor5Changed),
        connect(ui->modeCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &relayLineWidget::RelayModeChanged),
    };
}

void relayLineWidget::DisconnectControls()
{
    for (const QMetaObject::Connection& link : qAsConst(controlLinks))
        disconnect(link);
    controlLinks.clear();
}

void relayLineWidget::DataFill(bool visionOnly)
{
    if (deviceType == deviceConfiguration::UnknownType)
        return;
    ApplyFunction();
    FillFactors();
    if (!RowOf(relayFunction).pulse) {
        if (ui->modeCmBx->currentIndex() != 0)
            ui->modeCmBx->setCurrentIndex(0);
        ResetPattern();
    }
    ShowButtons(UsableButtons());
    if (visionOnly)
        return;
    FillValues();
}

void relayLineWidget::ApplyFunction()
{
    const FunctionRow& row = RowOf(relayFunction);
    const bool reset = relayFunction == resetFunction;
    ui->expGpBx->setEnabled(false);
    ui->mainGpBx->setEnabled(reset ? resetDurationEnabled : row.main);
    ApplyEnabling({ui->modeLabel, ui->modeCmBx}, row.mode);
    ApplyEnabling({ui->delayLabel, ui->delaySpinBx, ui->delaySecLabel}, row.delay);
    if (row.delay == Control::OffAtMinimum)
        ToMinimum(ui->delaySpinBx);
    ApplyToBox(ui->alwaysOnChBx, row.alwaysOn);
    ApplyToBox(ui->dirForceChBx, row.dirForce);

    // Only the reset relay has a duration minimum above 0; keeping that minimum for the next
    // relay shown would raise its stored duration on mere viewing.
    ui->durationSpinBx->setMinimum(reset ? resetDurationMinS : 0);
    switch (row.duration) {
    case Duration::Keep:
        break;
    case Duration::Off:
        SetDurationEnabled(false);
        break;
    case Duration::OnUnlessAlwaysOn:
        if (!ui->alwaysOnChBx->isChecked())
            SetDurationEnabled(true);
        break;
    case Duration::On:
        SetDurationEnabled(true);
        break;
    case Duration::ResetOnly:
        SetDurationEnabled(resetDurationEnabled);
        break;
    }

    if (CircuitControlOffered(relayFunction))
        ui->controlChBx->setEnabled(deviceType != deviceConfiguration::K35Panel);
    else if (reset)
        ui->controlChBx->setEnabled(false);
    if (relayFunction == 0 || relayFunction == 3 || relayFunction == faultFunction || reset)
        ui->controlChBx->setChecked(false);

    const bool ownDeviceFaults =
        deviceType == deviceConfiguration::FirePanel || deviceType == deviceConfiguration::FireConsole;
    ui->expGpBx2->setEnabled(row.factors && !(relayFunction == faultFunction && ownDeviceFaults));
    ui->areaZoneGpBx->setEnabled(row.area);
    RenameForFunction();
    if (row.source != NoButtons) {
        buttonSource = row.source;
        SetName();
    }
}

void relayLineWidget::RenameForFunction()
{
    switch (relayFunction) {
    case 1:
    case 9:
    case 10:
    case 12:
        ui->areaZoneGpBx->setTitle("Параметры активации реле:");
        break;
    case resetFunction:
        ui->areaZoneGpBx->setTitle("Параметры деактивации реле:");
        break;
    default:
        break;
    }
    const QStringList* captions = nullptr;
    if (relayFunction == faultFunction)
        captions = &faultFactorCaptions;
    else if (relayFunction == 5 || relayFunction == 11 || relayFunction == 13)
        captions = &securityFactorCaptions;
    if (!captions)
        return;
    for (int i = 0; i < factorBoxes.size(); ++i)
        factorBoxes[i]->setText(captions->at(i));
}

void relayLineWidget::FillFactors()
{
    if (relayFunction == faultFunction) {
        // "Любая неисправность" covers the other four.
        const bool anyFault = relay->TestBit(factor1Bit);
        for (int i = 0; i < factorBoxes.size(); ++i) {
            if (!anyFault || i > 0)
                factorBoxes[i]->setEnabled(!anyFault);
        }
        return;
    }
    if (deviceType == deviceConfiguration::SecurityPanel || deviceType == deviceConfiguration::SecurityConsole
        || deviceType == deviceConfiguration::K35Panel || relayFunction == 5) {
        for (QCheckBox* box : qAsConst(factorBoxes))
            box->setEnabled(true);
        return;
    }
    for (QCheckBox* box : qAsConst(factorBoxes))
        box->setChecked(false);
}

void relayLineWidget::ResetPattern()
{
    for (QSpinBox* box : {ui->modeDurOnSpinBx, ui->modeDurOffSpinBx, ui->pauseSpinBx, ui->repeatSpinBx})
        ToMinimum(box);
}

// A value outside a box's range shows at its nearest end, an unknown pulse mode as none: the record
// keeps both until the user sets them.
void relayLineWidget::FillValues()
{
    ui->durationSpinBx->setValue(relay->GetDuration());
    ui->delaySpinBx->setValue(relay->GetDelay());
    ui->modeDurOnSpinBx->setValue(relay->GetDurOn());
    ui->modeDurOffSpinBx->setValue(relay->GetDurOff());
    ui->pauseSpinBx->setValue(relay->GetPause());
    ui->repeatSpinBx->setValue(relay->GetRepeat());

    ui->controlChBx->setChecked(relay->TestBit(controlBit));
    ui->dirForceChBx->setChecked(relay->TestBit(dirForceBit));
    ui->alwaysOnChBx->setChecked(relay->TestBit(alwaysOnBit));
    if (DurationFollowsAlwaysOn(relayFunction))
        SetDurationEnabled(!relay->TestBit(alwaysOnBit));
    for (int i = 0; i < factorBoxes.size(); ++i)
        factorBoxes[i]->setChecked(relay->TestBit(factor1Bit - uint(i)));

    if (relay->GetMode() == customMode)
        ui->expGpBx->setEnabled(true);
    ui->modeCmBx->setCurrentIndex(relay->GetMode() < modeCount ? relay->GetMode() : -1);
}

void relayLineWidget::SetDurationEnabled(bool on)
{
    ApplyEnabling({ui->durationLabel, ui->durationSpinBx, ui->durationSecLabel}, on ? Control::On : Control::Off);
}

// Showing a relay leaves the record alone: a relay read with bits its function does not use keeps
// them until the user changes the function; a loop or zone that an edit took away has left every
// relay through the configuration.
void relayLineWidget::StateChanged()
{
    if (bound)
        ShowButtons(UsableButtons());
}

quint32 relayLineWidget::UsableButtons() const
{
    quint32 usable = 0;
    if (buttonSource == Zones || buttonSource == ZonesOfFunction13) {
        for (int i = 0; i < buttonCount; ++i) {
            if (zones->Exists(quint16(i)))
                usable |= 1u << i;
        }
        return usable | addressZones->GetUsedAreas();
    }
    for (int i = 0; i < buttonCount; ++i) {
        const ZoneSettings& loop = (*loops)[i];
        const int mode = loop.GetMode();
        bool fits = false;
        if (buttonSource == FireLoops)
            fits = mode == 0;
        else if (buttonSource == SecurityLoops)
            fits = mode >= 3 && mode <= 7;
        else if (buttonSource == AccessLoops)
            fits = mode == 8;
        if (loop.GetType() != 0 && fits && (boardLoops >> i) & 1u)
            usable |= 1u << i;
    }
    return usable;
}

// A function without buttons shows none of its bits.
void relayLineWidget::ShowButtons(quint32 usable)
{
    const bool area = RowOf(relayFunction).area;
    for (int i = 0; i < buttonCount; ++i) {
        buttons[i]->setEnabled(usable & (1u << i));
        ButtonMark::Set(buttons[i], area && relay->TestBit(uint(i)) ? activeColor : defaultColor);
    }
}

void relayLineWidget::SetName()
{
    if (!bound || !ui->areaZoneGpBx->isEnabledTo(this))
        return;
    for (int i = 0; i < buttonCount; ++i) {
        const QString number = QString::number(i + 1);
        if (buttonSource == Zones || buttonSource == ZonesOfFunction13) {
            buttons[i]->setText("Зона " + number);
            continue;
        }
        buttons[i]->setText("Шлейф " + number + LoopCaption::Suffix((*loops)[i], (boardLoops >> i) & 1u, loopSuffixes));
    }
}

void relayLineWidget::ButtonPressed(int index)
{
    if (!bound)
        return;
    const bool active = ButtonMark::Get(buttons[index]) == activeColor;
    ButtonMark::Set(buttons[index], active ? defaultColor : activeColor);
    if (active)
        relay->ClearBit(uint(index));
    else
        relay->SetBit(uint(index));
}

void relayLineWidget::DurationChanged(int data)
{
    relay->SetDuration(quint16(data));
}

void relayLineWidget::DelayChanged(int data)
{
    relay->SetDelay(quint16(data));
}

void relayLineWidget::ModeDurOnSpinChanged(int data)
{
    relay->SetDurOn(quint16(data));
}

void relayLineWidget::ModeDurOffSpinChanged(int data)
{
    relay->SetDurOff(quint16(data));
}

void relayLineWidget::ModeRepSpinChanged(int data)
{
    relay->SetRepeat(quint8(data));
}

void relayLineWidget::ModePauseSpinChanged(int data)
{
    relay->SetPause(quint16(data));
}

void relayLineWidget::SetMaskBit(uint bit, int state)
{
    if (state != 0)
        relay->SetBit(bit);
    else
        relay->ClearBit(bit);
}

void relayLineWidget::AlwaysOnChanged(int state)
{
    SetMaskBit(alwaysOnBit, state);
    if (DurationFollowsAlwaysOn(relayFunction))
        SetDurationEnabled(state == 0);
}

void relayLineWidget::ControlOnChanged(int state)
{
    SetMaskBit(controlBit, state);
}

void relayLineWidget::DirForceChanged(int state)
{
    SetMaskBit(dirForceBit, state);
}

void relayLineWidget::Factor1Changed(int state)
{
    SetMaskBit(factor1Bit, state);
    if (relayFunction != faultFunction)
        return;
    for (QCheckBox* box : {ui->factor2ChBx, ui->factor3ChBx, ui->factor4ChBx, ui->factor5ChBx})
        box->setEnabled(state == 0);
}

void relayLineWidget::Factor2Changed(int state)
{
    SetMaskBit(factor1Bit - 1, state);
}

void relayLineWidget::Factor3Changed(int state)
{
    SetMaskBit(factor1Bit - 2, state);
}

void relayLineWidget::Factor4Changed(int state)
{
    SetMaskBit(factor1Bit - 3, state);
}

void relayLineWidget::Factor5Changed(int state)
{
    SetMaskBit(factor5Bit, state);
}

void relayLineWidget::RelayModeChanged(int index)
{
    relay->SetMode(quint8(index));
    ui->expGpBx->setEnabled(index == customMode);
    if (index >= 0 && index < customMode)
        ResetPattern();
}
