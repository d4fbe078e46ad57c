/*
 * Drives the window through offline work and checks how loop rows, zones and the copy buffer
 * follow the board choice, the address-loop switch and the row buttons. A case takes the shared
 * window through Offline(), loads a systemConfiguration built in memory, acts on the widgets, and
 * then compares both the screen and the configuration returned by Saved(). The window outlives the
 * cases: it is built in initTestCase(), reset in cleanup() and dropped at the end, so a case must
 * not count on anything an earlier one left.
 */
#include "FreshWindow.h"
#include "OfflineWindow.h"
#include "editors/areaLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "model/AreaSettings.h"
#include "model/ExpandedSettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"

#include <QCheckBox>

namespace {

// The captions of the loop rows on screen, top to bottom.
QStringList ShownLoops(const OfflineWindow& f)
{
    // Asks isHidden() and not isVisible(): a row counts as shown unless it was hidden itself, even
    // when its page or the whole window is not on screen.
    QStringList shown;
    for (int p = 1; p <= 24; ++p) {
        auto* row = f.Find<zoneLineWidget>(QString("zoneLine%1").arg(p).toUtf8().constData());
        if (!row->isHidden())
            shown << row->findChild<QLabel*>("nameLabel")->text();
    }
    return shown;
}

QStringList Loops(std::initializer_list<std::pair<int, int>> ranges)
{
    // Both ends of a range belong to it: {{1, 4}, {9, 16}} gives 4 + 8 = 12 captions, "Шлейф 1" to
    // "Шлейф 4" followed by "Шлейф 9" to "Шлейф 16".
    QStringList loops;
    for (const auto& [first, last] : ranges) {
        for (int k = first; k <= last; ++k)
            loops << QString("Шлейф %1").arg(k);
    }
    return loops;
}

zoneLineWidget* Row(const OfflineWindow& f, int p)
{
    // Rows count from 1 while GetZone() counts from 0, so Row(f, 5) shows the loop held in
    // GetZone(4).
    return f.Find<zoneLineWidget>(QString("zoneLine%1").arg(p).toUtf8().constData());
}

}

class tst_MainWindowLoops : public QObject
{
    Q_OBJECT

private:
    // One window for every case: offline work ended as a user ends it, and started again for the
    // case's device type.
    SharedWindow<OfflineWindow> shared;

    OfflineWindow& Offline(int type)
    {
        // The reference is to the one shared window. Call this before Load(), since StartAgain()
        // begins the offline work anew.
        OfflineWindow& f = shared.Take();
        f.StartAgain(type);
        return f;
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void boardVariantsChooseTheRows_data();
    void boardVariantsChooseTheRows();
    void droppedLoopsAreResetAndLeaveTheirZones();
    void addressLoopOnAndOff();
    void addressLoopOffDropsSensorZonesOnly();
    void addressLoopNotOfferedToK35();
    void copyAndPaste();
};

void tst_MainWindowLoops::initTestCase()
{
    // The first case finds it reset like every other.
    BuildShared(shared);
    // Qt Test runs cleanup() after a test function but not before the first one, hence the call by
    // hand.
    cleanup();
}

void tst_MainWindowLoops::cleanup()
{
    // The text names what still differs from the starting state after the reset. Failing here
    // charges the leftover to the case that has just run, not to the next one.
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowLoops::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowLoops::boardVariantsChooseTheRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mainIndex");
    QTest::addColumn<int>("expIndex");
    QTest::addColumn<QStringList>("shown");
    // mainIndex and expIndex are positions in the two combo boxes, not numbers of loops. The
    // module's rows start at 9 whatever the main board is: a board for 4 loops with a module for 8
    // leaves a gap at 5..8 and shows 1..4 and 9..16.
    QTest::newRow("К70/8 + ЗВ-К70/16") << int(deviceConfiguration::FirePanel) << 0 << 0 << Loops({{1, 24}});
    QTest::newRow("К70/4 + ЗВ-К70/8") << int(deviceConfiguration::FirePanel) << 2 << 1 << Loops({{1, 4}, {9, 16}});
    QTest::newRow("К70/8 alone") << int(deviceConfiguration::FirePanel) << 0 << 2 << Loops({{1, 8}});
    QTest::newRow("К70/6 + ЗВ-К70/8 on a console")
        << int(deviceConfiguration::FireConsole) << 1 << 1 << Loops({{1, 6}, {9, 16}});
    // An expIndex of -1 means that the module box is neither set nor compared.
    QTest::newRow("К35/12") << int(deviceConfiguration::K35Panel) << 0 << -1 << Loops({{1, 12}});
    QTest::newRow("К35/4") << int(deviceConfiguration::K35Panel) << 4 << -1 << Loops({{1, 4}});
}

void tst_MainWindowLoops::boardVariantsChooseTheRows()
{
    QFETCH(int, type);
    QFETCH(int, mainIndex);
    QFETCH(int, expIndex);
    QFETCH(QStringList, shown);
    OfflineWindow& f = Offline(type);
    systemConfiguration configuration;
    // The console row reads its boards from device 0, so that device has to be present; the panel
    // rows read the main configuration instead.
    configuration.SetDevice(0, true);
    f.Load(configuration);

    f.Find<QComboBox>("mainBoardRealizCmBx")->setCurrentIndex(mainIndex);
    if (expIndex >= 0)
        f.Find<QComboBox>("expBoardRealizCmBx")->setCurrentIndex(expIndex);

    QCOMPARE(ShownLoops(f), shown);
    const systemConfiguration saved = f.Saved();
    // Under a console the boards belong to the device in the slot; for a panel they belong to the
    // main configuration.
    const deviceConfiguration* dev =
        type == deviceConfiguration::FireConsole ? saved.GetDevice(0) : saved.GetMainConfiguration();
    QCOMPARE(int(dev->GetMainBoardRealiz()), mainIndex);
    if (expIndex >= 0)
        QCOMPARE(int(dev->GetExpBoardRealiz()), expIndex);
}

// Loops 5..8 go with the smaller board, loop 17 with the smaller module: each is reset, and each
// leaves the zone it formed at once; loops already off and the loops kept stay as they were.
void tst_MainWindowLoops::droppedLoopsAreResetAndLeaveTheirZones()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    systemConfiguration configuration;
    deviceConfiguration* main = configuration.GetMainConfiguration();
    // Indices count from 0: these are loops 1, 5 to 8 and 17. Loop 1 is the one that must survive.
    for (quint16 k : {0, 4, 5, 6, 7, 16})
        main->GetZone(k).SetType(1);
    // Three zones of one loop each: losing loop 5 empties the second and losing loop 17 empties
    // the third, so both must vanish, while loop 1 keeps the first.
    main->GetAreas()->SetZone(0, 0, true);
    main->GetAreas()->SetZone(1, 4, true);
    main->GetAreas()->SetZone(2, 16, true);
    f.Load(configuration);

    f.Find<QComboBox>("mainBoardRealizCmBx")->setCurrentIndex(2);
    f.Find<QComboBox>("expBoardRealizCmBx")->setCurrentIndex(1);

    // mid(1) skips the leading entry that stands for no zone chosen.
    QCOMPARE(Items(f.Find<QComboBox>("areaDelCmBx")).mid(1), QStringList{"Зона 1"});
    auto* zone1 = f.Find<areaLineWidget>("areaLine1");
    // Looked up on the zone that survives: its line has buttons for loops outside it too, and
    // those of dropped loops must say that they are off.
    QCOMPARE(zone1->findChild<QPushButton*>("pushButton5")->text(), QString("Шлейф 5 \nотключен"));
    QCOMPARE(zone1->findChild<QPushButton*>("pushButton17")->text(), QString("Шлейф 17 \nотключен"));
    systemConfiguration saved = f.Saved();
    for (quint16 k : {4, 5, 6, 7, 16})
        QCOMPARE(saved.GetMainConfiguration()->GetZone(k).GetType(), 0);
    QCOMPARE(saved.GetMainConfiguration()->GetZone(0).GetType(), 1);
    QCOMPARE(saved.GetMainConfiguration()->GetAreas()->GetExisting().count(true), 1);
}

void tst_MainWindowLoops::addressLoopOnAndOff()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    f.Load(systemConfiguration());
    auto* box = f.Find<QCheckBox>("addrLineChBx");
    auto* addButton = f.Find<QPushButton>("addAddrAreaBtn");
    QVERIFY(!box->isHidden());
    QVERIFY(!box->isChecked());
    QVERIFY(addButton->isHidden());

    // The address loop takes the place of loops 1 and 2, so the first row left on screen is loop
    // 3.
    box->setChecked(true);
    QVERIFY(Row(f, 1)->isHidden());
    QVERIFY(Row(f, 2)->isHidden());
    QVERIFY(!addButton->isHidden());
    QCOMPARE(ShownLoops(f).first(), QString("Шлейф 3"));
    // The device keeps the switch in its extended settings too.
    QCOMPARE(int(f.Saved().GetMainConfiguration()->GetExpanded()->GetAddrZoneMode()), 1);

    box->setChecked(false);
    // Switching off brings back rows 1 and 2 as well, giving the full 24 again.
    QCOMPARE(ShownLoops(f), Loops({{1, 24}}));
    QVERIFY(addButton->isHidden());
    QCOMPARE(int(f.Saved().GetMainConfiguration()->GetExpanded()->GetAddrZoneMode()), 0);
}

void tst_MainWindowLoops::addressLoopOffDropsSensorZonesOnly()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    systemConfiguration configuration;
    deviceConfiguration* main = configuration.GetMainConfiguration();
    main->SetAddressLoop(true);
    // Sensor 3 is the sole member of zone index 0, and loop index 5 (loop 6) the sole member of
    // zone index 1. Loop 6 lies outside the two rows that the address loop replaces, so the switch
    // has no claim on it.
    main->GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 3);
    main->GetAddrZones()->SetMember(0, 3, true);
    main->GetAreas()->SetZone(1, 5, true);
    f.Load(configuration);
    auto* list = f.Find<QComboBox>("areaDelCmBx");
    QCOMPARE(Items(list), (QStringList{"Зона не выбрана", "Зона 1", "Зона 2"}));
    QVERIFY(f.Find<QCheckBox>("addrLineChBx")->isChecked());

    f.Find<QCheckBox>("addrLineChBx")->setChecked(false);

    // Zone 1 had nothing but its sensor and goes with it; zone 2 keeps its number and does not
    // move up to fill the gap.
    QCOMPARE(Items(list), (QStringList{"Зона не выбрана", "Зона 2"}));
    QVERIFY(f.Find<QWidget>("areaLine1")->isHidden());
    QVERIFY(!f.Find<QWidget>("areaLine2")->isHidden());
    systemConfiguration saved = f.Saved();
    QVERIFY(!saved.GetMainConfiguration()->GetAddrZones()->AreaHasMembers(0));
    QVERIFY(!saved.GetMainConfiguration()->GetAddrZones()->IsEnabled());
    QVERIFY(saved.GetMainConfiguration()->GetAreas()->Exists(1));
}

void tst_MainWindowLoops::addressLoopNotOfferedToK35()
{
    OfflineWindow& f = Offline(deviceConfiguration::K35Panel);
    f.Load(systemConfiguration());
    QVERIFY(f.Find<QCheckBox>("addrLineChBx")->isHidden());
    QVERIFY(f.Find<QPushButton>("addAddrAreaBtn")->isHidden());
}

void tst_MainWindowLoops::copyAndPaste()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    systemConfiguration configuration;
    // A reference into the configuration, so the type and mode have to be set before Load() hands
    // it to the window.
    ZoneSettings& source = configuration.GetMainConfiguration()->GetZone(4);
    source.SetType(2);
    source.SetMode(1);
    f.Load(configuration);
    auto* label = f.Find<QLabel>("zoneCopyLabel");
    QCOMPARE(label->text(), QString("Пустой буфер"));
    // Pasting is locked until something has been copied.
    QVERIFY(!Row(f, 7)->findChild<QPushButton*>("pasteButton")->isEnabled());

    Row(f, 5)->findChild<QPushButton*>("copyButton")->click();
    QCOMPARE(label->text(), QString("Данные в буфере -> Шлейф 5"));
    QVERIFY(Row(f, 7)->findChild<QPushButton*>("pasteButton")->isEnabled());
    Row(f, 7)->findChild<QPushButton*>("pasteButton")->click();

    // Pasting does not use up the buffer: the label goes on naming loop 5, the source, and not
    // loop 7.
    QCOMPARE(label->text(), QString("Данные в буфере -> Шлейф 5"));
    systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetMainConfiguration()->GetZone(6).GetType(), 2);
    // Compared with the mode saved for loop 5 instead of the 1 set above, so the check is that the
    // two loops agree.
    QCOMPARE(saved.GetMainConfiguration()->GetZone(6).GetMode(), saved.GetMainConfiguration()->GetZone(4).GetMode());
}

WINDOW_TEST_MAIN(tst_MainWindowLoops)
#include "tst_MainWindowLoops.moc"
