#include "SavedAndOpened.h"

#include "editors/rulesLineWidget.h"


// The rules tab after edits on other tabs shows what a second window as the program starts it shows
// on the file the first one saved.
class tst_RulesAsSaved : public QObject
{
    Q_OBJECT

private slots:
    void ruleSourcesThroughACarriedEdit_data();
    void ruleSourcesThroughACarriedEdit();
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

enum Edit { SzuRelay, DirectionAdded };

void Perform(MainWindow& window, Edit edit)
{
    switch (edit) {
    case SzuRelay:
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 1");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле СЗУ");
        break;
    case DirectionAdded:
        ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 1");
        WindowChild<QPushButton>(window, "addDirBtn")->click();
        break;
    }
}

}  // namespace

void tst_RulesAsSaved::ruleSourcesThroughACarriedEdit_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("\"Реле СЗУ\" chosen") << int(SzuRelay);
    QTest::newRow("a direction added") << int(DirectionAdded);
}

// Direction rule 3, held as read, aims at device 9, which the installation lacks, and takes zones 1
// and 3 of device 2 and loop 4 of device 1: through an edit carried on another tab its closed
// sources show what a window on the saved file shows.
void tst_RulesAsSaved::ruleSourcesThroughACarriedEdit()
{
    QFETCH(int, edit);
    systemConfiguration configuration = RuledConsole();
    DirRuleSettings* rule = configuration.GetDirRule(2);
    rule->SetDevice(9);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 2);
    rule->SetAreaMask(0, 0x5);
    rule->SetZoneSource(0, 1);
    rule->SetZoneMask(0, 0x8);
    configuration.UpdateRuleMasks();
    ProgramWindow p;
    StartOn(p, fireConsole, configuration);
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

PROGRAM_WINDOW_TEST_MAIN(tst_RulesAsSaved)
#include "tst_RulesAsSaved.moc"
