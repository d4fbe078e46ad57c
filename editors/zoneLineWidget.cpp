/*
 * Shows and edits one loop's settings record, which the row is bound to but does not own.
 * SetSettings stores the record and the device family, fills the type and mode combos for that
 * family and calls UpdateModeFields(false) to load the controls. User edits go the other way: a
 * slot writes the record, and the type, mode and fourth combo slots then call
 * UpdateModeFields(true) to refit the dependent controls. Values are loaded with signals blocked,
 * so that showing a record does not count as editing it. Mode codes index the layout table, so
 * they must be 0 to 8.
 */
#include "editors/zoneLineWidget.h"

#include "model/ZoneSettings.h"
#include "ui_zoneLineWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <iterator>
#include <vector>

namespace {

// A combo's text and the code the record stores for it. In the tables below an item's position
// equals its code, which Fill and ShowCode rely on when they index by code.
struct CodeItem
{
    const char* text;
    int code;
};

const CodeItem typeItems[] = {
    {"Отключен", 0},
    {"Нормально-замкнутый", 1},
    {"Нормально-разомкнутый", 2},
};

const CodeItem modeItems[] = {
    {"Пожарный", 0},          {"Технологический", 1},  {"Контрольный", 2},
    {"Охранный", 3},          {"Тревожный", 4},        {"Круглосуточный Тревожный", 5},
    {"Кнопка подтвержд.", 6}, {"Тамперный", 7},        {"Кнопка СКД", 8},
};

// LastFamily, 3, is accepted as a family but has no row in familyCodes: its type and mode combos
// stay empty and its captions are those of the combined family.
enum Family { FireFamily = 0, SecurityFamily = 1, CombinedFamily = 2, LastFamily = 3 };

// The inclusive ranges of type and mode codes a family offers. The security row offers types 0 to
// 1 and modes 3 to 8, so its first mode item is code 3, not 0.
struct FamilyCodes
{
    int deviceKind;
    int firstType, lastType;
    int firstMode, lastMode;
};

const FamilyCodes familyCodes[] = {
    {ZoneSettings::KindFire, 0, 2, 0, 2},
    {ZoneSettings::KindSecurity, 0, 1, 3, 8},
    {ZoneSettings::KindCombined, 0, 2, 0, 8},
};

// parameterModes is a count: modes 0 to 2 have parameter items, and the arrays below are sized by
// it. Modes from 3 up have none.
enum Mode { FireMode = 0, TechnologicalMode = 1, ControlMode = 2, parameterModes = 3 };

// The parameter combos of the three modes that have parameters.
const char* const param3Captions[parameterModes] = {"Сработка от:", "Запуск независимо от режима направления:",
                                                    "Усл. успешного пуска:"};
const char* const param4Captions[parameterModes] = {"Верификация:", "", "Усл. автоматического пуска:"};
const QStringList param3Items[parameterModes] = {{"Одного датчика", "Двух датчиков"}, {"Нет", "Да"},
                                                 {"Не отслеживать", "Шлейф сработал"}};
const QStringList param4Items[parameterModes] = {{"Отключена", "Включена"}, {" ", " "},
                                                 {"Не отслеживать", "Шлейф в сработке", "Шлейф в норме"}};
constexpr int normalLoopCondition = 2;
constexpr int lowByte = 0xFF;

// The time captions of the fire, security and combined families.
const char* const spin1Captions[] = {"Время сброса:", "Время на вход:", "Время сброса:"};
const char* const spin2Captions[] = {"Время перезапроса:", "Время на выход:", "Время перезапроса:"};
const char* const spin3Caption = "Реакция шлейфа:";
// The first unit is the Latin letter c, the second the Cyrillic one, as the panels' manuals print them.
const char* const spin1Unit = "c";
const char* const spin2Unit = "\u0441";
const char* const spin3Unit = "мс";

constexpr int minResetS = 2;
constexpr int maxResetS = 60;
constexpr int minRequeryS = 2;
constexpr int maxRequeryS = 250;
constexpr int maxTimeS = 255;
constexpr int minReactionMs = 60;
constexpr int maxReactionMs = 750;

// WhileVerified enables a control only while the record's verification is on; in the layout table
// just the fire mode uses it.
enum Use { Off, On, WhileVerified };
enum Sight { Hide, Show };

// What each mode offers: the parameter combos, the entry/reset and exit/re-query times. The times a
// security mode does not use stay in sight, disabled with what the loop holds, so that a row looks
// the same whichever loop or device it showed before.
struct ModeLayout
{
    Use g3, g4, s1, s2;
    Sight g3Seen, g4Seen, s1Seen, s2Seen;
};

// Indexed by mode code, so the rows must keep the order of modeItems. Row 6, for example, enables
// the first time box and leaves the second visible but disabled.
const ModeLayout modeLayouts[] = {
    {On, On, WhileVerified, WhileVerified, Show, Show, Show, Show},
    {On, Off, Off, Off, Show, Hide, Hide, Hide},
    {On, On, Off, Off, Show, Show, Hide, Hide},
    {Off, Off, On, On, Hide, Hide, Show, Show},
    {Off, Off, Off, Off, Hide, Hide, Show, Show},
    {Off, Off, Off, Off, Hide, Hide, Show, Show},
    {Off, Off, On, Off, Hide, Hide, Show, Show},
    {Off, Off, Off, Off, Hide, Hide, Show, Show},
    {Off, Off, Off, On, Hide, Hide, Show, Show},
};

// Goes from the shown text back to the code, since a combo's index is not its code: the security
// family's index 0 is mode 3. A text not in the table gives 0.
int CodeOf(const CodeItem* items, int count, const QString& text)
{
    for (int i = 0; i < count; ++i) {
        if (text == items[i].text)
            return items[i].code;
    }
    return 0;
}

void Fill(QComboBox* combo, const CodeItem* items, int first, int last)
{
    combo->clear();
    for (int code = first; code <= last; ++code)
        combo->addItem(items[code].text);
}

// A code the combo does not offer shows no item rather than another code's.
void ShowCode(QComboBox* combo, const CodeItem* items, int count, int code)
{
    // A code can be in the table but not in the combo: findText then gives -1, which selects
    // nothing. Mode 4 in a fire row ends that way.
    combo->setCurrentIndex(code >= 0 && code < count ? combo->findText(items[code].text) : -1);
}

void ShowIndex(QComboBox* combo, int index)
{
    if (index < combo->count())
        combo->setCurrentIndex(index);
}

void Apply(QWidget* widget, Sight sight)
{
    widget->setVisible(sight == Show);
}

using Mute = std::vector<QSignalBlocker>;

// Blocks the signals of the controls for as long as the caller keeps the result, so it must be
// held in a named variable. Each blocker restores the state it found, so a nested mute that ends
// early does not unblock what an outer one still holds.
Mute MuteAll(std::initializer_list<QObject*> controls)
{
    Mute blockers;
    blockers.reserve(controls.size());
    for (QObject* control : controls)
        blockers.emplace_back(control);
    return blockers;
}

}

zoneLineWidget::zoneLineWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::zoneLineWidget)
{
    ui->setupUi(this);
    reservedWidth3 = ui->cmBx3->minimumWidth();
    reservedWidth4 = ui->cmBx4->minimumWidth();
    ui->cmBx1Label->setText("Режим работы шлейфа:");
    ui->cmBx2Label->setText("Тип шлейфа:");
    ui->pasteButton->setEnabled(false);
    ui->copyButton->setToolTip("Копировать");
    ui->pasteButton->setToolTip("Вставить");
    ui->disableLaunchChBx->setText("Останавливать пуск");
    // What a loop's mode hides keeps its room, so the rows of the loops stay lined up.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QSizePolicy policy = control->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
    }
    connect(ui->copyButton, &QPushButton::clicked, this, &zoneLineWidget::CopyGo);
    connect(ui->pasteButton, &QPushButton::clicked, this, &zoneLineWidget::PasteGo);
    // Controls edit nothing before the first binding: the slots need a bound record.
    connect(ui->cmBx1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { CmBx1IndexChanged(ui->cmBx1->itemText(i)); });
    // The lambdas turn the index into its text; a cleared combo gives index -1, whose empty text
    // the slots ignore.
    connect(ui->cmBx2, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { CmBx2IndexChanged(ui->cmBx2->itemText(i)); });
    connect(ui->cmBx3, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &zoneLineWidget::CmBx3IndexChanged);
    connect(ui->cmBx4, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &zoneLineWidget::CmBx4IndexChanged);
    connect(ui->spinBox1, QOverload<int>::of(&QSpinBox::valueChanged), this, &zoneLineWidget::SpinBx1DataChanged);
    connect(ui->spinBox2, QOverload<int>::of(&QSpinBox::valueChanged), this, &zoneLineWidget::SpinBx2DataChanged);
    connect(ui->spinBox3, QOverload<int>::of(&QSpinBox::valueChanged), this, &zoneLineWidget::SpinBx3DataChanged);
    connect(ui->disableLaunchChBx, &QCheckBox::stateChanged, this, &zoneLineWidget::DisableLaunchChanged);
}

zoneLineWidget::~zoneLineWidget()
{
    delete ui;
}

void zoneLineWidget::SetCaption(const QString& text, int index)
{
    ui->nameLabel->setText(text);
    loopIndex = index;
}

void zoneLineWidget::SetSettings(ZoneSettings& bound, int familyIndex)
{
    // A family above 3 is refused whole: the row stays bound to the record it had.
    if (familyIndex > LastFamily)
        return;
    family = familyIndex;
    settings = &bound;
    const Mute mute = MuteAll({ui->cmBx1, ui->cmBx2, ui->cmBx3, ui->cmBx4, ui->spinBox1, ui->spinBox2, ui->spinBox3,
                               ui->disableLaunchChBx});
    // Showing the loop leaves what it holds, a code its family does not offer included, until the
    // user sets another.
    FillCombos();
    // Needs the combos filled first, as codes are shown by finding their text among the items.
    UpdateModeFields(false);
}

void zoneLineWidget::FillCombos()
{
    if (family == filledFamily)
        return;
    filledFamily = family;
    ui->cmBx1->clear();
    ui->cmBx2->clear();
    // Both combos stay empty for this family, and familyCodes[3] would lie past the table.
    if (family == LastFamily)
        return;
    const FamilyCodes& codes = familyCodes[family];
    Fill(ui->cmBx1, typeItems, codes.firstType, codes.lastType);
    Fill(ui->cmBx2, modeItems, codes.firstMode, codes.lastMode);
    // Limits the modes to those with parameters. Fire gives 0 to 2; security gives 3 to 2, an
    // empty range, so the present widths are kept.
    ReserveParameterRoom(codes.firstMode, qMin(codes.lastMode, parameterModes - 1));
}

// The parameter combos keep the room of their widest items in any mode of the family: a row
// then stands still when its mode changes, and rows of different modes line up.
void zoneLineWidget::ReserveParameterRoom(int firstMode, int lastMode)
{
    int widest3 = 0;
    int widest4 = 0;
    // Fills the combos with each mode's items to measure them, which leaves the last mode's items
    // in place; UpdateModeFields then puts in those of the loop's own mode.
    for (int mode = firstMode; mode <= lastMode; ++mode) {
        ShowParameterItems(mode);
        widest3 = qMax(widest3, ui->cmBx3->sizeHint().width());
        widest4 = qMax(widest4, ui->cmBx4->sizeHint().width());
    }
    reservedWidth3 = qMax(ui->cmBx3->minimumWidth(), widest3);
    reservedWidth4 = qMax(ui->cmBx4->minimumWidth(), widest4);
    ui->cmBx3->setMinimumWidth(reservedWidth3);
    ui->cmBx4->setMinimumWidth(reservedWidth4);
}

void zoneLineWidget::ShowCodes()
{
    const Mute mute = MuteAll({ui->cmBx1, ui->cmBx2, ui->spinBox3});
    ShowCode(ui->cmBx1, typeItems, int(std::size(typeItems)), settings->GetType());
    ShowCode(ui->cmBx2, modeItems, int(std::size(modeItems)), settings->GetMode());
    ui->spinBox3->setRange(minReactionMs, maxReactionMs);
    ui->spinBox3->setValue(settings->GetReactionTime());
}

// Brings the controls in line with the record. With afterEdit false everything is loaded from it;
// with true, only what depends on the mode, the type or the verification is refitted. A mode
// change after an edit also resets the record's parameters and puts both time boxes at their
// minimum, 2 in the fire mode and 0 elsewhere. Does nothing before a record is bound.
void zoneLineWidget::UpdateModeFields(bool afterEdit)
{
    if (!settings)
        return;
    if (!afterEdit)
        ShowCodes();
    // setRange clamps the value and would emit valueChanged, so without the mute a new range would
    // write times to the record.
    const Mute mute = MuteAll({ui->cmBx3, ui->cmBx4, ui->spinBox1, ui->spinBox2, ui->spinBox3, ui->disableLaunchChBx});
    const int mode = settings->GetMode();
    const bool modeChanged = mode != lastMode;
    // An edit that keeps the mode, such as switching the verification, skips this: the items,
    // captions and ranges already fit, and the parameters must not be reset.
    if (!afterEdit || modeChanged) {
        if (mode < parameterModes)
            ShowParameterItems(mode);
        else
            ClearParameterItems();
        const int captions = qMin(family, int(CombinedFamily));
        ui->spinBx1Label->setText(spin1Captions[captions]);
        ui->spinBx2Label->setText(spin2Captions[captions]);
        ui->spinBx3Label->setText(spin3Caption);
        ui->spinBx1ExpLabel->setText(spin1Unit);
        ui->spinBx2ExpLabel->setText(spin2Unit);
        ui->spinBx3ExpLabel->setText(spin3Unit);
        if (afterEdit)
            settings->ResetParams();
        if (mode == FireMode) {
            ui->spinBox1->setRange(minResetS, maxResetS);
            ui->spinBox2->setRange(minRequeryS, maxRequeryS);
        } else {
            ui->spinBox1->setRange(0, maxTimeS);
            ui->spinBox2->setRange(0, maxTimeS);
        }
    }
    if (mode == ControlMode) {
        ui->disableLaunchChBx->setChecked(settings->GetStopLaunch());
        ui->disableLaunchChBx->show();
        // Must precede EnableForMode, which disables the box again when the loop is off.
        ui->disableLaunchChBx->setEnabled(settings->GetAutoLaunchCond() == normalLoopCondition);
    } else {
        ui->disableLaunchChBx->hide();
    }
    EnableForMode(mode, settings->GetType());
    ShowForMode(mode);
    // Loading comes after the items and ranges are in place; an entry time of 200 would be cut to
    // 60 if the fire mode's range still held.
    if (!afterEdit)
        LoadValues(mode);
    else if (modeChanged) {
        ui->spinBox1->setValue(ui->spinBox1->minimum());
        ui->spinBox2->setValue(ui->spinBox2->minimum());
    }
    lastMode = mode;
}

void zoneLineWidget::ShowParameterItems(int mode)
{
    if (mode == shownParameterMode) {
        // As refilled: the first item shown.
        ui->cmBx3->setCurrentIndex(0);
        ui->cmBx4->setCurrentIndex(0);
        return;
    }
    shownParameterMode = mode;
    ui->cmBx3->clear();
    ui->cmBx3->addItems(param3Items[mode]);
    ui->cmBx4->clear();
    ui->cmBx4->addItems(param4Items[mode]);
    ui->cmBx3Label->setText(param3Captions[mode]);
    ui->cmBx4Label->setText(param4Captions[mode]);
}

// The hidden parameter boxes keep their room: a mode without them leaves them as a row that never
// showed one holds them, so that no mode shown before widens the row or its column.
void zoneLineWidget::ClearParameterItems()
{
    if (shownParameterMode == -1)
        return;
    shownParameterMode = -1;
    for (QComboBox* box : {ui->cmBx3, ui->cmBx4}) {
        box->clear();
        // A combo keeps the least width it measured for its items until its style changes.
        QEvent restyled(QEvent::StyleChange);
        QCoreApplication::sendEvent(box, &restyled);
    }
    for (QLabel* caption : {ui->cmBx3Label, ui->cmBx4Label}) {
        caption->clear();
        caption->setMinimumWidth(0);
    }
    ui->cmBx3->setMinimumWidth(reservedWidth3);
    ui->cmBx4->setMinimumWidth(reservedWidth4);
}

// Spin 0 is the reset or entry time, 1 the re-query or exit time, 2 the reaction time; box,
// caption and unit change together.
void zoneLineWidget::EnableSpin(int spin, bool on)
{
    QWidget* const parts[][3] = {{ui->spinBox1, ui->spinBx1Label, ui->spinBx1ExpLabel},
                                 {ui->spinBox2, ui->spinBx2Label, ui->spinBx2ExpLabel},
                                 {ui->spinBox3, ui->spinBx3Label, ui->spinBx3ExpLabel}};
    for (QWidget* part : parts[spin])
        part->setEnabled(on);
}

// Takes 0 or 1 only: the reaction time has no row here, as no mode hides it.
void zoneLineWidget::ShowSpin(int spin, bool on)
{
    QWidget* const parts[][3] = {{ui->spinBox1, ui->spinBx1Label, ui->spinBx1ExpLabel},
                                 {ui->spinBox2, ui->spinBx2Label, ui->spinBx2ExpLabel}};
    for (QWidget* part : parts[spin])
        part->setVisible(on);
}

// Type 0 switches the loop off: the mode and all the parameters are disabled, while the type combo
// stays usable so that the loop can be switched on again. Otherwise the mode's row of the layout
// table decides, and the reaction time is enabled in every mode.
void zoneLineWidget::EnableForMode(int mode, int type)
{
    const bool loopOn = type != 0;
    ui->cmBx2->setEnabled(loopOn);
    ui->cmBx2Label->setEnabled(loopOn);
    if (!loopOn) {
        QWidget* const parameters[] = {ui->cmBx3, ui->cmBx3Label, ui->cmBx4, ui->cmBx4Label, ui->disableLaunchChBx};
        for (QWidget* control : parameters)
            control->setEnabled(false);
        for (int spin = 0; spin < 3; ++spin)
            EnableSpin(spin, false);
        return;
    }
    const ModeLayout& layout = modeLayouts[mode];
    const bool verified = settings->GetVerification() != 0;
    auto use = [verified](Use u) { return u == On || (u == WhileVerified && verified); };
    ui->cmBx3->setEnabled(use(layout.g3));
    ui->cmBx3Label->setEnabled(use(layout.g3));
    ui->cmBx4->setEnabled(use(layout.g4));
    ui->cmBx4Label->setEnabled(use(layout.g4));
    EnableSpin(0, use(layout.s1));
    EnableSpin(1, use(layout.s2));
    EnableSpin(2, true);
}

void zoneLineWidget::ShowForMode(int mode)
{
    const ModeLayout& layout = modeLayouts[mode];
    Apply(ui->cmBx3, layout.g3Seen);
    Apply(ui->cmBx3Label, layout.g3Seen);
    Apply(ui->cmBx4, layout.g4Seen);
    Apply(ui->cmBx4Label, layout.g4Seen);
    ShowSpin(0, layout.s1Seen == Show);
    ShowSpin(1, layout.s2Seen == Show);
}

// Every time box shows what it would write, enabled or not: the loop's own value, never one another
// loop or device left there.
void zoneLineWidget::LoadValues(int mode)
{
    switch (mode) {
    case FireMode:
        ShowIndex(ui->cmBx3, settings->GetTrigger());
        ShowIndex(ui->cmBx4, settings->GetVerification());
        break;
    case TechnologicalMode:
        // Only the low byte selects the item: 0x0101 gives index 1.
        ShowIndex(ui->cmBx3, settings->GetIndependentLaunch() & lowByte);
        break;
    case ControlMode:
        ShowIndex(ui->cmBx3, settings->GetLaunchSuccessCond());
        ShowIndex(ui->cmBx4, settings->GetAutoLaunchCond());
        break;
    default:
        break;
    }
    // The two time boxes serve two pairs of fields: reset and re-query times in the fire mode,
    // entry and exit times in the others. The spin box slots make the same choice when they write.
    const bool fire = mode == FireMode;
    ui->spinBox1->setValue(fire ? settings->GetResetTime() : settings->GetEntryTime());
    ui->spinBox2->setValue(fire ? settings->GetRequeryTime() : settings->GetExitTime());
}

void zoneLineWidget::CmBx1IndexChanged(const QString& str)
{
    if (!settings || str.isEmpty())
        return;
    settings->SetType(CodeOf(typeItems, int(std::size(typeItems)), str));
    emit ZoneModeTypeChanged(ushort(loopIndex));
    UpdateModeFields(true);
}

void zoneLineWidget::CmBx2IndexChanged(const QString& str)
{
    if (!settings || str.isEmpty())
        return;
    // The row's family decides what the edit may set.
    if (family != LastFamily)
        settings->SetDevType(familyCodes[family].deviceKind);
    settings->SetMode(CodeOf(modeItems, int(std::size(modeItems)), str));
    emit ZoneModeTypeChanged(ushort(loopIndex));
    UpdateModeFields(true);
}

// The same combo edits a different field in each mode with parameters. In control mode a new
// success condition also cancels the stop-launch flag, the counterpart of DisableLaunchChanged,
// which puts the condition back to 0.
void zoneLineWidget::CmBx3IndexChanged(int index)
{
    if (!settings || index < 0)
        return;
    switch (settings->GetMode()) {
    case FireMode:
        settings->SetTrigger(index != 0);
        break;
    case TechnologicalMode:
        settings->SetIndependentLaunch(quint8(index));
        break;
    case ControlMode: {
        settings->SetLaunchSuccessCond(quint8(index));
        const QSignalBlocker block(ui->disableLaunchChBx);
        ui->disableLaunchChBx->setChecked(false);
        settings->SetStopLaunch(false);
        break;
    }
    default:
        break;
    }
}

void zoneLineWidget::CmBx4IndexChanged(int index)
{
    if (!settings || index < 0)
        return;
    if (settings->GetMode() == FireMode) {
        settings->SetVerification(index != 0);
    } else if (settings->GetMode() == ControlMode) {
        settings->SetAutoLaunchCond(quint8(index));
        // Stop-launch goes with condition 2 only, so picking another clears it here and the
        // refresh below disables its box.
        if (index != normalLoopCondition) {
            const QSignalBlocker block(ui->disableLaunchChBx);
            ui->disableLaunchChBx->setChecked(false);
            settings->SetStopLaunch(false);
        }
    }
    // In the fire mode this is what enables or disables the time boxes when the verification
    // changes.
    UpdateModeFields(true);
}

void zoneLineWidget::SpinBx1DataChanged(int value)
{
    if (!settings)
        return;
    if (settings->GetMode() == FireMode)
        settings->SetResetTime(quint8(value));
    else
        settings->SetEntryTime(quint8(value));
}

void zoneLineWidget::SpinBx2DataChanged(int value)
{
    if (!settings)
        return;
    if (settings->GetMode() == FireMode)
        settings->SetRequeryTime(quint8(value));
    else
        settings->SetExitTime(quint8(value));
}

void zoneLineWidget::SpinBx3DataChanged(int value)
{
    if (settings)
        settings->SetReactionTime(value);
}

void zoneLineWidget::DisableLaunchChanged(int state)
{
    if (!settings)
        return;
    settings->SetStopLaunch(state != 0);
    if (state == 0)
        return;
    // Without the block, CmBx3IndexChanged would run and clear the box the user has just ticked.
    const QSignalBlocker block(ui->cmBx3);
    ui->cmBx3->setCurrentIndex(0);
    settings->SetLaunchSuccessCond(0);
}

// Hands out a reference to the bound record itself, not a copy; a receiver that wants to keep the
// values must copy them.
void zoneLineWidget::CopyGo()
{
    if (settings)
        emit CopyButtonPressed(loopIndex, *settings);
}

void zoneLineWidget::PasteGo()
{
    emit PasteButtonPressed(loopIndex);
}

void zoneLineWidget::PasteState(bool state)
{
    ui->pasteButton->setEnabled(state);
}

void zoneLineWidget::PasteRequest(int index, ZoneSettings& pasted)
{
    if (index != loopIndex || !settings)
        return;
    *settings = pasted;
    emit ZoneModeTypeChanged(ushort(loopIndex));
    const Mute mute = MuteAll({ui->cmBx1, ui->cmBx2, ui->cmBx3, ui->cmBx4, ui->spinBox1, ui->spinBox2, ui->spinBox3,
                               ui->disableLaunchChBx});
    // The combos keep the row's own family, so a pasted mode that the family lacks is stored but
    // shown as no item.
    UpdateModeFields(false);
}
