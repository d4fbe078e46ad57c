/*
 * Drives the zone commands of a main window in offline mode and checks the rows, the delete combo
 * box, the total label and the stored configuration against each other. A case takes the shared
 * window, fills the main configuration through Offline where it needs zones, and then calls Start,
 * which carries that configuration over the mode switch. Commands are called on the window
 * directly, not through its buttons. The window is reset after a case, so the next one can count
 * on a clean start.
 */
#include "app/MainWindow.h"
#include "app/tabs/ZonesTab.h"
#include "editors/areaLineWidget.h"

#include "FreshWindow.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

QString BoxText(const MessageBox* box)
{
    return box->findChild<QLabel*>("infoLabel")->text();
}

}

class tst_MainWindowZones : public QObject
{
    Q_OBJECT

private:
    // The shared window taken offline for the type, its configuration prepared by the caller before
    // the mode binds it: offline work starts on an empty device, and the prepared one then takes its
    // place, as an opened file's does.
    struct Offline
    {
        Offline(WindowFixture& shared, int type) : fixture(shared), window(shared.window), type(type) {}
        void Start()
        {
            // Copied by value before the mode is set, since the mode starts from an empty device
            // and the zones prepared by the case would be lost with it.
            const systemConfiguration prepared = window.Configuration();
            fixture.SetMode(type, 1);
            window.Configuration() = prepared;
            // Setting the mode again makes the window show the configuration just put back;
            // otherwise the tabs would still reflect the empty device.
            window.SetMode(MainWindow::ModeOffline, false);
        }
        ZonesTab& zones() { return *window.findChild<ZonesTab*>(); }
        QVector<MessageBox*> boxes() const { return window.State().openBoxes; }
        // Cases write through main() before Start and read through dev() after it, so a check
        // looks at the device the window is showing.
        deviceConfiguration& dev() { return *window.CurrentConfiguration(); }
        deviceConfiguration& main() { return *window.Configuration().GetMainConfiguration(); }
        QComboBox* combo() { return window.findChild<QComboBox*>("areaDelCmBx"); }
        QString total() { return window.findChild<QLabel*>("areaTotalLabel")->text(); }
        // Gives one character per row in row order, so position 0 is zone 1. A hidden row is '-'
        // whatever its type; a row in view is 'L' for a loop line and 'S' for another type.
        QString shownRows()
        {
            QString rows;
            for (areaLineWidget* row : zones().Rows())
                rows += row->isHidden() ? '-' : (row->GetLineType() == areaLineWidget::LoopLine ? 'L' : 'S');
            return rows;
        }
        WindowFixture& fixture;
        MainWindow& window;
        int type;
    };

    // One window for every case, brought back between them as a user resets it.
    SharedWindow<WindowFixture> shared;

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void k35AddsTwelveLoopZonesAndAllAddressZones();
    void fillShowsExistingZonesAndAddressZones();
    void zoneWithLoopsAndSensorsShowsItsLoops();
    void deleteRemovesTheChosenZone_data();
    void deleteRemovesTheChosenZone();
    void deleteWithoutAChoiceRefuses();
    void deleteAllLeavesTheEmptyList();
    void ackTimeIsStoredOnTheShownDevice();
};

void tst_MainWindowZones::initTestCase() { shared.Build(NoPorts()); }

void tst_MainWindowZones::cleanup()
{
    // An empty string means the window is back in its starting state; anything else fails the case
    // and is printed as the reason.
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowZones::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowZones::k35AddsTwelveLoopZonesAndAllAddressZones()
{
    Offline f(shared.Take(), deviceConfiguration::K35Panel);
    f.Start();
    QSignalSpy changed(&f.window, &MainWindow::AreaChanged);

    // One call more than the twelve loop zones that fit. The thirteenth adds no row, yet
    // AreaChanged is counted 13 times. The combo box also holds 13 items, because index 0 is the
    // entry for no choice, which puts zone 12 at index 12.
    for (int i = 0; i < 13; ++i)
        f.window.AreaAdd();
    QCOMPARE(f.shownRows(), QString("LLLLLLLLLLLL------------"));
    QCOMPARE(f.combo()->count(), 13);
    QCOMPARE(f.combo()->itemText(12), QString("Зона 12"));
    QCOMPARE(f.total(), QString("Количество активных зон: 12"));
    QCOMPARE(changed.count(), 13);

    // Address zones continue in rows 13 to 24, again with one call too many that must change
    // nothing.
    for (int i = 0; i < 13; ++i)
        f.window.AddrAreaAdd();
    QCOMPARE(f.shownRows(), QString("LLLLLLLLLLLLSSSSSSSSSSSS"));
    QCOMPARE(f.combo()->itemText(24), QString("Зона 24"));
    QCOMPARE(f.total(), QString("Количество активных зон: 24"));
}

void tst_MainWindowZones::fillShowsExistingZonesAndAddressZones()
{
    Offline f(shared.Take(), deviceConfiguration::FirePanel);
    // Zone indexes start at 0 and names at 1: indexes 0 and 5 appear as zones 1 and 6, and the
    // address member of index 7 as zone 8.
    f.main().GetAreas()->SetZone(0, 3, true);
    f.main().GetAreas()->SetZone(5, 0, true);
    f.main().SetAddressLoop(true);
    f.main().GetAddrZones()->SetMember(7, 10, true);
    f.Start();

    QCOMPARE(f.shownRows(), QString("L----L-S----------------"));
    QCOMPARE(Items(f.combo()), (QStringList{"Зона не выбрана", "Зона 1", "Зона 6", "Зона 8"}));
    QCOMPARE(f.total(), QString("Количество активных зон: 3"));
}

void tst_MainWindowZones::zoneWithLoopsAndSensorsShowsItsLoops()
{
    // Zone index 4 gets both a loop and a sensor; the loop decides the line type.
    Offline f(shared.Take(), deviceConfiguration::FirePanel);
    f.main().GetAreas()->SetZone(4, 1, true);
    f.main().SetAddressLoop(true);
    f.main().GetAddrZones()->SetMember(4, 2, true);
    f.Start();
    QCOMPARE(f.zones().Rows()[4]->GetLineType(), areaLineWidget::LoopLine);

    // Filling the lines by itself keeps the type but leaves the row hidden, so this call alone is
    // not enough to show a zone.
    f.zones().FillAreaLines();
    QCOMPARE(f.zones().Rows()[4]->GetLineType(), areaLineWidget::LoopLine);
    QVERIFY(f.zones().Rows()[4]->isHidden());
}

void tst_MainWindowZones::deleteRemovesTheChosenZone_data()
{
    QTest::addColumn<bool>("sensors");
    QTest::newRow("loop zone") << false;
    QTest::newRow("address zone") << true;
}

void tst_MainWindowZones::deleteRemovesTheChosenZone()
{
    QFETCH(bool, sensors);
    Offline f(shared.Take(), deviceConfiguration::FirePanel);
    f.main().GetAreas()->SetZone(0, 0, true);
    f.main().SetAddressLoop(true);
    // The zone to delete is built from a sensor or from a loop. Zone index 0 is a loop zone in
    // both rows and has to survive.
    if (sensors)
        f.main().GetAddrZones()->SetMember(2, 5, true);
    else
        f.main().GetAreas()->SetZone(2, 7, true);
    f.Start();
    QCOMPARE(f.total(), QString("Количество активных зон: 2"));

    f.combo()->setCurrentText("Зона 3");
    f.window.AreaDel();

    QCOMPARE(Items(f.combo()), (QStringList{"Зона не выбрана", "Зона 1"}));
    QVERIFY(f.zones().Rows()[2]->isHidden());
    // Both stores are checked in both data rows, so a zone left behind in either one is noticed.
    QVERIFY(!f.dev().GetAreas()->Exists(2));
    QVERIFY(!f.dev().GetAddrZones()->AreaHasMembers(2));
    QVERIFY(f.dev().GetAreas()->Exists(0));
    QCOMPARE(f.total(), QString("Количество активных зон: 1"));
    QVERIFY(!f.zones().ShownAreaMask().testBit(2));
}

void tst_MainWindowZones::deleteWithoutAChoiceRefuses()
{
    Offline f(shared.Take(), deviceConfiguration::SecurityPanel);
    f.Start();
    // With no zones at all the refusal has its own text, different from the one for a missing
    // choice below.
    f.window.AreaDel();
    QCOMPARE(f.boxes().size(), 1);
    QCOMPARE(BoxText(f.boxes().last()), QString("Зоны отсутствуют"));

    f.window.AreaAdd();
    // Chooses the "no zone" entry explicitly, so the case does not depend on what AreaAdd leaves
    // selected. The first box is still open, which is why two are counted next.
    f.combo()->setCurrentIndex(0);
    f.window.AreaDel();
    QCOMPARE(f.boxes().size(), 2);
    QCOMPARE(BoxText(f.boxes().last()), QString("Не выбрана зона для удаления"));
    QCOMPARE(f.combo()->count(), 2);
    QCOMPARE(f.shownRows().left(2), QString("L-"));
    QCOMPARE(f.total(), QString("Количество активных зон: 1"));
}

void tst_MainWindowZones::deleteAllLeavesTheEmptyList()
{
    Offline f(shared.Take(), deviceConfiguration::FirePanel);
    f.main().GetAreas()->SetZone(1, 1, true);
    f.main().SetAddressLoop(true);
    f.main().GetAddrZones()->SetMember(9, 1, true);
    f.Start();

    // One loop zone and one address zone exist here, so both stores have to be emptied; the entry
    // for no choice stays in the combo box.
    f.window.AreaDelAll();

    QCOMPARE(Items(f.combo()), QStringList{"Зона не выбрана"});
    QCOMPARE(f.total(), QString("Количество активных зон: 0"));
    QCOMPARE(f.shownRows(), QString(24, '-'));
    QVERIFY(!f.dev().GetAreas()->Exists(1));
    QVERIFY(!f.dev().GetAddrZones()->AreaHasMembers(9));
}

void tst_MainWindowZones::ackTimeIsStoredOnTheShownDevice()
{
    Offline f(shared.Take(), deviceConfiguration::K35Panel);
    // 121 is one above the 120 the spin box can show. Filling the box must not write its clamped
    // value back to the device.
    f.main().GetAreas()->SetAckTime(121);
    f.Start();
    // Shown at the box's end, kept as stored until the user sets one.
    QCOMPARE(WindowChild<QSpinBox>(f.window, "areaAckTimeSpinBx")->value(), 120);
    QCOMPARE(f.dev().GetAreas()->GetAckTime(), 121);

    // 65536 + 45 is 65581; the part above 16 bits is dropped and 45 is stored.
    f.window.AreaAckTimeChanged(65536 + 45);
    QCOMPARE(f.dev().GetAreas()->GetAckTime(), 45);
}

WINDOW_TEST_MAIN(tst_MainWindowZones)
#include "tst_MainWindowZones.moc"
