/*
 * Shows one relay record and writes the user's changes straight back into it. SetSettings stores
 * the pointers and calls DataFill, which takes the controls' connections down, derives from the
 * function table what is enabled, loads captions, buttons and values, and connects again. Between
 * fills, each control's slot updates its own field or mask bit, and a few also adjust dependent
 * controls. The loop or zone buttons stay connected throughout, since recolouring or renaming them
 * raises no click.
 */
#include "editors/relayLineWidget.h"

#include "editors/ButtonMark.h"
#include "editors/ListItems.h"
#include "editors/LoopCaption.h"
#include "model/AreaSettings.h"
#include "model/RelayFunctions.h"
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
// The last of the five modes and the one whose pulse pattern the user may edit; modes 0 to 3 send
// the pattern boxes to their minimum when chosen.
constexpr int customMode = 4;
constexpr int modeCount = 5;
constexpr int resetFunction = RelayFunctions::reset;
constexpr int faultFunction = RelayFunctions::fault;

// Activation mask bits; bits 0..23 are the loops or zones.
constexpr uint factor5Bit = 24;
constexpr uint factor1Bit = 28;
constexpr uint alwaysOnBit = 29;
constexpr uint dirForceBit = 30;
constexpr uint controlBit = 31;

// How the duration controls are enabled: OnUnlessAlwaysOn turns them off while the always-on bit
// is set, ResetOnly follows the resetDurationEnabled value given to SetSettings.
enum class Duration : quint8 { Off, OnUnlessAlwaysOn, On, ResetOnly };

// What the page offers under a function. A control inside a group the function switches off keeps
// the form's state, enabled, so that it shows the same whichever relay was shown before.
struct FunctionRow
{
    bool main;
    bool mode;
    bool delay;
    Duration duration;
    bool alwaysOn;
    bool dirForce;
    bool factors;
};

// Used for functions 0 and 7 and for any number outside the table.
constexpr FunctionRow offRow = {false, true, true, Duration::On, true, true, false};
constexpr FunctionRow alarmRow = {true, true, true, Duration::OnUnlessAlwaysOn, true, false, false};
// Indexed by function number, 0 to 13, so the position of a row is its meaning: inserting one in
// the middle would shift the functions after it.
constexpr FunctionRow functionRows[] = {
    offRow,
    alarmRow,
    {true, false, true, Duration::OnUnlessAlwaysOn, true, true, false},
    {true, false, false, Duration::Off, false, false, false},
    // The factor group of function 4 depends on the device type as well.
    {false, true, true, Duration::On, true, true, true},
    {true, true, true, Duration::OnUnlessAlwaysOn, true, false, true},
    {true, false, false, Duration::On, false, false, false},
    offRow,
    // The main group and the duration of function 8 also depend on resetDurationEnabled.
    {true, false, false, Duration::ResetOnly, false, false, false},
    alarmRow,
    alarmRow,
    {true, false, false, Duration::Off, false, false, false},
    {true, false, false, Duration::Off, false, false, false},
    {true, true, true, Duration::OnUnlessAlwaysOn, true, false, true},
};
constexpr int functionCount = int(sizeof(functionRows) / sizeof(functionRows[0]));

// The range check lets a record with an unknown function, say 14, be shown with the main group off
// instead of reading past the table.
const FunctionRow& RowOf(int function)
{
    return function >= 0 && function < functionCount ? functionRows[function] : offRow;
}

bool DurationFollowsAlwaysOn(int function)
{
    return RowOf(function).duration == Duration::OnUnlessAlwaysOn;
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(on);
}

const QStringList loopSuffixes = {"\nпожарный", "\nтехнолог.",     "\nконтрол.",   "\nохранный",  "\nтревожный",
                                  "\nкруглосут.", "\nкнопка подтв.", "\nтамперный", "\nкнопка СКД"};

// Five captions in factor box order: the first goes to mask bit 28, the last to bit 24.
// RenameForFunction indexes by box, so a caption list needs an entry for each box.
const QStringList faultFactorCaptions = {"Любая неисправность", "Разряд АКБ", "Отсутствие основного питания",
                                         "Вскрытие, не на охране", "Отсутствие связи с ПЦН"};
const QStringList securityFactorCaptions = {"Тревожная кнопка", "Принуждение", "Подбор ключа", "Вскрытие в охране",
                                            "Индикация времени входа/выхода"};

// Where the connections are up, the change signal carries the minimum into the record. A box
// already at its minimum raises nothing, and the record stays as it is.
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
    // Taken before any button is marked; later it is the colour that stands for a cleared bit.
    defaultColor = ButtonMark::Get(ui->pushButton1);
    factorBoxes = {ui->factor1ChBx, ui->factor2ChBx, ui->factor3ChBx, ui->factor4ChBx, ui->factor5ChBx};
    // Form captions and title must be saved before the first RenameForFunction call, which
    // overwrites them.
    for (QCheckBox* box : qAsConst(factorBoxes))
        formFactorCaptions << box->text();
    formAreaTitle = ui->areaZoneGpBx->title();
    auto* mapper = new QSignalMapper(this);
    for (int i = 0; i < buttonCount; ++i) {
        // The form has to contain pushButton1 to pushButton24. The index in the list is also the
        // mask bit: pushButton5 has index 4 and switches bit 4.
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

void relayLineWidget::SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                                  addrZoneSettings* addressZones, int deviceType, bool resetDurationEnabled)
{
    // Stored before forwarding, because the fill at the end of the other overload already reads
    // it. Calling that overload directly keeps the value from last time, false at first.
    this->resetDurationEnabled = resetDurationEnabled;
    SetSettings(loops, zones, relay, addressZones, deviceType);
}

// Keeps the addresses of all the arguments, the relay reference included, so they must stay valid
// while the page is bound. ShowButtons dereferences loops, zones and addressZones, so none may be
// null when a known device type is shown.
void relayLineWidget::SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                                  addrZoneSettings* addressZones, int deviceType)
{
    this->loops = loops;
    this->zones = zones;
    this->relay = &relay;
    this->addressZones = addressZones;
    this->deviceType = deviceType;
    const bool shortDevice = deviceType == deviceConfiguration::K35Panel;
    // Runs on every bind, so buttons 13 to 24 hidden for one device come back for the next.
    for (int i = shortButtonCount; i < buttonCount; ++i)
        buttons[i]->setHidden(shortDevice);
    bound = true;
    DataFill();
}

void relayLineWidget::ConnectControls()
{
    // The handles are kept so that exactly these links can be cut during a fill: valueChanged,
    // stateChanged and currentIndexChanged are raised by program changes too.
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

// Every control is set from the bound records alone, with the controls' connections down: what the
// page shows is the same whichever relay or function it showed before, and showing writes nothing.
void relayLineWidget::DataFill()
{
    if (!bound || deviceType == deviceConfiguration::UnknownType)
        return;
    DisconnectControls();
    // Has to precede FillValues, since it sets the duration minimum. After a reset relay, a
    // duration of 0 would otherwise be raised to the old minimum on display.
    ApplyFunction();
    FillFactors();
    ShowButtons();
    SetName();
    FillValues();
    ConnectControls();
}

void relayLineWidget::ApplyFunction()
{
    const int function = relay->GetType();
    const FunctionRow& row = RowOf(function);
    const bool reset = function == resetFunction;
    ui->mainGpBx->setEnabled(reset ? resetDurationEnabled : row.main);
    SetEnabled({ui->modeLabel, ui->modeCmBx}, row.mode);
    SetEnabled({ui->delayLabel, ui->delaySpinBx, ui->delaySecLabel}, row.delay);
    ui->alwaysOnChBx->setEnabled(row.alwaysOn);
    ui->dirForceChBx->setEnabled(row.dirForce);

    // Only the reset relay has a duration minimum above 0; keeping that minimum for the next
    // relay shown would raise its stored duration on mere viewing.
    ui->durationSpinBx->setMinimum(reset ? RelayFunctions::resetDurationMinS : 0);
    switch (row.duration) {
    case Duration::Off:
        SetDurationEnabled(false);
        break;
    case Duration::OnUnlessAlwaysOn:
        // Asks the record, because the always-on box still shows the previous relay until
        // FillValues runs.
        SetDurationEnabled(!relay->TestBit(alwaysOnBit));
        break;
    case Duration::On:
        SetDurationEnabled(true);
        break;
    case Duration::ResetOnly:
        SetDurationEnabled(resetDurationEnabled);
        break;
    }
    ui->controlChBx->setEnabled(deviceType != deviceConfiguration::K35Panel && !reset);

    const bool ownDeviceFaults =
        deviceType == deviceConfiguration::FirePanel || deviceType == deviceConfiguration::FireConsole;
    // Rows 4, 5 and 13 offer factors; for the fault function, FirePanel and FireConsole withdraw
    // them again.
    ui->expGpBx2->setEnabled(row.factors && !(function == faultFunction && ownDeviceFaults));
    ui->areaZoneGpBx->setEnabled(RelayFunctions::SourceOf(function) != RelayFunctions::Source::None);
    RenameForFunction();
}

void relayLineWidget::RenameForFunction()
{
    const int function = relay->GetType();
    // Starting from the form's own title and captions clears whatever the previously shown
    // function had put there.
    QString title = formAreaTitle;
    if (function == 1 || function == 9 || function == 10 || function == 12)
        title = "Параметры активации реле:";
    else if (function == resetFunction)
        title = "Параметры деактивации реле:";
    ui->areaZoneGpBx->setTitle(title);
    const QStringList* captions = &formFactorCaptions;
    if (function == faultFunction)
        captions = &faultFactorCaptions;
    else if (function == 5 || function == 11 || function == 13)
        captions = &securityFactorCaptions;
    for (int i = 0; i < factorBoxes.size(); ++i)
        factorBoxes[i]->setText(captions->at(i));
}

// "Любая неисправность" of a fault relay covers the other four.
void relayLineWidget::FillFactors()
{
    const bool anyFault = relay->GetType() == faultFunction && relay->TestBit(factor1Bit);
    for (int i = 0; i < factorBoxes.size(); ++i)
        factorBoxes[i]->setEnabled(i == 0 || !anyFault);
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
    // Counts down from bit 28: box 0 reads bit 28, box 1 bit 27, box 4 bit 24. The Factor slots
    // must write the same bits.
    for (int i = 0; i < factorBoxes.size(); ++i)
        factorBoxes[i]->setChecked(relay->TestBit(factor1Bit - uint(i)));

    ui->expGpBx->setEnabled(relay->GetMode() == customMode);
    // Mode 3 selects entry 3, while mode 7 selects none. The box is disconnected at this point, so
    // the -1 does not reach the record.
    ui->modeCmBx->setCurrentIndex(relay->GetMode() < modeCount ? relay->GetMode() : -1);
}

void relayLineWidget::ResetPattern()
{
    for (QSpinBox* box : {ui->modeDurOnSpinBx, ui->modeDurOffSpinBx, ui->pauseSpinBx, ui->repeatSpinBx})
        ToMinimum(box);
}

void relayLineWidget::SetDurationEnabled(bool on)
{
    SetEnabled({ui->durationLabel, ui->durationSpinBx, ui->durationSecLabel}, on);
}

// Showing a relay leaves the record alone: a relay read with bits its function does not use keeps
// them until the user changes the function; a loop or zone that an edit took away has left every
// relay through the configuration. A function without buttons shows none of its bits.
void relayLineWidget::ShowButtons()
{
    const quint32 usable = RelayFunctions::Usable(relay->GetType(), *loops, *zones, *addressZones, boardLoops);
    const bool area = RelayFunctions::SourceOf(relay->GetType()) != RelayFunctions::Source::None;
    for (int i = 0; i < buttonCount; ++i) {
        // Enabling follows what the function may use, colour follows the stored bit: a set bit
        // that is not usable shows as marked but cannot be clicked.
        buttons[i]->setEnabled(usable & (1u << i));
        ButtonMark::Set(buttons[i], area && relay->TestBit(uint(i)) ? activeColor : defaultColor);
    }
}

// Buttons of a function without them keep the zone captions the form starts with.
void relayLineWidget::SetName()
{
    const RelayFunctions::Source source = RelayFunctions::SourceOf(relay->GetType());
    const bool zoneCaptions = source == RelayFunctions::Source::Zones || source == RelayFunctions::Source::None;
    for (int i = 0; i < buttonCount; ++i) {
        const QString number = QString::number(i + 1);
        if (zoneCaptions) {
            buttons[i]->setText(ListItems::zonePrefix + number);
            continue;
        }
        // Runs for all 24 indexes even when the upper 12 buttons are hidden, so the loop vector
        // must hold 24 entries here.
        buttons[i]->setText("Шлейф " + number + LoopCaption::Suffix((*loops)[i], (boardLoops >> i) & 1u, loopSuffixes));
    }
}

void relayLineWidget::ButtonPressed(int index)
{
    // Needed because the buttons are connected from the constructor on, before any relay is bound;
    // the other slots are first connected by a fill.
    if (!bound)
        return;
    // The button's colour is the state being toggled. It agrees with the record because
    // ShowButtons sets it from the bit and each press changes both.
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

// state is a Qt check state, 0 for unticked and 2 for ticked, so any non-zero value sets the bit.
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
    // Repeats the ApplyFunction rule for a live edit: functions 1, 2, 5, 9, 10 and 13 lose the
    // duration controls while the box is ticked, the others keep their state.
    if (DurationFollowsAlwaysOn(relay->GetType()))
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
    // Only for a fault relay does the first factor cover the rest. The other four are then
    // disabled, but their ticks and mask bits remain.
    if (relay->GetType() != faultFunction)
        return;
    for (QCheckBox* box : {ui->factor2ChBx, ui->factor3ChBx, ui->factor4ChBx, ui->factor5ChBx})
        box->setEnabled(state == 0);
}

void relayLineWidget::Factor2Changed(int state)
{
    // 28 - 1 = bit 27, the bit FillValues reads for the second box.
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
    // The pattern boxes are connected here, so each one that moves to its minimum also updates the
    // record. Mode 4 skips this and leaves the current pattern as the starting point for editing.
    if (index >= 0 && index < customMode)
        ResetPattern();
}
