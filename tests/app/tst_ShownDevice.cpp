/*
 * Checks which device configuration, start slot, bus address and version number ShownDevice
 * derives from a device type, a slot and a work mode. Where a case has a data function, the test
 * of the same name runs once for each of its rows. Nothing here needs a window or an application
 * object, and each configuration is created inside the run that uses it, so no state passes
 * between rows.
 */
#include "app/tabs/ShownDevice.h"
#include "model/systemConfiguration.h"

#include <QTest>

// The device the pages edit follows the connected type and, on a console, the chosen slot.
class tst_ShownDevice : public QObject
{
    Q_OBJECT

private slots:
    void followsTypeAndSlot_data();
    void followsTypeAndSlot();
    void startSlot_data();
    void startSlot();
    void busAddress();
    void version_data();
    void version();
};

void tst_ShownDevice::followsTypeAndSlot_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slot");
    // -1 for the panel's own configuration, -2 for none.
    QTest::addColumn<int>("shown");
    QTest::newRow("no type") << 0 << 0 << -2;
    QTest::newRow("K35 without a slot") << 7 << -1 << -1;
    QTest::newRow("fire panel, slot ignored") << 1 << 5 << -1;
    QTest::newRow("bootloader") << 9 << -1 << -1;
    // Types 5 and 6 read the slot as a device index, so -1 leaves nothing to show, while type 1
    // shows the main configuration even with slot 5.
    QTest::newRow("security console without a slot") << 5 << -1 << -2;
    QTest::newRow("security console, slot 2") << 5 << 2 << 2;
    QTest::newRow("combined console, slot 0") << 6 << 0 << 0;
    QTest::newRow("unknown type 10") << 10 << 2 << -2;
}

void tst_ShownDevice::followsTypeAndSlot()
{
    QFETCH(int, type);
    QFETCH(int, slot);
    QFETCH(int, shown);
    systemConfiguration configuration;
    // The pointers themselves are compared, so an equal copy would not pass. The cast sees only
    // slots from 0 up, since -2 and -1 are taken by the branches before it.
    const deviceConfiguration* expected = shown == -2   ? nullptr
                                          : shown == -1 ? configuration.GetMainConfiguration()
                                                        : configuration.GetDevice(quint16(shown));
    QCOMPARE(ShownDevice::Of(configuration, type, slot), expected);
}

void tst_ShownDevice::startSlot_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("start");
    QTest::newRow("fire panel without a choice") << 1 << -1 << 0;
    QTest::newRow("combined panel without a choice") << 3 << -1 << 0;
    QTest::newRow("K35 keeps no choice") << 7 << -1 << -1;
    QTest::newRow("console keeps no choice") << 4 << -1 << -1;
    QTest::newRow("a choice stays") << 2 << 3 << 3;
}

void tst_ShownDevice::startSlot()
{
    QFETCH(int, type);
    QFETCH(int, slot);
    QFETCH(int, start);
    QCOMPARE(ShownDevice::StartSlot(type, slot), start);
}

void tst_ShownDevice::busAddress()
{
    QCOMPARE(ShownDevice::BusAddress(4), quint16(4));
    // Of the numbers tried, 30 still comes back unchanged, and 31 already gives 0xFFFF.
    QCOMPARE(ShownDevice::BusAddress(30), quint16(30));
    QCOMPARE(ShownDevice::BusAddress(31), quint16(0xFFFF));
}

void tst_ShownDevice::version_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("version");
    QTest::newRow("connected: as reported") << 1 << 2 << 203;
    QTest::newRow("connected, nothing reported") << 7 << 2 << 0;
    QTest::newRow("offline fire panel") << 1 << 1 << 206;
    QTest::newRow("offline fire console") << 4 << 1 << 206;
    QTest::newRow("offline security panel") << 2 << 1 << 202;
    QTest::newRow("offline security console") << 5 << 1 << 202;
    QTest::newRow("offline K35") << 7 << 1 << 100;
    QTest::newRow("offline combined panel") << 3 << 1 << 200;
}

void tst_ShownDevice::version()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, version);
    // In mode 2 the report must come back as it is, 0 included. In mode 1 the report is 999, which
    // no row expects, so a version taken from the report would fail.
    const quint16 reported = mode == 2 ? quint16(version) : quint16(999);
    QCOMPARE(ShownDevice::Version(type, mode, reported), quint16(version));
}

QTEST_APPLESS_MAIN(tst_ShownDevice)
#include "tst_ShownDevice.moc"
