/*
 * Loads a configuration built in memory into the window, works its combo boxes and buttons as a
 * user would, and compares the lists shown, the resulting configuration or both. Installation is
 * the common base; RuledInstallation builds on it, and FireLoops changes a configuration in place
 * before it is loaded. Slots count from 0 while lines, rules and labels name devices from 1, so
 * slot 2 is device 3. In the configuration classes a Zone is what the window calls a loop (Шлейф),
 * and an Area is what it calls a zone (Зона).
 */
#include "OfflineWindow.h"
#include "editors/piuAutWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/rulesLineWidget.h"

// The rules and panel pages in an offline console's window: what they show of a loaded
// configuration, and what their edits leave in the saved one.
class tst_RulesAndPanelsInWindow : public QObject
{
    Q_OBJECT

private slots:
    void rulesEditedAndSaved();
    void panelLinesEditedAndSaved();
    void ruleDeviceListsInNumberOrder();
    // QTest takes the rows from the slot with the test's name plus _data and runs the test once
    // for each row, so the two names must change together.
    void ruleSourcesInNumberOrder_data();
    void ruleSourcesInNumberOrder();
    void panelLineListsInNumberOrder_data();
    void panelLineListsInNumberOrder();
    void carriedEditReachesTheLinesNamingTheDevice_data();
    void carriedEditReachesTheLinesNamingTheDevice();
    void ruleKeepsItsShownSourceThroughAnEdit();
    void deletedDeviceLeavesLinesAndRules();
    void addedDeviceKeepsOnlyWhatItHas();
};

namespace
{
// Devices 1 and 2 with zone 1 and direction 1 each; base panel 1 and automatic panel 1.
systemConfiguration Installation()
{
    systemConfiguration configuration;
    for (quint16 slot : {0, 1}) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->GetAreas()->SetZone(0, 0, true);
        device->SetDirMode(DirSettings::ModeAutomatic, 0);
        // Turns the other directions off, so that direction 1 is the only one these devices offer
        // in an item list.
        for (quint16 d = 1; d < deviceConfiguration::dirCount; ++d)
            device->SetDirMode(DirSettings::ModeNone, d);
    }
    configuration.SetPiu(0, true);
    // Slot 6 is automatic panel 1, whose lines are packed numbers read with GetAutLine; slot 0 is
    // base panel 1, whose lines are LineEntry values.
    configuration.SetPiu(6, true);
    return configuration;
}

// Devices 1, 3 and 4, each with zone 1, direction 1 and fire relay 1; direction rule 1 and relay rule 1
// aim at device 4's and take zones of device 3, direction rule 1 its loops too.
systemConfiguration RuledInstallation()
{
    systemConfiguration configuration = Installation();
    // Leaves a gap at number 2, so that a device added there belongs in the middle of a list and
    // not at its end.
    configuration.SetDevice(1, false);
    for (quint16 slot : {2, 3}) {
        configuration.SetDevice(slot, true);
        configuration.GetDevice(slot)->GetAreas()->SetZone(0, 0, true);
    }
    for (quint16 slot : {0, 2, 3}) {
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->SetDirMode(DirSettings::ModeAutomatic, 0);
        for (quint16 d = 1; d < deviceConfiguration::dirCount; ++d)
            device->SetDirMode(DirSettings::ModeNone, d);
        device->SetRelayType(0, 1);
    }
    DirRuleSettings* dirRule = configuration.GetDirRule(0);
    // Rules name devices, directions and relays by number from 1. In SetAreaSource the first
    // argument is the source's index within the rule and the second the device it comes from.
    dirRule->SetDevice(4);
    dirRule->SetDirection(1);
    dirRule->SetAreaSource(0, 3);
    dirRule->SetZoneSource(0, 3);
    RelayRuleSettings* relayRule = configuration.GetRelayRule(0);
    relayRule->SetDevice(4);
    relayRule->SetRelay(1);
    relayRule->SetAreaSource(0, 3);
    configuration.UpdateRuleMasks();
    return configuration;
}

// Devices 1 and 2 fire panels with fire loops 1 and 2, zone 1 made of loop 1, zone 2 of loop 2.
void FireLoops(systemConfiguration& configuration)
{
    for (quint16 slot : {0, 1}) {
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->SetType(deviceConfiguration::FirePanel);
        for (quint16 loop : {0, 1}) {
            device->GetZone(loop).SetType(1);
            device->GetZone(loop).SetMode(0);
            // The first index is the zone, the second the loop. With one loop in each zone, taking
            // loop 1 away empties zone 1 and leaves zone 2 whole.
            device->GetAreas()->SetZone(loop, loop, true);
        }
    }
}

// The name must exist on the page: findChild returns null for an unknown one, and the callers use
// the result at once.
QComboBox* In(QWidget* page, const char* name)
{
    return page->findChild<QComboBox*>(name);
}

// The edits a user makes on device 1's pages.
enum Edit { Loop1Off, Zone1Emptied };

// Goes to the tab and picks device 1 before touching a row, so the edit lands on that device
// whatever was shown. Zone1Emptied clicks loop 1's button in zone 1, which empties the zone only
// if it has no other loop, as FireLoops sets it up.
void Perform(MainWindow& window, Edit edit)
{
    if (edit == Loop1Off) {
        ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
        Choose(WindowChild<QWidget>(window, "zoneLine1")->findChild<QComboBox*>("cmBx1"), "Отключен");
    } else {
        ShowEntry(window, "Зоны", "areaDevCmBx", "Прибор 1");
        WindowChild<QWidget>(window, "areaLine1")->findChild<QPushButton*>("pushButton1")->click();
    }
}
}  // namespace

void tst_RulesAndPanelsInWindow::rulesEditedAndSaved()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    configuration.GetDirRule(0)->SetDevice(2);
    configuration.GetDirRule(0)->SetDirection(1);
    // No zone mask is set for this source; the click below has to provide it.
    configuration.GetDirRule(0)->SetAreaSource(0, 1);
    f.Load(configuration);
    auto* page = f.Find<rulesLineWidget>("rulesLine");

    f.Find<QComboBox>("ruleDirCmBx")->setCurrentText("Правило 1");
    QCOMPARE(In(page, "dirDevCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(In(page, "dirSourceAreaCmBx")->currentText(), QString("Прибор 1"));
    page->findChild<QPushButton*>("zoneButton1_2")->click();

    const systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetDirRule(0)->GetDevice(), quint8(2));
    QCOMPARE(saved.GetDirRule(0)->GetDirection(), quint8(1));
    QCOMPARE(saved.GetDirRule(0)->GetAreaSource(0), quint8(1));
    // Bit n - 1 of an area mask stands for zone n: zone 1 alone gives 1, zone 2 alone gives 2,
    // both give 3.
    QCOMPARE(saved.GetDirRule(0)->GetAreaMask(0), 1u);
}

void tst_RulesAndPanelsInWindow::panelLinesEditedAndSaved()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    // A line entry is item number, item type, device number. The types used here are 1 for a loop,
    // 3 for a direction and 4 for a zone, so {1, 3, 1} is direction 1 of device 1.
    configuration.GetPiu(0)->SetLine({1, 3, 1}, 0);
    f.Load(configuration);
    f.Find<QComboBox>("dirDevCmBx")->setCurrentText("Прибор 2");
    auto* base = f.Find<piuLineWidget>("piuLine");
    auto* automatic = f.Find<piuAutWidget>("piuAutLine");
    // The boxes come in pairs: for line index n, box 2n is the device and box 2n + 1 the item.
    // These positions depend on the order in which findChildren meets the boxes, so a change to
    // the page's layout code can shift them.
    const QList<QComboBox*> baseBoxes = base->findChildren<QComboBox*>();
    const QList<QComboBox*> autBoxes = automatic->findChildren<QComboBox*>();
    QCOMPARE(baseBoxes.at(1)->currentText(), QString("Направление 1"));

    // Device before item: the item list offers what the chosen device has, and setCurrentText
    // leaves a non-editable box as it is when the text is not in its list.
    baseBoxes.at(2)->setCurrentText("Прибор 2");
    baseBoxes.at(3)->setCurrentText("Зона 1");
    autBoxes.at(0)->setCurrentText("Прибор 2");
    autBoxes.at(1)->setCurrentText("Направление 1");

    const systemConfiguration saved = f.Saved();
    const PiuSettings::LineEntry kept = saved.GetPiu(0)->GetLine(0);
    const PiuSettings::LineEntry edited = saved.GetPiu(0)->GetLine(1);
    QCOMPARE(QList<int>({kept.number, kept.type, kept.device}), QList<int>({1, 3, 1}));
    QCOMPARE(QList<int>({edited.number, edited.type, edited.device}), QList<int>({1, 4, 2}));
    // The direction is in the high byte and the device in the low one, so direction 1 of device 2
    // is 0x0102.
    QCOMPARE(saved.GetPiu(6)->GetAutLine(0), quint16(0x0102));
}

// A device added on the address page joins the rule pages' device lists at its number's place.
void tst_RulesAndPanelsInWindow::ruleDeviceListsInNumberOrder()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    f.Load(RuledInstallation());
    auto* page = f.Find<rulesLineWidget>("rulesLine");
    f.Find<QComboBox>("ruleDirCmBx")->setCurrentText("Правило 1");
    f.Find<QComboBox>("ruleRelayCmBx")->setCurrentText("Правило 1");
    f.Find<QWidget>("addressLine")->findChild<QPushButton*>("addDevBtn")->click();
    // Numbers 1, 3 and 4 are taken, so the new device is number 2, in slot 1.
    QVERIFY(f.window.Configuration().HasDevice(1));

    const QStringList listed{"Не выбран", "Прибор 1", "Прибор 2", "Прибор 3", "Прибор 4"};
    for (const char* name : {"dirDevCmBx", "dirSourceAreaAddCmBx", "dirSourceZoneAddCmBx", "relayDevCmBx",
                             "relaySourceAddCmBx"})
        QVERIFY2(Items(In(page, name)) == listed, qPrintable(QString(name) + ": " + Items(In(page, name)).join(", ")));
    // The insertion moves device 4 from index 3 to index 4; the selection has to follow the
    // device, not stay at the index.
    QCOMPARE(In(page, "dirDevCmBx")->currentText(), QString("Прибор 4"));
    QCOMPARE(In(page, "relayDevCmBx")->currentText(), QString("Прибор 4"));
}

void tst_RulesAndPanelsInWindow::ruleSourcesInNumberOrder_data()
{
    // The columns hold object names: the rule list, the rule's source list, the list of candidates
    // and the add button. One test body thus covers three source lists.
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("add");
    QTest::newRow("zones of a direction") << "ruleDirCmBx" << "dirSourceAreaCmBx" << "dirSourceAreaAddCmBx"
                                          << "addAreaDevBtn";
    QTest::newRow("loops of a direction") << "ruleDirCmBx" << "dirSourceZoneCmBx" << "dirSourceZoneAddCmBx"
                                          << "addZoneDevBtn";
    QTest::newRow("zones of a relay") << "ruleRelayCmBx" << "relaySourceCmBx" << "relaySourceAddCmBx"
                                      << "addRelayAreaDevBtn";
}

// A source added below the one shown takes its number's place in the rule's list, and the shown one
// stays shown.
void tst_RulesAndPanelsInWindow::ruleSourcesInNumberOrder()
{
    QFETCH(QString, rules);
    QFETCH(QString, sources);
    QFETCH(QString, candidates);
    QFETCH(QString, add);
    OfflineWindow f(deviceConfiguration::FireConsole);
    f.Load(RuledInstallation());
    auto* page = f.Find<rulesLineWidget>("rulesLine");
    f.Find<QComboBox>(qPrintable(rules))->setCurrentText("Правило 1");
    QCOMPARE(In(page, qPrintable(sources))->currentText(), QString("Прибор 3"));

    // Device 1 is added after device 3 but sorts before it, so the shown entry moves from index 1
    // to 2 and must stay selected.
    In(page, qPrintable(candidates))->setCurrentText("Прибор 1");
    page->findChild<QPushButton*>(add)->click();
    QCOMPARE(Items(In(page, qPrintable(sources))), QStringList({"Не выбран", "Прибор 1", "Прибор 3"}));
    QCOMPARE(In(page, qPrintable(sources))->currentText(), QString("Прибор 3"));
}

void tst_RulesAndPanelsInWindow::panelLineListsInNumberOrder_data()
{
    // The panels column gives zero-based base panels to show in turn, and the lists are checked on
    // the last one. Index 0 names direction 2 of device 5, which is not installed; index 1 names
    // loop 20 of device 1, which is off; index 2 names nothing.
    QTest::addColumn<QList<int>>("panels");
    QTest::addColumn<bool>("pickDevice1");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("items");
    const QStringList installed{"Не выбран", "Прибор 1", "Прибор 2"};
    // Device 5 and direction 2, listed only for panel 1's entry, must be gone once panel 3 is
    // shown in the same boxes.
    QTest::newRow("a line naming an absent device, then another panel")
        << QList<int>{0, 2} << false << installed << QStringList{"Не выбран"};
    QTest::newRow("a line naming an absent device") << QList<int>{0} << false << installed + QStringList{"Прибор 5"}
                                                    << QStringList{"Не выбран", "Направление 2"};
    // Loop 20 goes where loops belong, ahead of the zone and the direction, not to the end of the
    // list.
    QTest::newRow("a line naming an absent item") << QList<int>{1} << false << installed
                                                  << QStringList{"Не выбран", "Шлейф 20", "Зона 1", "Направление 1"};
    // Picking device 1 fills the item list for panel 3's empty line, and loop 20 from panel 2's
    // entry must not turn up in it.
    QTest::newRow("an absent item, then device 1 picked on another panel")
        << QList<int>{1, 2} << true << installed << QStringList{"Не выбран", "Зона 1", "Направление 1"};
}

// A line's lists show the installation's devices and the chosen device's items, each once and in
// order, with what its entry names where the lists lack it, whatever panel was shown before.
void tst_RulesAndPanelsInWindow::panelLineListsInNumberOrder()
{
    QFETCH(QList<int>, panels);
    QFETCH(bool, pickDevice1);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, items);
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    for (quint16 slot : {1, 2})
        configuration.SetPiu(slot, true);
    // With all loops of device 1 off, loop 20 is an absent item and no other loop is offered. Zone
    // 1 keeps loop 1 as its member, and the rows expect it to stay in the list.
    for (ZoneSettings& loop : *configuration.GetDevice(0)->GetZones())
        loop.SetType(0);
    configuration.GetPiu(0)->SetLine({2, 3, 5}, 0);
    configuration.GetPiu(1)->SetLine({20, 1, 1}, 0);
    f.Load(configuration);
    f.Find<QComboBox>("dirDevCmBx")->setCurrentText("Прибор 1");
    for (int panel : panels)
        f.Find<QComboBox>("piuBaseCmBx")->setCurrentText("Панель-Б " + QString::number(panel + 1));
    const QList<QComboBox*> line = f.Find<piuLineWidget>("piuLine")->findChildren<QComboBox*>();
    if (pickDevice1)
        line.at(0)->setCurrentText("Прибор 1");
    QCOMPARE(Items(line.at(0)), devices);
    QCOMPARE(Items(line.at(1)), items);
}

void tst_RulesAndPanelsInWindow::carriedEditReachesTheLinesNamingTheDevice_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("gone");
    QTest::newRow("loop 1 off") << int(Loop1Off)
                                << QStringList{"Не выбран", "Шлейф 1", "Не выбран", "Зона 1", "Не выбран"}
                                << "Шлейф 1";
    QTest::newRow("zone 1 emptied") << int(Zone1Emptied)
                                    << QStringList{"Шлейф 1", "Шлейф 1", "Не выбран", "Зона 1", "Не выбран"}
                                    << "Зона 1";
}

// Panel lines 1 to 4 name loop 1 and zone 1 of devices 1 and 2, line 5 device 1 alone. An edit of
// device 1 made on another tab reaches the shown panel's lines that name device 1, item lists
// included, and leaves those of device 2 as they were.
void tst_RulesAndPanelsInWindow::carriedEditReachesTheLinesNamingTheDevice()
{
    QFETCH(int, edit);
    QFETCH(QStringList, shown);
    QFETCH(QString, gone);
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    FireLoops(configuration);
    // The last entry has a device but no item, so its item list, box 9, shows what device 1 offers
    // without an extra item added for the entry's sake.
    const QList<PiuSettings::LineEntry> lines{{1, 1, 1}, {1, 1, 2}, {1, 4, 1}, {1, 4, 2}, {0, 0, 1}};
    for (int line = 0; line < lines.size(); ++line)
        configuration.GetPiu(0)->SetLine(lines[line], quint16(line));
    f.Load(configuration);
    const QList<QComboBox*> boxes = f.Find<piuLineWidget>("piuLine")->findChildren<QComboBox*>();
    // Index 0 is the entry for no choice and -1 means not found, so above 0 means the item is on
    // offer. Without this check before the edit, its absence afterwards would prove nothing.
    QVERIFY(boxes.at(9)->findText(gone) > 0);

    Perform(f.window, Edit(edit));

    QStringList items;
    for (int line = 0; line < lines.size(); ++line)
        items << boxes.at(2 * line + 1)->currentText();
    QCOMPARE(items, shown);
    QCOMPARE(boxes.at(8)->currentText(), QString("Прибор 1"));
    QCOMPARE(boxes.at(9)->findText(gone), -1);
    for (int list : {3, 7})
        QVERIFY(boxes.at(list)->findText(gone) > 0);
    const systemConfiguration saved = f.Saved();
    // Indexes 0 and 2 are left out: they name items of device 1, and what becomes of them depends
    // on the row.
    for (int line : {1, 3, 4}) {
        const PiuSettings::LineEntry held = saved.GetPiu(0)->GetLine(quint16(line));
        QCOMPARE(QList<int>({held.number, held.type, held.device}),
                 QList<int>({lines[line].number, lines[line].type, lines[line].device}));
    }
}

// A rule whose zones come from devices 1 (zones 1 and 2) and 3, device 3's shown: an edit of device 1
// leaves device 3 shown, and device 1's zones show what the edit left.
void tst_RulesAndPanelsInWindow::ruleKeepsItsShownSourceThroughAnEdit()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = RuledInstallation();
    FireLoops(configuration);
    // Device 1 is source index 1 and device 3 index 0, so the order within the rule is not number
    // order. The saved mask is therefore read at index 1.
    configuration.GetDirRule(0)->SetAreaSource(1, 1);
    configuration.GetDirRule(0)->SetAreaMask(1, 0x3);
    f.Load(configuration);
    auto* page = f.Find<rulesLineWidget>("rulesLine");
    f.Find<QComboBox>("ruleDirCmBx")->setCurrentText("Правило 1");
    QComboBox* sources = In(page, "dirSourceAreaCmBx");
    sources->setCurrentText("Прибор 3");

    Perform(f.window, Zone1Emptied);

    QCOMPARE(sources->currentText(), QString("Прибор 3"));
    // The zone buttons serve whichever source is shown. Device 3 still has zone 1, so the button
    // stays enabled; once device 1 is shown, the same button must be disabled and unmarked.
    QVERIFY(page->findChild<QPushButton*>("zoneButton1_2")->isEnabled());
    sources->setCurrentText("Прибор 1");
    QVERIFY(!page->findChild<QPushButton*>("zoneButton1_2")->isEnabled());
    QVERIFY(!MemberMarked(page->findChild<QPushButton*>("zoneButton1_2")));
    QVERIFY(MemberMarked(page->findChild<QPushButton*>("zoneButton2_2")));
    // The mask 0x3 loses bit 0 with zone 1, which leaves 0x2 for zone 2.
    QCOMPARE(f.Saved().GetDirRule(0)->GetAreaMask(1), 0x2u);
}

// Device 2 deleted on the address page leaves the panel line and the rule source that named it, on
// the pages and in what is written; device 1's line stays.
void tst_RulesAndPanelsInWindow::deletedDeviceLeavesLinesAndRules()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    configuration.GetPiu(0)->SetLine({1, 4, 2}, 0);
    configuration.GetPiu(0)->SetLine({1, 4, 1}, 1);
    DirRuleSettings* rule = configuration.GetDirRule(0);
    rule->SetDevice(1);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 2);
    rule->SetAreaMask(0, 1);
    configuration.UpdateRuleMasks();
    f.Load(configuration);
    auto* rules = f.Find<rulesLineWidget>("rulesLine");
    f.Find<QComboBox>("ruleDirCmBx")->setCurrentText("Правило 1");
    QCOMPARE(In(rules, "dirSourceAreaCmBx")->currentText(), QString("Прибор 2"));

    auto* addresses = f.Find<QWidget>("addressLine");
    // The device has to be chosen first, as the delete button acts on the one shown here.
    addresses->findChild<QComboBox*>("devCmBx")->setCurrentText("Прибор 2");
    addresses->findChild<QPushButton*>("delDevBtn")->click();

    const QList<QComboBox*> line = f.Find<piuLineWidget>("piuLine")->findChildren<QComboBox*>();
    QCOMPARE(Items(line.at(0)), QStringList({"Не выбран", "Прибор 1"}));
    QCOMPARE(line.at(0)->currentIndex(), 0);
    QCOMPARE(Items(line.at(1)), QStringList({"Не выбран"}));
    QCOMPARE(line.at(3)->currentText(), QString("Зона 1"));
    // A rule left without sources shows this text alone, not the usual entry for no choice.
    QCOMPARE(Items(In(rules, "dirSourceAreaCmBx")), QStringList({"Нет приборов"}));
    const systemConfiguration saved = f.Saved();
    // Device 0 means that the line names nothing. The second line stays at index 1: lines do not
    // close up over an emptied one.
    QCOMPARE(saved.GetPiu(0)->GetLine(0).device, quint8(0));
    QCOMPARE(saved.GetPiu(0)->GetLine(1).device, quint8(1));
    QCOMPARE(saved.GetDirRule(0)->GetAreaSource(0), quint8(0));
}

// A file whose device 3 is not listed, though its slot holds zone 2 of loop 1 and direction 1:
// panel lines name device 3's zone 2, zone 1 and loop 5, rule 1 takes its zones 1 and 2 as sources,
// rule 2 aims at its direction 2. "Добавить прибор" adds device 3: what it has stays named, on the
// pages and in what is saved; what it lacks is let go, and rule 2 waits for a direction.
void tst_RulesAndPanelsInWindow::addedDeviceKeepsOnlyWhatItHas()
{
    constexpr quint8 device3 = 3;
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    // GetDevice gives access to the slot of a device that is not installed. No SetDevice call
    // follows, and that is what keeps device 3 unlisted while its settings are filled in.
    deviceConfiguration& slot = *configuration.GetDevice(device3 - 1);
    slot.GetZone(0).SetType(1);
    slot.GetAreas()->SetZone(1, 0, true);
    slot.SetDirMode(DirSettings::ModeAutomatic, 0);
    for (quint16 d = 1; d < deviceConfiguration::dirCount; ++d)
        slot.SetDirMode(DirSettings::ModeNone, d);
    // Of these three entries only the first names something the slot has: zone 2 was given loop 1,
    // while zone 1 was given no loop.
    configuration.GetPiu(0)->SetLine({2, 4, device3}, 0);
    configuration.GetPiu(0)->SetLine({1, 4, device3}, 1);
    configuration.GetPiu(0)->SetLine({5, 1, device3}, 2);
    DirRuleSettings* sourced = configuration.GetDirRule(0);
    sourced->SetDevice(1);
    sourced->SetDirection(1);
    sourced->SetAreaSource(0, device3);
    sourced->SetAreaMask(0, 0x3);
    DirRuleSettings* aimed = configuration.GetDirRule(1);
    aimed->SetDevice(device3);
    // Direction 2 was set to ModeNone above, so the rule has a device but no direction to aim at
    // once device 3 is listed.
    aimed->SetDirection(2);
    aimed->SetAreaSource(0, 1);
    aimed->SetAreaMask(0, 0x1);
    configuration.UpdateRuleMasks();
    f.Load(configuration);

    ShowTab(f.window, "Адресация");
    auto* addresses = f.Find<QWidget>("addressLine");
    addresses->findChild<QPushButton*>("addDevBtn")->click();
    QCOMPARE(addresses->findChild<QComboBox*>("devCmBx")->currentText(), QString("Прибор 3"));

    ShowEntry(f.window, "ПИУ-К70Б", "piuBaseCmBx", "Панель-Б 1");
    QStringList shown;
    for (const QComboBox* box : f.Find<piuLineWidget>("piuLine")->findChildren<QComboBox*>().mid(0, 6))
        shown << box->currentText();
    QCOMPARE(shown, QStringList({"Прибор 3", "Зона 2", "Не выбран", "Не выбран", "Не выбран", "Не выбран"}));
    const systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetPiu(0)->GetLine(0).device, device3);
    QCOMPARE(saved.GetPiu(0)->GetLine(1).device, quint8(0));
    QCOMPARE(saved.GetPiu(0)->GetLine(2).device, quint8(0));
    QCOMPARE(saved.GetDirRule(0)->GetAreaSource(0), device3);
    // Zones 1 and 2 were asked for as 0x3; device 3 has only zone 2, so bit 1 alone remains.
    QCOMPARE(saved.GetDirRule(0)->GetAreaMask(0), 0x2u);
    // Waiting, it is no rule a file keeps.
    QVERIFY(!saved.HasDirRule(1));
}

WINDOW_TEST_MAIN(tst_RulesAndPanelsInWindow)
#include "tst_RulesAndPanelsInWindow.moc"
