#include "OfflineWindow.h"
#include "ProgramTestMain.h"
#include "WindowTestSupport.h"
#include "RoundTrip.h"
#include "WrittenAndReadBack.h"

#include "model/RelayFunctions.h"

#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "editors/dirLineWidget.h"
#include "editors/relayLineWidget.h"
#include "editors/rulesLineWidget.h"
#include "editors/sensorWidget.h"
#include "editors/zoneLineWidget.h"

namespace {

constexpr int panelType = deviceConfiguration::FirePanel;
constexpr int consoleType = deviceConfiguration::FireConsole;
// Above 2.01: the address loop is offered.
constexpr int version = 203;
constexpr int fireRelay = 1;

deviceConfiguration NewPanel()
{
    deviceConfiguration panel;
    panel.SetType(panelType);
    return panel;
}

// Loops 1..count as fire loops, normally closed.
void FireLoops(deviceConfiguration& device, quint16 count)
{
    for (quint16 loop = 0; loop < count; ++loop) {
        device.GetZone(loop).SetType(1);
        device.GetZone(loop).SetMode(0);
    }
}

// The address loop on with a smoke sensor at address 1, forming zone 3.
void SensorZone3(deviceConfiguration& device)
{
    device.GetExpanded()->SetAddrZoneMode(1);
    device.GetAddrZones()->SetEnabled(true);
    device.GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 0);
    device.GetAddrZones()->SetMember(2, 0, true);
}

QPushButton* Button(QWidget* page, const QString& name)
{
    return page->findChild<QPushButton*>(name);
}

QWidget* Row(MainWindow& window, const QString& name)
{
    return WindowChild<QWidget>(window, qPrintable(name));
}

// A button that names something its page cannot offer: out of reach and not marked a member.
void CheckGone(QPushButton* button, const QString& where)
{
    QVERIFY2(!button->isEnabled() && !MemberMarked(button),
             qPrintable(QString("%1: '%2' enabled %3, marked %4")
                            .arg(where, button->text())
                            .arg(button->isEnabled())
                            .arg(MemberMarked(button))));
}

}

// An edit on one page carries its consequences to every record it touches at once, not at the
// next showing of a page: what the pages show then is what the write sends. And the address loop
// is shown, kept and written as the device holds it.
class tst_EditsReachEveryRecord : public QObject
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
    void relayFunctionChangeLeavesEveryDirection();
    void addressLoopOnEndsTheZonesItEmpties();
    void zoneWithoutAddressSensorsLeavesEveryRecord_data();
    void zoneWithoutAddressSensorsLeavesEveryRecord();
    void unselectableRuleSourcesAreCleared();
    void emptiedLoopSourceAgreesAfterTheWrite();
    void loopTurnedOffLeavesWhatHeldItAsRead_data();
    void loopTurnedOffLeavesWhatHeldItAsRead();
    void addressLoopSwitchedOnIsReadBackOn();
    void addressLoopHeldOffIsShownOffAndWrittenOff();
    void addressesLeftInAMapThatIsOffFormNoZone();
    void loopTurnedFireOpensItsZonesLinkedBox();
    void boardVariantOnK35ClearsTheAddressLoop();
    void expansionBesideAnUnlistedBoardIsWritten_data();
    void expansionBesideAnUnlistedBoardIsWritten();

private:
    // The emulated device of that type holding the configuration, found and connected.
    EmulatedDevice& Connect(quint16 address, int type, const DeviceContent& content);
    EmulatedDevice& ConnectPanel(const deviceConfiguration& panel)
    {
        return Connect(panelAddress, panelType, DeviceContent::OfPanel(panel, KeySettings(), panelType, version));
    }
    // Directions 1 and 2 and fire relays 1 and 2 on their pages: the zone's button out of reach.
    static void CheckZoneGoneFromPages(MainWindow& window, int zone);
    // No direction and no fire relay the device holds names the zone.
    static void CheckZoneGoneFromDevice(const EmulatedDevice& device, int zone);
    static void ChooseSensorKind(MainWindow& window, int address, const char* kind);
};

EmulatedDevice& tst_EditsReachEveryRecord::Connect(quint16 address, int type, const DeviceContent& content)
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(address, type, version);
    content.LoadInto(device);
    w.Open();
    if (!w.Found(address) || !w.ConnectTo(address))
        qFatal("the device did not connect");
    return device;
}

void tst_EditsReachEveryRecord::CheckZoneGoneFromPages(MainWindow& window, int zone)
{
    auto* directionPage = window.findChild<dirLineWidget*>("dirLine");
    for (const char* direction : {"Направление 1", "Направление 2"}) {
        ShowEntry(window, "Направления", "dirCmBx", direction);
        CheckGone(Button(directionPage, QString("areaButton%1").arg(zone + 1)), direction);
    }
    auto* relayPage = window.findChild<relayLineWidget*>("relayLine");
    for (const char* relay : {"ППКПиУ. Реле 1", "ППКПиУ. Реле 2"}) {
        ShowEntry(window, "Реле", "relayNumCmBx", relay);
        CheckGone(Button(relayPage, QString("pushButton%1").arg(zone + 1)), relay);
    }
}

void tst_EditsReachEveryRecord::CheckZoneGoneFromDevice(const EmulatedDevice& device, int zone)
{
    const deviceConfiguration held = HeldDevice(device);
    for (quint16 i = 0; i < deviceConfiguration::dirCount; ++i)
        QVERIFY2(!held.GetDirs()->at(i).HasArea(quint16(zone)), qPrintable(QString("direction %1 written with zone %2").arg(i + 1).arg(zone + 1)));
    for (quint16 i = 0; i < deviceConfiguration::relayCount; ++i) {
        const RelaySettings& relay = held.GetRelays()->at(i);
        QVERIFY2(relay.GetType() != fireRelay || !relay.TestBit(uint(zone)),
                 qPrintable(QString("relay %1 written with zone %2").arg(i + 1).arg(zone + 1)));
    }
}

void tst_EditsReachEveryRecord::ChooseSensorKind(MainWindow& window, int address, const char* kind)
{
    ShowTab(window, "Шлейфы");
    auto* page = window.findChild<addrZoneWidget*>();
    Button(page, QString("button%1").arg(address))->click();
    Button(page->findChild<sensorWidget*>(), kind)->click();
}

// Relay 4, held by directions 1 and 2, made a fire relay while direction 1 is shown.
void tst_EditsReachEveryRecord::relayFunctionChangeLeavesEveryDirection()
{
    deviceConfiguration panel = NewPanel();
    panel.SetRelayType(3, 2);
    for (quint16 d : {0, 1}) {
        panel.SetDirMode(DirSettings::ModeAutomatic, d);
        panel.GetDir(d).SetRelay(3, true);
    }
    EmulatedDevice& device = ConnectPanel(panel);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");

    ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 4 (О.К.)");
    Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле пожар");

    auto* page = window.findChild<dirLineWidget*>("dirLine");
    for (const char* direction : {"Направление 2", "Направление 1"}) {
        ShowEntry(window, "Направления", "dirCmBx", direction);
        CheckGone(Button(page, "relayButton4"), direction);
    }
    QVERIFY(Written(w, panelAddress));
    const deviceConfiguration held = HeldDevice(device);
    for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d)
        QVERIFY2(!held.GetDirs()->at(d).HasRelay(3), qPrintable(QString("direction %1 written with relay 4").arg(d + 1)));
}

// Zone 1 holds loops 1 and 2, which the address loop takes; direction 1 and fire relays 1 and 2
// name it. Zone 1 ends there, everywhere, and leaves the list: the sensor zone added next takes its
// number, named by nothing that named the loop zone.
void tst_EditsReachEveryRecord::addressLoopOnEndsTheZonesItEmpties()
{
    deviceConfiguration panel = NewPanel();
    FireLoops(panel, 3);
    panel.GetAreas()->SetZones(0x3, 0);
    panel.GetAreas()->SetZones(0x4, 1);
    panel.SetDirMode(DirSettings::ModeAutomatic, 0);
    panel.GetDir(0).SetArea(0, true);
    for (quint16 r : {0, 1}) {
        panel.SetRelayType(r, fireRelay);
        panel.GetRelay(r).SetMask(0x1);
    }
    EmulatedDevice& device = ConnectPanel(panel);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");

    ShowTab(window, "Шлейфы");
    WindowChild<QCheckBox>(window, "addrLineChBx")->click();
    ChooseSensorKind(window, 1, "smokeSensButton");
    ShowTab(window, "Зоны");
    WindowChild<QPushButton>(window, "addAddrAreaBtn")->click();
    QPushButton* sensor = Button(Row(window, "areaLine1"), "pushButton1");
    QVERIFY2(sensor->text().startsWith("Датчик 1"), qPrintable(sensor->text()));
    sensor->click();

    QVERIFY(WrittenAndReadBack(w, panelAddress));
    CheckZoneGoneFromDevice(device, 0);
    QCOMPARE(HeldDevice(device).GetAddrZones()->GetAreaMembers(0), quint64(1));
    QCOMPARE(Items(WindowChild<QComboBox>(window, "areaDelCmBx")).mid(1), QStringList({"Зона 1", "Зона 2"}));
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    QVERIFY(!MemberMarked(Button(window.findChild<dirLineWidget*>("dirLine"), "areaButton1")));
}

void tst_EditsReachEveryRecord::zoneWithoutAddressSensorsLeavesEveryRecord_data()
{
    QTest::addColumn<bool>("onZoneRow");
    QTest::newRow("sensor taken out of the zone") << true;
    QTest::newRow("sensor removed from the loop") << false;
}

// Zone 3 is formed by address sensor 1 alone, held by directions 1 and 2 and fire relays 1 and 2;
// direction 1 and relay 1 are shown when it loses the sensor.
void tst_EditsReachEveryRecord::zoneWithoutAddressSensorsLeavesEveryRecord()
{
    QFETCH(bool, onZoneRow);
    deviceConfiguration panel = NewPanel();
    SensorZone3(panel);
    for (quint16 i : {0, 1}) {
        panel.SetDirMode(DirSettings::ModeAutomatic, i);
        panel.GetDir(i).SetArea(2, true);
        panel.SetRelayType(i, fireRelay);
        panel.GetRelay(i).SetMask(0x4);
    }
    EmulatedDevice& device = ConnectPanel(panel);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");

    if (onZoneRow) {
        ShowTab(window, "Зоны");
        Button(Row(window, "areaLine3"), "pushButton1")->click();
    } else {
        ChooseSensorKind(window, 1, "deleteButton");
    }

    CheckZoneGoneFromPages(window, 2);
    QVERIFY(Written(w, panelAddress));
    CheckZoneGoneFromDevice(device, 2);
}

// Direction rule 1 is fed by loop 1 and zone 1 of device 1 alone; rule 2 is shown while loop 1
// becomes a fire loop and zone 1 loses its only loop on device 1's pages: rule 1 names device 1 in
// neither source list any more, and the write sends it no source.
void tst_EditsReachEveryRecord::unselectableRuleSourcesAreCleared()
{
    systemConfiguration installation = KeptInstallation({0, 1}, {});
    deviceConfiguration& first = *installation.GetDevice(0);
    FireLoops(first, 2);
    first.GetZone(0).SetMode(1);
    first.GetAreas()->SetZone(0, 1, true);
    DirRuleSettings* fed = installation.GetDirRule(0);
    fed->SetDevice(2);
    fed->SetDirection(1);
    fed->SetAreaSource(0, 1);
    fed->SetAreaMask(0, 0x1);
    fed->SetZoneSource(0, 1);
    fed->SetZoneMask(0, 0x1);
    installation.GetDirRule(1)->SetDevice(1);
    installation.GetDirRule(1)->SetDirection(1);
    installation.UpdateRuleMasks();
    EmulatedDevice& device = Connect(consoleAddress, consoleType, DeviceContent::OfConsole(installation, consoleType, version));
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 2");

    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    Choose(Row(window, "zoneLine1")->findChild<QComboBox*>("cmBx2"), "Пожарный");
    ShowEntry(window, "Зоны", "areaDevCmBx", "Прибор 1");
    Button(Row(window, "areaLine1"), "pushButton2")->click();

    ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    for (const char* sources : {"dirSourceZoneCmBx", "dirSourceAreaCmBx"})
        QCOMPARE(Items(page->findChild<QComboBox*>(sources)), QStringList{"Нет приборов"});

    QVERIFY(Written(w, consoleAddress));
    DirRuleSettings written;
    written.Decode(device.blocks.value({BlockItem::dirRules, 0}));
    QCOMPARE(written.GetZoneMask(0), 0u);
    QCOMPARE(written.GetAreaMask(0), 0u);
}

// Direction rule 1 takes zone 1 of device 1 and loop 1 of device 4, technological. Loop 1 turned off
// on the loops page: the rule lists device 4 among its loop sources no more, the write names no
// rule, and the console read anew holds the rule as the window held it.
void tst_EditsReachEveryRecord::emptiedLoopSourceAgreesAfterTheWrite()
{
    systemConfiguration installation = KeptInstallation({0, 1, 3}, {});
    deviceConfiguration& first = *installation.GetDevice(0);
    FireLoops(first, 1);
    first.GetAreas()->SetZone(0, 0, true);
    installation.GetDevice(3)->GetZone(0).SetType(1);
    installation.GetDevice(3)->GetZone(0).SetMode(1);
    DirRuleSettings* rule = installation.GetDirRule(0);
    rule->SetDevice(2);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 1);
    rule->SetAreaMask(0, 0x1);
    rule->SetZoneSource(0, 4);
    rule->SetZoneMask(0, 0x1);
    installation.UpdateRuleMasks();
    Connect(consoleAddress, consoleType, DeviceContent::OfConsole(installation, consoleType, version));
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    const auto checkSources = [&]() {
        ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
        QCOMPARE(Items(page->findChild<QComboBox*>("dirSourceZoneCmBx")), QStringList{"Нет приборов"});
        QCOMPARE(Items(page->findChild<QComboBox*>("dirSourceAreaCmBx")), (QStringList{"Не выбран", "Прибор 1"}));
    };
    ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
    QCOMPARE(page->findChild<QComboBox*>("dirSourceZoneCmBx")->currentText(), QString("Прибор 4"));

    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 4");
    Choose(Row(window, "zoneLine1")->findChild<QComboBox*>("cmBx1"), "Отключен");
    checkSources();
    if (QTest::currentTestFailed())
        return;
    const QByteArray held = w.Configuration().GetDirRule(0)->Encode();

    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    QCOMPARE(WindowFixture::BoxText(result), QString("Операция завершена / Конфигурация успешно записана."));
    WindowFixture::Accept(result);
    QVERIFY(ReadBack(w, consoleAddress));
    QCOMPARE(w.Configuration().GetDirRule(0)->Encode().toHex(), held.toHex());
    checkSources();
}

void tst_EditsReachEveryRecord::loopTurnedOffLeavesWhatHeldItAsRead_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("\"Отключен\"") << "Отключен" << false;
    QTest::newRow("made a control loop") << "Контрольный" << true;
}

// Fire loop 2 held, as a device may hold it, in direction 1's technological set and by the reset
// relay 1: an edit that turns it off or gives it a mode the set cannot serve takes it from both at
// once, and the direction page marks no button the user could not clear.
void tst_EditsReachEveryRecord::loopTurnedOffLeavesWhatHeldItAsRead()
{
    QFETCH(QString, mode);
    QFETCH(bool, reachable);
    deviceConfiguration panel = NewPanel();
    FireLoops(panel, 2);
    panel.SetDirMode(DirSettings::ModeAutomatic, 0);
    panel.GetDir(0).SetTechZone(1, true);
    panel.SetRelayType(0, RelayFunctions::reset);
    panel.GetRelay(0).SetMask(0x2);
    EmulatedDevice& device = ConnectPanel(panel);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    auto* page = window.findChild<dirLineWidget*>("dirLine");
    QVERIFY(MemberMarked(Button(page, "zoneButton2")));

    ShowTab(window, "Шлейфы");
    QComboBox* box = Row(window, "zoneLine2")->findChild<QComboBox*>(mode == "Отключен" ? "cmBx1" : "cmBx2");
    QVERIFY2(box && box->findText(mode) >= 0, qPrintable(mode));
    Choose(box, mode);

    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    QPushButton* loop2 = Button(page, "zoneButton2");
    if (reachable)
        QVERIFY(loop2->isEnabled() && !MemberMarked(loop2));
    else
        CheckGone(loop2, "direction 1");
    QVERIFY(Written(w, panelAddress));
    const deviceConfiguration held = HeldDevice(device);
    QVERIFY(!held.GetDirs()->at(0).HasTechZone(1));
    QVERIFY(!held.GetRelays()->at(0).TestBit(1));
}

// Switched on with no sensor yet, written and read back: on, as the device holds it.
void tst_EditsReachEveryRecord::addressLoopSwitchedOnIsReadBackOn()
{
    EmulatedDevice& device = ConnectPanel(NewPanel());
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowTab(window, "Шлейфы");
    auto* addressLoop = WindowChild<QCheckBox>(window, "addrLineChBx");
    QVERIFY(!addressLoop->isChecked());
    addressLoop->click();

    QVERIFY(WrittenAndReadBack(w, panelAddress));
    QCOMPARE(HeldDevice(device).GetExpanded()->GetAddrZoneMode(), quint8(1));
    QVERIFY(addressLoop->isChecked());
    QVERIFY(Row(window, "zoneLine1")->isHidden());
    QVERIFY(Row(window, "zoneLine2")->isHidden());
}

// A device holding the mode off with sensors in its map: shown off, and written off, the map as
// zeros, as no page offered what it held.
void tst_EditsReachEveryRecord::addressLoopHeldOffIsShownOffAndWrittenOff()
{
    deviceConfiguration panel = NewPanel();
    SensorZone3(panel);
    panel.GetExpanded()->SetAddrZoneMode(0);
    EmulatedDevice& device = ConnectPanel(panel);
    const QByteArray heldMode = device.blocks.value({BlockItem::expanded, -1});
    const QByteArray heldMap = device.blocks.value({BlockItem::addrZones, -1});
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowTab(window, "Шлейфы");
    QVERIFY(!WindowChild<QCheckBox>(window, "addrLineChBx")->isChecked());
    QVERIFY(!Row(window, "zoneLine1")->isHidden());
    QVERIFY(!Row(window, "zoneLine2")->isHidden());

    QVERIFY(Written(w, panelAddress));
    QCOMPARE(device.blocks.value({BlockItem::expanded, -1}), heldMode);
    QCOMPARE(device.blocks.value({BlockItem::addrZones, -1}), QByteArray(heldMap.size(), '\0'));
}

// Zone 3's addresses left in a map that no sensor and no switch holds on: the write sends the map
// as zeros, so no page offers the zone.
void tst_EditsReachEveryRecord::addressesLeftInAMapThatIsOffFormNoZone()
{
    deviceConfiguration panel = NewPanel();
    for (quint16 d : {0, 1})
        panel.SetDirMode(DirSettings::ModeAutomatic, d);
    for (quint16 r : {0, 1})
        panel.SetRelayType(r, fireRelay);
    DeviceContent content = DeviceContent::OfPanel(panel, KeySettings(), panelType, version);
    QByteArray map(addrZoneSettings::blockSize, '\0');
    map[addrZoneSettings::addressCount + 8 * 2] = 1;
    content.blocks.insert({BlockItem::addrZones, -1}, map);
    EmulatedDevice& device = Connect(panelAddress, panelType, content);
    WindowOnDevice& w = shared.Take();
    CheckZoneGoneFromPages(w.f.window, 2);

    QVERIFY(Written(w, panelAddress));
    QCOMPARE(device.blocks.value({BlockItem::addrZones, -1}), QByteArray(addrZoneSettings::blockSize, '\0'));
}

// Zone 1 holds fire loop 1 and control loop 2: loop 2 turned fire gives it two fire loops, and its
// "Связанные шлейфы" box is offered at once, the flag written as the user ticks it.
void tst_EditsReachEveryRecord::loopTurnedFireOpensItsZonesLinkedBox()
{
    deviceConfiguration panel = NewPanel();
    FireLoops(panel, 2);
    panel.GetZone(1).SetMode(2);
    panel.GetAreas()->SetZones(0x3, 0);
    EmulatedDevice& device = ConnectPanel(panel);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowTab(window, "Зоны");
    auto* linked = Row(window, "areaLine1")->findChild<QCheckBox*>("connectChkBx");
    QVERIFY(!linked->isEnabled());

    ShowTab(window, "Шлейфы");
    Choose(Row(window, "zoneLine2")->findChild<QComboBox*>("cmBx2"), "Пожарный");
    ShowTab(window, "Зоны");
    QVERIFY(linked->isEnabled());
    linked->click();
    QVERIFY(Written(w, panelAddress));
    QVERIFY(HeldDevice(device).GetAreas()->IsLinked(0));
}

// Only offline may a K35's board variant be chosen.
void tst_EditsReachEveryRecord::boardVariantOnK35ClearsTheAddressLoop()
{
    OfflineWindow f(deviceConfiguration::K35Panel);
    systemConfiguration configuration;
    SensorZone3(*configuration.GetMainConfiguration());
    f.Load(configuration);
    const systemConfiguration loaded = f.Saved();
    QCOMPARE(loaded.GetMainConfiguration()->GetExpanded()->GetAddrZoneMode(), quint8(1));
    QCOMPARE(loaded.GetMainConfiguration()->GetAddrZones()->GetUsedAreas(), 0x4u);

    ShowTab(f.window, "Шлейфы");
    Choose(f.Find<QComboBox>("mainBoardRealizCmBx"), "К35/10");

    const systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetMainConfiguration()->GetMainBoardRealiz(), quint16(1));
    QCOMPARE(saved.GetMainConfiguration()->GetExpanded()->GetAddrZoneMode(), quint8(0));
    QCOMPARE(saved.GetMainConfiguration()->GetAddrZones()->Encode(), QByteArray(addrZoneSettings::blockSize, '\0'));
}

void tst_EditsReachEveryRecord::expansionBesideAnUnlistedBoardIsWritten_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expansion");
    QTest::addColumn<int>("variants");
    QTest::addColumn<QStringList>("loops");
    const QStringList twoLoops{"Шлейф 1", "Шлейф 2"};
    QStringList withModule = twoLoops;
    for (int k = 9; k <= 16; ++k)
        withModule << QString("Шлейф %1").arg(k);
    QTest::newRow("security panel, ЗВ-К70/8") << int(deviceConfiguration::SecurityPanel) << "ЗВ-К70/8" << 0x13 << withModule;
    QTest::newRow("security panel, no module") << int(deviceConfiguration::SecurityPanel) << "Не используется" << 0x23 << twoLoops;
    QTest::newRow("security console, ЗВ-К70/8") << int(deviceConfiguration::SecurityConsole) << "ЗВ-К70/8" << 0x13 << withModule;
}

// A security device's list leaves out "К70/2", which the device may hold all the same: a module
// chosen beside it is written with the board kept, and shown again after a read back.
void tst_EditsReachEveryRecord::expansionBesideAnUnlistedBoardIsWritten()
{
    QFETCH(int, type);
    QFETCH(QString, expansion);
    QFETCH(int, variants);
    QFETCH(QStringList, loops);
    const bool console = deviceConfiguration::IsConsole(type);
    systemConfiguration installation = console ? KeptInstallation({0}, {}) : systemConfiguration();
    deviceConfiguration& held = console ? *installation.GetDevice(0) : *installation.GetMainConfiguration();
    held.SetType(console ? deviceConfiguration::SecurityPanel : type);
    held.SetMainBoardRealiz(3);
    held.SetExpBoardRealiz(0);
    const quint16 address = console ? consoleAddress : panelAddress;
    EmulatedDevice& device = Connect(address, type, console ? DeviceContent::OfConsole(installation, type, version)
                                                            : DeviceContent::OfPanel(held, KeySettings(), type, version));
    // Off guard: a security device is written only once it has said so.
    device.presenceItems[RoundTrip::guardItem] = QByteArray(8, '\0');
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    const auto shownLoops = [&window] {
        QStringList shown;
        for (int p = 1; p <= deviceConfiguration::loopCount; ++p)
            if (!Row(window, QString("zoneLine%1").arg(p))->isHidden())
                shown << Row(window, QString("zoneLine%1").arg(p))->findChild<QLabel*>("nameLabel")->text();
        return shown;
    };
    const auto show = [&window, console] {
        if (console)
            ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
        else
            ShowTab(window, "Шлейфы");
    };
    show();
    Choose(WindowChild<QComboBox>(window, "expBoardRealizCmBx"), expansion);
    QCOMPARE(shownLoops(), loops);

    QVERIFY(WrittenAndReadBack(w, address));
    QCOMPARE(int(quint8(device.blocks.value({BlockItem::areas, console ? 0 : -1}).at(3))), variants);
    show();
    QCOMPARE(WindowChild<QComboBox>(window, "expBoardRealizCmBx")->currentText(), expansion);
    QCOMPARE(shownLoops(), loops);
}

PROGRAM_WINDOW_TEST_MAIN(tst_EditsReachEveryRecord)
#include "tst_EditsReachEveryRecord.moc"
