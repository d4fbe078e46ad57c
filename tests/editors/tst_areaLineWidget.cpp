/*
 * Checks rows that assign loops or addressable sensors to zones, comparing button colours,
 * captions and the check box with the stored tables. A test first prepares the model and then
 * binds three rows to it, which also takes a snapshot of the device. From then on a row's
 * AreaChangeRequest leads to Carry, which hands that snapshot to CarryEdit, takes a new one and
 * redraws all three rows. Tests that change the model directly after binding call Carry
 * themselves.
 */
#include "app/DarkStyle.h"
#include "editors/areaLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "model/DeviceOffer.h"
#include "model/systemConfiguration.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Colours compares these with a button's palette for exact equality, so another shade in the
// widget reads as '?' and fails the test.
const QColor memberColour(29, 140, 16);
const QColor takenColour(0, 80, 255);
// Indices count from zero, so these rows carry the captions Зона 3, Зона 5 and Зона 7.
constexpr int zoneA = 2;
constexpr int zoneB = 4;
constexpr int zoneC = 6;

// Three zone rows of one device, shown and wired as the main window wires them: a click, or an edit
// told to Carry, is carried by the configuration, and then every row shows what it holds.
struct Zones
{
    // Members are initialised in the order of their declaration, so configuration must stay
    // declared before dev, and dev before the tables taken from it.
    Zones()
        : dev(*configuration.GetMainConfiguration()), loops(*dev.GetZones()), areas(*dev.GetAreas()),
          map(*dev.GetAddrZones())
    {
        // Every loop starts as type 1, mode 0, which a row captions as пожарный, so a test has to
        // set only the loops that differ.
        for (int k = 0; k < 24; ++k) {
            loops[k].SetDevType(ZoneSettings::KindCombined);
            loops[k].SetType(1);
            loops[k].SetMode(0);
        }
        for (auto* row : rows)
            QObject::connect(row, &areaLineWidget::AreaChangeRequest, [this] { Carry(); });
    }
    // Call it after the test has prepared its model: the snapshot taken at the end becomes the
    // starting state for the first Carry, so earlier changes do not count as an edit.
    void BindLoops()
    {
        const int zones[] = {zoneA, zoneB, zoneC};
        for (int i = 0; i < 3; ++i) {
            rows[i]->SetLoopLine(&loops, &areas, QString("Зона %1").arg(zones[i] + 1), quint16(zones[i]), "Шлейф", 24);
            rows[i]->show();
        }
        before = DeviceOffer(dev);
    }
    void BindSensors()
    {
        const int zones[] = {zoneA, zoneB, zoneC};
        for (int i = 0; i < 3; ++i) {
            rows[i]->SetSensorLine(&map, QString("Зона %1").arg(zones[i] + 1), quint16(zones[i]), "Датчик", 64);
            rows[i]->show();
        }
        before = DeviceOffer(dev);
    }
    // CarryEdit needs the state from before the edit, so the snapshot is renewed only after the
    // call; renewing it first would erase the difference. All rows are redrawn because taking a
    // member in one zone changes its colour in the others.
    void Carry()
    {
        configuration.CarryEdit(&dev, before);
        before = DeviceOffer(dev);
        for (auto* row : rows)
            row->Show();
    }
    // Members count from zero and object names from one, so member 23 is pushButton24.
    static QPushButton* Button(areaLineWidget* row, int member)
    {
        return row->findChild<QPushButton*>(QString("pushButton%1").arg(member + 1));
    }
    static QCheckBox* Box(areaLineWidget* row) { return row->findChild<QCheckBox*>("connectChkBx"); }
    // Each row's colour of the member: m member, t taken, d its own default.
    QString Colours(int member)
    {
        // Gives one letter per row in the order a, b, c: "mtt" means that zone 3 holds the member
        // and the other two rows show it as taken.
        QString colours;
        for (auto* row : rows) {
            const QColor c = Button(row, member)->palette().color(QPalette::Button);
            colours += c == memberColour ? 'm' : c == takenColour ? 't' : c == row->DefaultColour() ? 'd' : '?';
        }
        return colours;
    }

    systemConfiguration configuration;
    deviceConfiguration& dev;
    QVector<ZoneSettings>& loops;
    AreaSettings& areas;
    addrZoneSettings& map;
    // Default-constructed until a Bind method fills it, so binding has to come before the first
    // Carry.
    DeviceOffer before;
    areaLineWidget a, b, c;
    areaLineWidget* const rows[3] = {&a, &b, &c};
};

}

class tst_areaLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineTypeFollowsTheLastBinding();
    void takeTakeOverAndRelease();
    void bindingPaintsAndLabelsFromTheConfiguration();
    void linkedBoxNeedsTwoFireLoops();
    void confirmModeWritesTheDisarmFlagOfTheFirstTwelveZones();
    void aLoopTurnedTechnologicalLeavesEveryZone();
    void sensorLineOffersOnlySensorsWithAZoneKind();
    void sensorLinkedBoxNeedsTwoSensors();
    void announceMembersFreesTheRow();
};

void tst_areaLineWidget::initTestCase()
{
    // QApplication takes ownership of the style object, so nothing deletes it here.
    QApplication::setStyle(new DarkStyle);
}

// A new row already counts as a loop line. Null tables are enough because the type depends on
// which binding was called last.
void tst_areaLineWidget::lineTypeFollowsTheLastBinding()
{
    areaLineWidget row;
    QCOMPARE(row.GetLineType(), areaLineWidget::LoopLine);
    row.SetSensorLine(nullptr, "Зона 1", 0, "Датчик", 64);
    QCOMPARE(row.GetLineType(), areaLineWidget::SensorLine);
    row.SetLoopLine(nullptr, nullptr, "Зона 1", 0, "Шлейф", 24);
    QCOMPARE(row.GetLineType(), areaLineWidget::LoopLine);
}

// One loop passes through its whole cycle: free, held by zone 3, moved to zone 5 by a single click
// there, and free again after a click on its holder.
void tst_areaLineWidget::takeTakeOverAndRelease()
{
    Zones z;
    z.BindLoops();
    QVERIFY(QTest::qWaitForWindowExposed(&z.a));
    QCOMPARE(z.Colours(0), QString("ddd"));
    // Created after binding, so it counts requests from the click alone. One click must give one
    // request even though Carry redraws the row in response.
    QSignalSpy changeA(&z.a, &areaLineWidget::AreaChangeRequest);

    Zones::Button(&z.a, 0)->click();
    QVERIFY(z.areas.GetZones(zoneA).testBit(0));
    QVERIFY(z.areas.Exists(zoneA));
    QCOMPARE(z.Colours(0), QString("mtt"));
    QCOMPARE(changeA.count(), 1);

    Zones::Button(&z.b, 0)->click();
    // The loop was the only member of zone 3, so losing it to zone 5 also ends zone 3's existence.
    QVERIFY(!z.areas.GetZones(zoneA).testBit(0));
    QVERIFY(!z.areas.Exists(zoneA));
    QVERIFY(z.areas.GetZones(zoneB).testBit(0));
    QCOMPARE(z.Colours(0), QString("tmt"));

    Zones::Button(&z.b, 0)->click();
    QVERIFY(!z.areas.Exists(zoneB));
    QCOMPARE(z.Colours(0), QString("ddd"));
}

void tst_areaLineWidget::bindingPaintsAndLabelsFromTheConfiguration()
{
    Zones z;
    // Set before binding, so the first drawing has to show them: loop 5 is off by its type, loop 6
    // has a mode that no zone can take, and loop 7 stays selectable in mode 3.
    z.loops[4].SetType(0);
    z.loops[5].SetMode(8);
    z.loops[6].SetMode(3);
    z.areas.SetZone(zoneB, 1, true);
    z.BindLoops();
    QCOMPARE(z.Colours(1), QString("tmt"));
    QCOMPARE(Zones::Button(&z.a, 0)->text(), QString("Шлейф 1 \nпожарный"));
    QCOMPARE(Zones::Button(&z.a, 4)->text(), QString("Шлейф 5 \nотключен"));
    QVERIFY(!Zones::Button(&z.a, 4)->isEnabled());
    QCOMPARE(Zones::Button(&z.a, 5)->text(), QString("Шлейф 6 \nкнопка СКД"));
    QVERIFY(!Zones::Button(&z.a, 5)->isEnabled());
    QCOMPARE(Zones::Button(&z.a, 6)->text(), QString("Шлейф 7 \nохранный"));
    QVERIFY(Zones::Button(&z.a, 6)->isEnabled());
    // With 24 loops bound, index 23 is the last button in use and index 24 the first hidden one.
    QVERIFY(!Zones::Button(&z.a, 23)->isHidden());
    QVERIFY(Zones::Button(&z.a, 24)->isHidden());

    // A loop the device does not offer reads as one switched off, its membership shown as held.
    z.b.SetBoardLoops(~0u << 2);
    // The mask ~0u << 2 has bits 0 and 1 clear, which leaves out loops 1 and 2. Loop 2 belongs to
    // zone 5, so its disabled button keeps the member colour.
    QCOMPARE(Zones::Button(&z.b, 1)->text(), QString("Шлейф 2 \nотключен"));
    QVERIFY(!Zones::Button(&z.b, 1)->isEnabled());
    QCOMPARE(Zones::Button(&z.b, 1)->palette().color(QPalette::Button), memberColour);
}

void tst_areaLineWidget::linkedBoxNeedsTwoFireLoops()
{
    Zones z;
    // Loop 1 stays in mode 0 and loop 2 goes to mode 3, so zone 3 has two members but only one
    // fire loop.
    z.loops[1].SetMode(3);
    z.areas.SetZone(zoneA, 0, true);
    z.areas.SetZone(zoneA, 1, true);
    z.areas.SetLinked(zoneA, true);
    z.BindLoops();
    QCheckBox* box = Zones::Box(&z.a);
    QCOMPARE(box->text(), QString("Связанные\n  шлейфы"));
    // Shown as stored, and kept: only an edit of the zone drops it.
    QVERIFY(box->isChecked());
    QVERIFY(!box->isEnabled());
    QVERIFY(z.areas.IsLinked(zoneA));

    // Loop 3 is in mode 0, so it brings the number of fire loops to two and enables the box; the
    // stored flag stays as it was.
    Zones::Button(&z.a, 2)->click();
    QVERIFY(box->isEnabled());
    QVERIFY(z.areas.IsLinked(zoneA));
    box->click();
    QVERIFY(!z.areas.IsLinked(zoneA));
    box->click();
    QVERIFY(z.areas.IsLinked(zoneA));

    // Taking loop 3 out leaves one fire loop. This time the zone itself is edited, so the flag is
    // cleared in the model too.
    Zones::Button(&z.a, 2)->click();
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    QVERIFY(!z.areas.IsLinked(zoneA));

    // A member's new mode gives the zone its second fire loop, or takes it: the flag as stored.
    z.areas.SetLinked(zoneA, true);
    // Loops 1 and 2 are the members now: with loop 2 in mode 0 there are two fire loops, and back
    // in mode 3 there is one.
    z.loops[1].SetMode(0);
    z.Carry();
    QVERIFY(box->isEnabled());
    QVERIFY(box->isChecked());
    z.loops[1].SetMode(3);
    z.Carry();
    QVERIFY(!box->isEnabled());
    QVERIFY(box->isChecked());
    QVERIFY(z.areas.IsLinked(zoneA));
}

void tst_areaLineWidget::confirmModeWritesTheDisarmFlagOfTheFirstTwelveZones()
{
    Zones z;
    z.BindLoops();
    z.a.SetConnectMode(true);
    // Index 12 is the thirteenth zone, the first one that has no disarm flag.
    z.c.SetLoopLine(&z.loops, &z.areas, "Зона 13", 12, "Шлейф", 12);
    z.c.SetConnectMode(true);
    QCheckBox* box = Zones::Box(&z.a);
    QCOMPARE(box->text(), QString("Подтверждение\n снятия"));
    QVERIFY(box->isEnabled());
    // In this mode the box is enabled for a zone without members, and taking a member later leaves
    // its state alone.
    box->click();
    QVERIFY(z.areas.IsDisarmConfirm(zoneA));
    QVERIFY(!z.areas.IsLinked(zoneA));
    Zones::Button(&z.a, 0)->click();
    QVERIFY(box->isEnabled());
    QVERIFY(box->isChecked());

    Zones::Box(&z.c)->click();
    QVERIFY(!z.areas.IsDisarmConfirm(12));
    // Zone index 2 gives 1 << 2 = 4 in the first of the four bytes. The others stay zero, so the
    // click for index 12 left no trace.
    QCOMPARE(z.areas.EncodeDisarmConfirm(), QByteArray::fromHex("04000000"));
    QVERIFY(Zones::Button(&z.c, 11)->isVisible());
    QVERIFY(Zones::Button(&z.c, 12)->isHidden());

    z.a.SetConnectMode(false);
    QCOMPARE(box->text(), QString("Связанные\n  шлейфы"));
}

void tst_areaLineWidget::aLoopTurnedTechnologicalLeavesEveryZone()
{
    Zones z;
    // Loop 4 is the one to be changed. Loop 6 in zone 5 is there to show that the edit leaves
    // other members in place.
    z.areas.SetZone(zoneA, 3, true);
    z.areas.SetZone(zoneB, 5, true);
    z.BindLoops();
    zoneLineWidget loopRow;
    loopRow.SetCaption("Шлейф 4", 3);
    loopRow.SetSettings(z.loops[3], 2);
    // The edit comes from a loop's own editor and not from a zone row, so its signal has to be
    // wired to Carry here.
    connect(&loopRow, &zoneLineWidget::ZoneModeTypeChanged, [&z] { z.Carry(); });

    auto* mode = loopRow.findChild<QComboBox*>("cmBx2");
    mode->setCurrentIndex(mode->findText("Технологический"));
    for (auto* row : z.rows) {
        QCOMPARE(Zones::Button(row, 3)->text(), QString("Шлейф 4 \nтехнологический"));
        QVERIFY(!Zones::Button(row, 3)->isEnabled());
    }
    QCOMPARE(z.Colours(3), QString("ddd"));
    QVERIFY(!z.areas.GetZones(zoneA).testBit(3));
    QVERIFY(!z.areas.Exists(zoneA));
    QVERIFY(z.areas.GetZones(zoneB).testBit(5));
    QCOMPARE(z.Colours(5), QString("tmt"));
}

void tst_areaLineWidget::sensorLineOffersOnlySensorsWithAZoneKind()
{
    Zones z;
    z.map.SetEnabled(true);
    // Codes and captions run in parallel: the first four sensors can join a zone, while the last
    // four read as отключен and are disabled.
    const int codes[] = {1, 2, 4, 128, 8, 16, 32, 0};
    const char* const kinds[] = {"дымовой", "тепловой", "ручной", "охр.метка", "отключен", "отключен", "отключен",
                                 "отключен"};
    for (int i = 0; i < 8; ++i)
        z.map.SetSensorType(addrZoneSettings::AddrSensorType(codes[i]), quint16(i));
    z.BindSensors();
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(Zones::Button(&z.a, i)->text(), QString("Датчик %1 \n%2").arg(i + 1).arg(kinds[i]));
        QCOMPARE(Zones::Button(&z.a, i)->isEnabled(), i < 4);
    }
    QVERIFY(!Zones::Button(&z.a, 63)->isHidden());
    QVERIFY(Zones::Button(&z.a, 64)->isHidden());
    QCOMPARE(Zones::Box(&z.a)->text(), QString("Пожар от\nдвух датчиков"));

    Zones::Button(&z.a, 0)->click();
    // Members form a bit mask by sensor index, so sensor 1 alone gives the value 1.
    QCOMPARE(z.map.GetAreaMembers(zoneA), quint64(1));
    QCOMPARE(z.Colours(0), QString("mtt"));
    // A flame sensor cannot belong to a zone, so carrying this change removes it, and zone 3 is
    // left without members.
    z.map.SetSensorType(addrZoneSettings::FlameSensor, 0);
    z.Carry();
    QVERIFY(!z.map.AreaHasMembers(zoneA));
    QCOMPARE(z.Colours(0), QString("ddd"));
}

void tst_areaLineWidget::sensorLinkedBoxNeedsTwoSensors()
{
    Zones z;
    z.map.SetEnabled(true);
    z.map.SetSensorType(addrZoneSettings::SmokeSensor, 0);
    z.map.SetSensorType(addrZoneSettings::HeatSensor, 1);
    z.map.SetMember(zoneA, 0, true);
    z.map.SetLinked(zoneA, true);
    z.BindSensors();
    QCheckBox* box = Zones::Box(&z.a);
    QVERIFY(!box->isEnabled());
    QVERIFY(box->isChecked());
    QVERIFY(z.map.IsLinked(zoneA));

    Zones::Button(&z.a, 1)->click();
    QVERIFY(box->isEnabled());
    QVERIFY(z.map.IsLinked(zoneA));
    // A loop row does not take a sensor row's news.
    z.b.SetLoopLine(&z.loops, &z.areas, "Зона 5", zoneB, "Шлейф", 24);
    // Zone 7 takes sensor 2 from zone 3, which falls back to one sensor and loses its linked flag.
    // Row b shows loops by now, so its button at the same index keeps the default colour.
    Zones::Button(&z.c, 1)->click();
    QCOMPARE(Zones::Button(&z.b, 1)->palette().color(QPalette::Button), z.b.DefaultColour());
    QVERIFY(!((z.map.GetAreaMembers(zoneA) >> 1) & 1));
    QVERIFY(!box->isEnabled());
    QVERIFY(!z.map.IsLinked(zoneA));
}

void tst_areaLineWidget::announceMembersFreesTheRow()
{
    Zones z;
    z.areas.SetZone(zoneA, 0, true);
    z.areas.SetZone(zoneA, 7, true);
    z.BindLoops();
    z.a.SetConnectMode(true);
    // The zone is deleted from the table before the row announces its former members, and Carry
    // then redraws all rows without loops 1 and 8.
    z.areas.DeleteArea(zoneA);
    z.a.AnnounceMembers();
    z.Carry();
    QCOMPARE(z.Colours(0), QString("ddd"));
    QCOMPARE(z.Colours(7), QString("ddd"));
    QVERIFY(Zones::Button(&z.a, 24)->isHidden());
    QVERIFY(Zones::Button(&z.a, 71)->isHidden());
    // Disarm-confirmation mode is off again: the box writes the linked flag.
    z.a.SetLoopLine(&z.loops, &z.areas, "Зона 3", zoneA, "Шлейф", 24);
    // Two fire loops go in first because the linked box is disabled with fewer, and a click on a
    // disabled box does nothing.
    Zones::Button(&z.a, 0)->click();
    Zones::Button(&z.a, 1)->click();
    Zones::Box(&z.a)->click();
    QVERIFY(z.areas.IsLinked(zoneA));
    QVERIFY(!z.areas.IsDisarmConfirm(zoneA));
}

// The moc include after the macro is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_areaLineWidget)
#include "tst_areaLineWidget.moc"
