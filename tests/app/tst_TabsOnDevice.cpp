#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

namespace {

constexpr int consoleVersion = 201;

}

// The directions, relays, rules and keys tabs in the window on the engine and an emulated fire
// console: what is edited there is what the console holds after the write.
class tst_TabsOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void tabEditsOfAReadConsoleAreWritten();
};

void tst_TabsOnDevice::tabEditsOfAReadConsoleAreWritten()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddDevice(consoleAddress, deviceConfiguration::FireConsole, consoleVersion);
    DeviceContent::OfConsole(SmallConsole(deviceConfiguration::FireConsole), deviceConfiguration::FireConsole,
                             consoleVersion)
        .LoadInto(device);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    MainWindow& window = w.f.window;
    const auto find = [&window](const char* name) { return WindowChild<QWidget>(window, name); };
    qobject_cast<QComboBox*>(find("dirDevCmBx"))->setCurrentText("Прибор 4");
    deviceConfiguration& shown = *w.Configuration().GetDevice(3);
    // Where the window and the console differ: binding a device already normalises a few blocks.
    const auto differences = [&w, &device] {
        return w.Content(deviceConfiguration::FireConsole, consoleVersion).DifferencesFrom(DeviceContent::Of(device));
    };
    const QStringList bound = differences();

    qobject_cast<QPushButton*>(find("dirDelAllBtn"))->click();
    qobject_cast<QPushButton*>(find("addDirBtn"))->click();
    qobject_cast<QPushButton*>(find("addDirBtn"))->click();
    QCOMPARE(qobject_cast<QComboBox*>(find("dirCmBx"))->currentText(), QString("Направление 2"));

    qobject_cast<QComboBox*>(find("relayNumCmBx"))->setCurrentText("ЛТ-К70/3. Реле 1");
    qobject_cast<QComboBox*>(find("relayTypeCmBx"))->setCurrentText("Реле управления");
    QCOMPARE(shown.GetRelayType(5), 2);

    auto* dirRules = qobject_cast<QComboBox*>(find("ruleDirCmBx"));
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
    for (const QString& block : bound)
        edited.removeAll(block);
    // The directions, the relay's function, the two rule lists and the direction rule that the
    // rules page repaired when its device's directions were deleted.
    QVERIFY2(edited.size() == 5, qPrintable(edited.join(", ")));

    // Read back, the console holds the edits and the window shows what it holds.
    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QCOMPARE(differences(), QStringList());
    QVERIFY(!w.Configuration().HasDirRule(1));
    QVERIFY(!w.Configuration().HasRelayRule(0));
    QCOMPARE(shown.GetRelayType(5), 2);
    QCOMPARE(shown.GetDir(1).GetMode(), int(DirSettings::ModeAutomatic));
    QCOMPARE(shown.GetDir(2).GetMode(), int(DirSettings::ModeNone));
}

QTEST_MAIN(tst_TabsOnDevice)
#include "tst_TabsOnDevice.moc"
