/*
 * Checks that the panel line editors and the panel records agree: a choice made in the combo boxes
 * must reach the record, and a stored record must come back as the right texts. Tests fill a small
 * in-memory installation, give the page the configuration and a panel number, then compare boxes
 * with stored entries. Where a test changes the configuration behind the page, it calls Show
 * before looking at the boxes again. Emptying lines that name something removed is the
 * configuration's work, not the page's, so such tests first carry or forget the edit. An
 * installation is declared before the page bound to it and so outlives it.
 */
#include "tests/fixtures/ComboItems.h"
#include "app/DarkStyle.h"
#include "editors/piuAutWidget.h"
#include "editors/piuLineWidget.h"
#include "model/DeviceOffer.h"
#include "model/systemConfiguration.h"

#include <QComboBox>
#include <QImage>
#include <QTest>

#include <functional>

namespace
{
using Entry = PiuSettings::LineEntry;

// Devices 1 and 5. Device 5 has loops 1 and 3, zone 2, relay 2, directions 1 and 4 and sensors at
// addresses 30, 31, 61, 62 and 63 (numbers 31, 32, 62, 63, 64); device 1 has loop 3 and direction 4.
struct Installation
{
    systemConfiguration configuration;

    // Indices here count from zero while the lists count from one: GetZone(2) is loop 3,
    // SetRelayType(1, 1) turns on relay 2, GetDir(3) is direction 4 and sensor address 30 appears
    // as number 31. AddDevice has to come before these settings because it switches the device's
    // loops and directions off.
    Installation()
    {
        AddDevice(1);
        AddDevice(5);
        deviceConfiguration* five = Device(5);
        five->GetZone(0).SetType(1);
        five->GetZone(2).SetType(1);
        five->GetAreas()->SetZone(1, 0, true);
        five->SetRelayType(1, 1);
        five->GetDir(0).SetMode(DirSettings::ModeAutomatic);
        five->GetDir(3).SetMode(DirSettings::ModeAutomatic);
        five->GetAddrZones()->SetEnabled(true);
        for (quint16 address : {30, 31, 61, 62, 63})
            five->GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, address);
        Device(1)->GetZone(2).SetType(1);
        Device(1)->GetDir(3).SetMode(DirSettings::ModeAutomatic);
    }
    // Switches off the loops and directions so that the expected lists do not depend on the
    // defaults of a new device. Calling it for a device already set up would wipe those settings.
    void AddDevice(int number)
    {
        configuration.GetDeviceMask().setBit(number - 1);
        deviceConfiguration* device = Device(number);
        for (ZoneSettings& loop : *device->GetZones())
            loop.SetType(0);
        for (DirSettings& dir : *device->GetDirs())
            dir.SetMode(DirSettings::ModeNone);
    }
    // Takes the number shown to the user, from one; the configuration and its device mask count
    // from zero, so device 5 is index 4 and bit 4.
    deviceConfiguration* Device(int number) { return configuration.GetDevice(quint16(number - 1)); }
    // An edit of a device carried to the records that name it, as the window carries one.
    void Carry(int number, const std::function<void()>& edit)
    {
        // The snapshot must be taken before the edit runs. CarryEdit receives it next to the
        // edited device, and one taken later would already show the new state.
        const DeviceOffer before(*Device(number));
        edit();
        configuration.CarryEdit(Device(number), before);
    }
    PiuSettings* Panel(int slot) { return configuration.GetPiu(quint16(slot)); }
};

// Finds a box by its position among the page's children, so the helpers below depend on creation
// order. Another combo box created between the lines' lists would shift every index after it.
QComboBox* Box(const QWidget& page, int index)
{
    return page.findChildren<QComboBox*>().at(index);
}
// Lines' lists in creation order: device list of line i at 2i, item list at 2i + 1.
QComboBox* DeviceBox(const QWidget& page, int line)
{
    return Box(page, 2 * line);
}
QComboBox* ItemBox(const QWidget& page, int line)
{
    return Box(page, 2 * line + 1);
}

// Entries in this file are written as number, type, device. The type selects what the number
// counts: 1 a loop, 3 a direction, 4 a zone and 5 to 7 sensors, so {4, 3, 5} is direction 4 of
// device 5.
bool Same(const Entry& a, const Entry& b)
{
    return a.number == b.number && a.type == b.type && a.device == b.device;
}

// The slot counts from zero and is passed on unchanged. The page works on the installation's own
// configuration, so later edits made through the installation are what its next Show displays.
void Bind(piuLineWidget& page, Installation& installation, int slot = 0)
{
    page.SetConfiguration(&installation.configuration);
    page.SetPiuNumber(slot);
}
}  // namespace

class tst_piuPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deviceChoiceListsItsItemsInGroups();
    void sensorEncoding_data();
    void sensorEncoding();
    void switchedOffLoopShownAsCarried();
    void devicesInsertedInOrderAndDeletedEverywhere();
    void refillShowsEveryEntryAndKeepsIt();
    void rebindingWithFewerDevices();
    void noPanelShowsNoLine();
    void autonomousLines();
    void autonomousDirectionDeleted();
    void painting();
};

void tst_piuPages::initTestCase()
{
    // The application takes ownership of the style. Setting it here, before the first test, lets
    // every page be built with it.
    QApplication::setStyle(new DarkStyle);
}

void tst_piuPages::deviceChoiceListsItsItemsInGroups()
{
    Installation installation;
    piuLineWidget page;
    Bind(page, installation);
    QCOMPARE(Items(DeviceBox(page, 6)), QStringList({"Не выбран", "Прибор 1", "Прибор 5"}));

    Choose(DeviceBox(page, 6), "Прибор 5");

    // A device chosen without an item is already stored, with number and type left at zero.
    QVERIFY(Same(installation.Panel(0)->GetLine(6), {0, 0, 5}));
    QCOMPARE(Items(ItemBox(page, 6)),
             QStringList({"Не выбран", "Шлейф 1", "Шлейф 3", "Зона 2", "Реле 2", "Направление 1", "Направление 4",
                          "Датчик 31", "Датчик 32", "Датчик 62", "Датчик 63", "Датчик 64"}));
    Choose(ItemBox(page, 6), "Направление 4");
    QVERIFY(Same(installation.Panel(0)->GetLine(6), {4, 3, 5}));
    Choose(ItemBox(page, 6), "Не выбран");
    // Taking the item back keeps the device, while taking the device back, as below, empties the
    // entry and leaves only the placeholder in the item list.
    QVERIFY(Same(installation.Panel(0)->GetLine(6), {0, 0, 5}));
    Choose(DeviceBox(page, 6), "Не выбран");
    QVERIFY(Same(installation.Panel(0)->GetLine(6), {0, 0, 0}));
    QCOMPARE(Items(ItemBox(page, 6)), QStringList({"Не выбран"}));

    // A relay given a function again goes before the directions.
    Choose(DeviceBox(page, 0), "Прибор 5");
    installation.Device(5)->SetRelayType(0, 1);
    page.Show();
    // Index 4 follows the placeholder, loops 1 and 3 and zone 2. Relay 2 held that place until
    // relay 1 was turned on.
    QCOMPARE(ItemBox(page, 0)->itemText(4), QString("Реле 1"));
}

void tst_piuPages::sensorEncoding_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    // A sensor's type steps up after every 31 numbers, and the stored number restarts at 1. Sensor
    // 62 is 31 in type 6 because 62 - 31 = 31, and sensor 64 is 2 in type 7 because 64 - 62 = 2.
    QTest::newRow("31") << "Датчик 31" << 5 << 31;
    QTest::newRow("32") << "Датчик 32" << 6 << 1;
    QTest::newRow("62") << "Датчик 62" << 6 << 31;
    QTest::newRow("63") << "Датчик 63" << 7 << 1;
    QTest::newRow("64") << "Датчик 64" << 7 << 2;
}

void tst_piuPages::sensorEncoding()
{
    QFETCH(QString, item);
    QFETCH(int, type);
    QFETCH(int, number);
    Installation installation;
    piuLineWidget page;
    Bind(page, installation);
    Choose(DeviceBox(page, 2), "Прибор 5");
    Choose(ItemBox(page, 2), item);
    QVERIFY(Same(installation.Panel(0)->GetLine(2), {quint8(number), quint8(type), 5}));

    // Going to another panel and back makes the page rebuild the line from its record, so this
    // checks decoding and not just text left in the box.
    page.SetPiuNumber(1);
    page.SetPiuNumber(0);
    QCOMPARE(ItemBox(page, 2)->currentText(), item);
    QVERIFY(Same(installation.Panel(0)->GetLine(2), {quint8(number), quint8(type), 5}));

    // The number starts after the seven characters of the word and its space; "Датчик 31" gives 31
    // and so address 30.
    const quint16 address = quint16(item.mid(7).toInt() - 1);
    installation.Carry(5, [&] { installation.Device(5)->GetAddrZones()->SetSensorType(addrZoneSettings::NoSensor, address); });
    page.Show();
    QCOMPARE(ItemBox(page, 2)->currentIndex(), 0);
    // Losing the sensor clears the whole entry, device included, unlike choosing the empty item by
    // hand.
    QVERIFY(Same(installation.Panel(0)->GetLine(2), {0, 0, 0}));
}

// A show only shows: the lines keep a loop switched off until the configuration carries the edit,
// which clears the edited device's lines alone.
void tst_piuPages::switchedOffLoopShownAsCarried()
{
    Installation installation;
    for (int slot = 0; slot < 6; ++slot) {
        installation.Panel(slot)->SetLine({3, 1, 5}, 0);
        installation.Panel(slot)->SetLine({3, 1, 1}, 1);
    }
    piuLineWidget page;
    Bind(page, installation);
    QCOMPARE(ItemBox(page, 0)->currentText(), QString("Шлейф 3"));

    installation.Device(5)->GetZone(2).SetType(0);
    page.Show();
    QCOMPARE(ItemBox(page, 0)->currentText(), QString("Шлейф 3"));
    QVERIFY(Same(installation.Panel(0)->GetLine(0), {3, 1, 5}));

    // The loop is turned on again first so that the snapshot inside Carry still has it and the
    // edit is a real change.
    installation.Device(5)->GetZone(2).SetType(1);
    installation.Carry(5, [&] { installation.Device(5)->GetZone(2).SetType(0); });
    page.Show();

    QCOMPARE(ItemBox(page, 0)->currentIndex(), 0);
    QCOMPARE(ItemBox(page, 0)->findText("Шлейф 3"), -1);
    QCOMPARE(ItemBox(page, 1)->currentText(), QString("Шлейф 3"));
    for (int slot = 0; slot < 6; ++slot) {
        QVERIFY(Same(installation.Panel(slot)->GetLine(0), {0, 0, 0}));
        QVERIFY(Same(installation.Panel(slot)->GetLine(1), {3, 1, 1}));
    }
}

// A device that left, once the configuration has forgotten it, leaves every line that named it.
void tst_piuPages::devicesInsertedInOrderAndDeletedEverywhere()
{
    Installation installation;
    installation.Panel(0)->SetLine({1, 3, 5}, 3);
    installation.Panel(4)->SetLine({1, 3, 5}, 9);
    installation.Panel(4)->SetLine({4, 3, 1}, 10);
    piuLineWidget page;
    Bind(page, installation);
    Choose(DeviceBox(page, 5), "Прибор 1");

    installation.AddDevice(3);
    page.Show();
    // A line far from the edited ones is read to show that the new device reaches its list too.
    // Device 3 moves device 5 from index 2 to index 3, so the selections checked next must follow
    // the device and not the old index.
    QCOMPARE(Items(DeviceBox(page, 100)), QStringList({"Не выбран", "Прибор 1", "Прибор 3", "Прибор 5"}));
    QCOMPARE(DeviceBox(page, 5)->currentText(), QString("Прибор 1"));
    QCOMPARE(DeviceBox(page, 3)->currentText(), QString("Прибор 5"));

    installation.configuration.GetDeviceMask().clearBit(4);
    // Index 4 is device 5. The mask bit alone takes the device out of the installation;
    // ForgetDevice empties the lines naming it, also on panel 4, which the page never showed.
    installation.configuration.ForgetDevice(4);
    page.Show();
    QCOMPARE(DeviceBox(page, 3)->currentIndex(), 0);
    QCOMPARE(Items(ItemBox(page, 3)), QStringList({"Не выбран"}));
    QCOMPARE(DeviceBox(page, 3)->findText("Прибор 5"), -1);
    QVERIFY(Same(installation.Panel(0)->GetLine(3), {0, 0, 0}));
    QVERIFY(Same(installation.Panel(4)->GetLine(9), {0, 0, 0}));
    QVERIFY(Same(installation.Panel(4)->GetLine(10), {4, 3, 1}));
}

// An entry whose device or item the lists do not offer is shown as it names them and kept.
void tst_piuPages::refillShowsEveryEntryAndKeepsIt()
{
    Installation installation;
    PiuSettings* panel = installation.Panel(2);
    panel->SetLine({2, 4, 5}, 0);   // zone 2 of device 5
    panel->SetLine({4, 3, 1}, 1);   // direction 4 of device 1
    panel->SetLine({0, 0, 5}, 2);   // a device without an item
    panel->SetLine({2, 1, 5}, 3);   // loop 2 is off
    panel->SetLine({1, 1, 2}, 4);   // device 2 is absent
    panel->SetLine({31, 6, 5}, 5);  // sensor 62
    piuLineWidget page;
    // The configuration comes first and the panel second, so the lines are filled from slot 2 and
    // not from the default one Bind would use.
    page.SetConfiguration(&installation.configuration);
    page.SetPiuNumber(2);

    QCOMPARE(ItemBox(page, 0)->currentText(), QString("Зона 2"));
    QCOMPARE(DeviceBox(page, 1)->currentText(), QString("Прибор 1"));
    QCOMPARE(ItemBox(page, 1)->currentText(), QString("Направление 4"));
    QCOMPARE(ItemBox(page, 5)->currentText(), QString("Датчик 62"));
    QVERIFY(Same(panel->GetLine(0), {2, 4, 5}));
    QVERIFY(Same(panel->GetLine(1), {4, 3, 1}));
    QVERIFY(Same(panel->GetLine(5), {31, 6, 5}));
    QVERIFY(Same(panel->GetLine(2), {0, 0, 5}));
    QCOMPARE(DeviceBox(page, 2)->currentText(), QString("Прибор 5"));
    QCOMPARE(ItemBox(page, 2)->currentIndex(), 0);
    QVERIFY(Same(panel->GetLine(3), {2, 1, 5}));
    QCOMPARE(ItemBox(page, 3)->currentText(), QString("Шлейф 2"));
    QVERIFY(Same(panel->GetLine(4), {1, 1, 2}));
    QCOMPARE(DeviceBox(page, 4)->currentText(), QString("Прибор 2"));
    QCOMPARE(ItemBox(page, 4)->currentText(), QString("Шлейф 1"));
}

void tst_piuPages::rebindingWithFewerDevices()
{
    Installation first;
    Installation second;
    second.configuration.GetDeviceMask().clearBit(0);
    second.Panel(0)->SetLine({1, 1, 5}, 0);
    second.Panel(0)->SetLine({3, 1, 1}, 1);
    piuLineWidget page;
    Bind(page, first);
    Choose(DeviceBox(page, 0), "Прибор 1");

    // Only the configuration is replaced. The page stays on slot 0 and must refill by itself,
    // without a call to Show.
    page.SetConfiguration(&second.configuration);

    QCOMPARE(Items(DeviceBox(page, 0)), QStringList({"Не выбран", "Прибор 5"}));
    QCOMPARE(ItemBox(page, 0)->currentText(), QString("Шлейф 1"));
    QVERIFY(Same(second.Panel(0)->GetLine(0), {1, 1, 5}));
    // This line names device 1, which the second configuration lacks, and still must not be
    // cleared by the refill.
    QVERIFY(Same(second.Panel(0)->GetLine(1), {3, 1, 1}));
    // The choice made before the switch stays in the first configuration, so refilling the boxes
    // did not write back into it.
    QVERIFY(Same(first.Panel(0)->GetLine(0), {0, 0, 1}));
}

// Without a panel no line names anything, whatever a panel shown before named, and nothing is
// stored; the device lists list the installation.
void tst_piuPages::noPanelShowsNoLine()
{
    Installation installation;
    installation.Panel(0)->SetLine({3, 1, 5}, 0);
    installation.Panel(0)->SetLine({3, 1, 1}, 1);
    piuLineWidget page;
    Bind(page, installation);

    page.SetPiuNumber(-1);
    installation.configuration.GetDeviceMask().clearBit(0);
    page.Show();

    for (int line : {0, 1}) {
        QCOMPARE(Items(DeviceBox(page, line)), QStringList({"Не выбран", "Прибор 5"}));
        QCOMPARE(DeviceBox(page, line)->currentIndex(), 0);
        QCOMPARE(Items(ItemBox(page, line)), QStringList({"Не выбран"}));
    }
    // With no panel there is nowhere to store a choice, so the record shown earlier must not
    // receive it.
    Choose(DeviceBox(page, 2), "Прибор 5");
    QVERIFY(Same(installation.Panel(0)->GetLine(0), {3, 1, 5}));
    QVERIFY(Same(installation.Panel(0)->GetLine(1), {3, 1, 1}));
    QVERIFY(Same(installation.Panel(0)->GetLine(2), {0, 0, 0}));
}

void tst_piuPages::autonomousLines()
{
    Installation installation;
    installation.AddDevice(3);
    installation.Device(3)->GetDir(1).SetMode(DirSettings::ModeManual);
    piuAutWidget page;
    page.SetConfiguration(&installation.configuration);
    page.SetPiuNumber(0);

    Choose(DeviceBox(page, 0), "Прибор 3");
    QCOMPARE(Items(ItemBox(page, 0)), QStringList({"Не выбран", "Направление 2"}));
    Choose(ItemBox(page, 0), "Направление 2");
    // The page was given 0 but edits slot 6, whereas 20 below is used as it stands. The high byte
    // holds the direction and the low byte the device, both from one: 0x0203 is direction 2 of
    // device 3, and 0x0003 is device 3 with no direction.
    QCOMPARE(installation.Panel(6)->GetAutLine(0), quint16(0x0203));
    Choose(ItemBox(page, 0), "Не выбран");
    QCOMPARE(installation.Panel(6)->GetAutLine(0), quint16(0x0003));
    Choose(DeviceBox(page, 0), "Не выбран");
    QCOMPARE(installation.Panel(6)->GetAutLine(0), quint16(0));

    installation.Panel(20)->SetAutLine(0x0405, 3);
    installation.Panel(20)->SetAutLine(0x0003, 4);
    page.SetPiuNumber(20);
    QCOMPARE(ItemBox(page, 3)->currentText(), QString("Направление 4"));
    QCOMPARE(installation.Panel(20)->GetAutLine(3), quint16(0x0405));
    QCOMPARE(DeviceBox(page, 4)->currentText(), QString("Прибор 3"));
    QCOMPARE(installation.Panel(20)->GetAutLine(4), quint16(0x0003));
}

void tst_piuPages::autonomousDirectionDeleted()
{
    Installation installation;
    for (int slot : {6, 20}) {
        installation.Panel(slot)->SetAutLine(0x0405, 0);
        installation.Panel(slot)->SetAutLine(0x0401, 1);
    }
    piuAutWidget page;
    page.SetConfiguration(&installation.configuration);
    page.SetPiuNumber(6);

    installation.Device(5)->ResetDir(3);
    installation.configuration.ForgetDirection(installation.Device(5), 3);
    page.Show();

    // The line the configuration emptied shows no device, as the write sends it.
    QCOMPARE(DeviceBox(page, 0)->currentText(), QString("Не выбран"));
    QCOMPARE(Items(ItemBox(page, 0)), QStringList({"Не выбран"}));
    for (int slot : {6, 20}) {
        QCOMPARE(installation.Panel(slot)->GetAutLine(0), quint16(0));
        QCOMPARE(installation.Panel(slot)->GetAutLine(1), quint16(0x0401));
    }
}

void tst_piuPages::painting()
{
    piuLineWidget page;
    QImage image(page.size(), QImage::Format_RGB32);
    // A new image has undefined contents; the black fill makes a spot the page does not paint fail
    // the comparison reliably. No configuration is set, so painting has to work without one.
    image.fill(Qt::black);
    page.render(&image);
    // The left edge of line 1's number box.
    QCOMPARE(QColor(image.pixel(15, 15)), QColor(0, 180, 255));
}

// Supplies main with an application object, which must exist before any widget. The moc output is
// included below because the test class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_piuPages)
#include "tst_piuPages.moc"
