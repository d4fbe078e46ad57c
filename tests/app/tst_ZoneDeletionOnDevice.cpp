#include "ProgramTestMain.h"
#include "SavedAndOpened.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/addressLineWidget.h"

#include <QLabel>

namespace {

constexpr int consoleVersion = 203;
constexpr quint16 basePanel = 0;
constexpr quint8 zoneKind = 4;
// Zone 1 of device 1 is a loop zone, zone 3 an address-sensor zone.
constexpr quint8 loopZone = 1;
constexpr quint8 sensorZone = 3;

// Devices 1 and 2; device 1 with its address loop on. Its two zones are shown on the base panel,
// fed into the direction rule for device 2 and, on a security console, guarded by owner key 1.
systemConfiguration Installation()
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {basePanel});
    for (quint16 slot : {0, 1}) {
        configuration.GetDevice(slot)->GetAreas()->SetZone(loopZone - 1, 0, true);
        configuration.GetDevice(slot)->GetZone(0).SetType(1);
    }
    deviceConfiguration* first = configuration.GetDevice(0);
    first->GetAddrZones()->SetEnabled(true);
    first->GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 0);
    first->GetAddrZones()->SetMember(sensorZone - 1, 0, true);
    first->GetExpanded()->SetAddrZoneMode(1);
    first->GetDir(0).SetArea(loopZone - 1, true);
    first->GetDir(0).SetArea(sensorZone - 1, true);

    configuration.GetPiu(basePanel)->SetLine({sensorZone, zoneKind, 1}, 0);
    configuration.GetPiu(basePanel)->SetLine({loopZone, zoneKind, 1}, 1);

    DirRuleSettings* rule = configuration.GetDirRule(0);
    rule->SetDevice(2);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 1);
    rule->SetAreaMask(0, (1u << (loopZone - 1)) | (1u << (sensorZone - 1)));
    configuration.UpdateRuleMasks();

    KeySettings* keys = configuration.GetKeySettings();
    keys->SetVpuOwnerCode(Key(0x01, 900), 0);
    keys->SetVpuOwnerDevice(0, 1);
    keys->SetVpuOwnerChannelArea(sensorZone, 0, 0);
    keys->SetVpuOwnerChannelArea(loopZone, 0, 1);
    return configuration;
}

constexpr quint16 zoneSensor = 1;
constexpr int fireRelay = 1;

// The installation above with address sensor 2 also in zone 1, which thus holds a loop and a
// sensor, and relay 1 of device 1 a fire relay activated by zones 1 and 3.
systemConfiguration MixedZoneInstallation()
{
    systemConfiguration configuration = Installation();
    deviceConfiguration* first = configuration.GetDevice(0);
    first->GetAddrZones()->SetSensorType(addrZoneSettings::HeatSensor, zoneSensor);
    first->GetAddrZones()->SetMember(loopZone - 1, zoneSensor, true);
    first->SetRelayType(0, fireRelay);
    first->GetRelay(0).SetMask((1u << (loopZone - 1)) | (1u << (sensorZone - 1)));
    return configuration;
}

// A console of the type holding the installation, read.
void ConnectToZones(WindowOnDevice& w, int type, const systemConfiguration& installation)
{
    EmulatedDevice& device = w.AddDevice(consoleAddress, type, consoleVersion);
    DeviceContent::OfConsole(installation, type, consoleVersion).LoadInto(device);
    // Off guard: a security console is written only once it has said so.
    device.presenceItems[41] = QByteArray(8, '\0');
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
}

constexpr quint8 directionKind = 3;
constexpr quint16 autPanel = systemConfiguration::basePiuCount;

// Device 1 with directions 1 and 2; direction 1 is the reserve, the launch condition and the
// interlock of direction 2, the target of the direction rule, and shown on a base and an automatic
// panel.
systemConfiguration DirectionInstallation()
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {basePanel, autPanel});
    deviceConfiguration* first = configuration.GetDevice(0);
    first->SetDirMode(DirSettings::ModeAutomatic, 1);
    DirSettings& second = first->GetDir(1);
    second.SetReserveDir(1);
    second.SetFlag(0, true);
    second.SetOption(16, true);
    configuration.GetDevice(1)->GetAreas()->SetZone(loopZone - 1, 0, true);
    configuration.GetDevice(1)->GetZone(0).SetType(1);
    configuration.GetPiu(basePanel)->SetLine({1, directionKind, 1}, 0);
    configuration.GetPiu(autPanel)->SetAutLine(0x0101, 0);
    DirRuleSettings* rule = configuration.GetDirRule(0);
    rule->SetDevice(1);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 2);
    rule->SetAreaMask(0, 1u << (loopZone - 1));
    configuration.UpdateRuleMasks();
    return configuration;
}

// A fire console holding the installation whose directions and devices are named elsewhere, read.
void ConnectToDirectionInstallation(WindowOnDevice& w)
{
    const int type = deviceConfiguration::FireConsole;
    EmulatedDevice& device = w.AddDevice(consoleAddress, type, consoleVersion);
    DeviceContent::OfConsole(DirectionInstallation(), type, consoleVersion).LoadInto(device);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
}

// Whether anything of the installation still names direction 1 of device 1.
bool DirectionNamed(systemConfiguration& configuration)
{
    const DirSettings& second = configuration.GetDevice(0)->GetDir(1);
    const PiuSettings::LineEntry line = configuration.GetPiu(basePanel)->GetLine(0);
    const DirRuleSettings& rule = *configuration.GetDirRule(0);
    return second.GetReserveDir() == 1 || second.GetFlag(0) || second.GetOption(16)
        || (line.type == directionKind && line.device == 1 && line.number == 1)
        || configuration.GetPiu(autPanel)->GetAutLine(0) != 0 || (rule.GetDevice() == 1 && rule.GetDirection() == 1);
}

// Whether a rule or a panel line still names device 1.
bool DeviceNamed(systemConfiguration& configuration)
{
    const DirRuleSettings& rule = *configuration.GetDirRule(0);
    return rule.GetDevice() == 1 || configuration.GetPiu(basePanel)->GetLine(0).device == 1
        || configuration.GetPiu(autPanel)->GetAutLine(0) != 0;
}

}

// Zones of a console's device taken away, by the zones tab's delete and by switching the address
// loop off: the zone count, the directions, the owner keys, the panel lines and the rules keep only
// the zones left, on the pages and on the console after the write; a deleted direction or device
// likewise.
class tst_ZoneDeletionOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void deletedZonesLeaveEveryPage_data();
    void deletedZonesLeaveEveryPage();
    void zoneOfLoopsAndSensorsEndsWhole_data();
    void zoneOfLoopsAndSensorsEndsWhole();
    void zoneOfLoopsAndSensorsEndsWholeAsSaved_data();
    void zoneOfLoopsAndSensorsEndsWholeAsSaved();
    void deletedDirectionLeavesEveryPage();
    void deletedDeviceLeavesEveryPage();

private:
    SharedWindow<WindowOnDevice> shared;

    // Which of zones 1 and 3 of device 1 the panel lines, the rule and the key still name.
    static void CheckReferences(systemConfiguration& configuration, int type, QList<quint8> left);
};

void tst_ZoneDeletionOnDevice::CheckReferences(systemConfiguration& configuration, int type, QList<quint8> left)
{
    QList<quint8> shown;
    for (quint16 line : {0, 1}) {
        const PiuSettings::LineEntry entry = configuration.GetPiu(basePanel)->GetLine(line);
        if (entry.type == zoneKind && entry.device == 1)
            shown << entry.number;
    }
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, left);

    quint32 expectedMask = 0;
    for (quint8 zone : left)
        expectedMask |= 1u << (zone - 1);
    const DirRuleSettings& rule = *configuration.GetDirRule(0);
    quint32 ruleMask = 0;
    for (int source = 0; source < RuleSources::sourceCount; ++source) {
        if (rule.GetAreaSource(source) == 1)
            ruleMask |= rule.GetAreaMask(source);
    }
    // A security console has no direction rules to edit: only the fire console's is followed.
    if (type == deviceConfiguration::FireConsole)
        QCOMPARE(ruleMask, expectedMask);

    // Only a fire console's directions are written.
    if (type == deviceConfiguration::FireConsole) {
        const quint32 held = configuration.GetDevice(0)->GetDir(0).GetAreaMask();
        QCOMPARE(held & ((1u << (loopZone - 1)) | (1u << (sensorZone - 1))), expectedMask);
    }

    if (type != deviceConfiguration::SecurityConsole)
        return;
    QList<quint8> guarded;
    for (quint16 channel : {0, 1}) {
        if (const quint8 zone = configuration.GetKeySettings()->GetVpuOwnerChannelArea(0, channel))
            guarded << zone;
    }
    std::sort(guarded.begin(), guarded.end());
    QCOMPARE(guarded, left);
}

void tst_ZoneDeletionOnDevice::deletedZonesLeaveEveryPage_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole);
    QTest::newRow("security console") << int(deviceConfiguration::SecurityConsole);
}

void tst_ZoneDeletionOnDevice::deletedZonesLeaveEveryPage()
{
    QFETCH(int, type);
    WindowOnDevice& w = shared.Take();
    ConnectToZones(w, type, Installation());
    if (QTest::currentTestFailed())
        return;
    MainWindow& window = w.f.window;
    auto* count = WindowChild<QLabel>(window, "areaTotalLabel");
    auto* deleteList = WindowChild<QComboBox>(window, "areaDelCmBx");
    QCOMPARE(count->text(), QString("Количество активных зон: 2"));
    CheckReferences(w.Configuration(), type, {loopZone, sensorZone});

    deleteList->setCurrentIndex(deleteList->findText("Зона 1"));
    WindowChild<QPushButton>(window, "deleteAreaBtn")->click();
    QCOMPARE(count->text(), QString("Количество активных зон: 1"));
    CheckReferences(w.Configuration(), type, {sensorZone});

    auto* addressLoop = WindowChild<QCheckBox>(window, "addrLineChBx");
    QVERIFY(addressLoop->isChecked());
    addressLoop->setChecked(false);
    QCOMPARE(count->text(), QString("Количество активных зон: 0"));
    QCOMPARE(Items(deleteList), QStringList({"Зона не выбрана"}));
    CheckReferences(w.Configuration(), type, {});
    if (QTest::currentTestFailed())
        return;

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    CheckReferences(w.Configuration(), type, {});
    QCOMPARE(w.Configuration().GetDevice(0)->GetAddrZones()->GetUsedAreas(), 0u);
    QVERIFY(!w.Configuration().GetDevice(0)->GetAreas()->Exists(loopZone - 1));
}

void tst_ZoneDeletionOnDevice::zoneOfLoopsAndSensorsEndsWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<quint8>>("left");
    for (int type : {int(deviceConfiguration::FireConsole), int(deviceConfiguration::SecurityConsole)}) {
        const QString console = type == deviceConfiguration::FireConsole ? "fire console" : "security console";
        QTest::newRow(qPrintable(console + ", zone 1 deleted")) << type << "deleteAreaBtn" << QList<quint8>{sensorZone};
        QTest::newRow(qPrintable(console + ", every zone deleted")) << type << "areaDelAllBtn" << QList<quint8>{};
    }
}

// Zone 1 holds loop 1 and address sensor 2: deleted, it ends whole. No row, list entry or count
// brings it back as a zone of sensors, no record names it, and the console read back after the
// write holds it no more; sensor 2 stays, in no zone.
void tst_ZoneDeletionOnDevice::zoneOfLoopsAndSensorsEndsWhole()
{
    QFETCH(int, type);
    QFETCH(QString, button);
    QFETCH(QList<quint8>, left);
    WindowOnDevice& w = shared.Take();
    ConnectToZones(w, type, MixedZoneInstallation());
    if (QTest::currentTestFailed())
        return;
    MainWindow& window = w.f.window;
    auto* count = WindowChild<QLabel>(window, "areaTotalLabel");
    auto* deleteList = WindowChild<QComboBox>(window, "areaDelCmBx");
    QCOMPARE(Items(deleteList), QStringList({"Зона не выбрана", "Зона 1", "Зона 3"}));

    ShowEntry(window, "Зоны", "areaDelCmBx", "Зона 1");
    WindowChild<QPushButton>(window, qPrintable(button))->click();

    QStringList listed{"Зона не выбрана"};
    for (quint8 zone : left)
        listed << QString("Зона %1").arg(zone);
    const auto shows = [&](const char* when) {
        QCOMPARE(Items(deleteList), listed);
        QCOMPARE(count->text(), QString("Количество активных зон: %1").arg(left.size()));
        ShowTab(window, "Зоны");
        QVERIFY2(!WindowChild<QWidget>(window, "areaLine1")->isVisibleTo(&window), when);
        CheckReferences(w.Configuration(), type, left);
        const deviceConfiguration& first = *w.Configuration().GetDevice(0);
        QVERIFY2(!first.AreaAvailable(loopZone - 1), when);
        QVERIFY2(!first.GetRelays()->at(0).TestBit(loopZone - 1), when);
        QCOMPARE(int(first.GetAddrZones()->GetSensorType(zoneSensor)), int(addrZoneSettings::HeatSensor));
    };
    shows("deleted");
    if (QTest::currentTestFailed())
        return;

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    shows("read back");
}

void tst_ZoneDeletionOnDevice::zoneOfLoopsAndSensorsEndsWholeAsSaved_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("zone 1 deleted") << "deleteAreaBtn" << QStringList{"Зона не выбрана", "Зона 3"};
    QTest::newRow("every zone deleted") << "areaDelAllBtn" << QStringList{"Зона не выбрана"};
}

// Offline, the zones tab after the deletion shows what a window opened on the saved file shows.
void tst_ZoneDeletionOnDevice::zoneOfLoopsAndSensorsEndsWholeAsSaved()
{
    QFETCH(QString, button);
    QFETCH(QStringList, listed);
    const int type = deviceConfiguration::FireConsole;
    ProgramWindow p;
    StartOn(p, type, MixedZoneInstallation());
    ShowEntry(p.window, "Зоны", "areaDevCmBx", "Прибор 1");
    ShowEntry(p.window, "Зоны", "areaDelCmBx", "Зона 1");
    WindowChild<QPushButton>(p.window, qPrintable(button))->click();

    ProgramWindow fresh;
    SaveAndOpen(p, fresh, type);
    ShowEntry(fresh.window, "Зоны", "areaDevCmBx", "Прибор 1");
    for (MainWindow* shown : {&p.window, &fresh.window}) {
        QCOMPARE(Items(WindowChild<QComboBox>(*shown, "areaDelCmBx")), listed);
        // Which zone the list offers next is the page's own.
        ShowEntry(*shown, "Зоны", "areaDelCmBx", "Зона не выбрана");
        CheckReferences(shown->Configuration(), type, listed.size() > 1 ? QList<quint8>{sensorZone} : QList<quint8>{});
    }
    const QString difference = Unlike(*WindowChild<QWidget>(p.window, "areaTab"), *WindowChild<QWidget>(fresh.window, "areaTab"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_ZoneDeletionOnDevice::deletedDirectionLeavesEveryPage()
{
    WindowOnDevice& w = shared.Take();
    ConnectToDirectionInstallation(w);
    if (QTest::currentTestFailed())
        return;
    MainWindow& window = w.f.window;
    QVERIFY(DirectionNamed(w.Configuration()));

    WindowChild<QComboBox>(window, "dirDevCmBx")->setCurrentText("Прибор 1");
    WindowChild<QComboBox>(window, "dirCmBx")->setCurrentText("Направление 1");
    WindowChild<QPushButton>(window, "deleteDirBtn")->click();
    QCOMPARE(w.Configuration().GetDevice(0)->GetDir(0).GetMode(), int(DirSettings::ModeNone));
    QVERIFY(!DirectionNamed(w.Configuration()));

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QCOMPARE(w.Configuration().GetDevice(0)->GetDir(1).GetMode(), int(DirSettings::ModeAutomatic));
    QVERIFY(!DirectionNamed(w.Configuration()));
}

void tst_ZoneDeletionOnDevice::deletedDeviceLeavesEveryPage()
{
    WindowOnDevice& w = shared.Take();
    ConnectToDirectionInstallation(w);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(DeviceNamed(w.Configuration()));

    auto* page = w.f.window.findChild<addressLineWidget*>("addressLine");
    page->findChild<QComboBox*>("devCmBx")->setCurrentText("Прибор 1");
    page->findChild<QPushButton*>("delDevBtn")->click();
    QVERIFY(!w.Configuration().HasDevice(0));
    QVERIFY(!DeviceNamed(w.Configuration()));

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QVERIFY(!w.Configuration().HasDevice(0) && w.Configuration().HasDevice(1));
    QVERIFY(!DeviceNamed(w.Configuration()));
}

PROGRAM_WINDOW_TEST_MAIN(tst_ZoneDeletionOnDevice)
#include "tst_ZoneDeletionOnDevice.moc"
