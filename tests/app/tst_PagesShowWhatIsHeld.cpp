#include "ProgramWindow.h"
#include "RoundTrip.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "tests/fixtures/CaptionContrast.h"

#include "editors/ButtonMark.h"
#include "editors/addrZoneWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/rulesLineWidget.h"
#include "editors/sensorWidget.h"
#include "editors/zoneLineWidget.h"

#include <QLabel>
#include <QTableWidget>

namespace {

constexpr int version = 203;
constexpr int securityPanel = deviceConfiguration::SecurityPanel;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int fireRelay = 1;
constexpr quint8 zoneKind = 4;
constexpr quint16 basePanel = 0;
constexpr quint8 heldSkdRelay = 3;
constexpr int accessRelay = 6;

// Device 1 of the console carries its address loop on loops 1 and 2: its first loop in use is loop 3.
constexpr int consoleFirstLoop = 2;

// The edits a user makes on device 1 (or the panel) to its first loop in use and the one after:
// some end a zone or a loop's place, some end nothing.
enum Edit { Relay1Function, FirstLoopMode, FirstLoopOff, Zone1TakesNextLoop, Zone1ReleasesFirstLoop, Zone3Deleted,
            Sensor1Removed };

QWidget* Row(MainWindow& window, const QString& name)
{
    return WindowChild<QWidget>(window, qPrintable(name));
}

QPushButton* Button(QWidget* page, const QString& name)
{
    return page->findChild<QPushButton*>(name);
}

// On a console the edit is made on device 1's pages.
void Perform(MainWindow& window, Edit edit, bool console)
{
    const QString device = QStringLiteral("Прибор 1");
    const int first = console ? consoleFirstLoop + 1 : 1;
    switch (edit) {
    case Relay1Function: {
        if (console)
            ShowEntry(window, "Реле", "relayDevCmBx", device);
        auto* relays = WindowChild<QComboBox>(window, "relayNumCmBx");
        ShowEntry(window, "Реле", "relayNumCmBx", relays->itemText(0));
        auto* function = WindowChild<QComboBox>(window, "relayTypeCmBx");
        function->setCurrentIndex(function->currentIndex() == 1 ? 2 : 1);
        break;
    }
    case FirstLoopMode:
    case FirstLoopOff: {
        if (console)
            ShowEntry(window, "Шлейфы", "zoneDevCmBx", device);
        ShowTab(window, "Шлейфы");
        auto* loop = WindowChild<zoneLineWidget>(window, qPrintable(QString("zoneLine%1").arg(first)));
        if (edit == FirstLoopOff)
            Choose(loop->findChild<QComboBox*>("cmBx1"), "Отключен");
        else
            Choose(loop->findChild<QComboBox*>("cmBx2"), "Тревожный");
        break;
    }
    case Zone1TakesNextLoop:
    case Zone1ReleasesFirstLoop:
        if (console)
            ShowEntry(window, "Зоны", "areaDevCmBx", device);
        ShowTab(window, "Зоны");
        Button(Row(window, "areaLine1"), QString("pushButton%1").arg(edit == Zone1TakesNextLoop ? first + 1 : first))->click();
        break;
    case Zone3Deleted:
        ShowEntry(window, "Зоны", "areaDelCmBx", "Зона 3");
        WindowChild<QPushButton>(window, "deleteAreaBtn")->click();
        break;
    case Sensor1Removed: {
        if (console)
            ShowEntry(window, "Шлейфы", "zoneDevCmBx", device);
        ShowTab(window, "Шлейфы");
        auto* addressLoop = window.findChild<addrZoneWidget*>();
        Button(addressLoop, "button1")->click();
        Button(addressLoop->findChild<sensorWidget*>(), "deleteButton")->click();
        break;
    }
    }
    WindowFixture::CloseBoxesOf(window);
}

// A security panel whose owner key 1 guards zone 3 on channel 1 and names relay 3 for access
// control there, though no relay of the panel serves it; with zones, zone 3 holds loop 1.
DeviceContent KeyedPanel(bool zones)
{
    deviceConfiguration panel;
    panel.SetType(securityPanel);
    for (quint16 loop : {0, 1}) {
        panel.GetZone(loop).SetType(1);
        panel.GetZone(loop).SetMode(3);
    }
    if (zones)
        panel.GetAreas()->SetZone(2, 0, true);
    KeySettings keys;
    keys.SetOwnerCode(Key(0x01, 56), 0);
    keys.SetOwnerChannelArea(3, 0, 0);
    keys.SetOwnerSkdRelay(heldSkdRelay, 0, 0);
    return DeviceContent::OfPanel(panel, keys, securityPanel, version);
}

// A security panel whose owner key 1 guards zone 3, made of loop 1, on channel 1 with relay 1, its
// access-control relay.
DeviceContent AccessPanel()
{
    deviceConfiguration panel;
    panel.SetType(securityPanel);
    for (quint16 loop : {0, 1}) {
        panel.GetZone(loop).SetType(1);
        panel.GetZone(loop).SetMode(3);
    }
    panel.GetAreas()->SetZone(2, 0, true);
    panel.SetRelayType(0, accessRelay);
    KeySettings keys;
    keys.SetOwnerCode(Key(0x01, 56), 0);
    keys.SetOwnerChannelArea(3, 0, 0);
    keys.SetOwnerSkdRelay(1, 0, 0);
    return DeviceContent::OfPanel(panel, keys, securityPanel, version);
}

QComboBox* KeyPageBox(MainWindow& window, const char* name)
{
    return window.findChild<keyLineWidget*>("keyLine")->findChild<QComboBox*>(name);
}

// Device 1 of 2: zone 1 holds loop 3, zone 3 address sensor 1; loops 3 to 5 fire loops, loop 5
// technological. Base panel lines 1 to 3 show zones 1, 3 and 5 of device 1, zone 5 held though the
// device has none. Direction rule 1 for device 2 is fed by zones 1, 3 and 5 and loops 5 and 6 of
// device 1, loop 6 held though it is off.
systemConfiguration Console()
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {basePanel});
    deviceConfiguration* first = configuration.GetDevice(0);
    for (quint16 loop = consoleFirstLoop; loop < consoleFirstLoop + 3; ++loop) {
        first->GetZone(loop).SetType(1);
        first->GetZone(loop).SetMode(loop == consoleFirstLoop + 2 ? 1 : 0);
    }
    first->GetAreas()->SetZone(0, consoleFirstLoop, true);
    first->GetExpanded()->SetAddrZoneMode(1);
    first->GetAddrZones()->SetEnabled(true);
    first->GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 0);
    first->GetAddrZones()->SetMember(2, 0, true);
    first->SetRelayType(0, fireRelay);
    configuration.GetDevice(1)->SetRelayType(0, fireRelay);
    for (quint16 line = 0; line < 3; ++line)
        configuration.GetPiu(basePanel)->SetLine({quint8(1 + 2 * line), zoneKind, 1}, line);

    DirRuleSettings* rule = configuration.GetDirRule(0);
    rule->SetDevice(2);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 1);
    rule->SetAreaMask(0, 0x15);
    rule->SetZoneSource(0, 1);
    rule->SetZoneMask(0, 0x30);
    configuration.UpdateRuleMasks();
    return configuration;
}

QStringList ShownLines(MainWindow& window, int count)
{
    const QList<QComboBox*> boxes = window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>();
    QStringList shown;
    for (int line = 0; line < count; ++line)
        shown << boxes.at(2 * line + 1)->currentText();
    return shown;
}

QStringList HeldLines(const systemConfiguration& configuration, int count)
{
    QStringList held;
    for (quint16 line = 0; line < quint16(count); ++line) {
        const PiuSettings::LineEntry entry = configuration.GetPiu(basePanel)->GetLine(line);
        held << (entry.type == zoneKind && entry.device == 1 ? QString("Зона %1").arg(entry.number) : "Не выбран");
    }
    return held;
}

// The bits of the rule page's buttons marked as members, out of those given.
quint32 Marked(rulesLineWidget* page, const QString& pattern)
{
    quint32 marked = 0;
    for (int bit = 0; bit < deviceConfiguration::zoneCount; ++bit)
        marked |= MemberMarked(Button(page, pattern.arg(bit + 1))) ? 1u << bit : 0;
    return marked;
}

// Direction rules 1 and 2 for direction 1 of device 2 and fire-relay rules 1 and 2 for its relay 1;
// each rule 1 fed by zone 1 of device 1, each rule 2 by its zone 2 alone.
systemConfiguration RuledConsole()
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {});
    deviceConfiguration* first = configuration.GetDevice(0);
    for (quint16 loop : {0, 1}) {
        first->GetZone(loop).SetType(1);
        first->GetAreas()->SetZone(loop, loop, true);
    }
    configuration.GetDevice(1)->SetRelayType(0, fireRelay);
    for (quint16 r : {0, 1}) {
        DirRuleSettings* dirRule = configuration.GetDirRule(r);
        dirRule->SetDevice(2);
        dirRule->SetDirection(1);
        dirRule->SetAreaSource(0, 1);
        dirRule->SetAreaMask(0, 1u << r);
        RelayRuleSettings* relayRule = configuration.GetRelayRule(r);
        relayRule->SetDevice(2);
        relayRule->SetRelay(1);
        relayRule->SetAreaSource(0, 1);
        relayRule->SetAreaMask(0, 1u << r);
    }
    configuration.UpdateRuleMasks();
    return configuration;
}

// Devices 1 to 3, each with zone 1 on technological loop 1, direction 1 and fire relay 1; direction
// rule 1 and relay rule 1 aim at device 3 and take zone 1 of devices 1 and 2, direction rule 1 their
// loop 1 too.
systemConfiguration SourcedConsole()
{
    systemConfiguration configuration = KeptInstallation({0, 1, 2}, {});
    for (quint16 slot : {0, 1, 2}) {
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->GetZone(0).SetType(1);
        device->GetZone(0).SetMode(1);
        device->GetAreas()->SetZone(0, 0, true);
        device->SetRelayType(0, fireRelay);
    }
    DirRuleSettings* dirRule = configuration.GetDirRule(0);
    dirRule->SetDevice(3);
    dirRule->SetDirection(1);
    RelayRuleSettings* relayRule = configuration.GetRelayRule(0);
    relayRule->SetDevice(3);
    relayRule->SetRelay(1);
    for (quint16 source : {0, 1}) {
        dirRule->SetAreaSource(source, quint8(source + 1));
        dirRule->SetAreaMask(source, 1);
        dirRule->SetZoneSource(source, quint8(source + 1));
        dirRule->SetZoneMask(source, 1);
        relayRule->SetAreaSource(source, quint8(source + 1));
        relayRule->SetAreaMask(source, 1);
    }
    configuration.UpdateRuleMasks();
    return configuration;
}

}

// After an edit the configuration carries what it took away, and the pages show what the
// configuration then holds: the key page's zones, the panel lines and the rule page keep what an
// edit did not end, lose what it did, and a console write leaves the window as it was, naming the
// rules it left out.
class tst_PagesShowWhatIsHeld : public QObject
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
    void ownerKeyLosesOnlyAnEndedZone_data();
    void ownerKeyLosesOnlyAnEndedZone();
    void keySelectorsShowWhatIsHeld_data();
    void keySelectorsShowWhatIsHeld();
    void panelLinesAndRuleShowWhatIsHeld_data();
    void panelLinesAndRuleShowWhatIsHeld();
    void consoleWriteNamesTheRulesItLeavesOut_data();
    void consoleWriteNamesTheRulesItLeavesOut();
    void targetTakingASourceShowsTheNext_data();
    void targetTakingASourceShowsTheNext();
    void zoneLoopsNoZoneMayTakeRead_data();
    void zoneLoopsNoZoneMayTakeRead();
};

void tst_PagesShowWhatIsHeld::ownerKeyLosesOnlyAnEndedZone_data()
{
    QTest::addColumn<bool>("zones");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("guarded");
    QTest::newRow("no zones, relay 1's function") << false << int(Relay1Function) << 3;
    QTest::newRow("no zones, loop 1's mode") << false << int(FirstLoopMode) << 3;
    QTest::newRow("zone 3 deleted") << true << int(Zone3Deleted) << 0;
}

// Owner key 1 guards zone 3 on channel 1, whether or not the panel has that zone: an edit that ends
// no zone keeps it on the key table and in what is written; the zone's deletion takes it. No edit
// here takes an access-control relay away, so the relay the key names as read stays.
void tst_PagesShowWhatIsHeld::ownerKeyLosesOnlyAnEndedZone()
{
    QFETCH(bool, zones);
    QFETCH(int, edit);
    QFETCH(int, guarded);
    shared.Take().ConnectHolding(panelAddress, securityPanel, version, KeyedPanel(zones));
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowTab(window, "Ключи");
    auto* table = WindowChild<QTableWidget>(window, "keyTableWidget");
    QCOMPARE(table->item(0, 2)->text(), QString("Зона 3"));

    Perform(window, Edit(edit), false);

    const QString shown = guarded == 0 ? QString("Нет зоны") : QString("Зона %1").arg(guarded);
    ShowTab(window, "Ключи");
    QCOMPARE(table->item(0, 2)->text(), shown);
    QVERIFY(WrittenAndReadBack(w, panelAddress));
    QCOMPARE(int(w.Configuration().GetKeySettings()->GetOwnerChannelArea(0, 0)), guarded);
    QCOMPARE(w.Configuration().GetKeySettings()->GetOwnerSkdRelay(0, 0), heldSkdRelay);
    QCOMPARE(table->item(0, 2)->text(), shown);
}

void tst_PagesShowWhatIsHeld::keySelectorsShowWhatIsHeld_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("relay");
    QTest::addColumn<int>("heldZone");
    QTest::addColumn<int>("heldRelay");
    QTest::newRow("relay 1 leaves access control") << int(Relay1Function) << "Зона 3" << "Не использовать" << 3 << 0;
    QTest::newRow("loop 1 off") << int(FirstLoopOff) << "Нет зон" << "ППКО. Реле 1" << 0 << 1;
    QTest::newRow("zone 3 deleted") << int(Zone3Deleted) << "Нет зон" << "ППКО. Реле 1" << 0 << 1;
}

// Owner key 1's channel 1 on the key page after an edit that ends its zone or its relay: each
// selector shows what the configuration then holds, never no entry, and so after the write.
void tst_PagesShowWhatIsHeld::keySelectorsShowWhatIsHeld()
{
    QFETCH(int, edit);
    QFETCH(QString, zone);
    QFETCH(QString, relay);
    QFETCH(int, heldZone);
    QFETCH(int, heldRelay);
    shared.Take().ConnectHolding(panelAddress, securityPanel, version, AccessPanel());
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowTab(window, "Ключи");
    QCOMPARE(KeyPageBox(window, "areaCmBx")->currentText(), QString("Зона 3"));
    QCOMPARE(KeyPageBox(window, "skdCmBx")->currentText(), QString("ППКО. Реле 1"));

    Perform(window, Edit(edit), false);

    ShowTab(window, "Ключи");
    QCOMPARE(KeyPageBox(window, "areaCmBx")->currentText(), zone);
    QCOMPARE(KeyPageBox(window, "skdCmBx")->currentText(), relay);
    const KeySettings& held = *w.Configuration().GetKeySettings();
    QCOMPARE(int(held.GetOwnerChannelArea(0, 0)), heldZone);
    QCOMPARE(int(held.GetOwnerSkdRelay(0, 0)), heldRelay);
    QVERIFY(WrittenAndReadBack(w, panelAddress));
    ShowTab(window, "Ключи");
    QCOMPARE(KeyPageBox(window, "areaCmBx")->currentText(), zone);
    QCOMPARE(KeyPageBox(window, "skdCmBx")->currentText(), relay);
}

void tst_PagesShowWhatIsHeld::panelLinesAndRuleShowWhatIsHeld_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<quint32>("zoneBits");
    QTest::addColumn<quint32>("loopBits");
    const QStringList all{"Зона 1", "Зона 3", "Зона 5"};
    QTest::newRow("relay 1's function") << int(Relay1Function) << all << 0x15u << 0x30u;
    QTest::newRow("zone 1 takes loop 4") << int(Zone1TakesNextLoop) << all << 0x15u << 0x30u;
    QTest::newRow("zone 1 emptied") << int(Zone1ReleasesFirstLoop) << QStringList{"Не выбран", "Зона 3", "Зона 5"}
                                    << 0x14u << 0x30u;
    QTest::newRow("loop 3 off") << int(FirstLoopOff) << QStringList{"Не выбран", "Зона 3", "Зона 5"} << 0x14u << 0x30u;
    QTest::newRow("sensor 1 removed") << int(Sensor1Removed) << QStringList{"Зона 1", "Не выбран", "Зона 5"} << 0x11u
                                      << 0x30u;
}

// The panel lines and direction rule 1 on their pages while device 1 is edited: each shows what the
// configuration holds, a zone or loop held though the device lacks it included.
void tst_PagesShowWhatIsHeld::panelLinesAndRuleShowWhatIsHeld()
{
    QFETCH(int, edit);
    QFETCH(QStringList, lines);
    QFETCH(quint32, zoneBits);
    QFETCH(quint32, loopBits);
    shared.Take().ConnectHolding(consoleAddress, fireConsole, version,
                                 DeviceContent::OfConsole(Console(), fireConsole, version));
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    ShowTab(window, "ПИУ-К70Б");
    QCOMPARE(ShownLines(window, 3), QStringList({"Зона 1", "Зона 3", "Зона 5"}));
    ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
    auto* rules = window.findChild<rulesLineWidget*>("rulesLine");
    QCOMPARE(rules->findChild<QComboBox*>("dirSourceAreaCmBx")->currentText(), QString("Прибор 1"));
    QCOMPARE(rules->findChild<QComboBox*>("dirSourceZoneCmBx")->currentText(), QString("Прибор 1"));
    QCOMPARE(Marked(rules, "zoneButton%1_2"), 0x15u);

    Perform(window, Edit(edit), true);

    const systemConfiguration& held = w.Configuration();
    QCOMPARE(HeldLines(held, 3), lines);
    ShowTab(window, "ПИУ-К70Б");
    QCOMPARE(ShownLines(window, 3), lines);
    const DirRuleSettings& rule = *held.GetDirRule(0);
    QCOMPARE(rule.GetAreaMask(0), zoneBits);
    QCOMPARE(rule.GetZoneMask(0), loopBits);
    ShowTab(window, "Правила");
    QCOMPARE(Marked(rules, "zoneButton%1_2"), zoneBits);
    QCOMPARE(Marked(rules, "areaButton%1"), loopBits);
}

void tst_PagesShowWhatIsHeld::consoleWriteNamesTheRulesItLeavesOut_data()
{
    QTest::addColumn<bool>("deleteZone");
    QTest::addColumn<QString>("named");
    QTest::newRow("zone 2 deleted: rules 2 without a source")
        << true << "правила для направлений: Правило\u00A02; для реле \"Пожар\": Правило\u00A02";
    QTest::newRow("relay 1 of device 2 no longer fire: its rules waiting")
        << false << "правила для реле \"Пожар\": Правило\u00A01, Правило\u00A02";
}

// An edit leaves rules that the console cannot hold: the only source emptied, or the target relay no
// longer a fire relay. The write leaves them out and its result names them; the window still lists
// and counts them, each list on the rule it showed, for the user to mend.
void tst_PagesShowWhatIsHeld::consoleWriteNamesTheRulesItLeavesOut()
{
    QFETCH(bool, deleteZone);
    QFETCH(QString, named);
    EmulatedDevice& device = shared.Take().ConnectHolding(consoleAddress, fireConsole, version,
                                                          DeviceContent::OfConsole(RuledConsole(), fireConsole, version));
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
    ShowEntry(window, "Правила", "ruleRelayCmBx", "Правило 2");
    if (deleteZone) {
        ShowEntry(window, "Зоны", "areaDevCmBx", "Прибор 1");
        ShowEntry(window, "Зоны", "areaDelCmBx", "Зона 2");
        WindowChild<QPushButton>(window, "deleteAreaBtn")->click();
    } else {
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 2");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле управления");
    }
    QCOMPARE(WindowFixture::Boxes(), QStringList());
    const systemConfiguration& held = w.Configuration();
    QList<QByteArray> rules;
    for (quint16 r = 0; r < systemConfiguration::ruleCount; ++r)
        rules << held.GetDirRule(r)->Encode() << held.GetRelayRule(r)->Encode();

    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);

    QCOMPARE(WindowFixture::BoxText(result),
             "Операция завершена / Конфигурация успешно записана.\nПравила без прибора-назначения, направления, реле "
             "или источников в установке, которые правило может использовать, не записываются в прибор. Не записаны "
                 + named + ".");
    for (quint16 r = 0; r < systemConfiguration::ruleCount; ++r) {
        QCOMPARE(held.GetDirRule(r)->Encode(), rules.at(2 * r));
        QCOMPARE(held.GetRelayRule(r)->Encode(), rules.at(2 * r + 1));
        const bool dirLeft = named.contains(QStringLiteral("направлений: Правило\u00A0%1").arg(r + 1));
        const bool relayLeft = named.contains(QRegularExpression(QStringLiteral("Пожар\": [^;]*Правило\u00A0%1\\b").arg(r + 1)));
        QCOMPARE(device.blocks.value({BlockItem::dirRules, r}) == DirRuleSettings().Encode(), !held.GetDirRule(r)->IsSet() || dirLeft);
        QCOMPARE(device.blocks.value({BlockItem::relayRules, r}) == RelayRuleSettings().Encode(),
                 !held.GetRelayRule(r)->IsSet() || relayLeft);
    }
    auto* dirList = WindowChild<QComboBox>(window, "ruleDirCmBx");
    auto* relayList = WindowChild<QComboBox>(window, "ruleRelayCmBx");
    for (QComboBox* list : {dirList, relayList})
        QCOMPARE(Items(list).mid(1), (QStringList{"Правило 1", "Правило 2"}));
    QCOMPARE(WindowChild<QLabel>(window, "ruleDirLabel")->text(), QString("Всего правил для направлений: 2."));
    QCOMPARE(WindowChild<QLabel>(window, "ruleRelayLabel")->text(), QString("Всего правил для реле \"Пожар\": 2."));
    QCOMPARE(dirList->currentText(), QString("Правило 1"));
    QCOMPARE(relayList->currentText(), QString("Правило 2"));
    WindowFixture::Accept(result);
}

void tst_PagesShowWhatIsHeld::targetTakingASourceShowsTheNext_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("throughNone");
    const QString first = QStringLiteral("Прибор 1");
    const QString second = QStringLiteral("Прибор 2");
    QTest::newRow("zones of a direction, the target's shown") << "ruleDirCmBx" << "dir" << "dirSourceAreaCmBx"
                                                              << "zoneButton1_2" << first << false;
    QTest::newRow("loops of a direction, the target's shown") << "ruleDirCmBx" << "dir" << "dirSourceZoneCmBx"
                                                              << "areaButton1" << first << false;
    QTest::newRow("zones of a relay, the target's shown") << "ruleRelayCmBx" << "relay" << "relaySourceCmBx"
                                                          << "zoneButton1_3" << first << false;
    QTest::newRow("zones of a direction, another shown") << "ruleDirCmBx" << "dir" << "dirSourceAreaCmBx"
                                                         << "zoneButton1_2" << second << false;
    QTest::newRow("zones of a direction, through no target") << "ruleDirCmBx" << "dir" << "dirSourceAreaCmBx"
                                                             << "zoneButton1_2" << first << true;
    QTest::newRow("loops of a direction, through no target") << "ruleDirCmBx" << "dir" << "dirSourceZoneCmBx"
                                                             << "areaButton1" << first << true;
    QTest::newRow("zones of a relay, through no target") << "ruleRelayCmBx" << "relay" << "relaySourceCmBx"
                                                         << "zoneButton1_3" << first << true;
}

// Rule 1's target becomes device 1, one of its two sources, with a source shown, directly or after
// no target (its direction or relay then chosen again): device 1 leaves the sources, and the list
// shows device 2, the source the rule still holds, with its zone or loop marked and open to change.
void tst_PagesShowWhatIsHeld::targetTakingASourceShowsTheNext()
{
    QFETCH(QString, rules);
    QFETCH(QString, section);
    QFETCH(QString, sources);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(bool, throughNone);
    shared.Take().ConnectHolding(consoleAddress, fireConsole, version,
                                 DeviceContent::OfConsole(SourcedConsole(), fireConsole, version));
    MainWindow& window = shared.Take().f.window;
    ShowEntry(window, "Правила", qPrintable(rules), "Правило 1");
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    auto* sourceList = page->findChild<QComboBox*>(sources);
    Choose(sourceList, shown);
    auto* targets = page->findChild<QComboBox*>(section + "DevCmBx");
    if (throughNone)
        Choose(targets, "Не выбран");
    Choose(targets, "Прибор 1");
    Choose(page->findChild<QComboBox*>(section + "NumCmBx"), section == "dir" ? "Направление 1" : "ППКПиУ. Реле 1");

    QCOMPARE(Items(sourceList), QStringList({"Не выбран", "Прибор 2"}));
    QCOMPARE(sourceList->currentText(), QString("Прибор 2"));
    QPushButton* member = Button(page, button);
    QVERIFY(member->isEnabledTo(page));
    QVERIFY(MemberMarked(member));
}

void tst_PagesShowWhatIsHeld::zoneLoopsNoZoneMayTakeRead_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("loop");
    QTest::addColumn<QColor>("mark");
    QTest::addColumn<QString>("kind");
    const QColor own(29, 140, 16);
    const QColor taken(0, 80, 255);
    QTest::newRow("zone 1, its loop the address loop took") << "areaLine1" << 2 << own << "отключен";
    QTest::newRow("zone 1, its technological loop") << "areaLine1" << 4 << own << "технологический";
    QTest::newRow("zone 2, zone 1's loop the address loop took") << "areaLine2" << 2 << taken << "отключен";
    QTest::newRow("zone 1, a loop the address loop took, free") << "areaLine1" << 1 << QColor() << "отключен";
}

// A fire panel whose address loop takes loops 1 and 2 and whose zone 1 holds loop 2 and the
// technological loop 4, zone 2 loop 3: the zone rows show the loops no zone may take disabled, each
// in the mark of the zone that holds it, its caption as readable on the face the style paints of the
// mark as the guidelines ask of text (4.5:1); a free one keeps the style's own disabled grey.
void tst_PagesShowWhatIsHeld::zoneLoopsNoZoneMayTakeRead()
{
    QFETCH(QString, row);
    QFETCH(int, loop);
    QFETCH(QColor, mark);
    QFETCH(QString, kind);
    systemConfiguration configuration;
    deviceConfiguration& panel = *configuration.GetMainConfiguration();
    panel.SetType(deviceConfiguration::FirePanel);
    panel.SetAddressLoop(true);
    for (quint16 l = 0; l < 4; ++l) {
        panel.GetZone(l).SetType(1);
        panel.GetZone(l).SetMode(l == 3 ? 1 : 0);
    }
    panel.GetAreas()->SetZone(0, 1, true);
    panel.GetAreas()->SetZone(0, 3, true);
    panel.GetAreas()->SetZone(1, 2, true);
    ProgramWindow p;
    p.Show();
    p.GoOffline(deviceConfiguration::FirePanel);
    p.Load(configuration);
    ShowTab(p.window, "Зоны");
    ProgramWindow::Settle();

    QPushButton* button = Button(Row(p.window, row), QStringLiteral("pushButton%1").arg(loop));
    QVERIFY(button->isVisible() && !button->isEnabled());
    QCOMPARE(button->text().section('\n', 0, 0).trimmed(), QStringLiteral("Шлейф %1").arg(loop));
    QCOMPARE(button->text().section('\n', 1), kind);
    const QPalette& palette = button->palette();
    if (!mark.isValid()) {
        QCOMPARE(ButtonMark::Get(button), QApplication::palette().color(QPalette::Button));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
        return;
    }
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Button), mark);
    const QPair<QColor, QColor> shown = RenderedCaption(button);
    QVERIFY2(Contrast(shown.second, shown.first) >= 4.5,
             qPrintable(QString("shows %1 on %2: %3").arg(shown.second.name(), shown.first.name())
                            .arg(Contrast(shown.second, shown.first))));
}

PROGRAM_WINDOW_TEST_MAIN(tst_PagesShowWhatIsHeld)
#include "tst_PagesShowWhatIsHeld.moc"
