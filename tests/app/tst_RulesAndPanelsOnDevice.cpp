#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/piuAutWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/rulesLineWidget.h"

namespace {

constexpr int consoleType = deviceConfiguration::FireConsole;
constexpr int consoleVersion = 201;
constexpr quint16 basePanel = 0;
constexpr quint16 autonomousPanel = 6;

// Devices 1 to 3, each with zones 1 and 2, a guarded loop 1 and direction 1, device 2 with a fire
// relay 1; one rule of each kind, a base and an autonomous panel. Every value in it is one that a
// read keeps and every reference is valid, so neither binding nor writing has anything to repair;
// absent devices and panels have no IDs, as a write leaves them.
systemConfiguration Installation()
{
    systemConfiguration configuration = KeptInstallation({0, 1, 2}, {basePanel, autonomousPanel});
    for (quint16 slot = 0; slot < 3; ++slot) {
        deviceConfiguration* device = configuration.GetDevice(slot);
        for (quint16 zone : {0, 1})
            device->GetAreas()->SetZone(zone, zone, true);
        device->GetZone(0).SetType(1);
        device->GetZone(0).SetMode(1);
    }
    configuration.GetDevice(1)->SetRelayType(0, 1);
    configuration.GetPiu(basePanel)->SetLine({1, 3, 1}, 0);
    configuration.GetPiu(autonomousPanel)->SetAutLine(0x0101, 0);

    DirRuleSettings* dirRule = configuration.GetDirRule(0);
    dirRule->SetDevice(2);
    dirRule->SetDirection(1);
    dirRule->SetAreaSource(0, 1);
    dirRule->SetAreaMask(0, 0x1);
    RelayRuleSettings* relayRule = configuration.GetRelayRule(0);
    relayRule->SetDevice(2);
    relayRule->SetRelay(1);
    relayRule->SetAreaSource(0, 1);
    relayRule->SetAreaMask(0, 0x1);
    configuration.UpdateRuleMasks();
    return configuration;
}

}

// The rules and panel pages in the window on the engine and an emulated fire console: what is
// edited on them is what the console holds after the write, and what the pages show read back.
class tst_RulesAndPanelsOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void pageEditsAreWrittenAndReadBack();

private:
    static void Choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text + " in " + Items(box).join(", ")));
        box->setCurrentIndex(index);
    }

    static void EditRules(MainWindow& window);
    static void EditPanels(MainWindow& window);
    static void CheckEdits(systemConfiguration& configuration);
};

void tst_RulesAndPanelsOnDevice::CheckEdits(systemConfiguration& configuration)
{
    const DirRuleSettings& added = *configuration.GetDirRule(1);
    QCOMPARE(QList<int>({added.GetDevice(), added.GetDirection(), added.GetAreaSource(0), int(added.GetAreaMask(0)),
                         added.GetZoneSource(0), int(added.GetZoneMask(0))}),
             QList<int>({3, 1, 2, 0x2, 1, 0x1}));
    const RelayRuleSettings& relayRule = *configuration.GetRelayRule(0);
    QCOMPARE(QList<int>({relayRule.GetAreaSource(0), int(relayRule.GetAreaMask(0)), relayRule.GetAreaSource(1),
                         int(relayRule.GetAreaMask(1))}),
             QList<int>({1, 0x1, 3, 0x2}));
    const PiuSettings::LineEntry line = configuration.GetPiu(basePanel)->GetLine(1);
    QCOMPARE(QList<int>({line.number, line.type, line.device}), QList<int>({1, 4, 2}));
    QCOMPARE(configuration.GetPiu(autonomousPanel)->GetAutLine(1), quint16(0x0103));
}

// A new direction rule for device 3 fed by zone 2 of device 2 and loop 1 of device 1; zone 2 of
// device 3 added to the fire-relay rule.
void tst_RulesAndPanelsOnDevice::EditRules(MainWindow& window)
{
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    const auto box = [page](const char* name) { return page->findChild<QComboBox*>(name); };
    const auto click = [page](const char* name) { page->findChild<QPushButton*>(name)->click(); };
    WindowChild<QPushButton>(window, "addDirRuleBtn")->click();
    QCOMPARE(WindowChild<QComboBox>(window, "ruleDirCmBx")->currentText(), QString("Правило 2"));
    Choose(box("dirDevCmBx"), "Прибор 3");
    Choose(box("dirNumCmBx"), "Направление 1");
    // Each source as the user adds it: the candidate added, chosen among the sources, a zone or loop ticked.
    const struct
    {
        const char* candidates;
        const char* add;
        const char* sources;
        const char* device;
        const char* bit;
    } sources[] = {{"dirSourceAreaAddCmBx", "addAreaDevBtn", "dirSourceAreaCmBx", "Прибор 2", "zoneButton2_2"},
                   {"dirSourceZoneAddCmBx", "addZoneDevBtn", "dirSourceZoneCmBx", "Прибор 1", "areaButton1"},
                   {"relaySourceAddCmBx", "addRelayAreaDevBtn", "relaySourceCmBx", "Прибор 3", "zoneButton2_3"}};
    for (const auto& source : sources) {
        Choose(box(source.candidates), source.device);
        click(source.add);
        Choose(box(source.sources), source.device);
        click(source.bit);
    }
}

// Line 2 of the base panel shows zone 1 of device 2; line 2 of the autonomous panel direction 1 of device 3.
void tst_RulesAndPanelsOnDevice::EditPanels(MainWindow& window)
{
    const QList<QComboBox*> base = window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>();
    const QList<QComboBox*> autonomous = window.findChild<piuAutWidget*>("piuAutLine")->findChildren<QComboBox*>();
    QCOMPARE(base.at(1)->currentText(), QString("Направление 1"));
    Choose(base.at(2), "Прибор 2");
    Choose(base.at(3), "Зона 1");
    Choose(autonomous.at(2), "Прибор 3");
    Choose(autonomous.at(3), "Направление 1");
}

void tst_RulesAndPanelsOnDevice::pageEditsAreWrittenAndReadBack()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddDevice(consoleAddress, consoleType, consoleVersion);
    DeviceContent::OfConsole(Installation(), consoleType, consoleVersion).LoadInto(device);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    const auto differences = [&device](const DeviceContent& content) {
        QStringList found = content.DifferencesFrom(DeviceContent::Of(device));
        // A configuration write never carries the master key.
        found.removeAll(QStringLiteral("master key"));
        return found;
    };
    // Bound to a valid installation, the pages change nothing.
    QCOMPARE(differences(w.Content(consoleType, consoleVersion)), QStringList());

    MainWindow& window = w.f.window;
    EditRules(window);
    EditPanels(window);
    if (QTest::currentTestFailed())
        return;
    const DeviceContent entered = w.Content(consoleType, consoleVersion);
    QStringList edited = differences(entered);
    edited.sort();
    QCOMPARE(edited, QStringList({"block 26 of 0", "block 26 of 6", "block 31 of 1", "block 32 of 0"}));
    CheckEdits(w.Configuration());
    if (QTest::currentTestFailed())
        return;

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QCOMPARE(differences(entered), QStringList());
    QCOMPARE(differences(w.Content(consoleType, consoleVersion)), QStringList());
    CheckEdits(w.Configuration());
    // What the pages show of it.
    Choose(WindowChild<QComboBox>(window, "ruleDirCmBx"), "Правило 2");
    auto* rules = window.findChild<rulesLineWidget*>("rulesLine");
    QCOMPARE(rules->findChild<QComboBox*>("dirDevCmBx")->currentText(), QString("Прибор 3"));
    QCOMPARE(rules->findChild<QComboBox*>("dirSourceAreaCmBx")->currentText(), QString("Прибор 2"));
    const QList<QComboBox*> base = window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>();
    QCOMPARE(base.at(2)->currentText(), QString("Прибор 2"));
    QCOMPARE(base.at(3)->currentText(), QString("Зона 1"));
}

WINDOW_TEST_MAIN(tst_RulesAndPanelsOnDevice)
#include "tst_RulesAndPanelsOnDevice.moc"
