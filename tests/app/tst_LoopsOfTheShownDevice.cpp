#include "ProgramTestMain.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/zoneLineWidget.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int version = 203;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int firePanel = deviceConfiguration::FirePanel;
constexpr int securityPanel = deviceConfiguration::SecurityPanel;
constexpr quint16 shownFirst = 3;
constexpr quint16 shownNext = 17;
constexpr quint16 sensorAddress = 4;
constexpr quint16 sensorZone = 1;
constexpr int switchByte = 6;
constexpr char switchBit = 1;

// Devices 4 and 18 of a fire console, loop 1 of each a fire loop; device 4 on "К70/8" with
// "ЗВ-К70/16", device 18 on the boards given.
systemConfiguration TwoBoards(int main, int exp)
{
    systemConfiguration configuration = KeptInstallation({shownFirst, shownNext}, {});
    for (quint16 slot : {shownFirst, shownNext})
        configuration.GetDevice(slot)->GetZone(0).SetType(1);
    configuration.GetDevice(shownNext)->SetMainBoardRealiz(main);
    configuration.GetDevice(shownNext)->SetExpBoardRealiz(exp);
    return configuration;
}

// A fire panel whose address map holds address 5 in zone 2, with a smoke sensor there or none, and
// direction 1 in use; the switch of the address loop as given, whatever the map says.
DeviceContent SwitchAndMap(bool switchOn, bool sensor)
{
    deviceConfiguration panel;
    panel.SetType(firePanel);
    panel.SetAddressLoop(true);
    if (sensor)
        panel.GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, sensorAddress);
    panel.GetAddrZones()->SetMember(sensorZone, sensorAddress, true);
    panel.SetDirMode(DirSettings::ModeAutomatic, 0);
    DeviceContent content = DeviceContent::OfPanel(panel, KeySettings(), firePanel, version);
    QByteArray& expanded = content.blocks[{BlockItem::expanded, -1}];
    expanded[switchByte] = char(switchOn ? expanded.at(switchByte) | switchBit : expanded.at(switchByte) & ~switchBit);
    return content;
}

// A panel on "К70/2" with "ЗВ-К70/8" whose loops 1 to 4 and 9 are on in the mode given, loop 3 in
// zone 2 and direction 1's technological loops, as a device may hold after a board change.
DeviceContent TwoLoopBoard(int type, int mode)
{
    deviceConfiguration panel;
    panel.SetType(type);
    panel.SetMainBoardRealiz(3);
    panel.SetExpBoardRealiz(1);
    for (quint16 loop : {0, 1, 2, 3, 8}) {
        panel.GetZone(loop).SetType(1);
        panel.GetZone(loop).SetMode(mode);
    }
    panel.GetAreas()->SetZone(1, 2, true);
    panel.SetDirMode(DirSettings::ModeAutomatic, 0);
    panel.GetDir(0).SetTechZone(2, true);
    return DeviceContent::OfPanel(panel, KeySettings(), type, version);
}

QStringList ShownLoops(MainWindow& window)
{
    QStringList shown;
    for (int row = 1; row <= deviceConfiguration::loopCount; ++row)
        if (auto* line = WindowChild<zoneLineWidget>(window, qPrintable(QString("zoneLine%1").arg(row))); line->isVisibleTo(&window))
            shown << line->findChild<QLabel*>("nameLabel")->text();
    return shown;
}

}

// Every page acts on the device it shows and offers only what that device has: a console device
// whose board no list names gets its own loop rows, the address loop is on or off for every page
// and the write alike, and no page offers a loop the device's boards do not give it.
class tst_LoopsOfTheShownDevice : public QObject
{
    Q_OBJECT

    SharedWindow<WindowOnDevice> shared;

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void loopEditReachesOnlyTheShownDevice_data();
    void loopEditReachesOnlyTheShownDevice();
    void addressLoopIsOneNotion_data();
    void addressLoopIsOneNotion();
    void pagesOfferOnlyTheBoardsLoops_data();
    void pagesOfferOnlyTheBoardsLoops();
};

void tst_LoopsOfTheShownDevice::loopEditReachesOnlyTheShownDevice_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("exp");
    QTest::newRow("main board 5") << 5 << 0;
    QTest::newRow("expansion 3") << 0 << 3;
}

// Device 4 shown, then device 18, whose board index no list has: loop 1's mode changed there is
// device 18's alone, in the window and in what the write sends, and its board is written as held.
void tst_LoopsOfTheShownDevice::loopEditReachesOnlyTheShownDevice()
{
    QFETCH(int, main);
    QFETCH(int, exp);
    const DeviceContent content = DeviceContent::OfConsole(TwoBoards(main, exp), fireConsole, version);
    EmulatedDevice& device = shared.Take().ConnectHolding(consoleAddress, fireConsole, version, content);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 4");
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 18");

    QCOMPARE(WindowChild<QComboBox>(window, "mainBoardRealizCmBx")->currentIndex(), main > 3 ? -1 : main);
    QCOMPARE(WindowChild<QComboBox>(window, "expBoardRealizCmBx")->currentIndex(), exp > 2 ? -1 : exp);
    QCOMPARE(ShownLoops(window).size(), deviceConfiguration::loopCount);
    Choose(WindowChild<zoneLineWidget>(window, "zoneLine1")->findChild<QComboBox*>("cmBx2"), "Технологический");

    QCOMPARE(w.Configuration().GetDevice(shownFirst)->GetZone(0).GetMode(), 0);
    QCOMPARE(w.Configuration().GetDevice(shownNext)->GetZone(0).GetMode(), 1);
    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    WindowFixture::Accept(result);
    QCOMPARE(device.blocks.value({BlockItem::loopTypes, shownFirst}), content.blocks.value({BlockItem::loopTypes, shownFirst}));
    QVERIFY(device.blocks.value({BlockItem::loopTypes, shownNext}) != content.blocks.value({BlockItem::loopTypes, shownNext}));
    QCOMPARE(device.blocks.value({BlockItem::areas, shownNext}), content.blocks.value({BlockItem::areas, shownNext}));
}

void tst_LoopsOfTheShownDevice::addressLoopIsOneNotion_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("sensor");
    QTest::newRow("switch off, a sensor in the map") << false << true;
    QTest::newRow("switch on, no sensor in the map") << true << false;
    QTest::newRow("switch on, a sensor in the map") << true << true;
}

// The address loop is on as the device's switch was read: the loops tab, the zones tab and the
// direction page show the map's zone exactly when it is on, and the write sends the map only then.
void tst_LoopsOfTheShownDevice::addressLoopIsOneNotion()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, sensor);
    const DeviceContent content = SwitchAndMap(switchOn, sensor);
    EmulatedDevice& device = shared.Take().ConnectHolding(panelAddress, firePanel, version, content);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;

    ShowTab(window, "Шлейфы");
    QCOMPARE(WindowChild<QCheckBox>(window, "addrLineChBx")->isChecked(), switchOn);
    ShowTab(window, "Зоны");
    QCOMPARE(Items(WindowChild<QComboBox>(window, "areaDelCmBx")).contains("Зона 2"), switchOn);
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    QCOMPARE(WindowChild<QWidget>(window, "dirLine")->findChild<QPushButton*>("areaButton2")->isEnabled(), switchOn);

    MessageBox* result = Written(w, panelAddress);
    QVERIFY(result);
    WindowFixture::Accept(result);
    QCOMPARE(bool(device.blocks.value({BlockItem::expanded, -1}).at(switchByte) & switchBit), switchOn);
    const QByteArray map = device.blocks.value({BlockItem::addrZones, -1});
    QCOMPARE(map, switchOn ? content.blocks.value({BlockItem::addrZones, -1}) : QByteArray(map.size(), '\0'));
}

void tst_LoopsOfTheShownDevice::pagesOfferOnlyTheBoardsLoops_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("security panel, zone 2") << securityPanel << 3 << "Зоны" << "" << "" << "areaLine2" << "pushButton%1";
    QTest::newRow("fire panel, direction 1") << firePanel << 1 << "Направления" << "dirCmBx" << "Направление 1" << "dirLine"
                                             << "zoneButton%1";
}

// On "К70/2" with "ЗВ-К70/8" the loops tab shows loops 1, 2 and 9 to 16; no other page offers loops
// 3 and 4, and loop 3, held as read, stays shown where it was.
void tst_LoopsOfTheShownDevice::pagesOfferOnlyTheBoardsLoops()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, tab);
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(QString, page);
    QFETCH(QString, button);
    shared.Take().ConnectHolding(panelAddress, type, version, TwoLoopBoard(type, mode));
    MainWindow& window = shared.Take().f.window;
    ShowTab(window, "Шлейфы");
    QStringList boardLoops{"Шлейф 1", "Шлейф 2"};
    for (int loop = 9; loop <= 16; ++loop)
        boardLoops << QString("Шлейф %1").arg(loop);
    QCOMPARE(ShownLoops(window), boardLoops);

    if (list.isEmpty())
        ShowTab(window, tab);
    else
        ShowEntry(window, tab, qPrintable(list), entry);
    auto* shown = WindowChild<QWidget>(window, qPrintable(page));
    const auto loopButton = [shown, &button](int loop) { return shown->findChild<QPushButton*>(button.arg(loop)); };
    QVERIFY(loopButton(2)->isEnabled());
    QVERIFY(loopButton(9)->isEnabled());
    QVERIFY(!loopButton(3)->isEnabled());
    QVERIFY(!loopButton(4)->isEnabled());
    QVERIFY(MemberMarked(loopButton(3)));
}

PROGRAM_WINDOW_TEST_MAIN(tst_LoopsOfTheShownDevice)
#include "tst_LoopsOfTheShownDevice.moc"
