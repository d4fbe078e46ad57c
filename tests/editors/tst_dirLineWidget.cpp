/*
 * Checks the page that edits one direction of a device: what its controls show, which bits of the
 * record an edit changes and which stored values must survive being shown. DirParts holds the
 * device and binds the page to a direction, or leaves it with the parts but no direction. Edits on
 * the page write into the direction's record at once. Changes made elsewhere reach the page
 * through refresh calls such as ZoneButtonFill, after CarriedEdit where the directions have to
 * follow the change. Several tests use a second, newly bound page as the reference for what should
 * be visible.
 */
#include "tests/fixtures/ComboItems.h"
#include "app/DarkStyle.h"
#include "editors/dirLineWidget.h"
#include "tests/fixtures/CarriedEdit.h"
#include "tests/fixtures/WidgetLook.h"
#include "model/deviceConfiguration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace
{
// Compared with the button's palette for exact equality: the first marks a member of the shown
// direction, the second a member held by another direction.
const QColor memberMark(29, 140, 16);
const QColor otherMark(0, 80, 255);
// This entry heads the reserve list even when there is no other direction to offer.
const QString noReserve = "Не резервировать";

// One device's parts with loops that take every mode, bound to a page by direction.
struct DirParts
{
    // The page works on pointers into this object, so the tests declare their parts before the
    // page, which is then destroyed first.
    deviceConfiguration device;

    DirParts()
    {
        for (ZoneSettings& loop : *device.GetZones())
            loop.SetDevType(ZoneSettings::KindCombined);
    }
    // Indices count from zero and captions from one, so Dir(2) appears on the page as Направление
    // 3.
    DirSettings& Dir(int index) { return (*device.GetDirs())[index]; }
    ZoneSettings& Loop(int index) { return (*device.GetZones())[index]; }
    RelaySettings& Relay(int index) { return (*device.GetRelays())[index]; }
    // A direction counts as in use once its mode differs from ModeNone. Those not listed keep
    // ModeNone and are not offered as a reserve or a condition.
    void Use(std::initializer_list<int> directions)
    {
        for (int index : directions)
            Dir(index).SetMode(DirSettings::ModeAutomatic);
    }
    // Binding a page again with another index switches directions without ClearView, and several
    // tests depend on that path.
    void Bind(dirLineWidget& page, quint16 index)
    {
        page.SetConfiguration(device.GetZones(), device.GetAreas(), device.GetRelays(), device.GetDirs(),
                              device.GetAddrZones(), index);
    }
    // Clears the view first and then hands over the parts without an index, so the page knows the
    // device but has no direction to write to.
    void Unbind(dirLineWidget& page)
    {
        page.ClearView();
        page.BindParts(device.GetZones(), device.GetAreas(), device.GetRelays(), device.GetDirs(),
                       device.GetAddrZones());
    }
};

// A missing name ends the run through qFatal, so callers can use the result without a null check.
template <typename Control>
Control* Find(const dirLineWidget& page, const QString& name)
{
    Control* control = page.findChild<Control*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

QPushButton* Button(const dirLineWidget& page, const QString& name)
{
    return Find<QPushButton>(page, name);
}

// Membership is visible only as the button's palette colour, so this is how the tests read it.
QColor Mark(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}

// Read from the application at each call, so it follows the style that initTestCase installs.
QColor DefaultMark()
{
    return QApplication::palette().color(QPalette::Button);
}
}  // namespace

class tst_dirLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneDirectionInUseShowsItsConditionsAndKeepsThem();
    void twoDirectionsOfferOnlyTheOther();
    void keyTextAbove255WritesAndShows255();
    void reserveChoiceChangesOnlyItsBits();
    void reserveNotListedLeavesSelectionAndRecord();
    void switchingDirectionsReordersTheReserveList();
    void bothConditionBitsAreShownAndKept();
    void conditionsDoNotDependOnTheDirectionShownBefore();
    void clearViewWritesNothing();
    void notInUseShowsAutomaticWithoutWriting();
    void channelAboveFourShowsNoItemUntilChosen();
    void noDirectionIgnoresClicksAndRefreshes();
    void loopRefreshByTypeAndMode_data();
    void loopRefreshByTypeAndMode();
    void relayRefreshByFunction_data();
    void relayRefreshByFunction();
    void controlLoopHeldTwiceIsShownAndTakenOnlyByAClick();
    void clickLeavesWhatAFreshShowShows_data();
    void clickLeavesWhatAFreshShowShows();
    void noDirectionShowsAsOnAFreshPage();
    void technologicalLoopIsSharedByDirections();
    void memberClickTakesTheLoopOutOfEitherSet();
    void relayHeldElsewhereIsTakenByAClick();
    void zonesFollowTheZoneTableAndAddressableSensors();
};

void tst_dirLineWidget::initTestCase()
{
    // Installed before any page is built, so pages and DefaultMark are judged under the same
    // style.
    QApplication::setStyle(new DarkStyle);
}

// Conditions on other directions that no other direction in use gives a meaning: shown as stored,
// the boxes out of reach, and kept.
void tst_dirLineWidget::oneDirectionInUseShowsItsConditionsAndKeepsThem()
{
    DirParts parts;
    parts.Use({0});
    // The stored values are 0x00FF0080 | 0x25 = 0x00FF00A5 and 0x80FF | 0x4000 = 0xC0FF. All eight
    // launch bits and all eight not-activate bits are set, although no other direction is in use.
    parts.Dir(0).SetOptions(0x00FF0080 | 0x25);
    parts.Dir(0).SetFlags(0x80FF | 0x4000);
    dirLineWidget page;
    parts.Bind(page, 0);

    QVERIFY(!Find<QGroupBox>(page, "reserveGpBx")->isEnabled());
    QVERIFY(Find<QCheckBox>(page, "launchOnlyChBx")->isChecked());
    QVERIFY(Find<QCheckBox>(page, "notActivateChBx")->isChecked());
    QVERIFY(Find<QCheckBox>(page, "launch2ChBx")->isChecked());
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x00FF00A5));
    QCOMPARE(parts.Dir(0).GetFlags(), quint16(0xC0FF));
    QCOMPARE(Items(Find<QComboBox>(page, "reserveCmBx")), QStringList{noReserve});
}

void tst_dirLineWidget::twoDirectionsOfferOnlyTheOther()
{
    DirParts parts;
    parts.Use({0, 2});
    dirLineWidget page;
    parts.Bind(page, 0);
    auto* launchOnly = Find<QCheckBox>(page, "launchOnlyChBx");
    auto* notActivate = Find<QCheckBox>(page, "notActivateChBx");
    QVERIFY(launchOnly->isEnabled());
    // The launch-only box can be reached, but its group of directions stays closed until that box
    // is checked.
    QVERIFY(!Find<QGroupBox>(page, "launchGpBx")->isEnabled());

    launchOnly->setChecked(true);
    notActivate->setChecked(true);
    // Of the eight numbers only 3 can be chosen: direction 1 is the one being edited, and the
    // others are not in use.
    for (int n = 1; n <= 8; ++n) {
        QCOMPARE(Find<QCheckBox>(page, QString("launch%1ChBx").arg(n))->isEnabled(), n == 3);
        QCOMPARE(Find<QCheckBox>(page, QString("notAct%1ChBx").arg(n))->isEnabled(), n == 3);
    }
    Find<QCheckBox>(page, "launch3ChBx")->setChecked(true);
    // Launch boxes start at bit 16 of the options, so box 3 sets 1 << 18 = 0x00040000; 0x80 is the
    // launch-only switch itself.
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x00040080));
    // The box just checked wins over the other box of its direction.
    Find<QCheckBox>(page, "notAct3ChBx")->setChecked(true);
    QVERIFY(!Find<QCheckBox>(page, "launch3ChBx")->isChecked());
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x00000080));
    // Not-activate boxes start at bit 0 of the flags, so box 3 adds 0x0004 to the switch 0x8000.
    QCOMPARE(parts.Dir(0).GetFlags(), quint16(0x8004));

    // Checking launch 3 again takes bit 2 out of the flags, leaving 0x8000. Switching launch-only
    // off then clears both its own bit and the launch bits, so the options end at 0.
    Find<QCheckBox>(page, "launch3ChBx")->setChecked(true);
    launchOnly->setChecked(false);
    QVERIFY(!Find<QGroupBox>(page, "launchGpBx")->isEnabled());
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0));
    QCOMPARE(parts.Dir(0).GetFlags(), quint16(0x8000));
}

void tst_dirLineWidget::keyTextAbove255WritesAndShows255()
{
    DirParts parts;
    parts.Use({0});
    dirLineWidget page;
    parts.Bind(page, 0);
    auto* key = Find<QLineEdit>(page, "keyNumTxtBx");

    // The key is stored in eight bits. Limiting the number to 255 keeps 300 from wrapping round to
    // 300 - 256 = 44, and the field shows the same value that is stored.
    key->setText("300");
    QCOMPARE(key->text(), QString("255"));
    QCOMPARE(parts.Dir(0).GetKey(), quint8(255));
    // An empty field is stored as key 0.
    key->clear();
    QCOMPARE(parts.Dir(0).GetKey(), quint8(0));
    key->setFocus();
    // The characters arrive one at a time, so the write after the 4 must not disturb the text
    // before the 1 is typed.
    QTest::keyClicks(key, "41");
    QCOMPARE(key->text(), QString("41"));
    QCOMPARE(parts.Dir(0).GetKey(), quint8(41));
}

void tst_dirLineWidget::reserveChoiceChangesOnlyItsBits()
{
    DirParts parts;
    parts.Use({0, 2, 4});
    // These bits must survive the choice: launch conditions on directions 3 and 5, the launch-only
    // switch 0x80 and the low bits 0x33, together 0x001400B3.
    parts.Dir(0).SetOptions(0x00140000 | 0x80 | 0x33);
    dirLineWidget page;
    parts.Bind(page, 0);
    const quint32 shown = parts.Dir(0).GetOptions();
    QCOMPARE(shown, quint32(0x00140000 | 0x80 | 0x33));
    auto* reserve = Find<QComboBox>(page, "reserveCmBx");
    QCOMPARE(Items(reserve), (QStringList{noReserve, "Направление 3", "Направление 5"}));

    reserve->setCurrentText("Направление 3");
    // The reserve is stored as a direction number from bit 8 up, with 0x40 as its switch, so
    // 0x001400B3 becomes 0x001403F3. Choosing no reserve removes both parts again.
    QCOMPARE(parts.Dir(0).GetOptions(), shown | 0x40 | 0x0300);
    reserve->setCurrentText(noReserve);
    QCOMPARE(parts.Dir(0).GetOptions(), shown);
}

void tst_dirLineWidget::reserveNotListedLeavesSelectionAndRecord()
{
    DirParts parts;
    parts.Use({0, 2});
    // Reserve numbers count from one, so 2 means the second direction, which is not in use and has
    // no entry in the list. The list shows no reserve, while the record keeps 0x0200 | 0x40.
    parts.Dir(0).SetReserveDir(2);
    dirLineWidget page;
    parts.Bind(page, 0);
    QCOMPARE(Find<QComboBox>(page, "reserveCmBx")->currentText(), noReserve);
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x0240));
}

void tst_dirLineWidget::switchingDirectionsReordersTheReserveList()
{
    DirParts parts;
    parts.Use({0, 1, 2});
    parts.Dir(1).SetReserveDir(3);
    dirLineWidget page;
    auto* reserve = Find<QComboBox>(page, "reserveCmBx");
    parts.Bind(page, 0);
    QCOMPARE(Items(reserve), (QStringList{noReserve, "Направление 2", "Направление 3"}));
    // A direction is never its own reserve, so the second entry changes from Направление 2 to
    // Направление 1. Rebuilding the list must not write a passing selection into the record, which
    // still names direction 3.
    parts.Bind(page, 1);
    QCOMPARE(Items(reserve), (QStringList{noReserve, "Направление 1", "Направление 3"}));
    QCOMPARE(reserve->currentText(), QString("Направление 3"));
    QCOMPARE(parts.Dir(1).GetReserveDir(), quint8(3));
}

// A device may hold a direction as both conditions: shown so and kept, until the user checks a box.
void tst_dirLineWidget::bothConditionBitsAreShownAndKept()
{
    DirParts parts;
    parts.Use({0, 1});
    // Direction 2 is bit 1 of either mask: 0x00020000 in the options and 0x0002 in the flags.
    parts.Dir(0).SetOptions(0x00020080);
    parts.Dir(0).SetFlags(0x8002);
    dirLineWidget page;
    parts.Bind(page, 0);
    QCOMPARE(parts.Dir(0).GetFlags(), quint16(0x8002));
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x00020080));
    QVERIFY(Find<QCheckBox>(page, "notAct2ChBx")->isChecked());
    QVERIFY(Find<QCheckBox>(page, "launch2ChBx")->isChecked());
    // The box is already checked, and setChecked with the present state emits nothing. It is
    // unchecked first so that checking it counts as a change and clears the launch box.
    Find<QCheckBox>(page, "notAct2ChBx")->setChecked(false);
    Find<QCheckBox>(page, "notAct2ChBx")->setChecked(true);
    QVERIFY(!Find<QCheckBox>(page, "launch2ChBx")->isChecked());
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x00000080));
}

// The boxes of the direction shown before must not weigh in: every record ends as on a fresh page.
void tst_dirLineWidget::conditionsDoNotDependOnTheDirectionShownBefore()
{
    constexpr int records = 300;
    constexpr quint32 launchOnly = 0x80;
    constexpr quint16 notActivate = 0x8000;
    // The fixed seed gives the same records in every run, so a failing record number can be
    // reproduced.
    QRandomGenerator random(33);
    for (int n = 0; n < records; ++n) {
        DirParts parts;
        parts.Use({0, 1, 2, 3, 4});
        for (int d = 0; d < 5; ++d) {
            // The random bits cover all eight directions, including the direction itself and those
            // not in use. Both switches are on in every record so that both sets of boxes matter.
            parts.Dir(d).SetOptions((random.generate() & 0x00FF0000) | launchOnly);
            parts.Dir(d).SetFlags(quint16((random.generate() & 0xFF) | notActivate));
        }
        // The upper bound is excluded, so this gives 1 to 4 and never index 0, the direction
        // compared below.
        const int before = int(random.bounded(1, 5));
        // Copied before a page touches the records, so both sides start equal. One page shows
        // another direction first and the other goes straight to index 0; a box state carried over
        // would appear as a difference in the record or the boxes.
        DirParts fresh = parts;
        dirLineWidget freshPage;
        fresh.Bind(freshPage, 0);

        dirLineWidget page;
        parts.Bind(page, quint16(before));
        parts.Bind(page, 0);
        QVERIFY2(parts.Dir(0) == fresh.Dir(0), qPrintable(QString("record %1 after direction %2").arg(n).arg(before + 1)));
        for (int d = 0; d < 8; ++d) {
            const QString number = QString::number(d + 1);
            QCOMPARE(Find<QCheckBox>(page, "launch" + number + "ChBx")->isChecked(),
                     Find<QCheckBox>(freshPage, "launch" + number + "ChBx")->isChecked());
            QCOMPARE(Find<QCheckBox>(page, "notAct" + number + "ChBx")->isChecked(),
                     Find<QCheckBox>(freshPage, "notAct" + number + "ChBx")->isChecked());
        }
    }
}

void tst_dirLineWidget::clearViewWritesNothing()
{
    DirParts parts;
    parts.Use({0, 1, 2});
    // Relay function 2 and loop mode 1 are ones a direction can take, so the buttons clicked below
    // are enabled.
    parts.Relay(0).SetType(2);
    parts.Loop(0).SetType(1);
    parts.Loop(0).SetMode(1);
    dirLineWidget page;
    parts.Bind(page, 2);
    Find<QCheckBox>(page, "silenceChBx")->setChecked(true);
    Find<QCheckBox>(page, "launchOnlyChBx")->setChecked(true);
    Find<QCheckBox>(page, "launch1ChBx")->setChecked(true);
    Find<QLineEdit>(page, "keyNumTxtBx")->setText("12");
    Find<QComboBox>(page, "channelCmBx")->setCurrentIndex(3);
    Button(page, "relayButton1")->click();
    Button(page, "zoneButton1")->click();
    // The check after this copy confirms that the edits reached the record. Without it, comparing
    // two empty records would pass and prove nothing.
    const DirSettings edited = parts.Dir(2);
    QVERIFY(edited.HasRelay(0) && edited.HasTechZone(0) && edited.GetKey() == 12);

    // Clearing resets controls that are wired to the record of direction 3, and none of those
    // resets may be written into it.
    parts.Unbind(page);
    QCOMPARE(parts.Dir(2), edited);
    QCOMPARE(Mark(Button(page, "relayButton1")), DefaultMark());
    QVERIFY(!Find<QCheckBox>(page, "launch1ChBx")->isChecked());
}

void tst_dirLineWidget::notInUseShowsAutomaticWithoutWriting()
{
    DirParts parts;
    parts.Use({0});
    parts.Dir(0).SetMode(DirSettings::ModeManual);
    dirLineWidget page;
    parts.Bind(page, 0);
    QCOMPARE(Find<QComboBox>(page, "modeCmBx")->currentText(), QString("Ручной"));
    // Direction 4 is not in use. The box must leave Ручной, shown for direction 1, and move to its
    // automatic entry, while the record stays at ModeNone.
    parts.Bind(page, 3);
    QCOMPARE(Find<QComboBox>(page, "modeCmBx")->currentText(), QString("Автоматический"));
    QCOMPARE(parts.Dir(3).GetMode(), int(DirSettings::ModeNone));
}

void tst_dirLineWidget::channelAboveFourShowsNoItemUntilChosen()
{
    DirParts parts;
    parts.Use({0});
    // The low bits hold channel 9, which has no entry in the list. The index becomes -1 and the 9
    // stays stored until the user picks a channel.
    parts.Dir(0).SetOptions(0x9);
    dirLineWidget page;
    parts.Bind(page, 0);
    auto* channel = Find<QComboBox>(page, "channelCmBx");
    QCOMPARE(channel->currentIndex(), -1);
    QCOMPARE(parts.Dir(0).GetOptions(), quint32(0x9));
    channel->setCurrentText("Канал ТМ-2");
    QCOMPARE(parts.Dir(0).GetChannel(), quint8(2));
}

void tst_dirLineWidget::noDirectionIgnoresClicksAndRefreshes()
{
    DirParts parts;
    parts.Use({0});
    parts.Relay(0).SetType(2);
    dirLineWidget page;
    parts.Bind(page, 0);
    QCOMPARE(Button(page, "relayButton1")->text(), QString("Реле 1 \n\"Управления\""));
    parts.Unbind(page);
    const DirSettings before = parts.Dir(0);

    Button(page, "relayButton1")->click();
    Find<QCheckBox>(page, "silenceChBx")->setChecked(true);
    Find<QLineEdit>(page, "keyNumTxtBx")->setText("7");
    // The relay's function changes in the model, but with no direction bound the refresh leaves
    // the old caption for function 2 in place.
    parts.Relay(0).SetType(1);
    page.RelayButtonFill(0);
    page.AreaStateChanged();
    QCOMPARE(parts.Dir(0), before);
    QCOMPARE(Button(page, "relayButton1")->text(), QString("Реле 1 \n\"Управления\""));
    QCOMPARE(Mark(Button(page, "relayButton1")), DefaultMark());
}

void tst_dirLineWidget::loopRefreshByTypeAndMode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("member");
    QTest::addColumn<quint32>("controlLoops");

    // Loop 5 starts as a control loop of the edited direction.
    const quint32 held = 1u << 4;
    // Type 0 outweighs the mode: the loop keeps mode 2, yet it reads as off and leaves the control
    // set.
    QTest::newRow("off") << 0 << 2 << false << "Шлейф 5 \nотключен" << false << 0u;
    QTest::newRow("fire") << 1 << 0 << false << "Шлейф 5 \nпожарный" << false << 0u;
    // A control loop made technological leaves the control set; no set of its new mode takes it.
    QTest::newRow("technological") << 1 << 1 << true << "Шлейф 5 \nтехнологический" << false << 0u;
    // This row leaves the loop as it started, so its bit 1 << 4 = 0x10 stays in the control mask
    // and the button keeps the member colour.
    QTest::newRow("control") << 1 << 2 << true << "Шлейф 5 \nконтрольный" << true << held;
    QTest::newRow("security") << 1 << 3 << false << "Шлейф 5 \nохранный" << false << 0u;
    QTest::newRow("alarm") << 1 << 4 << false << "Шлейф 5 \nтревожный" << false << 0u;
    QTest::newRow("24 hours") << 1 << 5 << false << "Шлейф 5 \nкруглосут." << false << 0u;
    QTest::newRow("confirmation") << 1 << 6 << false << "Шлейф 5 \nкнопка подтв." << false << 0u;
    QTest::newRow("tamper") << 1 << 7 << false << "Шлейф 5 \nтамперный" << false << 0u;
    QTest::newRow("access") << 1 << 8 << false << "Шлейф 5 \nкнопка СКД" << false << 0u;
}

void tst_dirLineWidget::loopRefreshByTypeAndMode()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(bool, enabled);
    QFETCH(QString, caption);
    QFETCH(bool, member);
    QFETCH(quint32, controlLoops);

    DirParts parts;
    parts.Use({0});
    parts.Loop(4).SetType(1);
    parts.Loop(4).SetMode(2);
    parts.Dir(0).SetControlZone(4, true);
    dirLineWidget page;
    parts.Bind(page, 0);
    QPushButton* button = Button(page, "zoneButton5");
    QCOMPARE(Mark(button), memberMark);

    // The edit is carried before the page is refreshed, so the button is drawn from the sets as
    // the edit leaves them.
    CarriedEdit(parts.device, [&] {
        parts.Loop(4).SetType(type);
        parts.Loop(4).SetMode(mode);
    });
    page.ZoneButtonFill(4);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->text(), caption);
    QCOMPARE(Mark(button), member ? memberMark : DefaultMark());
    QCOMPARE(parts.Dir(0).GetControlZoneMask(), controlLoops);
    QCOMPARE(parts.Dir(0).GetTechZoneMask(), 0u);
}

void tst_dirLineWidget::relayRefreshByFunction_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("caption");

    // The position in the array is the function number. Functions 7, 11, 12 and 13 have no name,
    // so only a line break follows the relay number; a further function needs an entry here and a
    // higher loop limit.
    const char* const suffixes[] = {"\nотключено", "\n\"Пожар\"", "\n\"Управления\"", "\n\"Автоматика\"",
                                    "\n\"Неисправн.\"", "\n\"Выход СЗУ\"", "\n\"СКД\"", "\n",
                                    "\n\"Сброс\"", "\n\"Внимание\"", "\n\"Оповещение\"", "\n",
                                    "\n", "\n"};
    for (int function = 0; function <= 13; ++function) {
        QTest::addRow("function %d", function)
            << function << QString("Реле 4 ") + QString::fromUtf8(suffixes[function]);
    }
}

void tst_dirLineWidget::relayRefreshByFunction()
{
    QFETCH(int, function);
    QFETCH(QString, caption);

    DirParts parts;
    parts.Use({0});
    parts.Relay(3).SetType(2);
    parts.Dir(0).SetRelay(3, true);
    dirLineWidget page;
    parts.Bind(page, 0);
    QPushButton* button = Button(page, "relayButton4");
    QCOMPARE(Mark(button), memberMark);

    CarriedEdit(parts.device, [&] { parts.Relay(3).SetType(function); });
    page.RelayButtonFill(3);
    // A direction can hold a relay with function 2 or 3. With any of the other twelve the button
    // is disabled and the relay leaves the direction.
    const bool joins = function == 2 || function == 3;
    QCOMPARE(button->isEnabled(), joins);
    QCOMPARE(button->text(), caption);
    QCOMPARE(Mark(button), joins ? memberMark : DefaultMark());
    QCOMPARE(parts.Dir(0).HasRelay(3), joins);
}

void tst_dirLineWidget::controlLoopHeldTwiceIsShownAndTakenOnlyByAClick()
{
    DirParts parts;
    parts.Use({0, 1, 2});
    parts.Loop(6).SetType(1);
    parts.Loop(6).SetMode(2);
    // Two directions hold the same control loop, a conflict that binding has to show without
    // settling it.
    parts.Dir(0).SetControlZone(6, true);
    parts.Dir(1).SetControlZone(6, true);
    dirLineWidget page;
    parts.Bind(page, 0);
    QPushButton* button = Button(page, "zoneButton7");
    QCOMPARE(Mark(button), memberMark);
    QVERIFY(parts.Dir(0).HasControlZone(6));
    QVERIFY(parts.Dir(1).HasControlZone(6));
    // The click takes the loop out of direction 1 alone. Direction 2 still holds it, so the colour
    // changes to the other mark and not to the default.
    button->click();
    QCOMPARE(Mark(button), otherMark);
    QVERIFY(!parts.Dir(0).HasControlZone(6));
    QVERIFY(parts.Dir(1).HasControlZone(6));
    parts.Bind(page, 0);
    QCOMPARE(Mark(button), otherMark);

    // Now two other directions hold the loop, and one click has to take it from both of them.
    parts.Dir(2).SetControlZone(6, true);
    button->click();
    QCOMPARE(Mark(button), memberMark);
    QVERIFY(parts.Dir(0).HasControlZone(6));
    QVERIFY(!parts.Dir(1).HasControlZone(6));
    QVERIFY(!parts.Dir(2).HasControlZone(6));
    button->click();
    QCOMPARE(Mark(button), DefaultMark());
    QVERIFY(!parts.Dir(0).HasControlZone(6));
}

void tst_dirLineWidget::clickLeavesWhatAFreshShowShows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
    // One click takes the member out of direction 3 and a second puts it back, which also takes it
    // away from direction 1. Both results are compared with a new page.
    QTest::newRow("relay held here and by direction 1, taken out") << "relayButton3" << 1;
    QTest::newRow("relay held here and by direction 1, taken back") << "relayButton3" << 2;
    QTest::newRow("control loop held here and by direction 1, taken out") << "zoneButton5" << 1;
    QTest::newRow("control loop held here and by direction 1, taken back") << "zoneButton5" << 2;
    QTest::newRow("technological loop held here and by direction 1") << "zoneButton6" << 1;
    QTest::newRow("zone held here and by direction 1") << "areaButton1" << 1;
}

// Directions 1 and 3 hold relay 3, control loop 5, technological loop 6 and zone 1, as a device may
// hand them over: after clicks on direction 3 the whole page shows what a fresh show of it shows.
void tst_dirLineWidget::clickLeavesWhatAFreshShowShows()
{
    QFETCH(QString, button);
    QFETCH(int, clicks);
    DirParts parts;
    parts.Use({0, 2});
    parts.Relay(2).SetType(3);
    // Loop 5 gets mode 2 for the control set and loop 6 gets mode 1 for the technological set, so
    // that each button can be clicked.
    for (int loop : {4, 5}) {
        parts.Loop(loop).SetType(1);
        parts.Loop(loop).SetMode(loop == 4 ? 2 : 1);
    }
    // Zone 1 needs at least one loop in the zone table, here loop 8, or its button could not be
    // clicked.
    parts.device.GetAreas()->SetZone(0, 7, true);
    for (int d : {0, 2}) {
        parts.Dir(d).SetRelay(2, true);
        parts.Dir(d).SetControlZone(4, true);
        parts.Dir(d).SetTechZone(5, true);
        parts.Dir(d).SetArea(0, true);
    }
    dirLineWidget page;
    parts.Bind(page, 2);
    for (int i = 0; i < clicks; ++i)
        Button(page, button)->click();

    // Bound after the clicks to the same parts, this page draws the final state of the model. A
    // control that the clicks left out of date on the first page makes the two looks differ.
    dirLineWidget fresh;
    parts.Bind(fresh, 2);
    QCOMPARE(WidgetLook(page), WidgetLook(fresh));
}

// With no direction chosen the page shows the device's captions and a direction holding nothing,
// whatever direction it showed before.
void tst_dirLineWidget::noDirectionShowsAsOnAFreshPage()
{
    DirParts parts;
    parts.Use({0, 1, 2});
    parts.Relay(0).SetType(2);
    parts.Dir(0).SetRelay(0, true);
    parts.Dir(0).SetOptions(0x00FF00E5);
    parts.Dir(0).SetFlags(0xC0FF);
    parts.Dir(0).SetReserveDir(2);
    dirLineWidget page;
    parts.Bind(page, 0);
    // The list holds the no-reserve entry and directions 2 and 3 at this point, so finding a
    // single entry later proves that unbinding emptied it.
    QCOMPARE(Find<QComboBox>(page, "reserveCmBx")->count(), 3);
    parts.Unbind(page);

    dirLineWidget fresh;
    parts.Unbind(fresh);
    QCOMPARE(Items(Find<QComboBox>(page, "reserveCmBx")), QStringList{noReserve});
    QCOMPARE(WidgetLook(page), WidgetLook(fresh));
}

void tst_dirLineWidget::technologicalLoopIsSharedByDirections()
{
    DirParts parts;
    parts.Use({0, 1});
    parts.Loop(2).SetType(1);
    parts.Loop(2).SetMode(1);
    parts.Dir(0).SetTechZone(2, true);
    parts.Dir(1).SetTechZone(2, true);
    dirLineWidget page;
    // Unlike a control loop, a technological loop may belong to several directions, so each of the
    // two shows it as its own member and not as taken.
    for (quint16 edited : {0, 1}) {
        parts.Bind(page, edited);
        QCOMPARE(Mark(Button(page, "zoneButton3")), memberMark);
    }
    QVERIFY(parts.Dir(0).HasTechZone(2) && parts.Dir(1).HasTechZone(2));
}

// A device may hand over a loop in the set of the other mode: shown as a member, a click clears it.
void tst_dirLineWidget::memberClickTakesTheLoopOutOfEitherSet()
{
    DirParts parts;
    parts.Use({0});
    parts.Loop(2).SetType(1);
    parts.Loop(2).SetMode(1);
    // The loop is in mode 1 but sits in the control set. The click has to look in both sets, or it
    // would leave this bit in place or add the loop to the technological set as well.
    parts.Dir(0).SetControlZone(2, true);
    dirLineWidget page;
    parts.Bind(page, 0);
    QPushButton* button = Button(page, "zoneButton3");
    QCOMPARE(Mark(button), memberMark);
    button->click();
    QCOMPARE(Mark(button), DefaultMark());
    QVERIFY(!parts.Dir(0).HasControlZone(2));
    QVERIFY(!parts.Dir(0).HasTechZone(2));
    // Binding again draws the button from the record, which confirms that the click changed more
    // than the colour.
    parts.Bind(page, 0);
    QCOMPARE(Mark(button), DefaultMark());
}

void tst_dirLineWidget::relayHeldElsewhereIsTakenByAClick()
{
    DirParts parts;
    parts.Use({0, 2});
    parts.Relay(1).SetType(2);
    parts.Dir(2).SetRelay(1, true);
    dirLineWidget page;
    parts.Bind(page, 0);
    QPushButton* button = Button(page, "relayButton2");
    QCOMPARE(Mark(button), otherMark);

    // The click moves the relay from direction 3 to direction 1. It then has one holder, so the
    // next click leaves it free and the button returns to the default colour.
    button->click();
    QCOMPARE(Mark(button), memberMark);
    QVERIFY(parts.Dir(0).HasRelay(1));
    QVERIFY(!parts.Dir(2).HasRelay(1));
    button->click();
    QCOMPARE(Mark(button), DefaultMark());
    QVERIFY(!parts.Dir(0).HasRelay(1));
}

void tst_dirLineWidget::zonesFollowTheZoneTableAndAddressableSensors()
{
    DirParts parts;
    parts.Use({0});
    parts.device.GetAreas()->SetZone(0, 3, true);
    parts.device.GetAddrZones()->SetMember(4, 10, true);
    // 0x31 has bits 0, 4 and 5 set, so the direction holds zones 1, 5 and 6. Zone 1 is formed by
    // loop 4 and zone 5 by sensor 11.
    parts.Dir(0).SetAreaMask(0x31);
    dirLineWidget page;
    parts.Bind(page, 0);
    // Addresses left in a map that is off form no zone: the write sends none of them.
    QVERIFY(!Button(page, "areaButton5")->isEnabled());
    // Switched on, the map starts empty: the address forms zone 5 once put in again.
    parts.device.SetAddressLoop(true);
    // The page does not notice changes in the zone tables by itself, so it is told after each of
    // them.
    page.AreaStateChanged();
    QVERIFY(!Button(page, "areaButton5")->isEnabled());
    parts.device.GetAddrZones()->SetMember(4, 10, true);
    page.AreaStateChanged();
    QVERIFY(Button(page, "areaButton5")->isEnabled());
    // Zone 6 is in no table: shown as held, out of reach, and kept.
    QCOMPARE(parts.Dir(0).GetAreaMask(), 0x31u);
    QCOMPARE(Mark(Button(page, "areaButton1")), memberMark);
    QCOMPARE(Mark(Button(page, "areaButton5")), memberMark);
    QCOMPARE(Mark(Button(page, "areaButton6")), memberMark);
    QVERIFY(!Button(page, "areaButton6")->isEnabled());
    QCOMPARE(Button(page, "areaButton6")->text(), QString("Зона 6"));

    Button(page, "areaButton5")->click();
    // Without bit 4, 0x31 becomes 0x21, and the second click restores it. Bit 5 for zone 6 must
    // come through both writes.
    QCOMPARE(parts.Dir(0).GetAreaMask(), 0x21u);
    Button(page, "areaButton5")->click();
    QCOMPARE(parts.Dir(0).GetAreaMask(), 0x31u);

    // Loop 4 was the only member of zone 1, so the zone ceases to exist and carrying the edit
    // removes bit 0 from the direction's mask.
    CarriedEdit(parts.device, [&] { parts.device.GetAreas()->SetZone(0, 3, false); });
    page.AreaStateChanged();
    QVERIFY(!Button(page, "areaButton1")->isEnabled());
    QCOMPARE(Mark(Button(page, "areaButton1")), DefaultMark());
    // Only the zone the edit emptied goes; zone 6 was never offered and stays as held.
    QCOMPARE(parts.Dir(0).GetAreaMask(), 0x30u);
}

QTEST_MAIN(tst_dirLineWidget)
#include "tst_dirLineWidget.moc"
