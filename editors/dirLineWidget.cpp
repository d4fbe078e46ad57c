/*
 * Edits one of a device's eight directions: its settings, launch and no-activation conditions, and
 * the relays, loops and zones it holds. BindParts and SetConfiguration store pointers to the
 * caller's records and show them through ShowBound, which drops the setting connections, runs
 * UpdateView and connects again, so that showing is not taken for editing. After that each slot
 * writes straight into the record returned by Edited, and the member buttons are redrawn from the
 * records. The condition boxes and member buttons stay connected for the page's whole life, so
 * their slots rely on directionIndex, the clearing flag and signal blockers instead. With
 * directionIndex at -1 the edit slots do nothing.
 */
#include "editors/dirLineWidget.h"

#include "editors/ButtonMark.h"
#include "editors/LoopCaption.h"
#include "editors/ListItems.h"
#include "model/AreaSettings.h"
#include "model/DirSettings.h"
#include "model/RelayFunctions.h"
#include "model/RelaySettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_dirLineWidget.h"

#include <QIntValidator>
#include <QSignalBlocker>
#include <QSignalMapper>

namespace
{
constexpr int directionCount = 8;
constexpr int relayCount = 10;
constexpr int loopCount = 24;
constexpr int zoneCount = 24;
constexpr int keyMax = 255;
constexpr int noDirection = -1;

// Option word bits.
constexpr uint autoOffBit = 4;
// Option bits are passed to GetOption and SetOption, flag bits to GetFlag and SetFlag. The two
// words are separate, so equal bit numbers do not clash.
constexpr uint silenceBit = 5;
constexpr uint reserveOnBit = 6;
constexpr uint launchOnlyBit = 7;
// First of eight consecutive bits: direction index 2 uses option bit 18 as a launch condition and
// flag bit 2 as a no-activation condition.
constexpr uint firstLaunchBit = 16;
// Flag word bits: bits 0..7 are the no-activation conditions, one per direction.
constexpr uint alwaysAutoBit = 14;
constexpr uint notActivateBit = 15;

// LoopCanJoin accepts just these two loop modes, and JoinLoop uses them to choose between the
// direction's two loop sets.
constexpr int technologicalMode = 1;
constexpr int controlMode = 2;

struct RelaySuffix
{
    int function;
    const char* suffix;
};
const RelaySuffix relaySuffixes[] = {
    {0, "\nотключено"},          {1, "\n\"Пожар\""},       {2, "\n\"Управления\""}, {3, "\n\"Автоматика\""},
    {4, "\n\"Неисправн.\""},     {5, "\n\"Выход СЗУ\""},   {6, "\n\"СКД\""},        {8, "\n\"Сброс\""},
    {9, "\n\"Внимание\""},       {10, "\n\"Оповещение\""},
};
// Functions the table does not name still get a second line, so every relay button keeps two.
const QString unnamedRelaySuffix = "\n";

// Function 7, for example, has no row and yields a bare line break.
QString RelaySuffixText(int function)
{
    for (const RelaySuffix& row : relaySuffixes) {
        if (row.function == function)
            return QString::fromUtf8(row.suffix);
    }
    return unnamedRelaySuffix;
}

// The index counts from zero and the caption from one: index 2 with function 1 gives "Реле 3"
// above "Пожар" in quotes.
QString RelayCaption(int index, int function)
{
    return "Реле " + QString::number(index + 1) + " " + RelaySuffixText(function);
}

QString DirectionText(int number)
{
    return ListItems::Numbered(ListItems::directionPrefix, number);
}

// The list position is the zero-based index used throughout, while names in the form count from 1,
// so relayButton1 lands at position 0.
template <typename Control>
QList<Control*> FormList(const QWidget* page, const QString& pattern, int count)
{
    QList<Control*> list;
    for (int i = 0; i < count; ++i)
        list.append(page->findChild<Control*>(pattern.arg(i + 1)));
    return list;
}

// Hands each control's index to one slot, as its signal carries no index of its own.
template <typename Control, typename Signal>
void MapByIndex(dirLineWidget* page, const QList<Control*>& controls, Signal signal, void (dirLineWidget::*slot)(int))
{
    auto* mapper = new QSignalMapper(page);
    for (int i = 0; i < controls.size(); ++i) {
        mapper->setMapping(controls[i], i);
        // The overload of map without arguments drops the signal's own value, such as a box's new
        // state. The slot therefore gets an index and reads the state from the control itself.
        QObject::connect(controls[i], signal, mapper, qOverload<>(&QSignalMapper::map));
    }
    QObject::connect(mapper, &QSignalMapper::mappedInt, page, slot);
}
}  // namespace

dirLineWidget::dirLineWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::dirLineWidget),
      memberColor(29, 140, 16),
      otherColor(0, 80, 255)
{
    ui->setupUi(this);
    defaultColor = ButtonMark::Get(ui->zoneButton1);
    ui->keyNumTxtBx->setValidator(new QIntValidator(0, keyMax, ui->keyNumTxtBx));

    // In the form the zoneButton names belong to loops and the areaButton names to zones. The
    // slots follow the form: ZoneButtonPressed handles loops and AreaButtonPressed handles zones.
    relayButtons = FormList<QPushButton>(this, "relayButton%1", relayCount);
    loopButtons = FormList<QPushButton>(this, "zoneButton%1", loopCount);
    zoneButtons = FormList<QPushButton>(this, "areaButton%1", zoneCount);
    launchBoxes = FormList<QCheckBox>(this, "launch%1ChBx", directionCount);
    noActivateBoxes = FormList<QCheckBox>(this, "notAct%1ChBx", directionCount);
    // A relay button shows one of its function's captions as the shown device and direction change:
    // room for the widest at once, so that the row neither cuts one nor shifts.
    for (int i = 0; i < relayCount; ++i) {
        int widest = 0;
        for (const RelaySuffix& row : relaySuffixes) {
            relayButtons[i]->setText(RelayCaption(i, row.function));
            widest = qMax(widest, relayButtons[i]->sizeHint().width());
        }
        relayButtons[i]->setMinimumWidth(qMax(relayButtons[i]->minimumWidth(), widest));
        relayButtons[i]->setText("Реле " + QString::number(i + 1));
    }
    for (int i = 0; i < loopCount; ++i)
        loopButtons[i]->setText("Шлейф " + QString::number(i + 1));
    for (int i = 0; i < zoneCount; ++i)
        zoneButtons[i]->setText("Зона " + QString::number(i + 1));

    // These links are not kept in settingLinks, so DisconnectSettings does not silence them. The
    // setting controls are not connected here at all; the first ClearView or ShowBound does that.
    MapByIndex(this, launchBoxes, &QCheckBox::stateChanged, &dirLineWidget::LaunchChBxChanged);
    MapByIndex(this, noActivateBoxes, &QCheckBox::stateChanged, &dirLineWidget::NoActChBxChanged);
    MapByIndex(this, relayButtons, &QPushButton::clicked, &dirLineWidget::RelayButtonPressed);
    MapByIndex(this, loopButtons, &QPushButton::clicked, &dirLineWidget::ZoneButtonPressed);
    MapByIndex(this, zoneButtons, &QPushButton::clicked, &dirLineWidget::AreaButtonPressed);
}

dirLineWidget::~dirLineWidget()
{
    delete ui;
}

void dirLineWidget::ClearView()
{
    // Dropping the setting links is not enough: the condition boxes are still connected, and
    // unchecking them below would clear the bits of the direction still bound. The flag makes
    // their two slots return early.
    clearing = true;
    DisconnectSettings();
    ui->modeCmBx->setCurrentIndex(0);
    ui->keyNumTxtBx->setText("0");
    ui->channelCmBx->setCurrentIndex(0);
    for (QCheckBox* box : {ui->silenceChBx, ui->alwaysAutoChBx, ui->autoOffChBx, ui->launchOnlyChBx,
                           ui->notActivateChBx})
        box->setChecked(false);
    for (int i = 0; i < directionCount; ++i) {
        launchBoxes[i]->setChecked(false);
        noActivateBoxes[i]->setChecked(false);
    }
    for (const QList<QPushButton*>& buttons : {relayButtons, loopButtons, zoneButtons}) {
        for (QPushButton* button : buttons)
            ButtonMark::Set(button, defaultColor);
    }
    ConnectSettings();
    clearing = false;
}

// Only stores the pointers and the index. The page does not own the parts, so they must outlive
// the binding, and the directions vector must hold eight records before ShowBound runs.
void dirLineWidget::Bind(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
                         QVector<DirSettings>* directions, addrZoneSettings* addressZones, int index)
{
    directionIndex = index;
    this->loops = loops;
    this->zones = zones;
    this->relays = relays;
    this->directions = directions;
    this->addressZones = addressZones;
}

void dirLineWidget::BindParts(QVector<ZoneSettings>* loops, AreaSettings* zones, QVector<RelaySettings>* relays,
                              QVector<DirSettings>* directions, addrZoneSettings* addressZones)
{
    Bind(loops, zones, relays, directions, addressZones, noDirection);
    ShowBound();
}

void dirLineWidget::SetConfiguration(QVector<ZoneSettings>* loops, AreaSettings* zones,
                                     QVector<RelaySettings>* relays, QVector<DirSettings>* directions,
                                     addrZoneSettings* addressZones, quint16 index)
{
    Bind(loops, zones, relays, directions, addressZones, index);
    ShowBound();
}

// Showing what is bound writes nothing into the records.
void dirLineWidget::ShowBound()
{
    DisconnectSettings();
    // False asks for the settings to be filled as well as the captions, which is needed after a
    // change of direction. The slots ask for true, as the controls already hold what the user
    // entered.
    UpdateView(false);
    ConnectSettings();
}

void dirLineWidget::ConnectSettings()
{
    // A second set of connections would run each slot twice for one change, so existing links are
    // kept.
    if (!settingLinks.isEmpty())
        return;
    settingLinks = {
        connect(ui->silenceChBx, &QCheckBox::stateChanged, this, &dirLineWidget::SilenceChanged),
        connect(ui->alwaysAutoChBx, &QCheckBox::stateChanged, this, &dirLineWidget::AlwaysAutoChanged),
        connect(ui->autoOffChBx, &QCheckBox::stateChanged, this, &dirLineWidget::AutoOffChanged),
        connect(ui->launchOnlyChBx, &QCheckBox::stateChanged, this, &dirLineWidget::LaunchOnlyChanged),
        connect(ui->notActivateChBx, &QCheckBox::stateChanged, this, &dirLineWidget::NotActivateChanged),
        connect(ui->modeCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this, &dirLineWidget::ModeChanged),
        connect(ui->channelCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &dirLineWidget::ChannelChanged),
        connect(ui->reserveCmBx, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &dirLineWidget::ReserveDirChanged),
        connect(ui->keyNumTxtBx, &QLineEdit::textChanged, this, &dirLineWidget::KeyChanged),
    };
}

void dirLineWidget::DisconnectSettings()
{
    for (const QMetaObject::Connection& link : qAsConst(settingLinks))
        disconnect(link);
    settingLinks.clear();
}

// Must not be called with directionIndex at -1, hence the check at the top of the slots. The
// reference points into the caller's vector and does not survive a resize of it.
DirSettings& dirLineWidget::Edited()
{
    return (*directions)[directionIndex];
}

void dirLineWidget::SilenceChanged(int state)
{
    if (directionIndex != noDirection)
        Edited().SetOption(silenceBit, state != 0);
}

void dirLineWidget::AutoOffChanged(int state)
{
    if (directionIndex != noDirection)
        Edited().SetOption(autoOffBit, state != 0);
}

void dirLineWidget::AlwaysAutoChanged(int state)
{
    if (directionIndex != noDirection)
        Edited().SetFlag(alwaysAutoBit, state != 0);
}

void dirLineWidget::ModeChanged(int index)
{
    if (directionIndex != noDirection)
        Edited().SetMode(index);
}

void dirLineWidget::ChannelChanged(int index)
{
    if (directionIndex != noDirection)
        Edited().SetChannel(quint8(index));
}

void dirLineWidget::KeyChanged(QString value)
{
    if (directionIndex == noDirection)
        return;
    // Empty or non-numeric text converts to 0, so clearing the field stores key 0. A text of 300
    // is replaced by 255 in both the field and the record.
    uint key = value.toUInt();
    if (key > keyMax) {
        // The validator refuses such text when typed; only a programmatic text gets here.
        const QSignalBlocker blocker(ui->keyNumTxtBx);
        ui->keyNumTxtBx->setText(QString::number(keyMax));
        key = keyMax;
    }
    Edited().SetKey(quint8(key));
}

void dirLineWidget::ReserveDirChanged(int index)
{
    if (directionIndex == noDirection)
        return;
    // Row 0 stands for no reserve. For other rows the number is read from the text, because unused
    // directions and the edited one are left out of the list: with 1, 3 and 5 in use and 1 edited,
    // the entries name 3 and 5, and a row's position does not tell its direction.
    if (index == 0)
        Edited().SetReserveDir(0);
    else
        Edited().SetReserveDir(quint8(ListItems::Number(ListItems::directionPrefix, ui->reserveCmBx->currentText())));
}

void dirLineWidget::LaunchOnlyChanged(int state)
{
    if (directionIndex == noDirection)
        return;
    Edited().SetOption(launchOnlyBit, state != 0);
    if (ui->launchOnlyChBx->isChecked()) {
        ui->launchGpBx->setEnabled(true);
        // Refreshes which condition boxes can be checked, without reloading the settings from the
        // record.
        UpdateView(true);
        return;
    }
    ui->launchGpBx->setEnabled(false);
    // Unchecking a box also clears its record bit: the change signal runs LaunchChBxChanged, which
    // stores the new state. Signals must therefore stay unblocked here.
    for (QCheckBox* box : qAsConst(launchBoxes))
        box->setChecked(false);
}

void dirLineWidget::NotActivateChanged(int state)
{
    if (directionIndex == noDirection)
        return;
    Edited().SetFlag(notActivateBit, state != 0);
    if (ui->notActivateChBx->isChecked()) {
        ui->notActivateGpBx->setEnabled(true);
        UpdateView(true);
        return;
    }
    ui->notActivateGpBx->setEnabled(false);
    // As with the launch boxes, the record's bits are cleared through the change signal, here by
    // NoActChBxChanged.
    for (QCheckBox* box : qAsConst(noActivateBoxes))
        box->setChecked(false);
}

// A direction is either a launch condition or a no-activation condition: the box just checked
// unchecks the other box of its direction.
void dirLineWidget::LaunchChBxChanged(int index)
{
    if (directionIndex == noDirection || clearing)
        return;
    Edited().SetOption(firstLaunchBit + uint(index), launchBoxes[index]->isChecked());
    // Unchecking the opposite box runs NoActChBxChanged before this loop goes on. That nested call
    // finds the pair already resolved, so the two slots do not keep calling each other.
    for (int j = 0; j < directionCount; ++j) {
        if (launchBoxes[j]->isChecked() && noActivateBoxes[j]->isChecked()) {
            noActivateBoxes[j]->setChecked(false);
            Edited().SetFlag(uint(j), false);
        }
    }
    UpdateView(true);
}

// Mirror of LaunchChBxChanged: here the no-activation box just checked wins and the launch box of
// the same direction gives way.
void dirLineWidget::NoActChBxChanged(int index)
{
    if (directionIndex == noDirection || clearing)
        return;
    Edited().SetFlag(uint(index), noActivateBoxes[index]->isChecked());
    for (int j = 0; j < directionCount; ++j) {
        if (launchBoxes[j]->isChecked() && noActivateBoxes[j]->isChecked()) {
            launchBoxes[j]->setChecked(false);
            Edited().SetOption(firstLaunchBit + uint(j), false);
        }
    }
    UpdateView(true);
}

void dirLineWidget::ReserveListFill()
{
    QStringList reserves;
    // Counts the edited direction too when its mode is set, so UpdateView needs a count of at
    // least two before it offers a reserve or conditions.
    directionsInUse = 0;
    for (int i = 0; i < directionCount; ++i) {
        const bool inUse = (*directions)[i].GetMode() != DirSettings::ModeNone;
        // With no direction chosen there is none to reserve or interlock with.
        const bool other = inUse && directionIndex != noDirection && i != directionIndex;
        if (inUse)
            ++directionsInUse;
        if (other)
            reserves << DirectionText(i + 1);
        launchBoxes[i]->setEnabled(other);
        noActivateBoxes[i]->setEnabled(other);
    }
    // Only shows: the record keeps its reserve until the user chooses another.
    const QSignalBlocker quiet(ui->reserveCmBx);
    ListItems::Show(ui->reserveCmBx, reserves);
}

// The reserve list has to be rebuilt first: it supplies directionsInUse for the lines below and
// the entries FillSettings searches for the stored reserve.
void dirLineWidget::UpdateView(bool captionsOnly)
{
    ReserveListFill();
    const bool others = directionsInUse >= 2;
    ui->reserveGpBx->setEnabled(others);
    ui->launchOnlyChBx->setEnabled(others);
    ui->notActivateChBx->setEnabled(others);
    ShowMembers();
    if (captionsOnly)
        return;
    FillSettings();
}

// Showing a direction stores nothing: a condition, relay, loop or zone that the page cannot offer
// now stays in the record, shown as it is, until the user edits it.
void dirLineWidget::FillSettings()
{
    // With no direction chosen the page shows one that holds nothing.
    const DirSettings none;
    // Refers to the record itself or to the empty one, without a copy. The setting links must be
    // down by now, as ShowBound sees to, or the setChecked and setCurrentIndex calls would run the
    // edit slots.
    const DirSettings& record = directionIndex == noDirection ? none : Edited();
    ui->modeCmBx->setCurrentIndex(record.GetMode() == DirSettings::ModeNone ? 0 : record.GetMode());
    // A channel above 4 from a device selects no item; the record keeps it until a channel is chosen.
    ui->channelCmBx->setCurrentIndex(record.GetChannel());
    ui->keyNumTxtBx->setText(QString::number(record.GetKey()));
    ui->silenceChBx->setChecked(record.GetOption(silenceBit));
    ui->autoOffChBx->setChecked(record.GetOption(autoOffBit));
    ui->alwaysAutoChBx->setChecked(record.GetFlag(alwaysAutoBit));
    // A reserve the list does not offer shows none, not the choice of the direction shown before.
    const int reserve = record.GetOption(reserveOnBit)
        ? ui->reserveCmBx->findText(DirectionText(record.GetReserveDir()), Qt::MatchExactly | Qt::MatchCaseSensitive)
        : 0;
    ui->reserveCmBx->setCurrentIndex(qMax(0, reserve));

    ui->launchOnlyChBx->setChecked(record.GetOption(launchOnlyBit));
    ui->notActivateChBx->setChecked(record.GetFlag(notActivateBit));
    // The groups are enabled by hand because LaunchOnlyChanged and NotActivateChanged, which
    // otherwise do it, are disconnected while the page is filled.
    ui->launchGpBx->setEnabled(ui->launchOnlyChBx->isChecked());
    ui->notActivateGpBx->setEnabled(ui->notActivateChBx->isChecked());
    for (int i = 0; i < directionCount; ++i) {
        // The condition boxes keep their connections during a show. Unblocked, a record holding
        // both conditions for one direction would lose one of them just by being displayed.
        const QSignalBlocker launchBlocker(launchBoxes[i]);
        const QSignalBlocker noActivateBlocker(noActivateBoxes[i]);
        launchBoxes[i]->setChecked(record.GetOption(firstLaunchBit + uint(i)));
        noActivateBoxes[i]->setChecked(record.GetFlag(uint(i)));
    }
}

// A zone can be offered on either ground: it exists among the loop zones, or addressed sensors
// belong to it.
bool dirLineWidget::ZoneAvailable(int index) const
{
    return zones->Exists(quint16(index)) || addressZones->AreaHasMembers(quint16(index));
}

// Three conditions must hold: a nonzero type, mode 1 or 2, and a set bit in boardLoops. With
// boardLoops at 0xFF, loops 0 to 7 pass the last test and loop 8 fails it.
bool dirLineWidget::LoopCanJoin(int index) const
{
    const ZoneSettings& loop = (*loops)[index];
    return loop.GetType() != 0 && (loop.GetMode() == technologicalMode || loop.GetMode() == controlMode)
        && (boardLoops >> index) & 1u;
}

// A loop in another mode joins neither set, so the call leaves the record as it was.
void dirLineWidget::JoinLoop(int index)
{
    const int mode = (*loops)[index].GetMode();
    if (mode == technologicalMode)
        Edited().SetTechZone(quint16(index), true);
    else if (mode == controlMode)
        Edited().SetControlZone(quint16(index), true);
}

// The refreshes only show: a loop, relay or zone that an edit took away has already left every
// direction through the configuration, and what a device held beyond the page's offer stays shown.
void dirLineWidget::ZoneButtonFill(ushort index)
{
    if (directionIndex != noDirection && index < loopCount)
        ShowLoop(index);
}

// The index is signed here, so both ends of the range are checked before the relay vector is
// indexed.
void dirLineWidget::RelayButtonFill(int index)
{
    if (directionIndex != noDirection && index >= 0 && index < relayCount)
        ShowRelay(index);
}

void dirLineWidget::AreaStateChanged()
{
    if (directionIndex == noDirection)
        return;
    for (int i = 0; i < zoneCount; ++i)
        ShowZone(i);
}

void dirLineWidget::ShowMembers()
{
    // Before the first binding there is nothing to read, so the buttons keep the captions the
    // constructor gave them.
    if (!loops)
        return;
    // One pass covers loops and zones because both counts are 24; if either changes, the loop has
    // to be split. Relays stop after index 9.
    for (int i = 0; i < loopCount; ++i) {
        ShowLoop(i);
        ShowZone(i);
        if (i < relayCount)
            ShowRelay(i);
    }
}

void dirLineWidget::ShowLoop(int index)
{
    const ZoneSettings& loop = (*loops)[index];
    QPushButton* button = loopButtons[index];
    button->setEnabled(LoopCanJoin(index));
    button->setText("Шлейф " + QString::number(index + 1) + " " + LoopCaption::Suffix(loop, (boardLoops >> index) & 1u));
    const quint16 i = quint16(index);
    const bool chosen = directionIndex != noDirection;
    QColor mark = defaultColor;
    // Membership in either set counts, whatever the loop's present mode. The mark for another
    // direction's hold is given just to control loops, so a technological loop held elsewhere
    // looks free and can be shared.
    if (chosen && (Edited().HasControlZone(i) || Edited().HasTechZone(i)))
        mark = memberColor;
    else if (chosen && LoopCanJoin(index) && loop.GetMode() == controlMode
             && HeldElsewhere(&DirSettings::HasControlZone, i))
        mark = otherColor;
    ButtonMark::Set(button, mark);
}

void dirLineWidget::ShowRelay(int index)
{
    const int function = (*relays)[index].GetType();
    QPushButton* button = relayButtons[index];
    button->setEnabled(RelayFunctions::ServesDirection(function));
    button->setText(RelayCaption(index, function));
    const quint16 i = quint16(index);
    const bool chosen = directionIndex != noDirection;
    QColor mark = defaultColor;
    // Own membership is tested first, so a relay held both here and elsewhere shows as a member.
    // It keeps that mark, on a disabled button, even if its function no longer serves directions.
    if (chosen && Edited().HasRelay(i))
        mark = memberColor;
    else if (chosen && RelayFunctions::ServesDirection(function) && HeldElsewhere(&DirSettings::HasRelay, i))
        mark = otherColor;
    ButtonMark::Set(button, mark);
}

// Zones have two marks, not three: one that another direction holds looks free here and may belong
// to several directions.
void dirLineWidget::ShowZone(int index)
{
    QPushButton* button = zoneButtons[index];
    button->setEnabled(ZoneAvailable(index));
    button->setText("Зона " + QString::number(index + 1));
    const bool member = directionIndex != noDirection && Edited().HasArea(quint16(index));
    ButtonMark::Set(button, member ? memberColor : defaultColor);
}

// The member pointer lets one search serve relays and control loops. With no direction chosen
// nothing would be skipped, so callers test for that first.
bool dirLineWidget::HeldElsewhere(bool (DirSettings::*holds)(quint16) const, quint16 item) const
{
    for (int j = 0; j < directionCount; ++j) {
        if (j != directionIndex && ((*directions)[j].*holds)(item))
            return true;
    }
    return false;
}

// A click acts on the mark shown and then shows the button from the records, as every show does:
// a relay or loop taken out of the edited direction may still be held by another one.
void dirLineWidget::AreaButtonPressed(int index)
{
    if (directionIndex == noDirection)
        return;
    // The mark doubles as the state of the button, so it has to match the record; the ShowZone
    // call below restores that after the edit.
    const bool member = ButtonMark::Get(zoneButtons[index]) == memberColor;
    Edited().SetArea(quint16(index), !member);
    ShowZone(index);
}

void dirLineWidget::RelayButtonPressed(int index)
{
    if (directionIndex == noDirection)
        return;
    const QColor mark = ButtonMark::Get(relayButtons[index]);
    // A relay serves one direction at a time as far as clicks go: taking one marked as held
    // elsewhere first removes it from the other seven records, then adds it here.
    if (mark == otherColor) {
        for (int j = 0; j < directionCount; ++j) {
            if (j != directionIndex)
                (*directions)[j].SetRelay(quint16(index), false);
        }
    }
    // A free or taken relay joins the edited direction, and one already marked as a member leaves
    // it.
    Edited().SetRelay(quint16(index), mark != memberColor);
    ShowRelay(index);
}

void dirLineWidget::ZoneButtonPressed(int index)
{
    if (directionIndex == noDirection)
        return;
    const QColor mark = ButtonMark::Get(loopButtons[index]);
    if (mark == memberColor) {
        // A member shown is a member taken out, whichever set holds it: one read from a device may
        // sit in the set of another mode.
        Edited().SetControlZone(quint16(index), false);
        Edited().SetTechZone(quint16(index), false);
    } else {
        // Only a control loop is taken away from the other directions. A technological loop skips
        // this step and is simply added here by JoinLoop.
        if (mark == otherColor && (*loops)[index].GetMode() == controlMode) {
            for (int j = 0; j < directionCount; ++j) {
                if (j != directionIndex)
                    (*directions)[j].SetControlZone(quint16(index), false);
            }
        }
        JoinLoop(index);
    }
    ShowLoop(index);
}
