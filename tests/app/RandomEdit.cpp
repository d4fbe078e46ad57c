/*
 * Makes one random edit of the main window at a time, through the controls a user has, and
 * describes it in words. Make first changes up to two choosers, then draws a kind of edit by
 * weight and hands it to MakeKind; a kind that finds nothing to do answers with an empty string
 * and another is drawn. The edit methods share helpers that open a page, choose a list entry and
 * act on one usable control. Every choice comes from one seeded source, so the order and number of
 * draws decide what a seed does. Some key edits also check the result and note failures in broken.
 */
#include "RandomEdit.h"

#include "WindowTestSupport.h"

#include "editors/ListItems.h"
#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "editors/keyLineWidget.h"
#include "editors/sensorWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <iterator>
#include <utility>

namespace {

// The upper bound for numbered row widgets. ShownTableRows, ChooseKeyRow and ChooseKeyDevice each
// have a local list of the same name that hides it.
constexpr int rows = deviceConfiguration::zoneCount;
constexpr int sensors = addrZoneSettings::addressCount;
// The zones page paints a zone's own members and those of other zones so.
const QColor memberColour(29, 140, 16);
const QColor takenColour(0, 80, 255);
// The space at the end belongs to the prefix: ChooseKeyDevice cuts off this many characters and
// reads the rest as the device number.
const QString devicePrefix = QStringLiteral("Прибор ");
// The table column where ChooseKeyDevice expects the zone text of channel 1.
constexpr int firstChannelColumn = 2;
constexpr int keyCodeColumn = 6;
constexpr int keyCodeBytes = KeySettings::codeSize;
constexpr int idBytes = systemConfiguration::idBytes;
// The family of a plain key: the one a user types without the device.
constexpr int plainKeyFamily = 0x01;
// An exclusive bound: typed numbers run from 0 to 99999, at most five digits. AddPhone pads the
// same draw to nine digits.
constexpr int longestTypedNumber = 100000;

// The lists a user chooses an entry in before editing, by the tab that shows them.
struct Chooser
{
    // The page's object name. The list is looked up beneath that page, because devCmBx occurs on
    // both the key and the address page.
    const char* tab;
    const char* list;
};
// Entries are drawn evenly, so a tab named more often is visited more: ruleTab has five of the 21
// entries. The key table is the one entry that is no combo box, and Choose treats it apart.
const Chooser choosers[] = {
    {"zoneTab", "zoneDevCmBx"},       {"areaTab", "areaDevCmBx"},         {"relayTab", "relayDevCmBx"},
    {"relayTab", "relayNumCmBx"},     {"dirTab", "dirDevCmBx"},           {"dirTab", "dirCmBx"},
    {"keyTab", "keyTypeCmBx"},        {"keyTab", "devCmBx"},              {"keyTab", "keyTableWidget"},
    {"keyTab", "channelCmBx"},        {"piuBaseTab", "piuBaseCmBx"},      {"piuAutomaticTab", "piuAutCmBx"},
    {"ruleTab", "ruleDirCmBx"},       {"ruleTab", "ruleRelayCmBx"},       {"ruleTab", "dirSourceAreaCmBx"},
    {"ruleTab", "dirSourceZoneCmBx"}, {"ruleTab", "relaySourceCmBx"},     {"addressTab", "devCmBx"},
    {"addressTab", "piuCmBx"},        {"networkTab", "netDevCmBx"},       {"expTab", "expDevCmBx"},
};
// Inclusive: Make draws from 0, 1 or 2 choices.
constexpr int mostChoices = 2;

// How often a user makes each kind of edit against the others, in the order of the kinds: the loops',
// zones', relays', directions', keys' and rules' settings most, whole devices and panels least.
constexpr int kindWeights[] = {
    5, // relay function
    2, // address loop
    2, // sensor out of its zone
    5, // zone membership
    5, // loop mode
    4, // loop type
    2, // board variant
    2, // zone deleted
    2, // direction deleted
    2, // relay off
    1, // device deleted
    3, // key page's device
    3, // direction added
    5, // direction member
    4, // direction setting
    5, // relay setting
    5, // key code
    3, // key flag
    2, // key deleted
    4, // rule added or deleted
    5, // rule target
    7, // rule source
    4, // panel line
    2, // panel added or removed
    2, // device ID
    3, // network option
    3, // zone added
    2, // phone added
    2, // device added
    2, // panel added
};
// Only the count is checked here, not the order. A new kind needs its weight at the position of
// its enum value, its name at the same position in KindName and a case in MakeKind.
static_assert(std::size(kindWeights) == RandomEdit::kindCount);

// The keys of a type that a console device holds, in list order: the code, and an owner key's
// channel zones and relays after it.
QList<QByteArray> KeyItems(const KeySettings::DeviceKeys& keys, int type)
{
    // The code is cut to codeSize bytes, so that an owner key's first zone byte stands at index
    // codeSize, where ChooseKeyDevice changes it. Two devices' keys can then be compared as plain
    // lists of bytes.
    QList<QByteArray> items;
    if (type == KeySettings::OwnerKeyType) {
        for (const KeySettings::VpuOwnerKeyItem& key : keys.ownerKeys)
            items << key.code.left(KeySettings::codeSize) + key.zones + key.relays;
    } else {
        // A type that is neither the owner's nor the Gz one gives the installer keys.
        for (const KeySettings::VpuKeyItem& key : type == KeySettings::GzKeyType ? keys.gzKeys : keys.installerKeys)
            items << key.code.left(KeySettings::codeSize);
    }
    return items;
}

// The result is compared exactly with memberColour and takenColour. If the zones page painted
// another shade, TakeSensorOut would find no members and the descriptions would call each button
// free.
QColor Colour(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}

// A null pointer counts as not usable, so callers can pass a lookup's result straight in. In Qt a
// widget is visible only when its ancestors are shown too, so a control on a tab that is not
// current fails the test: its page must be opened first.
bool Usable(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

// The entries of a device list that name a device.
QList<int> DeviceEntries(const QComboBox* devices)
{
    // Holds positions in the list, not device numbers. An entry whose number is not above 0, such
    // as the one for no device, is left out, so a draw from the result lands on a device.
    QList<int> listed;
    for (int i = 0; i < devices->count(); ++i)
        if (ListItems::Number(devicePrefix, devices->itemText(i)) > 0)
            listed << i;
    return listed;
}

// Gives the table's own row numbers with the hidden ones left out: when row 2 of four is hidden,
// the result is 0, 1 and 3. Draw from the values, not from the positions.
QList<int> ShownTableRows(const QTableWidget* table)
{
    QList<int> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        if (!table->isRowHidden(r))
            rows << r;
    return rows;
}

}

// The fixed value makes this source draw otherwise than one started with the plain seed. Changing
// it, or adding a draw anywhere below, changes the edits that a known seed makes.
RandomEdit::RandomEdit(MainWindow& window, quint32 seed) : window(window), random(seed ^ 0x5eed0e17u) {}

QString RandomEdit::KindName(int kind)
{
    // In the order of the enum, like kindWeights. No assertion guards the length of this list: a
    // name left out would shift the names after it, and the last kind would read "none".
    static const QStringList names{"relay function", "address loop", "sensor out of its zone", "zone membership",
                                   "loop mode", "loop type", "board variant", "zone deleted", "direction deleted",
                                   "relay off", "device deleted", "key page's device", "direction added",
                                   "direction member", "direction setting", "relay setting", "key code", "key flag",
                                   "key deleted", "rule added or deleted", "rule target", "rule source", "panel line",
                                   "panel added or removed", "device ID", "network option", "zone added",
                                   "phone added", "device added", "panel added"};
    return names.value(kind, "none");
}

// Notes which field is about to be typed into, as the object names from the outermost widget below
// the tabs down to the field. Nameless widgets and Qt's internal ones, named qt_, are skipped. The
// walk goes upwards, hence the prepend.
void RandomEdit::Typing(QLineEdit* box)
{
    QStringList names;
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    for (QWidget* widget = box; widget && widget != tabs; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(widget->objectName());
    typed << names.join(' ');
}

void RandomEdit::Settle() const
{
    // Gives the window a chance to handle what a change posted before its controls are read again.
    // The methods here call it between a choice and whatever depends on that choice.
    QCoreApplication::processEvents();
}

template <class T>
T* RandomEdit::Find(const QString& name) const
{
    return WindowChild<T>(window, qPrintable(name));
}

// Looks up the names from prefix1 to the count, for example areaLine1, areaLine2 and so on, and
// keeps the visible ones. Callers that add a row take this list before and after the click, and
// the row missing from the first list is the new one.
QList<QWidget*> RandomEdit::ShownRows(const QString& prefix, int count) const
{
    QList<QWidget*> shown;
    for (int i = 1; i <= count; ++i)
        if (auto* row = Find<QWidget>(prefix + QString::number(i)); row && row->isVisible())
            shown << row;
    return shown;
}

// An even draw among the entries that are not current, so that setting the result really changes
// the list. Gives -1 for a list with no other entry, which callers must rule out or test.
int RandomEdit::OtherEntry(QComboBox* list)
{
    QList<int> others;
    for (int i = 0; i < list->count(); ++i)
        if (i != list->currentIndex())
            others << i;
    return others.isEmpty() ? -1 : others.at(Pick(others.size()));
}

// Opens the page and, where a picker is given and usable, draws a device in it. The result is also
// the ending of the edit's description: "on the device" where there is nothing to pick, "on " and
// the list's text where a device was picked, and empty when the page stays closed or no device is
// listed, which callers take as no edit possible.
QString RandomEdit::ShowTab(const char* tab, const char* picker)
{
    if (!ShowPage(tab))
        return QString();
    auto* devices = picker ? Find<QComboBox>(picker) : nullptr;
    if (!Usable(devices))
        return QStringLiteral("on the device");
    const QList<int> listed = DeviceEntries(devices);
    if (listed.isEmpty())
        return QString();
    devices->setCurrentIndex(listed.at(Pick(listed.size())));
    Settle();
    // Replaces the earlier list: the edit that follows is made on this one device.
    editedDevices = QStringList{devices->currentText()};
    return "on " + devices->currentText();
}

// Null when the tab does not exist, is hidden or stays disabled. On success the page is current,
// which the visibility test in Usable depends on.
QWidget* RandomEdit::ShowPage(const char* tab)
{
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QWidget* page = tabs->findChild<QWidget*>(tab);
    const int index = tabs->indexOf(page);
    if (index < 0 || !tabs->isTabVisible(index))
        return nullptr;
    // Choosing a device may open this tab or may not, so its state is read again afterwards. Even
    // when that fails, the address page can be left current with a device chosen.
    if (!tabs->isTabEnabled(index) && (!OpenDevicePages(tabs) || !tabs->isTabEnabled(index)))
        return nullptr;
    tabs->setCurrentIndex(index);
    Settle();
    return page;
}

// A console's device pages stay closed while no device is chosen: a user chooses one first.
bool RandomEdit::OpenDevicePages(QTabWidget* tabs)
{
    auto* devices = Find<QWidget>("addressLine")->findChild<QComboBox*>("devCmBx");
    const int addresses = tabs->indexOf(Find<QWidget>("addressTab"));
    // Goes on only while no device is chosen; with one chosen, the tab is closed for some other
    // reason and another choice would not help. Only isEnabled is asked here, because the list is
    // not visible until its page is current; the full test follows after the switch.
    if (!tabs->isTabEnabled(addresses) || !devices->isEnabled() || ListItems::Number(devicePrefix, devices->currentText()) != 0)
        return false;
    tabs->setCurrentIndex(addresses);
    Settle();
    const QList<int> listed = DeviceEntries(devices);
    if (!Usable(devices) || listed.isEmpty())
        return false;
    devices->setCurrentIndex(listed.at(Pick(listed.size())));
    Settle();
    // Kept apart from the edit's own words: Make puts it in front of them, so that the description
    // also tells of this extra choice.
    opened += QStringLiteral("address page on %1, ").arg(devices->currentText());
    return true;
}

// Draws an entry at or after from and describes it, as in dirCmBx "...". Callers pass 1 where
// entry 0 stands for no choice. Empty when the page or list is missing, not usable, or has no
// entry that far down.
QString RandomEdit::ChooseEntry(QWidget* page, const char* list, int from)
{
    auto* box = page ? page->findChild<QComboBox*>(list) : nullptr;
    if (!Usable(box) || box->count() <= from)
        return QString();
    // With four entries and from 1, this is 1 plus a draw from 0 to 2, so entry 1, 2 or 3. The
    // entry already current may be drawn again: this is a choice, not necessarily a change.
    box->setCurrentIndex(from + Pick(box->count() - from));
    Settle();
    return QStringLiteral("%1 \"%2\"").arg(list, box->currentText());
}

// Makes a shown row current and gives its number counted from 0, or -1 when there is none or the
// table is not usable. The key page must be open already.
int RandomEdit::ChooseKeyRow()
{
    auto* table = Find<QTableWidget>("keyTableWidget");
    const QList<int> rows = ShownTableRows(table);
    if (!Usable(table) || rows.isEmpty())
        return -1;
    const int row = rows.at(Pick(rows.size()));
    table->setCurrentCell(row, keyCodeColumn);
    Settle();
    return row;
}

// Moves one chooser without editing anything, so that edits also start from states where other
// lists stand elsewhere. Empty when the page or list cannot be used, and Make then leaves it out
// of the description.
QString RandomEdit::Choose()
{
    const Chooser& chooser = choosers[Pick(int(std::size(choosers)))];
    QWidget* page = ShowPage(chooser.tab);
    if (!page)
        return QString();
    // ChooseEntry looks for a combo box and would not find the table, so a key row is chosen
    // instead.
    if (qstrcmp(chooser.list, "keyTableWidget") == 0) {
        const int row = ChooseKeyRow();
        return row < 0 ? QString() : QStringLiteral("key row %1").arg(row + 1);
    }
    return ChooseEntry(page, chooser.list);
}

QString RandomEdit::Make()
{
    QStringList chosen;
    for (int n = Pick(mostChoices + 1); n > 0; --n)
        if (const QString choice = Choose(); !choice.isEmpty())
            chosen << choice;
    const QString choices = chosen.isEmpty() ? QString() : "chosen " + chosen.join(", ") + "; ";
    QList<Kind> left;
    int total = 0;
    for (int kind = 0; kind < kindCount; ++kind) {
        left << Kind(kind);
        total += kindWeights[kind];
    }
    // Draws without putting back: a kind that could do nothing is not tried twice in one call, and
    // the loop ends at the latest when each kind has been tried.
    while (!left.isEmpty()) {
        int at = Pick(total);
        int i = 0;
        // Walks the weights until the draw falls inside one. In the first round the weights add up
        // to 98; a draw of 6 passes relay function, weight 5, leaving 1, which is below address
        // loop's 2, so address loop is taken.
        while (at >= kindWeights[left.at(i)])
            at -= kindWeights[left.at(i++)];
        const Kind kind = left.takeAt(i);
        // The total must shrink with the list. Otherwise a later draw could lie beyond the weights
        // left, and the walk above would run off the end.
        total -= kindWeights[kind];
        // A kind tried before may have named devices and then made no edit, so each attempt starts
        // with none.
        editedDevices.clear();
        const QString done = MakeKind(kind);
        if (!done.isEmpty()) {
            // Set only for a kind that did something. When every kind fails, it is not touched in
            // this call.
            made = kind;
            Settle();
            return choices + KindName(kind) + ": " + opened + done;
        }
    }
    return choices + QStringLiteral("no edit");
}

// Acts on one usable control beneath top whose whole object name matches the pattern, and gives
// Act's description. Empty when top is null, nothing matches or no control has anything to change.
QString RandomEdit::ActOnOne(const QWidget* top, const QString& names)
{
    if (!top)
        return QString();
    // Anchored at both ends: pushButton\d+ takes pushButton12 but not a name that merely contains
    // it.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(names));
    QList<QWidget*> offered;
    for (QWidget* control : top->findChildren<QWidget*>(pattern))
        if (Usable(control))
            offered << control;
    // Tried in a drawn order: a control may offer nothing to change (a list of one entry).
    const int first = Pick(offered.size());
    // Starts at the drawn control and wraps round: from 2 among four the order is 2, 3, 0, 1. One
    // draw serves the whole search.
    for (int i = 0; i < offered.size(); ++i)
        if (const QString done = Act(offered.at((first + i) % offered.size())); !done.isEmpty())
            return done;
    return QString();
}

// Changes a control in the way its class allows and says what it was before and is now. An empty
// result means nothing was changed, so that ActOnOne can go on to the next control.
QString RandomEdit::Act(QWidget* control)
{
    const QString name = control->objectName();
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->click();
        return QStringLiteral("%1 \"%2\" %3").arg(name, box->text(), box->isChecked() ? "ticked" : "cleared");
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        const QString text = button->text().simplified();
        // Text and colour are read before the click, since the click may repaint or rename the
        // button.
        const QString mark = Colour(button) == memberColour ? "a member" : Colour(button) == takenColour ? "taken" : "free";
        button->click();
        return QStringLiteral("%1 \"%2\" pressed, %3 before").arg(name, text, mark);
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        const QString was = list->currentText();
        const int other = OtherEntry(list);
        if (other < 0)
            return QString();
        list->setCurrentIndex(other);
        return QStringLiteral("%1 from \"%2\" to \"%3\"").arg(name, was, list->currentText());
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        const int was = spin->value();
        // A range of one value leaves nothing to change.
        if (spin->minimum() == spin->maximum())
            return QString();
        // The width plus one makes the maximum reachable: for 5 to 10 the draw is from 0 to 5,
        // giving 5 to 10.
        int value = spin->minimum() + int(random.bounded(quint32(spin->maximum() - spin->minimum()) + 1));
        // A draw that hits the old value moves one up, or from the maximum to the minimum, so the
        // box always gets a different number: in 0 to 9, an old 9 drawn again becomes 0.
        if (value == was)
            value = value == spin->maximum() ? spin->minimum() : value + 1;
        spin->setValue(value);
        return QStringLiteral("%1 from %2 to %3").arg(name).arg(was).arg(spin->value());
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        const QString was = field->text();
        // With all the text selected, the first key replaces it. Return then commits the entry,
        // and the text is read back afterwards because the field may accept only part of what was
        // typed.
        field->selectAll();
        QTest::keyClicks(field, QString::number(Pick(longestTypedNumber)));
        QTest::keyClick(field, Qt::Key_Return);
        return QStringLiteral("%1 from \"%2\" typed \"%3\"").arg(name, was, field->text());
    }
    return QString();
}

// Maps each kind to its method. There is no default case, so a compiler that warns about switches
// over enums can point out a kind added without one.
QString RandomEdit::MakeKind(Kind kind)
{
    switch (kind) {
    case RelayFunction:
        return Relay(false);
    case RelayOff:
        return Relay(true);
    case AddressLoop:
        return SwitchAddressLoop();
    case SensorOut:
        return TakeSensorOut();
    case ZoneMembership:
        return ChangeMembership();
    case LoopMode:
        // The second list on a loop's row is its mode, the first its type.
        return ChangeLoop("cmBx2");
    case LoopType:
        return ChangeLoop("cmBx1");
    case BoardVariant:
        return ChooseBoard();
    case ZoneDeleted:
        return DeleteZone();
    case DirectionDeleted:
        return DeleteDirection();
    case DeviceDeleted:
        return DeleteDevice();
    case KeyDevice:
        return ChooseKeyDevice();
    case DirectionAdded:
        return AddDirection();
    case DirectionMember:
        return DirectionControl(QStringLiteral("(relay|zone|area)Button\\d+"));
    case DirectionSetting:
        return DirectionControl(QStringLiteral("modeCmBx|channelCmBx|reserveCmBx|keyNumTxtBx|silenceChBx|autoOffChBx|"
                                               "alwaysAutoChBx|launchOnlyChBx|notActivateChBx|launch\\dChBx|notAct\\dChBx"));
    case RelaySetting:
        return RelayControl();
    case KeyCode:
        return SetKeyCode();
    case KeyFlag:
        return TickKeyFlag();
    case KeyDeleted:
        return DeleteKey();
    case RuleAddedOrDeleted:
        return AddOrDeleteRule();
    case RuleTarget:
        return RuleControl(QStringLiteral("dirDevCmBx|dirNumCmBx|relayDevCmBx|relayNumCmBx"));
    case RuleSource:
        // Of the zone buttons only names ending in _2 or _3 match: zoneButton4_2 can be pressed,
        // zoneButton4_1 cannot.
        return RuleControl(QStringLiteral("zoneButton\\d+_[23]|areaButton\\d+|(add|del)(Area|Zone|RelayArea)DevBtn"));
    case PanelLine:
        return ChangePanelLine();
    case PanelAddedOrRemoved:
        return AddOrRemovePanel();
    case DeviceId:
        return ChangeDeviceId();
    case NetworkOption:
        return NetworkControl();
    case ZoneAdded:
        return AddZone();
    case PhoneAdded:
        return AddPhone();
    case DeviceAdded:
        return AddDevice();
    case PanelAdded:
        return AddPanel();
    // The count is no kind; it is named here only to complete the switch.
    case kindCount:
        break;
    }
    return QString();
}

// Serves two kinds: with off set, the one function wanted is "Отключено", otherwise any function
// but the current one. Each relay is tried at most once, from a drawn start, until one can be
// changed.
QString RandomEdit::Relay(bool off)
{
    const QString device = ShowTab("relayTab", "relayDevCmBx");
    auto* relays = Find<QComboBox>("relayNumCmBx");
    auto* functions = Find<QComboBox>("relayTypeCmBx");
    if (device.isEmpty() || !Usable(relays) || !Usable(functions))
        return QString();
    const int start = Pick(relays->count());
    for (int n = 0; n < relays->count(); ++n) {
        relays->setCurrentIndex((start + n) % relays->count());
        // The function list must show this relay before its current entry is read.
        Settle();
        const QString was = functions->currentText();
        const int chosen = off ? functions->findText("Отключено") : OtherEntry(functions);
        // Passes over a relay that has no such function or has it already, for example one that is
        // off when off is wanted.
        if (chosen < 0 || chosen == functions->currentIndex())
            continue;
        functions->setCurrentIndex(chosen);
        return QStringLiteral("%1 %2 from \"%3\" to \"%4\"").arg(relays->currentText(), device, was, functions->currentText());
    }
    return QString();
}

// Switches a ticked address loop off, and that is the whole edit. An unticked one is switched on
// and followed through: a sensor is drawn and given a kind, a zone for addresses is added, and the
// sensor is put in it.
QString RandomEdit::SwitchAddressLoop()
{
    const QString device = ShowTab("zoneTab", "zoneDevCmBx");
    auto* box = Find<QCheckBox>("addrLineChBx");
    if (device.isEmpty() || !Usable(box))
        return QString();
    if (box->isChecked()) {
        box->click();
        return "switched off " + device;
    }
    box->click();
    Settle();
    auto* map = window.findChild<addrZoneWidget*>();
    const int sensor = Pick(sensors);
    // Buttons are numbered from 1, so sensor 0 is button1. The press comes before the kinds are
    // looked at, as they are offered for the sensor pressed.
    map->findChild<QPushButton*>(QStringLiteral("button%1").arg(sensor + 1))->click();
    QList<QPushButton*> kinds;
    for (const char* name : {"smokeSensButton", "heatSensButton", "handSensButton", "securityMarkButton"})
        if (auto* button = map->findChild<sensorWidget*>()->findChild<QPushButton*>(name); Usable(button))
            kinds << button;
    // The loop is switched on by now, so each way out from here gives a description. An empty one
    // would let Make draw a second kind and lose this change from the record.
    QString done = QStringLiteral("switched on %1, sensor %2").arg(device).arg(sensor + 1);
    if (kinds.isEmpty())
        return done + " offers no kind";
    QPushButton* kind = kinds.at(Pick(kinds.size()));
    done += " made " + kind->objectName();
    kind->click();
    // No picker is passed, so that no other device is drawn halfway through the edit.
    ShowTab("areaTab", nullptr);
    const QList<QWidget*> before = ShownRows("areaLine", rows);
    Find<QPushButton>("addAddrAreaBtn")->click();
    Settle();
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (before.contains(row))
            continue;
        // The zone row numbers its buttons like the map, so the same number finds the sensor just
        // given a kind.
        auto* member = row->findChild<QPushButton*>(QStringLiteral("pushButton%1").arg(sensor + 1));
        if (!Usable(member))
            return done + ", not offered in the new " + row->objectName();
        member->click();
        return done + ", put in " + row->objectName();
    }
    return done + ", no zone added";
}

// Collects the member-coloured buttons of every shown sensor zone and presses one of them. Rows of
// loops are passed over, as ChangeMembership deals with those.
QString RandomEdit::TakeSensorOut()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    QList<QPushButton*> members;
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (qobject_cast<areaLineWidget*>(row)->GetLineType() != areaLineWidget::SensorLine)
            continue;
        for (QPushButton* button : row->findChildren<QPushButton*>())
            if (Usable(button) && Colour(button) == memberColour)
                members << button;
    }
    if (device.isEmpty() || members.isEmpty())
        return QString();
    QPushButton* member = members.at(Pick(members.size()));
    member->click();
    return QStringLiteral("%1 out of %2 %3").arg(member->objectName(), member->parentWidget()->objectName(), device);
}

// Presses any usable loop button on a shown zone row. What this means depends on the colour before
// the press: a member is released, one painted as another zone's is taken over, and any other is
// taken.
QString RandomEdit::ChangeMembership()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    QList<QPushButton*> loops;
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (qobject_cast<areaLineWidget*>(row)->GetLineType() != areaLineWidget::LoopLine)
            continue;
        // Only buttons named pushButton stand for loops; the row's other buttons must not be
        // pressed here.
        for (QPushButton* button : row->findChildren<QPushButton*>())
            if (Usable(button) && button->objectName().startsWith("pushButton"))
                loops << button;
    }
    if (device.isEmpty() || loops.isEmpty())
        return QString();
    QPushButton* loop = loops.at(Pick(loops.size()));
    // Colour and text are kept before the click, as the wording below describes the state the
    // press started from.
    const QColor colour = Colour(loop);
    const QString action = colour == memberColour ? "released by" : colour == takenColour ? "taken over by" : "taken by";
    const QString text = loop->text().simplified();
    loop->click();
    return QStringLiteral("\"%1\" %2 %3 %4").arg(text, action, loop->parentWidget()->objectName(), device);
}

// The list is cmBx1 or cmBx2, one on each shown loop row. A row without it puts a null in the
// collection, which ChooseOther drops.
QString RandomEdit::ChangeLoop(const char* list)
{
    const QString device = ShowTab("zoneTab", "zoneDevCmBx");
    QList<QComboBox*> lists;
    for (QWidget* row : ShownRows("zoneLine", rows))
        lists << row->findChild<QComboBox*>(list);
    return device.isEmpty() ? QString() : ChooseOther(lists, device);
}

QString RandomEdit::ChooseBoard()
{
    // Both board lists are offered; one that is hidden or disabled drops out in ChooseOther.
    const QString device = ShowTab("zoneTab", "zoneDevCmBx");
    return device.isEmpty() ? QString()
                            : ChooseOther({Find<QComboBox>("mainBoardRealizCmBx"), Find<QComboBox>("expBoardRealizCmBx")}, device);
}

QString RandomEdit::ChooseOther(const QList<QComboBox*>& lists, const QString& device)
{
    QList<QComboBox*> offered;
    // More than one entry is asked for, so that OtherEntry below cannot give -1.
    for (QComboBox* box : lists)
        if (Usable(box) && box->count() > 1)
            offered << box;
    if (offered.isEmpty())
        return QString();
    QComboBox* box = offered.at(Pick(offered.size()));
    const QString was = box->currentText();
    box->setCurrentIndex(OtherEntry(box));
    // The cmBx names repeat on every row, so the row's name is put in front, as in
    // zoneLine3/cmBx1. Other lists are named alone.
    const QString name = box->objectName().startsWith("cmBx") ? box->parentWidget()->objectName() + '/' + box->objectName()
                                                             : box->objectName();
    return QStringLiteral("%1 %2 from \"%3\" to \"%4\"").arg(name, device, was, box->currentText());
}

// Entry 0 of the delete list is never drawn, so the list needs at least two entries: with four,
// entries 1 to 3 can be deleted.
QString RandomEdit::DeleteZone()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    auto* zones = Find<QComboBox>("areaDelCmBx");
    if (device.isEmpty() || !Usable(zones) || zones->count() < 2)
        return QString();
    zones->setCurrentIndex(1 + Pick(zones->count() - 1));
    Settle();
    // Read before the press, because the deletion may change the list and its current text.
    const QString zone = zones->currentText();
    Find<QPushButton>("deleteAreaBtn")->click();
    return zone + " " + device;
}

// Works as DeleteZone does, but on the list that also chooses the direction shown on the page.
QString RandomEdit::DeleteDirection()
{
    const QString device = ShowTab("dirTab", "dirDevCmBx");
    auto* directions = Find<QComboBox>("dirCmBx");
    if (device.isEmpty() || !Usable(directions) || directions->count() < 2)
        return QString();
    directions->setCurrentIndex(1 + Pick(directions->count() - 1));
    Settle();
    const QString direction = directions->currentText();
    Find<QPushButton>("deleteDirBtn")->click();
    return direction + " " + device;
}

QString RandomEdit::DeleteDevice()
{
    if (ShowTab("addressTab", nullptr).isEmpty())
        return QString();
    QWidget* page = Find<QWidget>("addressLine");
    auto* devices = page ? page->findChild<QComboBox*>("devCmBx") : nullptr;
    if (!Usable(devices) || devices->count() < 2)
        return QString();
    devices->setCurrentIndex(1 + Pick(devices->count() - 1));
    Settle();
    const QString device = devices->currentText();
    // Set by hand, because ShowTab was called without a picker and so named no device. The text is
    // taken before the deletion for the same reason as the result.
    editedDevices = QStringList{device};
    page->findChild<QPushButton*>("delDevBtn")->click();
    return device;
}

// Presses the add button and judges by the length of the device list whether a device came of it.
// An unchanged length counts as no edit, and Make goes on to another kind.
QString RandomEdit::AddDevice()
{
    if (ShowTab("addressTab", nullptr).isEmpty())
        return QString();
    auto* line = Find<QWidget>("addressLine");
    auto* add = line ? line->findChild<QPushButton*>("addDevBtn") : nullptr;
    auto* devices = line ? line->findChild<QComboBox*>("devCmBx") : nullptr;
    if (!Usable(add) || !devices)
        return QString();
    const int listed = devices->count();
    add->click();
    Settle();
    if (devices->count() == listed)
        return QString();
    // The list is expected to show the added device as current after the click.
    editedDevices = QStringList{devices->currentText()};
    return devices->currentText();
}

// Gives a device enough content for other edits to work on: types for a few loops, at times a
// direction and a relay on "Реле пожар", then one or two zones with a loop each. The device is
// passed as its list text, which must read the same on every page. Empty when the zone page is
// closed or does not list it.
QString RandomEdit::SetUpDevice(const QString& device)
{
    QStringList done;
    if (!ShowPage("zoneTab") || Find<QComboBox>("zoneDevCmBx")->findText(device) < 0)
        return QString();
    Find<QComboBox>("zoneDevCmBx")->setCurrentText(device);
    Settle();
    QList<QWidget*> loops = ShownRows("zoneLine", rows);
    // Two to four turns. A loop is taken out of the list when drawn, so none is set twice; one
    // whose type cannot be chosen still uses up its turn.
    for (int n = 2 + Pick(3); n > 0 && !loops.isEmpty(); --n) {
        QWidget* loop = loops.takeAt(Pick(loops.size()));
        auto* type = loop->findChild<QComboBox*>("cmBx1");
        if (!Usable(type) || type->count() < 2)
            continue;
        type->setCurrentIndex(1 + Pick(type->count() - 1));
        Settle();
        QString made = QStringLiteral("%1 \"%2\"").arg(loop->objectName(), type->currentText());
        auto* mode = loop->findChild<QComboBox*>("cmBx2");
        // Looked at only after the type has settled, since the modes offered may depend on it. The
        // draw comes last in the condition and is made only where the mode can really be set.
        if (const int technological = mode ? mode->findText("Технологический") : -1; technological >= 0 && Usable(mode) && Chance(30)) {
            mode->setCurrentIndex(technological);
            Settle();
            made += " \"" + mode->currentText() + '"';
        }
        done << made;
    }
    // A direction and a fire relay for the rules to aim at.
    if (Chance(60) && ShowPage("dirTab")) {
        Find<QComboBox>("dirDevCmBx")->setCurrentText(device);
        Settle();
        if (auto* add = Find<QPushButton>("addDirBtn"); Usable(add)) {
            add->click();
            Settle();
            done << Find<QComboBox>("dirCmBx")->currentText() + " added";
        }
    }
    if (Chance(40) && ShowPage("relayTab")) {
        Find<QComboBox>("relayDevCmBx")->setCurrentText(device);
        Settle();
        auto* relays = Find<QComboBox>("relayNumCmBx");
        auto* functions = Find<QComboBox>("relayTypeCmBx");
        if (Usable(relays) && relays->count() > 0 && Usable(functions) && functions->findText("Реле пожар") >= 0) {
            relays->setCurrentIndex(Pick(relays->count()));
            Settle();
            functions->setCurrentIndex(functions->findText("Реле пожар"));
            Settle();
            done << relays->currentText() + " \"" + functions->currentText() + '"';
        }
    }
    // The loops may already be changed by now, so a closed zones page still reports what was done.
    if (!ShowPage("areaTab"))
        return done.join(", ");
    Find<QComboBox>("areaDevCmBx")->setCurrentText(device);
    Settle();
    auto* add = Find<QPushButton>("addAreaBtn");
    // The button is asked again before each further zone, as the zone just added may have been the
    // last one possible.
    for (int n = 1 + Pick(2); n > 0 && Usable(add); --n) {
        const QList<QWidget*> before = ShownRows("areaLine", rows);
        add->click();
        Settle();
        for (QWidget* row : ShownRows("areaLine", rows))
            if (!before.contains(row)) {
                const QString taken = ActOnOne(row, QStringLiteral("pushButton\\d+"));
                done << row->objectName() + " added" + (taken.isEmpty() ? QString() : ", " + taken);
            }
    }
    return done.join(", ");
}

// On the key page: a device, then none (the window shows "Адресация"), then back on the key page
// another device where there is one, and a zone chosen for one of its shown keys. With no device
// chosen the page shows no key and offers no edit; the zone reaches the device chosen and no other.
QString RandomEdit::ChooseKeyDevice()
{
    if (ShowTab("keyTab", nullptr).isEmpty())
        return QString();
    auto* page = window.findChild<keyLineWidget*>("keyLine");
    auto* devices = page->findChild<QComboBox*>("devCmBx");
    if (!Usable(devices))
        return QString();
    const QList<int> listed = DeviceEntries(devices);
    if (listed.isEmpty())
        return QString();
    auto* table = Find<QTableWidget>("keyTableWidget");
    auto* set = page->findChild<QPushButton*>("setKeyBtn");
    const QString first = devices->itemText(listed.at(Pick(listed.size())));
    devices->setCurrentText(first);
    Settle();
    // Entry 0 is the choice of no device. The window leaves the key page on it, so the page is
    // opened again before it is checked.
    devices->setCurrentIndex(0);
    Settle();
    ShowTab("keyTab", nullptr);
    if (!ShownTableRows(table).isEmpty() || set->isEnabled())
        broken << QStringLiteral("with no device chosen after %1 the key page shows %2 rows, set %3")
                      .arg(first).arg(ShownTableRows(table).size()).arg(set->isEnabled() ? "enabled" : "disabled");
    // Another device where there is one: the keys shown must not stay those of the first.
    QList<int> others = listed;
    // With a single device listed, that same one is chosen again.
    if (others.size() > 1)
        others.removeAll(devices->findText(first));
    const QString device = devices->itemText(others.at(Pick(others.size())));
    devices->setCurrentText(device);
    Settle();
    const QList<int> rows = ShownTableRows(table);
    // Slots count from 0 and names from 1: "Прибор 3" gives slot 2.
    const int slot = device.mid(devicePrefix.size()).toInt() - 1;
    QString done = QStringLiteral("%1, none, %2").arg(first, device);
    if (rows.isEmpty() || !Usable(set)) {
        broken << done + ": the key page offers no key";
        return done;
    }
    const int row = rows.at(Pick(rows.size()));
    table->setCurrentCell(row, keyCodeColumn);
    Settle();
    // The zone of channel 1 chosen on the shown owner key: a new code would carry the key's
    // channels, as read, to another code.
    auto* zones = page->findChild<QComboBox*>("areaCmBx");
    // Taken before the zone is changed; every comparison below is made against it.
    const QVector<KeySettings::DeviceKeys> before = window.Configuration().GetKeySettings()->BuildDeviceKeyIndex();
    // A table row is used as the position in the device's owner keys, so the two must have the
    // same order. A row beyond the list gives an empty value, and the method stops there without
    // calling it an error.
    QByteArray wanted = KeyItems(before.at(slot), KeySettings::OwnerKeyType).value(row);
    if (!Usable(zones) || zones->count() < 2 || wanted.isEmpty())
        return done + ", no key edit offered on row " + QString::number(row + 1);
    zones->setCurrentIndex(OtherEntry(zones));
    const int zone = ListItems::Number(ListItems::zonePrefix, zones->currentText());
    // The first byte after the code is the zone of channel 1. Only this byte is changed in the
    // expected key, so any other difference in the key held is reported too.
    wanted[KeySettings::codeSize] = char(zone);
    // Zone 0 is shown in words of its own, not as a numbered zone.
    const QString shown = zone == 0 ? KeySettings::NoZoneText() : ListItems::Numbered(ListItems::zonePrefix, zone);
    done += QStringLiteral(", channel 1 of row %1 on \"%2\"").arg(row + 1).arg(zones->currentText());
    Settle();
    const QVector<KeySettings::DeviceKeys> after = window.Configuration().GetKeySettings()->BuildDeviceKeyIndex();
    if (KeyItems(after.at(slot), KeySettings::OwnerKeyType).value(row) != wanted
        || table->item(row, firstChannelColumn)->text() != shown)
        broken << done + ": not held for " + device + " or not shown on its row";
    // No other device may have changed, in any key type from owner to installer. The test on slot
    // in the inner condition skips the edited device altogether.
    for (int d = 0; d < after.size(); ++d)
        for (int t = KeySettings::OwnerKeyType; d != slot && t <= KeySettings::InstallerKeyType; ++t)
            if (KeyItems(after.at(d), t) != KeyItems(before.at(d), t))
                broken << QStringLiteral("%1: device %2's keys changed").arg(done).arg(d + 1);
    return done;
}

QString RandomEdit::AddDirection()
{
    const QString device = ShowTab("dirTab", "dirDevCmBx");
    auto* add = Find<QPushButton>("addDirBtn");
    if (device.isEmpty() || !Usable(add))
        return QString();
    add->click();
    Settle();
    // The direction named is whichever the list shows after the click; the list's length is not
    // compared, so the text alone does not prove that one was added.
    return QStringLiteral("%1, \"%2\" shown").arg(device, Find<QComboBox>("dirCmBx")->currentText());
}

QString RandomEdit::DirectionControl(const QString& names)
{
    const QString device = ShowTab("dirTab", "dirDevCmBx");
    if (device.isEmpty())
        return QString();
    // Entry 0 is no direction.
    const QString direction = ChooseEntry(Find<QWidget>("dirTab"), "dirCmBx", 1);
    const QString done = direction.isEmpty() ? QString() : ActOnOne(Find<QWidget>("dirLine"), names);
    // A direction chosen without a control changed is no edit, so its description is dropped and
    // Make tries another kind.
    return done.isEmpty() ? QString() : QStringLiteral("%1 %2: %3").arg(device, direction, done);
}

QString RandomEdit::RelayControl()
{
    const QString device = ShowTab("relayTab", "relayDevCmBx");
    if (device.isEmpty())
        return QString();
    const QString relay = ChooseEntry(Find<QWidget>("relayTab"), "relayNumCmBx");
    const QString done = relay.isEmpty() ? QString()
                                         : ActOnOne(Find<QWidget>("relayLine"),
                                                    QStringLiteral("delaySpinBx|durationSpinBx|modeCmBx|alwaysOnChBx|controlChBx|"
                                                                   "dirForceChBx|modeDurOnSpinBx|modeDurOffSpinBx|repeatSpinBx|"
                                                                   "pauseSpinBx|factor\\dChBx|pushButton\\d+"));
    // As with directions, choosing a relay alone does not count.
    return done.isEmpty() ? QString() : QStringLiteral("%1 %2: %3").arg(device, relay, done);
}

// On the key page: now and then another key type, a console's device or a key slot added, then a
// row chosen, mostly the added key's where one was added, and a code typed and set there. A key
// added and given its code is the device's last of its kind, its earlier keys as they were.
QString RandomEdit::SetKeyCode()
{
    QWidget* page = ShowPage("keyTab");
    auto* line = page ? window.findChild<keyLineWidget*>("keyLine") : nullptr;
    if (!line)
        return QString();
    QStringList done;
    if (Chance(30))
        done << ChooseEntry(line, "keyTypeCmBx");
    done << ChooseEntry(line, "devCmBx", 1);
    auto* devices = line->findChild<QComboBox*>("devCmBx");
    // Slot -1 means that no device is chosen. Nothing may call held then, as it would read before
    // the start of the index; the add below tests the slot for that reason.
    const int slot = devices ? ListItems::Number(devicePrefix, devices->currentText()) - 1 : -1;
    const auto held = [this, line, slot] {
        return KeyItems(window.Configuration().GetKeySettings()->BuildDeviceKeyIndex().at(slot), line->GetKeyType());
    };
    QList<QByteArray> before;
    bool added = false;
    if (auto* add = line->findChild<QPushButton*>("AddKeyBtn"); Usable(add) && slot >= 0 && Chance(30)) {
        before = held();
        add->click();
        Settle();
        // Believed only when the configuration itself holds one key more; the table is not asked.
        added = held().size() == before.size() + 1;
        done << (added ? "a key added" : "no key added");
    }
    auto* table = Find<QTableWidget>("keyTableWidget");
    const bool onAdded = added && Chance(80);
    // After an add, the table's current row is taken to be the new key. Otherwise a shown row is
    // drawn.
    const int row = onAdded ? table->currentRow() : ChooseKeyRow();
    auto* field = line->findChild<QLineEdit*>("keyTxtBx");
    auto* set = line->findChild<QPushButton*>("setKeyBtn");
    if (row < 0 || !Usable(field) || !Usable(set))
        return QString();
    // The code is the family byte and then random bytes, two hex digits each with leading zeros:
    // the family gives 01, a drawn 10 gives 0A.
    QString code = QStringLiteral("%1").arg(plainKeyFamily, 2, 16, QChar('0'));
    for (int i = 1; i < keyCodeBytes; ++i)
        code += QStringLiteral("%1").arg(Pick(256), 2, 16, QChar('0')).toUpper();
    Typing(field);
    field->clear();
    // The cursor goes back to the start after clearing, so that the digits fill the field from its
    // first position.
    field->setCursorPosition(0);
    QTest::keyClicks(field, code);
    set->click();
    Settle();
    done << QStringLiteral("row %1 set to %2").arg(row + 1).arg(code);
    // ChooseEntry leaves an empty string where a list could not be used; these would show as stray
    // commas.
    done.removeAll(QString());
    if (onAdded) {
        const QList<QByteArray> after = held();
        // With three keys held before, the new one must stand at row index 3, named row 4 in the
        // message. The first three must be unchanged, the total four, and the last key must begin
        // with the code typed.
        if (row != before.size() || after.mid(0, before.size()) != before || after.size() != before.size() + 1
            || after.last().left(keyCodeBytes) != QByteArray::fromHex(code.toLatin1()))
            broken << done.join(", ") + QStringLiteral(": the key added stands on row %1, not after the %2 keys held, "
                                                       "or took another key's place").arg(row + 1).arg(before.size());
    }
    return done.join(", ");
}

QString RandomEdit::TickKeyFlag()
{
    if (!ShowPage("keyTab"))
        return QString();
    const int row = ChooseKeyRow();
    return row < 0 ? QString() : TickKeyFlag(row, Chance(50) ? "T" : "S");
}

// The boxes are named by the table's row counted from 0, the description counts from 1: flag T on
// row index 2 is chBxT2, reported as row 3. The key page must be open, or the box is not visible
// and nothing is ticked.
QString RandomEdit::TickKeyFlag(int row, const char* flag)
{
    const QString name = QStringLiteral("chBx%1%2").arg(flag).arg(row);
    auto* box = Find<QTableWidget>("keyTableWidget")->findChild<QCheckBox*>(name);
    if (!Usable(box))
        return QString();
    box->click();
    Settle();
    return QStringLiteral("row %1 %2 %3").arg(row + 1).arg(name, box->isChecked() ? "ticked" : "cleared");
}

// A key row chosen, its reset and sound boxes now and then ticked, and the key deleted, or every key.
QString RandomEdit::DeleteKey()
{
    QWidget* page = ShowPage("keyTab");
    auto* line = page ? window.findChild<keyLineWidget*>("keyLine") : nullptr;
    if (!line)
        return QString();
    QStringList done;
    done << ChooseEntry(line, "devCmBx", 1);
    const int row = ChooseKeyRow();
    auto* button = line->findChild<QPushButton*>(Chance(70) ? "delKeyBtn" : "delAllKeyBtn");
    if (row < 0 || !Usable(button))
        return QString();
    // Ticked before the press, so that the deletion also meets keys whose flags have just changed.
    for (const char* flag : {"T", "S"})
        if (Chance(50))
            done << TickKeyFlag(row, flag);
    button->click();
    Settle();
    done << QStringLiteral("row %1: \"%2\" pressed").arg(row + 1).arg(button->text().simplified());
    done.removeAll(QString());
    return done.join(", ");
}

// Two draws choose one of four buttons: a direction or relay rule, added or deleted. An added rule
// is often followed up with a target and at times a source, so that later edits find rules with
// content.
QString RandomEdit::AddOrDeleteRule()
{
    QWidget* page = ShowPage("ruleTab");
    if (!page)
        return QString();
    const bool directions = Chance(50);
    const bool add = Chance(50);
    const QString chosen = add ? QString() : ChooseEntry(page, directions ? "ruleDirCmBx" : "ruleRelayCmBx");
    auto* button = Find<QPushButton>(directions ? (add ? "addDirRuleBtn" : "delDirRuleBtn")
                                                : (add ? "addRelayRuleBtn" : "delRelayRuleBtn"));
    // A deletion needs a rule chosen first; an addition does not.
    if (!Usable(button) || (!add && chosen.isEmpty()))
        return QString();
    button->click();
    Settle();
    QString done = QStringLiteral("%1\"%2\" pressed, %3 shown")
                       .arg(chosen.isEmpty() ? QString() : chosen + ", ", button->text().simplified(),
                            Find<QComboBox>(directions ? "ruleDirCmBx" : "ruleRelayCmBx")->currentText());
    // A rule added is mostly given its target at once, its device, then its direction or relay, and
    // now and then a source device.
    if (!add || !Chance(60))
        return done;
    QWidget* line = Find<QWidget>("rulesLine");
    const QString device = ChooseEntry(line, directions ? "dirDevCmBx" : "relayDevCmBx", 1);
    // The item is looked for only once a device is chosen, and the settling inside ChooseEntry
    // lets the item list follow that device.
    const QString item = device.isEmpty() ? QString() : ChooseEntry(line, directions ? "dirNumCmBx" : "relayNumCmBx", 1);
    for (const QString& chosen : {device, item})
        if (!chosen.isEmpty())
            done += ", " + chosen;
    // For a direction rule this picks the area or the zone sources. The list below and the button
    // after it must come from the same pair. A relay rule has one pair, and the value makes no
    // difference to it.
    const bool zones = !directions || Chance(50);
    const QString source = item.isEmpty() || !Chance(50)
                               ? QString()
                               : ChooseEntry(line, directions ? (zones ? "dirSourceAreaAddCmBx" : "dirSourceZoneAddCmBx")
                                                              : "relaySourceAddCmBx", 1);
    auto* addSource = Find<QPushButton>(directions ? (zones ? "addAreaDevBtn" : "addZoneDevBtn") : "addRelayAreaDevBtn");
    if (!source.isEmpty() && Usable(addSource)) {
        addSource->click();
        Settle();
        done += ", " + source + " added";
    }
    return done;
}

// A rule chosen (entry 0 is none), now and then a source device, then a control of the rule acted on.
QString RandomEdit::RuleControl(const QString& names)
{
    QWidget* page = ShowPage("ruleTab");
    if (!page)
        return QString();
    QStringList done;
    done << ChooseEntry(page, Chance(50) ? "ruleDirCmBx" : "ruleRelayCmBx", 1);
    if (Chance(50)) {
        static const char* const sources[] = {"dirSourceAreaCmBx", "dirSourceZoneCmBx", "relaySourceCmBx",
                                              "dirSourceAreaAddCmBx", "dirSourceZoneAddCmBx", "relaySourceAddCmBx"};
        done << ChooseEntry(page, sources[Pick(int(std::size(sources)))]);
    }
    const QString acted = ActOnOne(Find<QWidget>("rulesLine"), names);
    // The rule and source chosen above are no edit by themselves, so they go unreported when no
    // control could be changed.
    if (acted.isEmpty())
        return QString();
    done << acted;
    done.removeAll(QString());
    return done.join(", ");
}

// On a panel page, a panel chosen, then a line's device and now and then its item.
QString RandomEdit::ChangePanelLine()
{
    // One draw decides between base and automatic panels, and page, list and line widget must all
    // follow it.
    const bool base = Chance(50);
    QWidget* page = ShowPage(base ? "piuBaseTab" : "piuAutomaticTab");
    if (!page)
        return QString();
    const QString panel = ChooseEntry(page, base ? "piuBaseCmBx" : "piuAutCmBx");
    const QString line = SetPanelLine(base);
    return line.isEmpty() ? QString() : (panel.isEmpty() ? line : panel + ", " + line);
}

QString RandomEdit::SetPanelLine(bool base)
{
    const QWidget* lines = Find<QWidget>(base ? "piuLine" : "piuAutLine");
    // Each line is a device list and an item list, in line order.
    const QList<QComboBox*> boxes = lines->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
    // Positions of the lines whose device list can be used. Line index 3 owns boxes 6 and 7; a
    // last box without a partner is not counted.
    QList<int> usable;
    for (int line = 0; 2 * line + 1 < boxes.size(); ++line)
        if (Usable(boxes.at(2 * line)))
            usable << line;
    if (usable.isEmpty())
        return QString();
    const int line = usable.at(Pick(usable.size()));
    QStringList done{QStringLiteral("line %1").arg(line + 1)};
    done << Act(boxes.at(2 * line));
    Settle();
    // Read after settling, since the device just chosen may fill or enable the item list.
    if (QComboBox* item = boxes.at(2 * line + 1); Usable(item) && Chance(80))
        done << Act(item);
    done.removeAll(QString());
    // The first part is only the line's number. Standing alone it means that neither list was
    // changed, which counts as no edit.
    return done.size() > 1 ? done.join(", ") : QString();
}

// On the address page a base or an automatic panel added in its list's first empty slot, and now
// and then a line or two given on the panel's own page, as a user sets up a new panel.
QString RandomEdit::AddPanel()
{
    QWidget* page = ShowPage("addressTab");
    auto* line = page ? Find<QWidget>("addressLine") : nullptr;
    auto* panels = line ? line->findChild<QComboBox*>("piuCmBx") : nullptr;
    if (!panels)
        return QString();
    // Base and automatic in a drawn order: when the first cannot be added, the other is still
    // tried.
    QList<bool> kinds{true, false};
    if (Chance(50))
        std::swap(kinds[0], kinds[1]);
    for (const bool base : kinds) {
        auto* add = line->findChild<QPushButton*>(base ? "addPiuBaseBtn" : "addPiuAutBtn");
        const int listed = panels->count();
        if (!Usable(add))
            continue;
        add->click();
        Settle();
        // The panel list did not grow, so this click added nothing.
        if (panels->count() == listed)
            continue;
        QStringList done{panels->currentText()};
        const int lines = Chance(60) ? 1 + Pick(2) : 0;
        QWidget* linesPage = lines > 0 ? ShowPage(base ? "piuBaseTab" : "piuAutomaticTab") : nullptr;
        auto* list = linesPage ? linesPage->findChild<QComboBox*>(base ? "piuBaseCmBx" : "piuAutCmBx") : nullptr;
        // The address page and the panel's own page are matched by the last word of their entries,
        // the number, so the words before it may differ between the two lists.
        const QString number = done.first().section(' ', -1);
        for (int i = 0; list && i < list->count(); ++i)
            if (list->itemText(i).section(' ', -1) == number) {
                list->setCurrentIndex(i);
                Settle();
                done << "on " + list->currentText();
                for (int n = 0; n < lines; ++n)
                    done << SetPanelLine(base);
                break;
            }
        done.removeAll(QString());
        return done.join(", ");
    }
    return QString();
}

QString RandomEdit::AddOrRemovePanel()
{
    QWidget* page = ShowPage("addressTab");
    auto* line = page ? Find<QWidget>("addressLine") : nullptr;
    if (!line)
        return QString();
    const char* names[] = {"deletePiuBtn", "addPiuBaseBtn", "addPiuAutBtn"};
    const char* name = names[Pick(int(std::size(names)))];
    // Only a deletion needs a panel chosen first. The button is tested after the choice, which may
    // be what enables it.
    const QString chosen = qstrcmp(name, "deletePiuBtn") == 0 ? ChooseEntry(line, "piuCmBx", 1) : QString();
    auto* button = line->findChild<QPushButton*>(name);
    if (!Usable(button))
        return QString();
    button->click();
    Settle();
    return QStringLiteral("%1%2 pressed").arg(chosen.isEmpty() ? QString() : chosen + ", ", name);
}

// A device chosen and another ID typed for it, or another ID chosen on a row of the address table.
QString RandomEdit::ChangeDeviceId()
{
    QWidget* page = ShowPage("addressTab");
    auto* line = page ? Find<QWidget>("addressLine") : nullptr;
    if (!line)
        return QString();
    // A device's ID may move to another slot: every device's blocks may then be written anew.
    auto* devices = line->findChild<QComboBox*>("devCmBx");
    for (int i : DeviceEntries(devices))
        editedDevices << devices->itemText(i);
    // One way acts on a list in a device row, the other types an ID for a chosen device. The whole
    // name must match, as in deviceRowList4.
    if (Chance(50))
        return ActOnOne(line, QStringLiteral("deviceRow(List\\d+)"));
    const QString device = ChooseEntry(line, "devCmBx", 1);
    auto* field = line->findChild<QLineEdit*>("devIDTxtBx");
    auto* change = line->findChild<QPushButton*>("changeDevBtn");
    if (device.isEmpty() || !Usable(field) || !Usable(change))
        return QString();
    QString id;
    // Two hex digits for each byte, with a leading zero: 7 becomes 07, so the length is always
    // twice idBytes.
    for (int i = 0; i < idBytes; ++i)
        id += QStringLiteral("%1").arg(Pick(256), 2, 16, QChar('0'));
    Typing(field);
    field->clear();
    field->setCursorPosition(0);
    QTest::keyClicks(field, id);
    change->click();
    Settle();
    // Reports the field as it stands after the change, which need not be the digits typed.
    return QStringLiteral("%1 given ID %2").arg(device, field->text());
}

QString RandomEdit::NetworkControl()
{
    QWidget* page = ShowPage("networkTab");
    if (!page)
        return QString();
    // The device is optional: without the draw, or without a usable list, the options shown are
    // edited as they stand.
    const QString device = Chance(40) ? ChooseEntry(page, "netDevCmBx", 1) : QString();
    const QString done =
        ActOnOne(page, QStringLiteral("netModeCmBx|usartChBx|tarkeshChBx|contactIdChBx|ciPanelNumberTxBx|ciRepCountSpBx"));
    return done.isEmpty() ? QString() : (device.isEmpty() ? done : device + ", " + done);
}

// A zone added, and now and then its first loop taken.
QString RandomEdit::AddZone()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    auto* add = Find<QPushButton>("addAreaBtn");
    if (device.isEmpty() || !Usable(add))
        return QString();
    const QList<QWidget*> before = ShownRows("areaLine", rows);
    add->click();
    Settle();
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (before.contains(row))
            continue;
        QString done = QStringLiteral("%1 added %2").arg(row->objectName(), device);
        if (Chance(50))
            if (const QString taken = ActOnOne(row, QStringLiteral("pushButton\\d+")); !taken.isEmpty())
                done += ", " + taken;
        return done;
    }
    // The button was pressed, so this is reported as an edit even though no new row appeared.
    return QStringLiteral("no zone added %1").arg(device);
}

// A phone row added on the extended page, and now and then its number set.
QString RandomEdit::AddPhone()
{
    QWidget* page = ShowPage("expTab");
    if (!page)
        return QString();
    const QString device = ChooseEntry(page, "expDevCmBx", 1);
    auto* add = Find<QPushButton>("smsNewPhoneBtn");
    if (!Usable(add))
        return QString();
    // Kept to tell the added row from the earlier ones, whose numbers must not be typed over.
    const QList<QWidget*> before = ShownRows("smsLine", SmsSettings::entryCount);
    add->click();
    Settle();
    QString done = (device.isEmpty() ? QString() : device + ", ") + "phone row added";
    for (QWidget* row : ShownRows("smsLine", SmsSettings::entryCount)) {
        auto* field = row->findChild<QLineEdit*>("phoneTxtBx");
        auto* apply = row->findChild<QPushButton*>("applyButton");
        // The order matters to a seed: the draw is made for a new row only, so the count of
        // earlier rows does not shift the draws that follow.
        if (before.contains(row) || !Chance(50) || !Usable(field) || !Usable(apply))
            continue;
        // Eleven digits: 79 and the draw padded to nine, so 12345 gives 79000012345.
        const QString number = QStringLiteral("79%1").arg(Pick(longestTypedNumber), 9, 10, QChar('0'));
        Typing(field);
        field->clear();
        QTest::keyClicks(field, number);
        apply->click();
        done += " and set to " + number;
    }
    return done;
}
