#include "SavedAndOpened.h"

#include "editors/rulesLineWidget.h"

#include <QLabel>

// The rules tab after edits on its own and on other tabs: it lists what a save keeps, tells the user
// of a rule that no file or device could keep, and shows what a second window as the program starts
// it shows on the file the first one saved.
class tst_RulesAsSaved : public QObject
{
    Q_OBJECT

private slots:
    void ruleEndsWithItsTarget_data();
    void ruleEndsWithItsTarget();
    void unsetRuleLeavesAtSave_data();
    void unsetRuleLeavesAtSave();
    void ruleSourcesThroughACarriedEdit_data();
    void ruleSourcesThroughACarriedEdit();
    void loopButtonsWithNoSourceShown_data();
    void loopButtonsWithNoSourceShown();
};

namespace
{
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int fireRelay = 1;

// Devices 1 to 3: zones 1 to 3 on fire loops 1 to 3, loop 4 technological, directions 1 and 2 in
// use (device 3: direction 1 alone), fire relays 1 and 2. Direction rule 1 and relay rule 1 aim at
// device 2's direction 2 and relay 2, rules 2 at device 3's first; each takes zone 1 of device 1.
systemConfiguration RuledConsole()
{
    systemConfiguration configuration;
    for (quint16 slot : {0, 1, 2}) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        for (quint16 loop = 0; loop < 4; ++loop) {
            device->GetZone(loop).SetType(1);
            device->GetZone(loop).SetMode(loop == 3 ? 1 : 0);
            if (loop < 3)
                device->GetAreas()->SetZone(loop, loop, true);
        }
        for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d)
            device->SetDirMode(d < (slot == 2 ? 1 : 2) ? DirSettings::ModeAutomatic : DirSettings::ModeNone, d);
        device->SetRelayType(0, fireRelay);
        device->SetRelayType(1, fireRelay);
    }
    for (quint16 r : {0, 1}) {
        DirRuleSettings* dirRule = configuration.GetDirRule(r);
        dirRule->SetDevice(quint8(2 + r));
        dirRule->SetDirection(quint8(2 - r));
        dirRule->SetAreaSource(0, 1);
        dirRule->SetAreaMask(0, 1);
        RelayRuleSettings* relayRule = configuration.GetRelayRule(r);
        relayRule->SetDevice(quint8(2 + r));
        relayRule->SetRelay(quint8(2 - r));
        relayRule->SetAreaSource(0, 1);
        relayRule->SetAreaMask(0, 1);
    }
    configuration.UpdateRuleMasks();
    return configuration;
}

// As RuledConsole, and direction rule 3, held as read, aims at device 9, which the installation
// lacks, and takes zones 1 and 3 of device 2 and loop 4 of device 1.
systemConfiguration AimlessRuleConsole()
{
    systemConfiguration configuration = RuledConsole();
    DirRuleSettings* rule = configuration.GetDirRule(2);
    rule->SetDevice(9);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 2);
    rule->SetAreaMask(0, 0x5);
    rule->SetZoneSource(0, 1);
    rule->SetZoneMask(0, 0x8);
    configuration.UpdateRuleMasks();
    return configuration;
}

QComboBox* RulesPageBox(MainWindow& window, const char* name)
{
    return window.findChild<rulesLineWidget*>("rulesLine")->findChild<QComboBox*>(name);
}

// Both rule lists on the rules given.
void ChooseRules(MainWindow& window, const QString& dirRule, const QString& relayRule)
{
    ShowEntry(window, "Правила", "ruleDirCmBx", dirRule);
    ShowEntry(window, "Правила", "ruleRelayCmBx", relayRule);
}

enum Edit { RelayNoLongerFire, DirectionDeleted, DeviceDeleted, RuleAdded, TargetWithoutDirection, SzuRelay,
            DirectionAdded };

void Perform(MainWindow& window, Edit edit)
{
    switch (edit) {
    case RelayNoLongerFire:
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 2");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 2");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле управления");
        break;
    case SzuRelay:
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 1");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле СЗУ");
        break;
    case DirectionDeleted:
        ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 2");
        ShowEntry(window, "Направления", "dirCmBx", "Направление 2");
        WindowChild<QPushButton>(window, "deleteDirBtn")->click();
        break;
    case DirectionAdded:
        ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 1");
        WindowChild<QPushButton>(window, "addDirBtn")->click();
        break;
    case DeviceDeleted: {
        ShowTab(window, "Адресация");
        auto* addresses = WindowChild<QWidget>(window, "addressLine");
        Choose(addresses->findChild<QComboBox*>("devCmBx"), "Прибор 2");
        addresses->findChild<QPushButton*>("delDevBtn")->click();
        break;
    }
    case RuleAdded:
        ShowTab(window, "Правила");
        WindowChild<QPushButton>(window, "addDirRuleBtn")->click();
        break;
    case TargetWithoutDirection:
        ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
        Choose(RulesPageBox(window, "dirDevCmBx"), "Прибор 3");
        break;
    }
}

const QString droppedLead = QStringLiteral(
    "Правила без прибора-назначения, направления или реле не сохраняются ни в файле, ни в приборе. Удалены правила ");

}  // namespace

void tst_RulesAsSaved::ruleEndsWithItsTarget_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("ended");
    QTest::newRow("fire relay given another function") << int(RelayNoLongerFire) << "для реле \"Пожар\": 1.";
    QTest::newRow("target direction deleted") << int(DirectionDeleted) << "для направлений: 1.";
    QTest::newRow("target device deleted") << int(DeviceDeleted) << "для направлений: 1; для реле \"Пожар\": 1.";
}

// An edit on another tab takes rule 1's target: the rule leaves the lists at once, the user is told
// which rules went, and the rules tab shows what a window on the saved file shows.
void tst_RulesAsSaved::ruleEndsWithItsTarget()
{
    QFETCH(int, edit);
    QFETCH(QString, ended);
    ProgramWindow p;
    StartOn(p, fireConsole, RuledConsole());
    MainWindow& window = p.window;
    ChooseRules(window, "Правило 1", "Правило 1");

    Perform(window, Edit(edit));

    QCOMPARE(TakeBoxes(p), QStringList{"Правила удалены / " + droppedLead + ended});
    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, fireConsole), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    const systemConfiguration& saved = fresh.window.Configuration();
    QCOMPARE(saved.GetDirRuleMask(), window.Configuration().GetDirRuleMask());
    QCOMPARE(saved.GetRelayRuleMask(), window.Configuration().GetRelayRuleMask());
    for (MainWindow* shown : {&window, &fresh.window})
        ChooseRules(*shown, "Не выбрано", "Не выбрано");
    const QString difference = Unlike(*WindowChild<QWidget>(window, "ruleTab"), *WindowChild<QWidget>(fresh.window, "ruleTab"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    for (const char* list : {"ruleDirCmBx", "ruleRelayCmBx"})
        QCOMPARE(Items(WindowChild<QComboBox>(window, list)), Items(WindowChild<QComboBox>(fresh.window, list)));
}

void tst_RulesAsSaved::unsetRuleLeavesAtSave_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("ended");
    QTest::addColumn<int>("kept");
    QTest::newRow("rule added, no target chosen") << int(RuleAdded) << "для направлений: 3." << 2;
    QTest::newRow("target changed to a device without the direction")
        << int(TargetWithoutDirection) << "для направлений: 1." << 1;
}

// A rule the user leaves without its target or direction is listed until a save, which cannot keep
// it: the save says so, and the window then lists what the file does.
void tst_RulesAsSaved::unsetRuleLeavesAtSave()
{
    QFETCH(int, edit);
    QFETCH(QString, ended);
    QFETCH(int, kept);
    ProgramWindow p;
    StartOn(p, fireConsole, RuledConsole());
    MainWindow& window = p.window;
    Perform(window, Edit(edit));
    QCOMPARE(TakeBoxes(p), QStringList());

    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, fireConsole),
             QStringList{"Сохранение завершено / Конфигурация успешно сохранена.\n" + droppedLead + ended});
    QCOMPARE(WindowChild<QLabel>(window, "ruleDirLabel")->text(), QString("Всего правил для направлений: %1.").arg(kept));
    for (MainWindow* shown : {&window, &fresh.window})
        ChooseRules(*shown, "Не выбрано", "Правило 1");
    const QString difference = Unlike(*WindowChild<QWidget>(window, "ruleTab"), *WindowChild<QWidget>(fresh.window, "ruleTab"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_RulesAsSaved::ruleSourcesThroughACarriedEdit_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("\"Реле СЗУ\" chosen") << int(SzuRelay);
    QTest::newRow("a direction added") << int(DirectionAdded);
}

// Through an edit carried on another tab, the closed sources of direction rule 3, whose target the
// installation lacks, show what a window on the saved file shows.
void tst_RulesAsSaved::ruleSourcesThroughACarriedEdit()
{
    QFETCH(int, edit);
    ProgramWindow p;
    StartOn(p, fireConsole, AimlessRuleConsole());
    MainWindow& window = p.window;
    ChooseRules(window, "Правило 3", "Не выбрано");
    QCOMPARE(RulesPageBox(window, "dirSourceAreaCmBx")->currentText(), QString("Прибор 2"));

    Perform(window, Edit(edit));
    TakeBoxes(p);

    QCOMPARE(RulesPageBox(window, "dirSourceAreaCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(RulesPageBox(window, "dirSourceZoneCmBx")->currentText(), QString("Прибор 1"));
    QVERIFY(MemberMarked(window.findChild<rulesLineWidget*>("rulesLine")->findChild<QPushButton*>("zoneButton3_2")));
    ProgramWindow fresh;
    SaveAndOpen(p, fresh, fireConsole);
    for (MainWindow* shown : {&window, &fresh.window})
        ChooseRules(*shown, "Правило 3", "Не выбрано");
    const QString difference = Unlike(*window.findChild<rulesLineWidget*>("rulesLine"),
                                      *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_RulesAsSaved::loopButtonsWithNoSourceShown_data()
{
    QTest::addColumn<QString>("rule");
    QTest::newRow("no rule chosen") << "Не выбрано";
    QTest::newRow("a rule without loop sources") << "Правило 1";
}

// Direction rule 3 takes loop 4 of device 1, rules 1 and 2 no loop: shown after rule 3, a rule
// without a loop source, or none, shows the loop buttons with their numbers alone, as a window on
// the saved file that showed rule 1 first does.
void tst_RulesAsSaved::loopButtonsWithNoSourceShown()
{
    QFETCH(QString, rule);
    ProgramWindow p;
    StartOn(p, fireConsole, AimlessRuleConsole());
    MainWindow& window = p.window;
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    ChooseRules(window, "Правило 3", "Не выбрано");
    QVERIFY(page->findChild<QPushButton*>("areaButton4")->text().endsWith("технологический"));

    ChooseRules(window, rule, "Не выбрано");

    for (int loop = 1; loop <= deviceConfiguration::zoneCount; ++loop)
        QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("areaButton%1").arg(loop))->text(),
                 QStringLiteral("Шлейф %1").arg(loop));
    ProgramWindow fresh;
    SaveAndOpen(p, fresh, fireConsole);
    ChooseRules(fresh.window, rule, "Не выбрано");
    const QString difference = Unlike(*page, *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

PROGRAM_WINDOW_TEST_MAIN(tst_RulesAsSaved)
#include "tst_RulesAsSaved.moc"
