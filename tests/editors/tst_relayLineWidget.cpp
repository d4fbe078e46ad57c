/*
 * Checks the page that edits one relay: which controls a relay's function and the device type
 * enable, how they map to the record, and that merely showing a relay never changes it. RelayParts
 * owns a device; a test prepares its relay, binds the page and then reads controls by object name
 * and the record directly. User edits go from a control straight into the bound record. Changes of
 * function or loops happen outside the page, through RelayFunctions or a carried edit, and
 * DataFill then shows the result. The parts are declared before the page so that the record
 * outlives it.
 */
#include "tests/fixtures/CarriedEdit.h"
#include "app/DarkStyle.h"
#include "editors/relayLineWidget.h"
#include "tests/fixtures/WidgetLook.h"
#include "model/RelayFunctions.h"
#include "model/deviceConfiguration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace
{
// The colour of a button whose bit is set; other buttons keep the application's button colour.
const QColor activeMark(29, 140, 16);
// The low 24 bits of a relay's mask, one for each zone or loop button: button 1 is bit 0 and
// button 24 is bit 23. The bits above them hold factors and options.
constexpr quint32 loopBits = 0x00FFFFFF;

// One device's parts: zone 1 exists, loop 1 is a fire loop, loop 2 a security loop and loop 3 an
// access-button loop, so every button source has exactly one usable button among the first three.
struct RelayParts
{
    deviceConfiguration device;

    // The three modes go to loops 1, 2 and 3 in that order. Each loop must also be turned on with
    // type 1, since a loop with type 0 is shown as switched off and its button cannot be used.
    RelayParts()
    {
        for (ZoneSettings& loop : *device.GetZones())
            loop.SetDevType(ZoneSettings::KindCombined);
        device.GetAreas()->SetZone(0, 5, true);
        const int modes[] = {0, 3, 8};
        for (int i = 0; i < 3; ++i) {
            Loop(i).SetType(1);
            Loop(i).SetMode(modes[i]);
        }
    }
    ZoneSettings& Loop(int index) { return (*device.GetZones())[index]; }
    RelaySettings& Relay(int index = 0) { return device.GetRelay(quint16(index)); }
    // The page gets a reference to the relay, so its edits are visible at once through
    // Relay(index). Binding the same page again with another index moves it to that relay.
    void Bind(relayLineWidget& page, int deviceType, int index = 0)
    {
        page.SetSettings(device.GetZones(), device.GetAreas(), Relay(index), device.GetAddrZones(), deviceType);
    }
    // Differs from Bind only in stating the reset duration flag and in always using the first
    // relay; Bind leaves the flag at its default.
    void BindWithReset(relayLineWidget& page, int deviceType, bool resetDurationEnabled)
    {
        page.SetSettings(device.GetZones(), device.GetAreas(), Relay(), device.GetAddrZones(), deviceType,
                         resetDurationEnabled);
    }
    // Relay 1 given the function as the relays tab gives it, then shown as the window's pass shows it.
    void Change(relayLineWidget& page, int function, bool securityDevice = false)
    {
        // The page does not take part in the change. The usable buttons are worked out for the new
        // function, not the present one, then the record is changed and only then is the page
        // refilled from it. Filling first would leave the old state on screen.
        const quint32 usable =
            RelayFunctions::Usable(function, *device.GetZones(), *device.GetAreas(), *device.GetAddrZones(), ~0u);
        RelayFunctions::Change(Relay(), function, usable, securityDevice);
        page.DataFill();
    }
};

// Looks a control up by type and object name. A missing one aborts the whole run with its name, so
// callers may use the result without a null check.
template <typename Control>
Control* Find(const relayLineWidget& page, const QString& name)
{
    Control* control = page.findChild<Control*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

QCheckBox* Box(const relayLineWidget& page, const QString& name)
{
    return Find<QCheckBox>(page, name);
}

QSpinBox* Spin(const relayLineWidget& page, const QString& name)
{
    return Find<QSpinBox>(page, name);
}

QPushButton* Button(const relayLineWidget& page, int number)
{
    return Find<QPushButton>(page, QString("pushButton%1").arg(number));
}

// Asks whether the control would be enabled if the page were, so a disabled group box around it
// counts as disabled while the state of the page itself does not matter. Searching for QWidget
// lets one helper serve boxes, spin boxes and groups.
bool Enabled(const relayLineWidget& page, const QString& name)
{
    return Find<QWidget>(page, name)->isEnabledTo(const_cast<relayLineWidget*>(&page));
}

QColor Mark(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}
}  // namespace

class tst_relayLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bindingByFunction_data();
    void bindingByFunction();
    void viewingEveryFunctionInTurnKeepsEveryRecord();
    void showingFollowsOnlyTheShownRelay_data();
    void showingFollowsOnlyTheShownRelay();
    void bindingShowsValuesOutOfRangeAndKeepsThem();
    void resetMinimumStaysWithTheResetRelay();
    void fireToAutomaticClearsItsBits();
    void hiddenBitsGoWithTheirFunction();
    void functionChangeKeepsTheCustomPattern();
    void fixedPulseModeResetsThePattern();
    void factorsMapInReverse_data();
    void factorsMapInReverse();
    void faultFactors();
    void typeSevenHasTwelveButtons();
    void clicksToggleBitAndColour();
    void switchedOffLoopBecomesUnusable();
};

void tst_relayLineWidget::initTestCase()
{
    QApplication::setStyle(new DarkStyle);
}

// Each row lists, for one function, the enabled state of the groups and boxes, then the title of
// the button group, the caption of button 2 and the duration shown. Functions 0 and 14 stand at
// the ends of the tested range and leave every listed control off.
void tst_relayLineWidget::bindingByFunction_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<bool>("resetDuration");
    QTest::addColumn<bool>("main");
    QTest::addColumn<bool>("modeOn");
    QTest::addColumn<bool>("delayOn");
    QTest::addColumn<bool>("durationOn");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("factors");
    QTest::addColumn<bool>("area");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button2");
    QTest::addColumn<int>("duration");

    const QString plainTitle = "Шлейфы активации реле:";
    const QString activation = "Параметры активации реле:";
    const QString zone2 = "Зона 2";
    const QString security2 = "Шлейф 2\nохранный";
    // A function without buttons captions them as zones.
    const QString untouched = zone2;
    // On a fire panel (type 1); stored are loop bits 1..3, circuit control, the launch hold and a
    // duration of 5. Binding keeps them all, whatever the function uses.
    QTest::newRow("0 off") << 0 << false << false << false << false << false << false << false << false
                           << plainTitle << untouched << 5;
    QTest::newRow("1 fire") << 1 << false << true << true << true << true << true << false << true << activation
                            << zone2 << 5;
    QTest::newRow("2 control") << 2 << false << true << false << true << true << true << false << false
                               << plainTitle << untouched << 5;
    QTest::newRow("3 automatic") << 3 << false << true << false << false << false << true << false << false
                                 << plainTitle << untouched << 5;
    QTest::newRow("4 fault") << 4 << false << false << false << false << false << false << false << false
                             << plainTitle << untouched << 5;
    QTest::newRow("5 alarm output") << 5 << false << true << true << true << true << true << true << true
                                    << plainTitle << security2 << 5;
    QTest::newRow("6 access") << 6 << false << true << false << false << true << true << false << true
                              << plainTitle << "Шлейф 2\nохранный" << 5;
    QTest::newRow("7 unnamed") << 7 << false << false << false << false << false << false << false << false
                               << plainTitle << untouched << 5;
    QTest::newRow("8 reset") << 8 << true << true << false << false << true << false << false << true
                             << "Параметры деактивации реле:" << "Шлейф 2\nохранный" << 10;
    // Without an adjustable duration the main group goes off as a whole, but the buttons stay
    // usable and the duration box still shows 10.
    QTest::newRow("8 reset, fixed duration") << 8 << false << false << false << false << false << false << false
                                             << true << "Параметры деактивации реле:" << "Шлейф 2\nохранный"
                                             << 10;
    QTest::newRow("9 attention") << 9 << false << true << true << true << true << true << false << true
                                 << activation << zone2 << 5;
    QTest::newRow("10 warning") << 10 << false << true << true << true << true << true << false << true
                                << activation << zone2 << 5;
    QTest::newRow("11 light output") << 11 << false << true << false << false << false << true << false << true
                                     << plainTitle << security2 << 5;
    QTest::newRow("12 fire protection") << 12 << false << true << false << false << false << true << false << true
                                        << activation << zone2 << 5;
    QTest::newRow("13 zone output") << 13 << false << true << true << true << true << true << true << true
                                    << plainTitle << zone2 << 5;
    QTest::newRow("14 beyond") << 14 << false << false << false << false << false << false << false << false
                               << plainTitle << untouched << 5;
}

void tst_relayLineWidget::bindingByFunction()
{
    QFETCH(int, function);
    QFETCH(bool, resetDuration);
    QFETCH(bool, main);
    QFETCH(bool, modeOn);
    QFETCH(bool, delayOn);
    QFETCH(bool, durationOn);
    QFETCH(bool, control);
    QFETCH(bool, factors);
    QFETCH(bool, area);
    QFETCH(QString, title);
    QFETCH(QString, button2);
    QFETCH(int, duration);

    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(function);
    // Gives 0xC0000007: buttons 1 to 3 and the two top bits. Several functions use none of these,
    // which makes the later check that the mask is unchanged meaningful.
    const quint32 stored = 0x7 | 0xC0000000;
    relay.SetMask(stored);
    relay.SetDuration(5);
    relayLineWidget page;
    parts.BindWithReset(page, 1, resetDuration);

    QCOMPARE(Enabled(page, "mainGpBx"), main);
    QCOMPARE(Enabled(page, "modeCmBx"), modeOn);
    QCOMPARE(Enabled(page, "delaySpinBx"), delayOn);
    QCOMPARE(Enabled(page, "durationSpinBx"), durationOn);
    QCOMPARE(Enabled(page, "controlChBx"), control);
    QCOMPARE(Enabled(page, "expGpBx2"), factors);
    QCOMPARE(Enabled(page, "areaZoneGpBx"), area);
    // The custom pattern group stays off in every row because the relay's mode is never set to the
    // custom one, 4.
    QVERIFY(!Enabled(page, "expGpBx"));
    QCOMPARE(Find<QGroupBox>(page, "areaZoneGpBx")->title(), title);
    QCOMPARE(Button(page, 2)->text(), button2);
    QCOMPARE(relay.GetMask(), stored);
    // Bit 0 is set in every row, yet the button is coloured only where the function uses the
    // buttons.
    QCOMPARE(Mark(Button(page, 1)), area ? activeMark : QApplication::palette().color(QPalette::Button));
    // The reset relay's box starts higher than the stored duration, which binding keeps.
    QCOMPARE(int(relay.GetDuration()), 5);
    QCOMPARE(Spin(page, "durationSpinBx")->value(), duration);
    // The top bit is shown as checked even where the function leaves the box disabled.
    QVERIFY(Box(page, "controlChBx")->isChecked());
}

// One page shows relay after relay, as the relays tab does: what one relay's function left on the
// page must not reach the next relay's record either.
void tst_relayLineWidget::viewingEveryFunctionInTurnKeepsEveryRecord()
{
    constexpr int lastFunction = 14;
    // One page and one device serve the whole loop on purpose, so anything a function leaves
    // behind has a chance to reach the next record.
    RelayParts parts;
    relayLineWidget page;
    for (int function = 0; function <= lastFunction; ++function) {
        // The remainder keeps the index within the device's relays when there are fewer relays
        // than functions. A reused relay has its type, mask and durations set again before it is
        // compared.
        RelaySettings& relay = parts.Relay(function % deviceConfiguration::relayCount);
        relay.SetType(function);
        relay.SetMask(loopBits | 0xC0000000);
        relay.SetDuration(15);
        relay.SetDurOn(500);
        relay.SetDurOff(500);
        // A copy taken before binding. Comparing whole records also catches a changed field that
        // this test does not name.
        const RelaySettings stored = relay;
        parts.Bind(page, 1, function % deviceConfiguration::relayCount);
        QVERIFY2(relay == stored, qPrintable(QString("function %1").arg(function)));
    }
}

void tst_relayLineWidget::showingFollowsOnlyTheShownRelay_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::newRow("fire panel") << 1;
    QTest::newRow("security panel") << 2;
    QTest::newRow("K35 panel") << 7;
}

// Every control, disabled ones included, shows a relay as a page that showed nothing before shows
// it, whatever function and record the relay shown before had.
void tst_relayLineWidget::showingFollowsOnlyTheShownRelay()
{
    QFETCH(int, deviceType);
    constexpr int lastFunction = 14;
    // Empty and full masks are the extremes, and mode and duration follow them: 0 with the empty
    // mask, 4 and 15 with the full one.
    const quint32 records[] = {0, ~0u};
    RelayParts parts;
    for (int function = 0; function <= lastFunction; ++function) {
        for (quint32 mask : records) {
            RelaySettings& shown = parts.Relay(1);
            shown.SetType(function);
            shown.SetMask(mask);
            shown.SetMode(mask ? 4 : 0);
            shown.SetDuration(mask ? 15 : 0);
            // The reference look comes from a page that has shown nothing else. It is taken once
            // for each function and mask, before the inner loop.
            relayLineWidget fresh;
            parts.Bind(fresh, deviceType, 1);
            const QStringList look = WidgetLook(fresh);
            for (int before = 0; before <= lastFunction; ++before) {
                // The earlier relay gets the opposite of the shown one, such as mask 0, mode 0 and
                // duration 0 before a full record, so that every leftover would differ from what
                // is expected.
                RelaySettings& previous = parts.Relay(0);
                previous.SetType(before);
                previous.SetMask(~mask);
                previous.SetMode(mask ? 0 : 4);
                previous.SetDuration(mask ? 0 : 15);
                // A new page for each pair, so a difference can be blamed on the one relay shown
                // before. With 15 functions, 2 records and 15 predecessors, this makes 450
                // comparisons for each device type.
                relayLineWidget page;
                parts.Bind(page, deviceType, 0);
                parts.Bind(page, deviceType, 1);
                const QStringList shownAfter = WidgetLook(page);
                // The comparison below ends the test at the first difference and would not say
                // which combination it was, so that is printed first.
                if (shownAfter != look)
                    qWarning("function %d shown after %d, mask %x", function, before, mask);
                QCOMPARE(shownAfter, look);
            }
        }
    }
}

// Out of a box's range: shown at its nearest end, kept as stored until the user sets a value.
void tst_relayLineWidget::bindingShowsValuesOutOfRangeAndKeepsThem()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(1);
    relayLineWidget page;
    parts.Bind(page, 1);
    // A fresh relay's zero intervals are below the range.
    QCOMPARE(Spin(page, "modeDurOffSpinBx")->value(), 125);
    QCOMPARE(relay.GetDurOff(), quint16(0));
    Spin(page, "delaySpinBx")->setValue(30);
    QCOMPARE(relay.GetDelay(), quint16(30));
    // Editing the delay writes the delay alone. If the page stored all its boxes on any edit, the
    // clamped 125 would land here.
    QCOMPARE(relay.GetDurOff(), quint16(0));
}

void tst_relayLineWidget::resetMinimumStaysWithTheResetRelay()
{
    RelayParts parts;
    parts.Relay(0).SetType(8);
    parts.Relay(1).SetType(3);
    parts.Relay(1).SetDuration(5);
    relayLineWidget page;
    parts.Bind(page, 1, 0);
    // Function 8 raises the minimum of the shared duration box to 10. Left in place for the next
    // relay, it would turn that relay's 5 into 10 on screen and possibly in the record.
    QCOMPARE(Spin(page, "durationSpinBx")->minimum(), 10);
    parts.Bind(page, 1, 1);
    QCOMPARE(parts.Relay(1).GetDuration(), quint16(5));
    QCOMPARE(Spin(page, "durationSpinBx")->value(), 5);
}

void tst_relayLineWidget::fireToAutomaticClearsItsBits()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(1);
    relay.SetMask(0x1 | 0xE0000000);
    relayLineWidget page;
    parts.Bind(page, 1);
    QVERIFY(Box(page, "controlChBx")->isChecked());
    QVERIFY(Box(page, "alwaysOnChBx")->isChecked());
    // The mask sets bits 31, 30 and 29. In bindingByFunction a fire relay with only bits 31 and 30
    // has its duration box enabled; here the box goes off along with the checked always-on box.
    QVERIFY(!Enabled(page, "durationSpinBx"));

    parts.Change(page, 3);
    // Bit 0 goes as well as the three option bits, so nothing chosen for the old function carries
    // over to the automatic one.
    QCOMPARE(relay.GetMask(), 0u);
    for (const char* name : {"controlChBx", "alwaysOnChBx", "dirForceChBx"})
        QVERIFY2(!Box(page, name)->isChecked(), name);
    QCOMPARE(Mark(Button(page, 1)), QApplication::palette().color(QPalette::Button));
}

// A control relay read with loop bits keeps them while shown; made a fire relay, it starts with none.
void tst_relayLineWidget::hiddenBitsGoWithTheirFunction()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(2);
    relay.SetMask(0x1 | 0x80000000);
    relayLineWidget page;
    parts.Bind(page, 1);
    QCOMPARE(relay.GetMask(), 0x80000001u);
    // A control relay has no buttons to use, so its stored bit 0 is not coloured, although the
    // record still holds it.
    QCOMPARE(Mark(Button(page, 1)), QApplication::palette().color(QPalette::Button));

    parts.Change(page, 1);
    // Were the bit kept, zone 1 would suddenly become a trigger of the fire relay without anyone
    // having picked it. Only the loop bits are checked; the option bits are left open.
    QCOMPARE(relay.GetMask() & loopBits, 0u);
    QCOMPARE(Mark(Button(page, 1)), QApplication::palette().color(QPalette::Button));
}

// A pulsing relay made another pulsing one keeps its custom pattern, shown as a fresh show shows it.
void tst_relayLineWidget::functionChangeKeepsTheCustomPattern()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(1);
    relay.SetMode(4);
    relay.SetDurOn(500);
    relayLineWidget page;
    parts.Bind(page, 1);
    // Mode 4 is the custom pattern, and it alone opens the group with the pattern's intervals.
    QVERIFY(Enabled(page, "expGpBx"));

    parts.Change(page, 9);
    QVERIFY(Enabled(page, "expGpBx"));
    QCOMPARE(relay.GetMode(), quint8(4));
    QCOMPARE(relay.GetDurOn(), quint16(500));
}

void tst_relayLineWidget::fixedPulseModeResetsThePattern()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(1);
    relayLineWidget page;
    parts.Bind(page, 1);
    auto* mode = Find<QComboBox>(page, "modeCmBx");
    // Chosen by its text, which has to match an item of the list exactly; with an unknown text a
    // list that cannot be edited keeps its selection.
    mode->setCurrentText("Настраиваемый");
    QVERIFY(Enabled(page, "expGpBx"));
    Spin(page, "modeDurOnSpinBx")->setValue(500);
    Spin(page, "modeDurOffSpinBx")->setValue(700);
    Spin(page, "repeatSpinBx")->setValue(3);
    Spin(page, "pauseSpinBx")->setValue(10);
    QCOMPARE(relay.GetMode(), quint8(4));
    QCOMPARE(relay.GetDurOff(), quint16(700));
    QCOMPARE(relay.GetPause(), quint16(10));

    mode->setCurrentText("Пульсирующий 2Гц");
    QVERIFY(!Enabled(page, "expGpBx"));
    QCOMPARE(relay.GetMode(), quint8(2));
    // Picking a fixed mode overwrites the custom 500 and 700 with 125 each and zeroes the repeat
    // count and the pause, so no part of the old pattern stays in the record.
    QCOMPARE(relay.GetDurOn(), quint16(125));
    QCOMPARE(relay.GetDurOff(), quint16(125));
    QCOMPARE(relay.GetRepeat(), quint8(0));
    QCOMPARE(relay.GetPause(), quint16(0));
}

void tst_relayLineWidget::factorsMapInReverse_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("bit");
    for (int factor = 1; factor <= 5; ++factor)
        QTest::addRow("factor %d", factor) << factor << 29 - factor;
}

void tst_relayLineWidget::factorsMapInReverse()
{
    QFETCH(int, factor);
    QFETCH(int, bit);
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(5);
    relay.SetBit(uint(bit));
    relayLineWidget page;
    parts.Bind(page, 2);
    QCheckBox* box = Box(page, QString("factor%1ChBx").arg(factor));
    QVERIFY(box->isChecked());
    box->setChecked(false);
    // The factor's bit was the only one set, so an empty mask shows both that the right bit was
    // cleared and that no other was set.
    QCOMPARE(relay.GetMask(), 0u);
}

void tst_relayLineWidget::faultFactors()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(4);
    relayLineWidget page;
    parts.Bind(page, 1);
    // The same fault relay offers its factors on device type 2 but not on type 1, so the result
    // depends on the device type as well as on the function.
    QVERIFY(!Enabled(page, "expGpBx2"));

    parts.Bind(page, 2);
    QVERIFY(Enabled(page, "expGpBx2"));
    QCOMPARE(Box(page, "factor1ChBx")->text(), QString("Любая неисправность"));
    QCOMPARE(Box(page, "factor5ChBx")->text(), QString("Отсутствие связи с ПЦН"));
    Box(page, "factor1ChBx")->setChecked(true);
    QVERIFY(relay.TestBit(28));
    // The first factor stands for any fault, which makes the others pointless while it is checked;
    // unchecking it must give them back.
    for (int factor = 2; factor <= 5; ++factor)
        QVERIFY(!Enabled(page, QString("factor%1ChBx").arg(factor)));
    Box(page, "factor1ChBx")->setChecked(false);
    for (int factor = 2; factor <= 5; ++factor)
        QVERIFY(Enabled(page, QString("factor%1ChBx").arg(factor)));

    // The factor boxes are shared between functions, so their captions have to be replaced when
    // the fault relay becomes an alarm output.
    parts.Change(page, 5, true);
    QCOMPARE(Box(page, "factor1ChBx")->text(), QString("Тревожная кнопка"));
}

void tst_relayLineWidget::typeSevenHasTwelveButtons()
{
    RelayParts parts;
    parts.Relay().SetType(5);
    parts.Relay().SetBit(31);
    relayLineWidget page;
    parts.Bind(page, 7);
    // isHidden is used because the page is never put on screen: isVisible would be false for all
    // 24 buttons, while isHidden tells only those hidden explicitly.
    for (int number = 1; number <= 24; ++number)
        QCOMPARE(Button(page, number)->isHidden(), number > 12);
    QVERIFY(!Enabled(page, "controlChBx"));
    // Binding the same page to type 2 must bring back both the second twelve buttons and the
    // circuit control box, so hiding them is not final.
    parts.Bind(page, 2);
    QVERIFY(!Button(page, 24)->isHidden());
    QVERIFY(Enabled(page, "controlChBx"));
}

void tst_relayLineWidget::clicksToggleBitAndColour()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(1);
    relayLineWidget page;
    // Clicked before any relay is bound: the page has no record to write to, and the click must
    // neither crash nor show up in the relay bound afterwards.
    Button(page, 1)->click();
    parts.Bind(page, 1);
    QCOMPARE(relay.GetMask(), 0u);
    // For a fire relay the buttons stand for zones. RelayParts defines only zone 1, so button 1
    // can be used and button 2 cannot.
    QVERIFY(Button(page, 1)->isEnabled());
    QVERIFY(!Button(page, 2)->isEnabled());

    Button(page, 1)->click();
    QVERIFY(relay.TestBit(0));
    QCOMPARE(Mark(Button(page, 1)), activeMark);
    Button(page, 1)->click();
    QVERIFY(!relay.TestBit(0));
    QCOMPARE(Mark(Button(page, 1)), QApplication::palette().color(QPalette::Button));
}

void tst_relayLineWidget::switchedOffLoopBecomesUnusable()
{
    RelayParts parts;
    RelaySettings& relay = parts.Relay();
    relay.SetType(5);
    // Bit 1 is button 2, the security loop, which is a valid source for the alarm output until it
    // is switched off.
    relay.SetBit(1);
    relayLineWidget page;
    parts.Bind(page, 2);
    QVERIFY(Button(page, 2)->isEnabled());
    QCOMPARE(Mark(Button(page, 2)), activeMark);

    // The edit goes through the fixture so that the relay's record is updated too. Showing alone
    // keeps stored bits, as the viewing test above checks, so DataFill could not be relied on to
    // clear bit 1.
    CarriedEdit(parts.device, [&] { parts.Loop(1).SetType(0); });
    page.DataFill();
    QVERIFY(!Button(page, 2)->isEnabled());
    QVERIFY(!relay.TestBit(1));
    QCOMPARE(Button(page, 2)->text(), QString("Шлейф 2\nотключен"));
}

QTEST_MAIN(tst_relayLineWidget)
#include "tst_relayLineWidget.moc"
