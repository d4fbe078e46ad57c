#include "FreshWindow.h"
#include "ProgramTestMain.h"
#include "ViewEverything.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

namespace {

constexpr int version = 203;

quint16 AddressOf(int type)
{
    return deviceConfiguration::IsConsole(type) ? consoleAddress : panelAddress;
}

// Each block that differs, with its differing bytes as offset: held → written.
QStringList ByteDifferences(const DeviceContent& held, const DeviceContent& written)
{
    constexpr int shownBytes = 12;
    QStringList differences;
    for (auto block = held.blocks.cbegin(); block != held.blocks.cend(); ++block) {
        const QByteArray now = written.blocks.value(block.key());
        if (now == block.value())
            continue;
        QStringList bytes;
        for (int i = 0; i < qMax(now.size(), block.value().size()) && bytes.size() < shownBytes; ++i) {
            const int before = i < block.value().size() ? quint8(block.value()[i]) : -1;
            const int after = i < now.size() ? quint8(now[i]) : -1;
            if (before != after)
                bytes << QString("@%1 %2→%3").arg(i).arg(before, 2, 16, QChar('0')).arg(after, 2, 16, QChar('0'));
        }
        differences << QString("block %1 of %2: %3")
                           .arg(block.key().first)
                           .arg(block.key().second)
                           .arg(bytes.join(' '));
    }
    for (auto list = held.keys.cbegin(); list != held.keys.cend(); ++list) {
        if (!written.keys.value(list.key()).startsWith(list.value()))
            differences << QString("keys %1").arg(list.key());
    }
    return differences;
}

}

// A configuration read and written back unedited reaches the device as it was, whatever the user
// looked at in between: showing a page stores nothing.
class tst_ViewingWritesWhatWasRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup();
    void cleanupTestCase() { shared.Drop(); }
    void readAndWrittenUnedited_data();
    void readAndWrittenUnedited();
    void securityConsoleKeepsWhatItsPagesCannotShow();
    void directionsShownInTurnKeepTheirRelaysAndConditions_data();
    void directionsShownInTurnKeepTheirRelaysAndConditions();

private:
    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

    // A configuration of the type with every record away from its defaults.
    static DeviceContent FilledContent(int type);
    static systemConfiguration FilledConsole(int type);
    // The filled console with device 18 and panel 5 listed without an ID, and with panel lines
    // and, on the fire console, a direction rule and a fire-relay rule that name device 18; the
    // security console's keys name it already.
    static DeviceContent WithoutIds(int type);
    // Connected to a device of the type that holds the content.
    static EmulatedDevice& Connected(WindowOnDevice& w, int type, const DeviceContent& content);
    // Written, the device holds what it held.
    static void CompareWritten(WindowOnDevice& w, const EmulatedDevice& device, const DeviceContent& held);
};

void tst_ViewingWritesWhatWasRead::cleanup()
{
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

EmulatedDevice& tst_ViewingWritesWhatWasRead::Connected(WindowOnDevice& w, int type, const DeviceContent& content)
{
    EmulatedDevice& device = w.AddDevice(AddressOf(type), type, version);
    content.LoadInto(device);
    // Off guard: a security device is written only once it has said so.
    device.presenceItems[41] = QByteArray(8, '\0');
    w.Open();
    if (!w.Found(AddressOf(type)) || !w.ConnectTo(AddressOf(type)))
        qFatal("the device did not connect");
    return device;
}

void tst_ViewingWritesWhatWasRead::CompareWritten(WindowOnDevice& w, const EmulatedDevice& device,
                                                  const DeviceContent& held)
{
    QVERIFY(Written(w, device.address));
    const QStringList differences = ByteDifferences(held, DeviceContent::Of(device));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
}

// A security device has no directions and its loops are never fire loops: panel 1's line naming
// direction 1 of device 1 and zone 1's linked flag have no place on its pages, and stay.
void tst_ViewingWritesWhatWasRead::securityConsoleKeepsWhatItsPagesCannotShow()
{
    constexpr int type = deviceConfiguration::SecurityConsole;
    systemConfiguration installation = KeptInstallation({0, 1}, {0});
    for (quint16 slot : {0, 1}) {
        for (ZoneSettings& loop : *installation.GetDevice(slot)->GetZones()) {
            loop.SetDevType(ZoneSettings::KindSecurity);
            loop.SetMode(3);
        }
    }
    deviceConfiguration& first = *installation.GetDevice(0);
    first.GetZone(0).SetType(1);
    first.GetAreas()->SetZone(0, 0, true);
    first.GetAreas()->SetLinked(0, true);
    constexpr quint8 directionKind = 3;
    installation.GetPiu(0)->SetLine({1, directionKind, 1}, 0);

    WindowOnDevice& w = shared.Take();
    const EmulatedDevice& device = Connected(w, type, DeviceContent::OfConsole(installation, type, version));
    CompareWritten(w, device, DeviceContent::OfConsole(installation, type, version));
}

void tst_ViewingWritesWhatWasRead::directionsShownInTurnKeepTheirRelaysAndConditions_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire panel") << int(deviceConfiguration::FirePanel);
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole);
}

// Relay 1 held by directions 1 and 2, and direction 2 not to activate when direction 1 switches
// on, though its master box is off: the direction page shows both directions, and changes neither.
void tst_ViewingWritesWhatWasRead::directionsShownInTurnKeepTheirRelaysAndConditions()
{
    QFETCH(int, type);
    const bool console = deviceConfiguration::IsConsole(type);
    systemConfiguration installation = KeptInstallation({0, 1}, {});
    PanelSetup panel = FilledPanel(type);
    deviceConfiguration& dev = console ? *installation.GetDevice(0) : panel.device;
    dev.GetRelay(0).SetType(2);
    for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d)
        dev.SetDirMode(d < 2 ? DirSettings::ModeAutomatic : DirSettings::ModeNone, d);
    dev.GetDir(0).SetRelayMask(0x1);
    dev.GetDir(1).SetRelayMask(0x1);
    dev.GetDir(1).SetFlags(0x0001);

    const DeviceContent held = console ? DeviceContent::OfConsole(installation, type, version)
                                       : DeviceContent::OfPanel(dev, panel.keys, type, version);
    WindowOnDevice& w = shared.Take();
    const EmulatedDevice& device = Connected(w, type, held);
    MainWindow& window = w.f.window;
    WindowChild<QTabWidget>(window, "tabWidget")->setCurrentIndex(TabView::DirectionsPage);
    if (console)
        WindowChild<QComboBox>(window, "dirDevCmBx")->setCurrentText("Прибор 1");
    auto* directions = WindowChild<QComboBox>(window, "dirCmBx");
    directions->setCurrentText("Направление 1");
    directions->setCurrentText("Направление 2");
    QCOMPARE(directions->currentText(), QString("Направление 2"));
    CompareWritten(w, device, held);
}

DeviceContent tst_ViewingWritesWhatWasRead::FilledContent(int type)
{
    if (deviceConfiguration::IsConsole(type))
        return DeviceContent::OfConsole(FilledConsole(type), type, version);
    const PanelSetup panel = FilledPanel(type);
    return DeviceContent::OfPanel(panel.device, panel.keys, type, version);
}

systemConfiguration tst_ViewingWritesWhatWasRead::FilledConsole(int type)
{
    // The slots without a device carry no ID and a security console's keys lie packed, as a write
    // leaves them, and there are no rules, which a write prunes against the installation.
    systemConfiguration installation = SmallConsole(type);
    if (type == deviceConfiguration::SecurityConsole)
        installation.GetKeySettings()->CompactKeys();
    const QByteArray noId(systemConfiguration::idBytes, '\0');
    for (quint16 s = 0; s < systemConfiguration::deviceSlots; ++s) {
        if (!installation.HasDevice(s))
            installation.SetDeviceId(noId, s);
    }
    for (quint16 s = 0; s < systemConfiguration::piuSlots; ++s) {
        if (!installation.HasPiu(s))
            installation.SetPiuId(noId, s);
    }
    for (quint16 r = 0; r < systemConfiguration::ruleCount; ++r) {
        installation.GetDirRule(r)->Clear();
        installation.GetRelayRule(r)->Clear();
    }
    installation.UpdateRuleMasks();
    return installation;
}

DeviceContent tst_ViewingWritesWhatWasRead::WithoutIds(int type)
{
    constexpr quint8 named = 18;
    constexpr quint8 other = 4;
    systemConfiguration installation = FilledConsole(type);
    installation.ClearDeviceId(named - 1);
    installation.ClearPiuId(4);
    LinesNaming(installation, 0, named);
    if (type == deviceConfiguration::FireConsole) {
        // Rules a write keeps: each fed by zone 1 of the other device, aimed at a direction in use
        // and at a fire relay.
        for (const quint8 device : {named, other})
            installation.GetDevice(device - 1)->GetAreas()->SetZone(0, 0, true);
        installation.GetDevice(other - 1)->SetDirMode(DirSettings::ModeAutomatic, 0);
        installation.GetDevice(named - 1)->SetRelayType(0, 1);
        DirRuleSettings& dirRule = *installation.GetDirRule(0);
        dirRule.SetDevice(other);
        dirRule.SetDirection(1);
        dirRule.SetAreaSource(0, named);
        dirRule.SetAreaMask(0, 0x1);
        RelayRuleSettings& relayRule = *installation.GetRelayRule(0);
        relayRule.SetDevice(named);
        relayRule.SetRelay(1);
        relayRule.SetAreaSource(0, other);
        relayRule.SetAreaMask(0, 0x1);
        installation.UpdateRuleMasks();
    }
    return DeviceContent::OfConsole(installation, type, version);
}

void tst_ViewingWritesWhatWasRead::readAndWrittenUnedited_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("viewed");
    QTest::addColumn<bool>("withoutIds");
    const QList<QPair<const char*, int>> types = {{"fire panel", deviceConfiguration::FirePanel},
                                                  {"security panel", deviceConfiguration::SecurityPanel},
                                                  {"fire console", deviceConfiguration::FireConsole},
                                                  {"security console", deviceConfiguration::SecurityConsole},
                                                  {"K35 panel", deviceConfiguration::K35Panel}};
    for (const auto& type : types) {
        QTest::addRow("%s, no tab opened", type.first) << type.second << false << false;
        QTest::addRow("%s, every tab viewed", type.first) << type.second << true << false;
        if (!deviceConfiguration::IsConsole(type.second))
            continue;
        QTest::addRow("%s, a device and a panel without an ID", type.first) << type.second << false << true;
        QTest::addRow("%s, a device and a panel without an ID, every tab viewed", type.first) << type.second << true << true;
    }
}

void tst_ViewingWritesWhatWasRead::readAndWrittenUnedited()
{
    QFETCH(int, type);
    QFETCH(bool, viewed);
    QFETCH(bool, withoutIds);
    WindowOnDevice& w = shared.Take();
    const DeviceContent held = withoutIds ? WithoutIds(type) : FilledContent(type);
    const EmulatedDevice& device = Connected(w, type, held);
    if (viewed)
        ViewEverything(w.f.window).Walk();
    CompareWritten(w, device, held);
}

PROGRAM_WINDOW_TEST_MAIN(tst_ViewingWritesWhatWasRead)
#include "tst_ViewingWritesWhatWasRead.moc"
