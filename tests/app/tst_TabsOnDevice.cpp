/*
 * Drives the main window against an emulated fire console and checks that its lists, pages and
 * edits agree with the configuration behind them. A connected case fills the emulated device
 * first, then opens the window, connects, and works the controls by object name. Cases that edit
 * then go through WrittenAndReadBack and compare again, so that a change seen only in the window
 * does not pass. Each run builds its own WindowOnDevice, so no device or edit carries over.
 * Numbers in the shown texts count from 1, while the indexes passed to the configuration count
 * from 0.
 */
#include "ProgramTestMain.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "app/tabs/TabView.h"
#include "editors/ButtonMark.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int consoleVersion = 201;
// The device called 4 here is GetDevice(3) in the configuration, and 18 is GetDevice(17).
const QString deviceA = QStringLiteral("Прибор 4");
const QString deviceB = QStringLiteral("Прибор 18");

// The console's devices 4 and 18 use these directions and zones, numbered from 1; device 4's in
// automatic mode, device 18's in manual mode, so that the direction page tells them apart.
const QList<int> usedOnA{1, 2, 5, 6, 7};
// Only 5 is also in usedOnA, so it is the one direction that can stay chosen when the device
// changes.
const QList<int> usedOnB{3, 4, 5, 8};

// Builds the expected items of a list: the placeholder first, then one item for each number in the
// order given. The order is not corrected, so callers pass the numbers as the list should show
// them.
QStringList Listed(const QString& placeholder, const QString& prefix, const QList<int>& numbers)
{
    QStringList items{placeholder};
    for (int n : numbers)
        items << prefix + QString::number(n);
    return items;
}

// Connected to a console whose other directions are out of use and hold what their records held,
// direction 3 of device 4 every kind of set among them.
bool ConnectToSwitchedConsole(WindowOnDevice& w, const QList<int>& onA = usedOnA)
{
    systemConfiguration console = SmallConsole(deviceConfiguration::FireConsole);
    // Each pair is a device index and the numbers that device uses. Both loops below run over
    // every direction and zone, so whatever SmallConsole had set there is replaced.
    for (const auto& device : {qMakePair(quint16(3), onA), qMakePair(quint16(17), usedOnB)}) {
        deviceConfiguration& dev = *console.GetDevice(device.first);
        const int mode = device.first == 3 ? DirSettings::ModeAutomatic : DirSettings::ModeManual;
        for (int n = 1; n <= deviceConfiguration::dirCount; ++n)
            dev.SetDirMode(device.second.contains(n) ? mode : DirSettings::ModeNone, quint16(n - 1));
        dev.SetAddressLoop(false);
        // A zone in use gets one bit of its own, and the others get 0. Zone 5, for instance, gets
        // 1u << 4, which is 16, at index 4.
        for (int n = 1; n <= deviceConfiguration::zoneCount; ++n)
            dev.GetAreas()->SetZones(device.second.contains(n) ? 1u << (n - 1) : 0u, quint16(n - 1));
    }
    // Index 2 is direction 3, which usedOnA leaves out. Its record is filled while its mode stays
    // none, so a test can tell whether old contents come back with the direction. A caller whose
    // onA contains 3 gets the same contents in a direction that is in use.
    DirSettings& idle = console.GetDevice(3)->GetDir(2);
    idle.SetKey(5);
    idle.SetFlags(0x3);
    idle.SetRelay(0, true);
    idle.SetControlZone(2, true);
    idle.SetTechZone(3, true);
    idle.SetArea(1, true);
    EmulatedDevice& device = w.AddDevice(consoleAddress, deviceConfiguration::FireConsole, consoleVersion);
    // The records must be in the emulated device before the window connects, because the
    // connection reads them from there.
    DeviceContent::OfConsole(console, deviceConfiguration::FireConsole, consoleVersion).LoadInto(device);
    w.Open();
    // The connection is tried only if the search found the console; either failure gives false,
    // which the callers check with QVERIFY.
    return w.Found(consoleAddress) && w.ConnectTo(consoleAddress);
}

}

// The directions, relays, rules and keys tabs in the window on the engine and an emulated fire
// console: what is edited there is what the console holds after the write.
class tst_TabsOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void tabEditsOfAReadConsoleAreWritten();
    void addressTablesAreWrittenAndReadBack();
    void listsShowTheChosenDevice_data();
    void listsShowTheChosenDevice();
    void addedDirectionStartsEmpty();
    void reserveListInNumberOrder_data();
    void reserveListInNumberOrder();
    void devicePickersAtEveryConnection_data();
    void devicePickersAtEveryConnection();
};

// The devices in choices are picked in turn, and chosenDirection, if not empty, is picked just
// before the last of them. A pageMode of -1 means the direction page must be disabled; other
// values are the mode it must show.
void tst_TabsOnDevice::listsShowTheChosenDevice_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("chosenDirection");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("pageMode");
    const QString none = QStringLiteral("Направление не выбрано");
    QTest::newRow("A") << QStringList{deviceA} << QString() << usedOnA << none << -1;
    QTest::newRow("A, B") << QStringList{deviceA, deviceB} << QString() << usedOnB << none << -1;
    QTest::newRow("A, B, A") << QStringList{deviceA, deviceB, deviceA} << QString() << usedOnA << none << -1;
    QTest::newRow("A, B, A, B") << QStringList{deviceA, deviceB, deviceA, deviceB} << QString() << usedOnB << none << -1;
    // Direction 5 is in use on both devices and stays chosen, but the page must now show device
    // 18's manual mode and not device 4's automatic one.
    QTest::newRow("direction 5 of A chosen, then B") << QStringList{deviceA, deviceB} << "Направление 5" << usedOnB
                                                     << "Направление 5" << int(DirSettings::ModeManual);
    // Direction 6 is not in use on device 18, so the choice falls back to the placeholder and the
    // page is disabled.
    QTest::newRow("direction 6 of A chosen, then B") << QStringList{deviceA, deviceB} << "Направление 6" << usedOnB
                                                     << none << -1;
    QTest::newRow("direction 8 of B chosen, then A") << QStringList{deviceB, deviceA} << "Направление 8" << usedOnA
                                                     << none << -1;
}

// Whatever device was shown before, the direction and zone lists show the chosen device's own, each
// once and in order, and a chosen direction stays chosen where the device uses it.
void tst_TabsOnDevice::listsShowTheChosenDevice()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, chosenDirection);
    QFETCH(QList<int>, listed);
    QFETCH(QString, current);
    QFETCH(int, pageMode);
    WindowOnDevice w;
    QVERIFY(ConnectToSwitchedConsole(w));
    MainWindow& window = w.f.window;
    auto* devices = WindowChild<QComboBox>(window, "dirDevCmBx");
    auto* directions = WindowChild<QComboBox>(window, "dirCmBx");
    for (int i = 0; i < choices.size(); ++i) {
        // The direction is chosen while the device before the last is still shown, so the final
        // switch has to decide whether to keep it.
        if (i == choices.size() - 1 && !chosenDirection.isEmpty())
            directions->setCurrentText(chosenDirection);
        devices->setCurrentText(choices[i]);
    }
    QCOMPARE(Items(directions), Listed("Направление не выбрано", "Направление ", listed));
    // The zones can be checked against the same numbers because ConnectToSwitchedConsole uses one
    // list for both directions and zones.
    QCOMPARE(Items(WindowChild<QComboBox>(window, "areaDelCmBx")), Listed("Зона не выбрана", "Зона ", listed));
    QCOMPARE(WindowChild<QLabel>(window, "dirTotalLabel")->text(),
             QString("Количество активных направлений: %1").arg(listed.size()));
    QCOMPARE(directions->currentText(), current);
    auto* page = WindowChild<QWidget>(window, "dirLine");
    QCOMPARE(page->isEnabled(), pageMode >= 0);
    // The mode value is compared with the box index directly, so the items of modeCmBx must stay
    // in the order of the DirSettings modes.
    if (pageMode >= 0)
        QCOMPARE(page->findChild<QComboBox*>("modeCmBx")->currentIndex(), pageMode);
}

// A direction added is what a deleted one is left, in automatic mode: nothing its record held while
// out of use comes with it, on the page or in the write.
void tst_TabsOnDevice::addedDirectionStartsEmpty()
{
    WindowOnDevice w;
    QVERIFY(ConnectToSwitchedConsole(w));
    MainWindow& window = w.f.window;
    WindowChild<QComboBox>(window, "dirDevCmBx")->setCurrentText(deviceA);
    deviceConfiguration& shown = *w.Configuration().GetDevice(3);
    DirSettings fresh;
    // Makes sure that the unused record really differs from an empty one; without that, the checks
    // below would pass even if nothing were cleared.
    QVERIFY(shown.GetDir(2) != fresh);
    fresh.SetMode(DirSettings::ModeAutomatic);

    // Device 4 uses 1, 2, 5, 6 and 7, so the lowest free number is 3, the direction whose record
    // was filled.
    WindowChild<QPushButton>(window, "addDirBtn")->click();
    QCOMPARE(WindowChild<QComboBox>(window, "dirCmBx")->currentText(), QString("Направление 3"));
    QVERIFY(shown.GetDir(2) == fresh);
    // No button on the page may carry this mark colour. The old record had a relay, zones and an
    // area set, so a page still showing them would fail here with the button's name.
    const QColor member(29, 140, 16);
    for (const QPushButton* button : WindowChild<QWidget>(window, "dirLine")->findChildren<QPushButton*>())
        QVERIFY2(ButtonMark::Get(button) != member, qPrintable(button->objectName()));

    // The second comparison runs on the configuration after the read, so leftovers sent in the
    // write would show. It goes through the reference taken earlier, which requires the window to
    // keep the same device object.
    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QVERIFY(shown.GetDir(2) == fresh);
}

void tst_TabsOnDevice::tabEditsOfAReadConsoleAreWritten()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddSmallConsole(consoleAddress, consoleVersion);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    MainWindow& window = w.f.window;
    const auto find = [&window](const char* name) { return WindowChild<QWidget>(window, name); };
    qobject_cast<QComboBox*>(find("dirDevCmBx"))->setCurrentText("Прибор 4");
    deviceConfiguration& shown = *w.Configuration().GetDevice(3);
    // Where the window and the console differ: binding a device already normalises a few blocks.
    const auto differences = [&w, &device] {
        // Builds the content anew from the window's configuration at each call and names the
        // blocks in which it differs from what the emulated device holds at that moment.
        return w.Content(deviceConfiguration::FireConsole, consoleVersion).DifferencesFrom(DeviceContent::Of(device));
    };
    // Taken before the first edit, so that differences the connection itself makes are not counted
    // as edits.
    const QStringList bound = differences();

    qobject_cast<QPushButton*>(find("dirDelAllBtn"))->click();
    // With all directions deleted, the two clicks add 1 and 2, and the one added last becomes
    // current.
    qobject_cast<QPushButton*>(find("addDirBtn"))->click();
    qobject_cast<QPushButton*>(find("addDirBtn"))->click();
    QCOMPARE(qobject_cast<QComboBox*>(find("dirCmBx"))->currentText(), QString("Направление 2"));

    qobject_cast<QComboBox*>(find("relayNumCmBx"))->setCurrentText("ЛТ-К70/3. Реле 1");
    // The text picked must arrive as type 2 at relay index 5, so the relay list does not start
    // counting at this expander's first relay.
    qobject_cast<QComboBox*>(find("relayTypeCmBx"))->setCurrentText("Реле управления");
    QCOMPARE(shown.GetRelayType(5), 2);

    auto* dirRules = qobject_cast<QComboBox*>(find("ruleDirCmBx"));
    // Rule 2 in the list is index 1. Checking that it exists first makes sure the later check
    // proves a deletion and not a rule that was never there.
    QVERIFY(w.Configuration().HasDirRule(1));
    dirRules->setCurrentText("Правило 2");
    qobject_cast<QPushButton*>(find("delDirRuleBtn"))->click();
    QVERIFY(!w.Configuration().HasDirRule(1));

    auto* relayRules = qobject_cast<QComboBox*>(find("ruleRelayCmBx"));
    QVERIFY(w.Configuration().HasRelayRule(0));
    relayRules->setCurrentText("Правило 1");
    qobject_cast<QPushButton*>(find("delRelayRuleBtn"))->click();
    QVERIFY(!w.Configuration().HasRelayRule(0));

    QStringList edited = differences();
    // What remains are blocks that matched before the edits. A block already in bound is dropped
    // even if an edit changed it too.
    for (const QString& block : bound)
        edited.removeAll(block);
    // The directions, the relay's function with the pulse pattern it resets and the two rule lists:
    // showing the rules on the way changed none.
    QVERIFY2(edited.size() == 5, qPrintable(edited.join(", ")));

    // Read back, the console holds the edits and the window shows what it holds.
    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    // This list must be empty, not just equal to bound: the write also settles the differences
    // that were there before the edits.
    QCOMPARE(differences(), QStringList());
    QVERIFY(!w.Configuration().HasDirRule(1));
    QVERIFY(!w.Configuration().HasRelayRule(0));
    QCOMPARE(shown.GetRelayType(5), 2);
    QCOMPARE(shown.GetDir(1).GetMode(), int(DirSettings::ModeAutomatic));
    // Only two directions were added after the deletion, so index 2 must still be out of use after
    // the read.
    QCOMPARE(shown.GetDir(2).GetMode(), int(DirSettings::ModeNone));
}

// Devices and panels added, deleted and given IDs on the address page of a read console, written,
// and read back on the next connect. The console knows a device or panel by its ID: one without an
// ID is not there.
void tst_TabsOnDevice::addressTablesAreWrittenAndReadBack()
{
    WindowOnDevice w;
    w.AddSmallConsole(consoleAddress, consoleVersion);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    QWidget* page = WindowChild<QWidget>(w.f.window, "addressLine");
    const auto box = [page](const char* name) { return page->findChild<QComboBox*>(name); };
    const auto click = [page](const char* name) { page->findChild<QPushButton*>(name)->click(); };
    // Types an ID as a user would: the field is emptied, the cursor goes to the start, and the 12
    // bytes are typed as 24 hex digits without spaces. The click on the given button then applies
    // the ID to the device or panel currently chosen, so the choice has to be made first.
    const auto giveId = [page, &click](const char* field, const char* button, const QByteArray& id) {
        auto* edit = page->findChild<QLineEdit*>(field);
        edit->clear();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, id.toHex());
        click(button);
    };
    // The start state matters for the numbers expected later: devices 4 and 18 leave 1 free, and
    // base panels 1 and 5 leave 2 free.
    QCOMPARE(Items(box("devCmBx")), QStringList({"Прибор не выбран", "Прибор 4", "Прибор 18"}));
    QCOMPARE(Items(box("piuCmBx")), QStringList({"Панель не выбрана", "ПИУ-Б 1", "ПИУ-Б 5", "ПИУ-А 3"}));
    const QByteArray changedId = QByteArray::fromHex("1112131415161718191a1b1c");
    const QByteArray addedId = QByteArray::fromHex("2122232425262728292a2b2c");
    const QByteArray changedPiuId = QByteArray::fromHex("a1a2a3a4a5a6a7a8a9aaabac");
    const QByteArray addedPiuId = QByteArray::fromHex("b1b2b3b4b5b6b7b8b9babbbc");

    box("devCmBx")->setCurrentText("Прибор 4");
    giveId("devIDTxtBx", "changeDevBtn", changedId);
    box("devCmBx")->setCurrentText("Прибор 18");
    click("delDevBtn");
    // The new device takes the lowest free number, 1, and not the 18 just deleted. It becomes
    // current, so the next giveId goes to it.
    click("addDevBtn");
    QCOMPARE(box("devCmBx")->currentText(), QString("Прибор 1"));
    giveId("devIDTxtBx", "changeDevBtn", addedId);
    box("piuCmBx")->setCurrentText("ПИУ-А 3");
    giveId("piuIDTxtBx", "changePiuBtn", changedPiuId);
    box("piuCmBx")->setCurrentText("ПИУ-Б 5");
    click("deletePiuBtn");
    // Base panel 1 is still there and 5 has just been deleted, so the panel added gets number 2.
    // Panel 3 of the other kind does not affect the count.
    click("addPiuBaseBtn");
    QCOMPARE(box("piuCmBx")->currentText(), QString("ПИУ-Б 2"));
    giveId("piuIDTxtBx", "changePiuBtn", addedPiuId);

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    // Device 18 and base panel 5 must be gone after the read, and the added ones must be listed in
    // number order although they were created last.
    QCOMPARE(Items(box("devCmBx")), QStringList({"Прибор не выбран", "Прибор 1", "Прибор 4"}));
    QCOMPARE(Items(box("piuCmBx")), QStringList({"Панель не выбрана", "ПИУ-Б 1", "ПИУ-Б 2", "ПИУ-А 3"}));
    box("devCmBx")->setCurrentText("Прибор 4");
    // The field shows the bytes in pairs with spaces between them, unlike the plain digits typed.
    // Each ID is looked up under its own number, so IDs that were swapped on the way would fail.
    QCOMPARE(page->findChild<QLineEdit*>("devIDTxtBx")->text(), QString(changedId.toHex(' ')));
    box("devCmBx")->setCurrentText("Прибор 1");
    QCOMPARE(page->findChild<QLineEdit*>("devIDTxtBx")->text(), QString(addedId.toHex(' ')));
    box("piuCmBx")->setCurrentText("ПИУ-А 3");
    QCOMPARE(page->findChild<QLineEdit*>("piuIDTxtBx")->text(), QString(changedPiuId.toHex(' ')));
    box("piuCmBx")->setCurrentText("ПИУ-Б 2");
    QCOMPARE(page->findChild<QLineEdit*>("piuIDTxtBx")->text(), QString(addedPiuId.toHex(' ')));
}

// Each step is a device and a direction, so 18/5 means direction 5 of device 18. The reserves
// column is what the list must offer after the last step.
void tst_TabsOnDevice::reserveListInNumberOrder_data()
{
    QTest::addColumn<QList<int>>("onA");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("reserves");
    QTest::newRow("1, 3, 7: show 3, then 1") << QList<int>{1, 3, 7} << QStringList{"4/3", "4/1"} << QList<int>{3, 7};
    QTest::newRow("1, 3, 7: show 7, 1, then 3") << QList<int>{1, 3, 7} << QStringList{"4/7", "4/1", "4/3"}
                                                << QList<int>{1, 7};
    QTest::newRow("1, 3, 7: show 1, then 7") << QList<int>{1, 3, 7} << QStringList{"4/1", "4/7"} << QList<int>{1, 3};
    // Ends on device 18, so the result comes from usedOnB without the shown 5, which gives 3, 4
    // and 8; nothing of device 4 may remain.
    QTest::newRow("2, 8 of A, then 5 of B") << QList<int>{2, 8} << QStringList{"4/8", "4/2", "18/5"}
                                            << QList<int>{3, 4, 8};
    QTest::newRow("5 of B, then 7 of A") << QList<int>{1, 3, 7} << QStringList{"18/5", "4/7"} << QList<int>{1, 3};
}

// The reserve list offers the shown device's other directions in use, each once and in number order,
// whichever direction or device was shown before.
void tst_TabsOnDevice::reserveListInNumberOrder()
{
    QFETCH(QList<int>, onA);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, reserves);
    WindowOnDevice w;
    QVERIFY(ConnectToSwitchedConsole(w, onA));
    MainWindow& window = w.f.window;
    WindowChild<QTabWidget>(window, "tabWidget")->setCurrentIndex(TabView::DirectionsPage);
    for (const QString& step : steps) {
        // The device has to be chosen before the direction, because the items of dirCmBx depend on
        // the device.
        WindowChild<QComboBox>(window, "dirDevCmBx")->setCurrentText("Прибор " + step.section('/', 0, 0));
        WindowChild<QComboBox>(window, "dirCmBx")->setCurrentText("Направление " + step.section('/', 1));
    }
    auto* reserve = WindowChild<QWidget>(window, "dirLine")->findChild<QComboBox*>("reserveCmBx");
    QCOMPARE(Items(reserve), Listed("Не резервировать", "Направление ", reserves));
}

// The text names what happens before the connection under test; an empty one connects straight
// away. The offline console row never connects and is checked on its own.
void tst_TabsOnDevice::devicePickersAtEveryConnection_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("first connection after start") << QString();
    QTest::newRow("disconnected, connected again") << "reconnect";
    QTest::newRow("a panel first") << "panel";
    QTest::newRow("offline first") << "offline";
    QTest::newRow("offline console") << "offline console";
}

// Every tab's device picker, and the rule page's device lists, list the console's devices behind
// "Не выбран", the same at every connection, and the pickers all show the device chosen.
void tst_TabsOnDevice::devicePickersAtEveryConnection()
{
    QFETCH(QString, before);
    WindowOnDevice w;
    w.AddSmallConsole(consoleAddress, consoleVersion);
    w.AddDevice(panelAddress, deviceConfiguration::FirePanel, 203);
    MainWindow& window = w.f.window;
    if (before == "offline console") {
        WindowFixture::StartOffline(window, deviceConfiguration::FireConsole);
        // A console started offline gets its first device here, numbered 1, and the pickers of the
        // other tabs must list it without a connection.
        WindowChild<QWidget>(window, "addressLine")->findChild<QPushButton*>("addDevBtn")->click();
        for (const char* name : {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "netDevCmBx", "expDevCmBx"}) {
            auto* picker = WindowChild<QComboBox>(window, name);
            QVERIFY2(Items(picker) == QStringList({"Не выбран", "Прибор 1"}),
                     qPrintable(QString(name) + ": " + Items(picker).join(", ")));
        }
        return;
    }
    if (before == "offline") {
        WindowFixture::StartOffline(window, deviceConfiguration::FireConsole);
        // A second press of the offline button leaves offline work. The search button becomes
        // available only after that, so the test waits for it before opening the connection.
        window.findChild<QPushButton*>("offlineBtn")->click();
        QTRY_VERIFY(window.findChild<QPushButton*>("ethSearchButton")->isEnabled());
    }
    w.Open();
    QVERIFY(w.Found(consoleAddress) && w.Found(panelAddress));
    if (before == "reconnect") {
        QVERIFY(w.ConnectTo(consoleAddress));
        w.f.CloseBoxes();
        // Pressed while connected, the button disconnects, so the ConnectTo below makes a new
        // connection.
        w.Press("GetConnect", consoleAddress);
    } else if (before == "panel") {
        // The panel is not disconnected first: the console is connected directly over it, and the
        // pickers must still fill as on a first connection.
        QVERIFY(w.ConnectTo(panelAddress));
        w.f.CloseBoxes();
    }
    QVERIFY(w.ConnectTo(consoleAddress));
    w.f.CloseBoxes();

    const QStringList listed{"Не выбран", "Прибор 4", "Прибор 18"};
    for (const char* name : {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "netDevCmBx", "expDevCmBx"}) {
        auto* picker = WindowChild<QComboBox>(window, name);
        QVERIFY2(Items(picker) == listed, qPrintable(QString(name) + ": " + Items(picker).join(", ")));
        // No test step has picked a device yet, so device 4, the first in the list, must have been
        // chosen by the connection itself.
        QVERIFY2(picker->currentText() == "Прибор 4", name);
    }
    WindowChild<QComboBox>(window, "ruleRelayCmBx")->setCurrentText("Правило 1");
    // The search starts at rulesLine, so that relayDevCmBx means the rule page's own list here and
    // not the relay picker looked up in the window above.
    auto* rules = WindowChild<QWidget>(window, "rulesLine");
    for (const char* name : {"relayDevCmBx", "relaySourceAddCmBx"})
        QVERIFY2(Items(rules->findChild<QComboBox*>(name)) == listed, name);
    // The pickers share one choice: a device picked in one must appear in another, and going back
    // to index 0 must clear the choice elsewhere too.
    WindowChild<QComboBox>(window, "netDevCmBx")->setCurrentText("Прибор 18");
    QCOMPARE(WindowChild<QComboBox>(window, "expDevCmBx")->currentText(), QString("Прибор 18"));
    WindowChild<QComboBox>(window, "expDevCmBx")->setCurrentIndex(0);
    QCOMPARE(WindowChild<QComboBox>(window, "zoneDevCmBx")->currentText(), QString("Не выбран"));
}

PROGRAM_WINDOW_TEST_MAIN(tst_TabsOnDevice)
#include "tst_TabsOnDevice.moc"
