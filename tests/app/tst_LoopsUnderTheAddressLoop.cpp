#include "FreshWindow.h"
#include "ProgramTestMain.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/zoneLineWidget.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int version = 203;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr quint16 shown = 0;
constexpr quint8 device = shown + 1;
constexpr quint8 loopLine = 1;
constexpr int fireLoopsRelay = 8;

struct HeldLoop
{
    quint16 loop;
    int mode;
};
// Loop 1 technological and loop 2 fire, held as read under the switched-on address loop; loop 3
// fire; loop 7 fire beyond "К70/4"; loop 20 technological beyond "ЗВ-К70/8".
constexpr HeldLoop heldLoops[] = {{0, 1}, {1, 0}, {2, 0}, {6, 0}, {19, 1}};

// Device 1 of a fire console on "К70/8" with "ЗВ-К70/16", its address loop as given and loops 1 and
// 2 still held, each loop named where its mode lets it be: zones 1, 2 and 3 are loops 2, 3 and 7;
// the reset relay 1 activates on fire loops 2 and 7 and, as read, on the technological loop 1;
// direction 1 holds technological loops 1 and 20, and so does rule 1 for direction 1 of device 2;
// the base panel's lines 1 to 4 show loops 1, 2, 7 and 20.
DeviceContent HeldUnderTheAddressLoop(bool addressLoop = true)
{
    systemConfiguration configuration = KeptInstallation({shown, 1}, {0});
    deviceConfiguration& dev = *configuration.GetDevice(shown);
    dev.SetAddressLoop(addressLoop);
    for (const HeldLoop& held : heldLoops) {
        dev.GetZone(held.loop).SetType(1);
        dev.GetZone(held.loop).SetMode(held.mode);
    }
    dev.GetAreas()->SetZone(0, 1, true);
    dev.GetAreas()->SetZone(1, 2, true);
    dev.GetAreas()->SetZone(2, 6, true);
    dev.SetRelayType(0, fireLoopsRelay);
    dev.GetRelay(0).SetMask(1u << 0 | 1u << 1 | 1u << 6);
    dev.GetDir(0).SetTechZone(0, true);
    dev.GetDir(0).SetTechZone(19, true);
    DirRuleSettings& rule = *configuration.GetDirRule(0);
    rule.SetDevice(2);
    rule.SetDirection(1);
    rule.SetZoneSource(0, device);
    rule.SetZoneMask(0, 1u << 0 | 1u << 19);
    configuration.UpdateRuleMasks();
    const quint8 lineLoops[] = {1, 2, 7, 20};
    for (quint16 line = 0; line < 4; ++line)
        configuration.GetPiu(0)->SetLine({lineLoops[line], loopLine, device}, line);
    return DeviceContent::OfConsole(configuration, fireConsole, version);
}

// Every record of the installation that names a loop of device 1, one line each.
QStringList LoopsNamed(const systemConfiguration& configuration)
{
    const deviceConfiguration& dev = *configuration.GetDevice(shown);
    QStringList named;
    for (quint16 loop = 0; loop < deviceConfiguration::loopCount; ++loop) {
        const QString name = QString("loop %1 in ").arg(loop + 1);
        for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone) {
            if (dev.GetAreas()->GetZones(zone).testBit(loop))
                named << name + QString("zone %1").arg(zone + 1);
        }
        for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d) {
            if (dev.GetDirs()->at(d).HasTechZone(loop) || dev.GetDirs()->at(d).HasControlZone(loop))
                named << name + QString("direction %1").arg(d + 1);
        }
        for (quint16 r = 0; r < deviceConfiguration::relayCount; ++r) {
            if (dev.GetRelays()->at(r).TestBit(loop))
                named << name + QString("relay %1").arg(r + 1);
        }
        for (quint16 r = 0; r < systemConfiguration::ruleCount; ++r) {
            const DirRuleSettings& rule = *configuration.GetDirRule(r);
            for (int source = 0; source < 2; ++source) {
                if (rule.GetZoneSource(source) == device && rule.HasZone(source, loop))
                    named << name + QString("rule %1").arg(r + 1);
            }
        }
        for (quint16 line = 0; line < 4; ++line) {
            const PiuSettings::LineEntry entry = configuration.GetPiu(0)->GetLine(line);
            if (entry.type == loopLine && entry.device == device && entry.number == loop + 1)
                named << name + QString("panel line %1").arg(line + 1);
        }
    }
    return named;
}

QStringList Without(QStringList named, int loop)
{
    named.erase(std::remove_if(named.begin(), named.end(),
                               [loop](const QString& line) { return line.startsWith(QString("loop %1 in").arg(loop)); }),
                named.end());
    return named;
}

zoneLineWidget* LoopRow(MainWindow& window, int row)
{
    return WindowChild<zoneLineWidget>(window, qPrintable(QString("zoneLine%1").arg(row)));
}

QString RowLook(zoneLineWidget* row)
{
    auto* type = row->findChild<QComboBox*>("cmBx1");
    auto* mode = row->findChild<QComboBox*>("cmBx2");
    return QString("%1: '%2', mode %3").arg(row->findChild<QLabel*>("nameLabel")->text(), type->currentText(),
                                            mode->isEnabled() ? "enabled" : "disabled");
}

}

// The address loop takes loops 1 and 2: a board chosen while it is on resets them with every loop the
// board lacks, and every record lets go of them at once, zones and all; switched off, it gives the
// rows back as the configuration holds them.
class tst_LoopsUnderTheAddressLoop : public QObject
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
    void boardChoiceLeavesEveryRecord_data();
    void boardChoiceLeavesEveryRecord();
    void resetRelayLetsGoOfLoopsTurnedOff_data();
    void resetRelayLetsGoOfLoopsTurnedOff();
    void switchedOffShowsTheLoopsAsHeld_data();
    void switchedOffShowsTheLoopsAsHeld();
    void switchedOffAndOnShowsTheSensorPageAsFresh_data();
    void switchedOffAndOnShowsTheSensorPageAsFresh();
};

void tst_LoopsUnderTheAddressLoop::boardChoiceLeavesEveryRecord_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QList<int>>("gone");
    QTest::newRow("main board К70/4") << "mainBoardRealizCmBx" << "К70/4" << QList<int>{1, 2, 7};
    QTest::newRow("expansion ЗВ-К70/8") << "expBoardRealizCmBx" << "ЗВ-К70/8" << QList<int>{1, 2, 20};
}

// What the window holds and what the write sends name none of the loops the choice reset.
void tst_LoopsUnderTheAddressLoop::boardChoiceLeavesEveryRecord()
{
    QFETCH(QString, board);
    QFETCH(QString, variant);
    QFETCH(QList<int>, gone);
    EmulatedDevice& console = shared.Take().ConnectHolding(consoleAddress, fireConsole, version, HeldUnderTheAddressLoop());
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    QStringList expected = LoopsNamed(w.Configuration());
    QCOMPARE(expected.size(), 14);
    for (int loop : gone)
        expected = Without(expected, loop);

    Choose(WindowChild<QComboBox>(window, qPrintable(board)), variant);
    QCOMPARE(LoopsNamed(w.Configuration()), expected);

    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    WindowFixture::Accept(result);
    const deviceConfiguration held = HeldDevice(console, shown);
    for (int loop : gone) {
        for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone)
            QVERIFY2(!held.GetAreas()->GetZones(zone).testBit(loop - 1),
                     qPrintable(QString("zone %1 written with loop %2").arg(zone + 1).arg(loop)));
        QVERIFY2(!held.GetDirs()->at(0).HasTechZone(quint16(loop - 1)),
                 qPrintable(QString("direction 1 written with loop %1").arg(loop)));
        QVERIFY2(!held.GetRelays()->at(0).TestBit(uint(loop - 1)),
                 qPrintable(QString("relay 1 written with loop %1").arg(loop)));
    }
}

void tst_LoopsUnderTheAddressLoop::resetRelayLetsGoOfLoopsTurnedOff_data()
{
    QTest::addColumn<bool>("addressLoop");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<quint32>("kept");
    QTest::newRow("address loop switched on") << false << "addrLineChBx" << quint32(1u << 6);
    QTest::newRow("main board К70/4 chosen under the address loop") << true << "mainBoardRealizCmBx" << 0u;
    QTest::newRow("technological loop 1 \"Отключен\"") << false << "cmBx1" << quint32(1u << 1 | 1u << 6);
}

// The reset relay held the technological loop 1 as read; an edit that turns loop 1 off takes it from
// the relay as from every other record: the relay page no longer marks it, and the write sends the
// relay's loops without it.
void tst_LoopsUnderTheAddressLoop::resetRelayLetsGoOfLoopsTurnedOff()
{
    QFETCH(bool, addressLoop);
    QFETCH(QString, edit);
    QFETCH(quint32, kept);
    EmulatedDevice& console
        = shared.Take().ConnectHolding(consoleAddress, fireConsole, version, HeldUnderTheAddressLoop(addressLoop));
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 1");
    ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");
    auto* relayPage = window.findChild<QWidget*>("relayLine");
    QVERIFY(MemberMarked(relayPage->findChild<QPushButton*>("pushButton1")));

    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    if (edit == "addrLineChBx")
        WindowChild<QCheckBox>(window, "addrLineChBx")->click();
    else if (edit == "cmBx1")
        Choose(LoopRow(window, 1)->findChild<QComboBox*>("cmBx1"), "Отключен");
    else
        Choose(WindowChild<QComboBox>(window, qPrintable(edit)), "К70/4");

    ShowTab(window, "Реле");
    for (int loop = 1; loop <= 7; ++loop) {
        const auto* button = relayPage->findChild<QPushButton*>(QString("pushButton%1").arg(loop));
        QVERIFY2(MemberMarked(button) == bool((kept >> (loop - 1)) & 1u),
                 qPrintable(QString("loop %1: %2, marked %3").arg(loop).arg(button->text()).arg(MemberMarked(button))));
    }
    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    WindowFixture::Accept(result);
    QCOMPARE(HeldDevice(console, shown).GetRelays()->at(0).GetMask() & 0xFFFFFFu, kept);
}

void tst_LoopsUnderTheAddressLoop::switchedOffShowsTheLoopsAsHeld_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("variant");
    QTest::newRow("main board К70/2") << "mainBoardRealizCmBx" << "К70/2";
    QTest::newRow("expansion not used") << "expBoardRealizCmBx" << "Не используется";
}

// The board's choice reset loops 1 and 2 behind the address loop; switched off, their rows show them
// off, as the configuration holds and the write sends them.
void tst_LoopsUnderTheAddressLoop::switchedOffShowsTheLoopsAsHeld()
{
    QFETCH(QString, board);
    QFETCH(QString, variant);
    shared.Take().ConnectHolding(consoleAddress, fireConsole, version, HeldUnderTheAddressLoop());
    MainWindow& window = shared.Take().f.window;
    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    Choose(WindowChild<QComboBox>(window, qPrintable(board)), variant);
    WindowChild<QCheckBox>(window, "addrLineChBx")->click();

    deviceConfiguration& dev = *shared.Take().Configuration().GetDevice(shown);
    QVERIFY(!dev.IsAddressLoopOn());
    for (int row : {1, 2}) {
        QVERIFY(LoopRow(window, row)->isVisibleTo(&window));
        QCOMPARE(dev.GetZone(quint16(row - 1)).GetType(), 0);
        QCOMPARE(RowLook(LoopRow(window, row)), QString("Шлейф %1: 'Отключен', mode disabled").arg(row));
    }
}

void tst_LoopsUnderTheAddressLoop::switchedOffAndOnShowsTheSensorPageAsFresh_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire panel") << int(deviceConfiguration::FirePanel);
    QTest::newRow("security panel") << int(deviceConfiguration::SecurityPanel);
}

// The sensor page's boxes, disabled until the configuration mode is on, show nothing of their own
// once the address loop is switched off and on again: the page looks as it did when first shown.
void tst_LoopsUnderTheAddressLoop::switchedOffAndOnShowsTheSensorPageAsFresh()
{
    QFETCH(int, type);
    WindowOnDevice& w = shared.Take();
    w.AddDevice(panelAddress, type, version);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    MainWindow& window = w.f.window;
    ShowTab(window, "Шлейфы");
    auto* addressLoop = WindowChild<QCheckBox>(window, "addrLineChBx");
    QVERIFY(!addressLoop->isChecked());
    addressLoop->click();
    const QWidget& page = *WindowChild<QWidget>(window, "addrZoneWidget");
    const QStringList fresh = WidgetLook(page);

    addressLoop->click();
    addressLoop->click();

    QVERIFY(addressLoop->isChecked());
    QCOMPARE(page.findChild<QLabel*>("infoLabel")->text(), QString("Для наладки используйте плечо №1."));
    const QString difference = FirstDifference(fresh, WidgetLook(page));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

PROGRAM_WINDOW_TEST_MAIN(tst_LoopsUnderTheAddressLoop)
#include "tst_LoopsUnderTheAddressLoop.moc"
