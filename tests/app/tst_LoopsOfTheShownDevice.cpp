#include "ProgramTestMain.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/zoneLineWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int version = 203;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int firePanel = deviceConfiguration::FirePanel;
constexpr int securityPanel = deviceConfiguration::SecurityPanel;
constexpr int securityConsole = deviceConfiguration::SecurityConsole;
constexpr quint16 shownFirst = 3;
constexpr quint16 shownNext = 17;
constexpr quint16 sensorAddress = 4;
constexpr quint16 sensorZone = 1;
constexpr int switchByte = 6;
constexpr char switchBit = 1;
constexpr quint16 heldLoops[] = {0, 4};
constexpr int securityLoopsRelay = 5;
constexpr quint8 loopKind = 1;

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

// Loops 1, 2, 3, 5 and 9 on in the mode given, on "К70/4" with "ЗВ-К70/8" and the address loop
// on, as a device may hold after a board change: loops 1 and 5 in zone 2, direction 1's
// technological loops and relay 1's loops.
void HoldBeyondOffer(deviceConfiguration& dev, int mode)
{
    dev.SetMainBoardRealiz(2);
    dev.SetExpBoardRealiz(1);
    dev.SetAddressLoop(true);
    for (quint16 loop : {0, 1, 2, 4, 8}) {
        dev.GetZone(loop).SetType(1);
        dev.GetZone(loop).SetMode(mode);
    }
    dev.SetDirMode(DirSettings::ModeAutomatic, 0);
    dev.SetRelayType(0, securityLoopsRelay);
    for (quint16 loop : heldLoops) {
        dev.GetAreas()->SetZone(1, loop, true);
        dev.GetDir(0).SetTechZone(loop, true);
        dev.GetRelay(0).SetBit(loop);
    }
}

DeviceContent BeyondOffer(int type, int mode)
{
    if (!deviceConfiguration::IsConsole(type)) {
        deviceConfiguration panel;
        panel.SetType(type);
        HoldBeyondOffer(panel, mode);
        return DeviceContent::OfPanel(panel, KeySettings(), type, version);
    }
    // Device 1 holds the loops; direction rule 1 for device 2 takes them, and base panel lines 1
    // and 2 show them.
    systemConfiguration configuration = KeptInstallation({0, 1}, {0});
    HoldBeyondOffer(*configuration.GetDevice(0), mode);
    DirRuleSettings* rule = configuration.GetDirRule(0);
    rule->SetDevice(2);
    rule->SetDirection(1);
    rule->SetZoneSource(0, 1);
    for (quint16 loop : heldLoops)
        rule->SetZoneMask(0, rule->GetZoneMask(0) | 1u << loop);
    configuration.UpdateRuleMasks();
    for (quint16 line = 0; line < 2; ++line)
        configuration.GetPiu(0)->SetLine({quint8(heldLoops[line] + 1), loopKind, 1}, line);
    return DeviceContent::OfConsole(configuration, type, version);
}

// Loop 1 of devices 1 and 2 of a security console: device 1's in security mode with entry and exit
// times 30 and 40, device 2's in the mode given with 5 and 6.
DeviceContent TwoSecurityLoops(int mode)
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {});
    const struct
    {
        quint16 slot;
        int mode;
        quint8 entry, exit;
    } loops[] = {{0, 3, 30, 40}, {1, mode, 5, 6}};
    for (const auto& held : loops) {
        ZoneSettings& loop = configuration.GetDevice(held.slot)->GetZone(0);
        loop.SetDevType(ZoneSettings::KindSecurity);
        loop.SetType(1);
        loop.SetMode(held.mode);
        loop.SetEntryTime(held.entry);
        loop.SetExitTime(held.exit);
    }
    return DeviceContent::OfConsole(configuration, securityConsole, version);
}

// Of the loops held on, "Шлейф n" for those the page offers and for those it shows held: a button
// page offers a loop on an enabled button and shows it held by its mark; the panel lines offer a
// loop in line 1's list and show loops held as lines 1 and 2.
QString LoopsOnPage(QWidget* page, const QString& button)
{
    QStringList offered;
    QStringList held;
    if (button.isEmpty()) {
        const QList<QComboBox*> boxes = page->findChildren<QComboBox*>();
        held << boxes.at(1)->currentText() << boxes.at(3)->currentText();
        for (const QString& item : Items(boxes.at(1)))
            if (item.startsWith("Шлейф ") && !held.contains(item))
                offered << item;
    } else {
        for (quint16 loop : {0, 1, 2, 4, 8}) {
            const QString caption = QString("Шлейф %1").arg(loop + 1);
            const QPushButton* shown = page->findChild<QPushButton*>(button.arg(loop + 1));
            if (shown->isEnabled())
                offered << caption;
            if (MemberMarked(shown))
                held << caption;
        }
    }
    return "offered: " + offered.join(", ") + "; held: " + held.join(", ");
}

// The pages that show the loops of a device holding loops beyond its offer; the base panel's lines
// list loops by number alone.
void BeyondOfferPages(bool panelLines)
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("security panel, zone 2") << securityPanel << 3 << "Зоны" << "" << "" << "areaLine2" << "pushButton%1";
    QTest::newRow("security panel, relay 1") << securityPanel << 3 << "Реле" << "relayNumCmBx" << "ППКО. Реле 1"
                                             << "relayLine" << "pushButton%1";
    QTest::newRow("fire panel, direction 1") << firePanel << 1 << "Направления" << "dirCmBx" << "Направление 1" << "dirLine"
                                             << "zoneButton%1";
    QTest::newRow("fire console, direction rule 1") << fireConsole << 1 << "Правила" << "ruleDirCmBx" << "Правило 1"
                                                    << "rulesLine" << "areaButton%1";
    if (panelLines)
        QTest::newRow("fire console, base panel lines") << fireConsole << 1 << "ПИУ-К70Б" << "" << "" << "piuLine" << "";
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
// and the write alike, and no page offers a loop the loops tab does not show.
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
    void pagesOfferOnlyTheLoopsTabsLoops_data();
    void pagesOfferOnlyTheLoopsTabsLoops();
    void heldLoopsReadAsSwitchedOffOnEveryPage_data();
    void heldLoopsReadAsSwitchedOffOnEveryPage();
    void disabledTimesShowTheShownDevicesLoop_data();
    void disabledTimesShowTheShownDevicesLoop();

private:
    // The page of the row's case shown, on the device that holds loops beyond its offer; loopRows
    // takes the loops tab's rows on the way.
    QWidget* ShowBeyondOffer(QStringList& loopRows);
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

void tst_LoopsOfTheShownDevice::pagesOfferOnlyTheLoopsTabsLoops_data()
{
    BeyondOfferPages(true);
}

QWidget* tst_LoopsOfTheShownDevice::ShowBeyondOffer(QStringList& loopRows)
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, tab);
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(QString, page);
    const bool console = deviceConfiguration::IsConsole(type);
    shared.Take().ConnectHolding(console ? consoleAddress : panelAddress, type, version, BeyondOffer(type, mode));
    MainWindow& window = shared.Take().f.window;
    if (console)
        ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    else
        ShowTab(window, "Шлейфы");
    loopRows = ShownLoops(window);
    if (list.isEmpty())
        ShowTab(window, tab);
    else
        ShowEntry(window, tab, qPrintable(list), entry);
    return WindowChild<QWidget>(window, qPrintable(page));
}

// On "К70/4" with "ЗВ-К70/8" and the address loop on, the loops tab shows loops 3, 4 and 9 to 16; no
// other page offers loops 1, 2 or 5, and loops 1 and 5, held as read, stay shown where they were.
void tst_LoopsOfTheShownDevice::pagesOfferOnlyTheLoopsTabsLoops()
{
    QFETCH(QString, button);
    QStringList loopRows;
    QWidget* page = ShowBeyondOffer(loopRows);
    QStringList offered{"Шлейф 3", "Шлейф 4"};
    for (int loop = 9; loop <= 16; ++loop)
        offered << QString("Шлейф %1").arg(loop);
    QCOMPARE(loopRows, offered);
    QCOMPARE(LoopsOnPage(page, button), QString("offered: Шлейф 3, Шлейф 9; held: Шлейф 1, Шлейф 5"));
}

void tst_LoopsOfTheShownDevice::heldLoopsReadAsSwitchedOffOnEveryPage_data()
{
    BeyondOfferPages(false);
}

// A loop held beyond what the device offers is captioned as switched off wherever a page shows it,
// as the zone rows show it; a loop the device offers, by its mode.
void tst_LoopsOfTheShownDevice::heldLoopsReadAsSwitchedOffOnEveryPage()
{
    QFETCH(QString, button);
    QStringList loopRows;
    QWidget* page = ShowBeyondOffer(loopRows);
    QStringList captions;
    for (int loop : {1, 3, 5})
        captions << page->findChild<QPushButton*>(button.arg(loop))->text().section('\n', 1);
    QCOMPARE(captions.at(0), QString("отключен"));
    QVERIFY2(captions.at(1) != "отключен", qPrintable(captions.at(1)));
    QCOMPARE(captions.at(2), QString("отключен"));
}

void tst_LoopsOfTheShownDevice::disabledTimesShowTheShownDevicesLoop_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("alarm") << 4;
    QTest::newRow("confirm button") << 6;
    QTest::newRow("access button") << 8;
}

// Device 1 shown, then device 2: loop 1's times, the ones its mode leaves disabled too, are device 2's.
void tst_LoopsOfTheShownDevice::disabledTimesShowTheShownDevicesLoop()
{
    QFETCH(int, mode);
    shared.Take().ConnectHolding(consoleAddress, securityConsole, version, TwoSecurityLoops(mode));
    MainWindow& window = shared.Take().f.window;
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 2");
    auto* row = WindowChild<zoneLineWidget>(window, "zoneLine1");
    QStringList times;
    for (const char* spin : {"spinBox1", "spinBox2"}) {
        const auto* box = row->findChild<QSpinBox*>(spin);
        times << QString("%1 %2").arg(box->text(), box->isEnabled() ? "enabled" : "disabled");
    }
    const bool entryUsed = mode == 6;
    const bool exitUsed = mode == 8;
    QCOMPARE(times, (QStringList{QString("5 %1").arg(entryUsed ? "enabled" : "disabled"),
                                 QString("6 %1").arg(exitUsed ? "enabled" : "disabled")}));
}

PROGRAM_WINDOW_TEST_MAIN(tst_LoopsOfTheShownDevice)
#include "tst_LoopsOfTheShownDevice.moc"
