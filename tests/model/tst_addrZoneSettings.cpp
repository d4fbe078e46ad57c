/*
 * Checks addrZoneSettings, which keeps sensor types, zone members and linked flags for one address
 * loop, against the exact bytes it encodes and decodes. Setters are judged through Encode() and
 * getters through values set just before or decoded from Fixture(), so both directions rest on one
 * block layout. The record also has an on/off state that decides what Encode() and the zone
 * queries show, and for this reason the tests call SetEnabled(true) before they look at stored
 * data. Each test builds its own record and shares nothing but the fixture function and the block
 * size.
 */
#include "model/addrZoneSettings.h"

#include <QTest>

namespace {

// 64 sensor type bytes, then 24 zones of 8 member bytes, then 4 bytes of linked flags: 64 + 192 +
// 4 = 260.
const int blockSize = 260;

// Every field distinct: sensor types, member sets and linked flags.
QByteArray Fixture()
{
    // The closing 0 leaves every eighth address without a sensor, so address 63 (63 % 8 = 7)
    // decodes as NoSensor and address 61 as the type with value 32.
    static const quint8 kinds[] = {1, 2, 4, 8, 16, 32, 128, 0};
    QByteArray block;
    for (int n = 0; n < 64; ++n)
        block += char(kinds[n % 8]);
    // Member bytes run from 1 to 192 without a repeat, so a set read from a wrong offset cannot
    // match. Zone 23 starts at 23 * 8 + 1 = 0xB9 and ends at 0xC0.
    for (int a = 0; a < 24; ++a) {
        for (int byte = 0; byte < 8; ++byte)
            block += char(a * 8 + byte + 1);
    }
    return block + QByteArray::fromHex("a1b2c300");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data() slot once for each
// of its rows.
class tst_addrZoneSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each setter on an enabled, empty record changes exactly one byte of its block, or none
    // when an index is out of range.
    void setters_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("byte");
        // An offset of -1 marks a call that must change nothing. For members the offset is 64 +
        // zone * 8 + address / 8 and the bit is address % 8: zone 5, address 40 gives 64 + 40 + 5
        // = 109, bit 0. Linked flags start at 256, so zone 23 is bit 7 of byte 258.
        QTest::newRow("type of address 0") << "SetSensorType" << 0 << 0 << 0 << 16;
        QTest::newRow("type of address 63") << "SetSensorType" << 0 << 63 << 63 << 16;
        QTest::newRow("type of address 64") << "SetSensorType" << 0 << 64 << -1 << 0;
        // 0xFFFF is what -1 becomes as a quint16, the form in which a "none" index reaches the
        // setters.
        QTest::newRow("type of address -1") << "SetSensorType" << 0 << 0xFFFF << -1 << 0;
        QTest::newRow("member 0 of zone 0") << "SetMember" << 0 << 0 << 64 << 0x01;
        QTest::newRow("member 40 of zone 5") << "SetMember" << 5 << 40 << 109 << 0x01;
        QTest::newRow("member 63 of zone 23") << "SetMember" << 23 << 63 << 255 << 0x80;
        QTest::newRow("member 64 of zone 3") << "SetMember" << 3 << 64 << -1 << 0;
        QTest::newRow("member 0 of zone 24") << "SetMember" << 24 << 0 << -1 << 0;
        QTest::newRow("linked zone 0") << "SetLinked" << 0 << 0 << 256 << 0x01;
        QTest::newRow("linked zone 23") << "SetLinked" << 23 << 0 << 258 << 0x80;
        QTest::newRow("linked zone 24") << "SetLinked" << 24 << 0 << -1 << 0;
        QTest::newRow("linked zone -1") << "SetLinked" << 0xFFFF << 0 << -1 << 0;
    }

    void setters()
    {
        QFETCH(QString, setter);
        QFETCH(int, area);
        QFETCH(int, address);
        QFETCH(int, offset);
        QFETCH(int, byte);
        addrZoneSettings zones;
        // Without this the block would encode as zeros and the rows that expect a changed byte
        // would fail.
        zones.SetEnabled(true);
        if (setter == "SetSensorType")
            zones.SetSensorType(addrZoneSettings::FlameSensor, quint16(address));
        else if (setter == "SetMember")
            zones.SetMember(quint16(area), quint16(address), true);
        else
            zones.SetLinked(quint16(area), true);

        // Comparing the whole block also catches a setter that writes a second byte elsewhere.
        QByteArray expected(blockSize, '\0');
        if (offset >= 0)
            expected[offset] = char(byte);
        QCOMPARE(zones.Encode(), expected);
    }

    void gettersOutOfRange()
    {
        addrZoneSettings zones;
        zones.SetEnabled(true);
        zones.SetSensorType(addrZoneSettings::SecurityTag, 0);
        zones.SetMember(0, 5, true);
        zones.SetLinked(0, true);
        QCOMPARE(zones.GetSensorType(0), addrZoneSettings::SecurityTag);
        QCOMPARE(zones.GetSensorType(64), addrZoneSettings::NoSensor);
        QCOMPARE(zones.GetAreaMembers(0), quint64(1) << 5);
        QCOMPARE(zones.GetAreaMembers(24), quint64(0));
        QVERIFY(zones.AreaHasMembers(0));
        QVERIFY(!zones.AreaHasMembers(24));
        QVERIFY(zones.IsLinked(0));
        QVERIFY(!zones.IsLinked(24));
    }

    void membersAndUsedZones()
    {
        addrZoneSettings zones;
        zones.SetEnabled(true);
        zones.SetMember(2, 0, true);
        zones.SetMember(2, 63, true);
        zones.SetMember(23, 7, true);
        QCOMPARE(zones.GetAreaMembers(2), (quint64(1) << 63) | 1);
        // Bits 23 and 2: a zone counts as used while it has at least one member.
        QCOMPARE(zones.GetUsedAreas(), quint32(0x800004));
        zones.SetMember(2, 0, false);
        QCOMPARE(zones.GetAreaMembers(2), quint64(1) << 63);
        zones.ClearArea(2);
        // Zone 24 is one past the last, so this call must leave zone 23 in place, as the check on
        // used zones confirms.
        zones.ClearArea(24);
        QVERIFY(!zones.AreaHasMembers(2));
        QCOMPARE(zones.GetUsedAreas(), quint32(0x800000));
    }

    // A sensor belongs to one zone at most; a zone of two sensors may fire only from two of them.
    void takenSensorLeavesEveryOtherZone()
    {
        addrZoneSettings zones;
        zones.SetEnabled(true);
        zones.SetMember(2, 5, true);
        zones.SetMember(2, 6, true);
        zones.SetMember(4, 9, true);
        QVERIFY(zones.MayLink(2));
        // Sensor 5 moves from zone 2 to zone 4, which leaves zone 2 with sensor 6 alone and zone 4
        // with 5 and 9; MayLink() swaps its answer for both.
        zones.TakeMember(4, 5);
        QCOMPARE(zones.GetAreaMembers(2), quint64(1) << 6);
        QCOMPARE(zones.GetAreaMembers(4), quint64(1) << 5 | quint64(1) << 9);
        QVERIFY(!zones.MayLink(2));
        QVERIFY(zones.MayLink(4));
        // The target is checked before anything is removed: with a zone or address out of range,
        // sensor 9 has to stay where it is.
        zones.TakeMember(24, 9);
        zones.TakeMember(4, 64);
        QCOMPARE(zones.GetAreaMembers(4), quint64(1) << 5 | quint64(1) << 9);
        QVERIFY(!zones.MayLink(24));
    }

    void zonesTakeFourSensorKinds()
    {
        QList<int> taken;
        // Walks every byte value, so combinations of type bits are refused too. The list fills in
        // ascending order, and the expected list has to follow the numeric values.
        for (int type = 0; type < 256; ++type) {
            if (addrZoneSettings::AreaSensor(type))
                taken << type;
        }
        QCOMPARE(taken, (QList<int>{addrZoneSettings::SmokeSensor, addrZoneSettings::HeatSensor,
                                    addrZoneSettings::ManualCallPoint, addrZoneSettings::SecurityTag}));
    }

    void switchingOffForgetsEverything()
    {
        addrZoneSettings zones;
        QVERIFY(zones.Decode(Fixture()));
        QVERIFY(zones.IsEnabled());
        // Switching off clears the stored data, not just the flag, so switching on again starts
        // from an empty record.
        zones.SetEnabled(false);
        QVERIFY(!zones.IsEnabled());
        QCOMPARE(zones.Encode(), QByteArray(blockSize, '\0'));
        zones.SetEnabled(true);
        QVERIFY(zones.IsEnabled());
        QCOMPARE(zones.Encode(), QByteArray(blockSize, '\0'));
        QCOMPARE(zones.GetUsedAreas(), quint32(0));
    }

    // What a map that is off holds is not offered anywhere: the write sends zeros. Switched on,
    // the map holds it again.
    void disabledRecordEncodesZerosWhateverItHolds()
    {
        addrZoneSettings zones;
        // Setters store data while the record is off, and only the outputs hide it. The clearing
        // is done by SetEnabled(false), which is not called here.
        zones.SetMember(4, 4, true);
        zones.SetLinked(4, true);
        QVERIFY(!zones.IsEnabled());
        QCOMPARE(zones.Encode(), QByteArray(blockSize, '\0'));
        QVERIFY(!zones.AreaHasMembers(4));
        QCOMPARE(zones.GetUsedAreas(), quint32(0));
        zones.SetEnabled(true);
        QCOMPARE(zones.GetUsedAreas(), quint32(1) << 4);
    }

    void fixtureDecodesFieldByField()
    {
        const QByteArray fixture = Fixture();
        QCOMPARE(fixture.size(), blockSize);
        addrZoneSettings zones;
        QVERIFY(zones.Decode(fixture));
        QVERIFY(zones.IsEnabled());
        QCOMPARE(zones.GetSensorType(0), addrZoneSettings::SmokeSensor);
        QCOMPARE(zones.GetSensorType(6), addrZoneSettings::SecurityTag);
        QCOMPARE(zones.GetSensorType(61), addrZoneSettings::LoopModule);
        QCOMPARE(zones.GetSensorType(63), addrZoneSettings::NoSensor);
        // Member bytes are little-endian: address 0 is the lowest bit of the zone's first byte.
        QCOMPARE(zones.GetAreaMembers(0), quint64(0x0807060504030201));
        QCOMPARE(zones.GetAreaMembers(23), quint64(0xC0BFBEBDBCBBBAB9));
        QCOMPARE(zones.GetUsedAreas(), quint32(0xFFFFFF));
        // The first linked byte, 0xA1, has bits 0, 5 and 7 set, so zone 0 is linked and zone 2 is
        // not; 0xC3 in the third byte has bit 7 set for zone 23.
        QVERIFY(zones.IsLinked(0));
        QVERIFY(!zones.IsLinked(2));
        QVERIFY(zones.IsLinked(23));
        QCOMPARE(zones.Encode(), fixture);
    }

    void enabledFollowsTheSensorTypes_data()
    {
        QTest::addColumn<int>("typedAddress");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no type") << -1 << false;
        QTest::newRow("only address 63") << 63 << true;
        QTest::newRow("only address 0") << 0 << true;
    }

    void enabledFollowsTheSensorTypes()
    {
        QFETCH(int, typedAddress);
        QFETCH(bool, enabled);
        QByteArray block = Fixture();
        block.replace(0, 64, QByteArray(64, '\0'));
        if (typedAddress >= 0)
            block[typedAddress] = char(addrZoneSettings::HeatSensor);
        addrZoneSettings zones;
        // Starting from an enabled record makes the "no type" row show that Decode() also switches
        // a record off.
        zones.SetEnabled(true);
        QVERIFY(zones.Decode(block));
        QCOMPARE(zones.IsEnabled(), enabled);
        QVERIFY(zones.IsLinked(0));
        // Decode() keeps members and flags even when it leaves the record off, so enabling it
        // brings back the whole block. Zone 5 starts at 5 * 8 + 1 = 0x29.
        zones.SetEnabled(true);
        QCOMPARE(zones.GetAreaMembers(5), quint64(0x302F2E2D2C2B2A29));
        QCOMPARE(zones.Encode(), block);
    }

    void acceptedSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("259") << 259 << false;
        QTest::newRow("260") << 260 << true;
        QTest::newRow("longer, tail ignored") << 300 << true;
    }

    void acceptedSizes()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        addrZoneSettings zones;
        zones.SetEnabled(true);
        // Gives the record content of its own, so a refused block that cleared or partly overwrote
        // it would show.
        zones.SetSensorType(addrZoneSettings::ManualCallPoint, 9);
        const QByteArray before = zones.Encode();
        QCOMPARE(zones.Decode((Fixture() + QByteArray(40, '\x11')).left(size)), accepted);
        QCOMPARE(zones.Encode(), accepted ? Fixture() : before);
    }
};

// Runs without an application object; the .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_addrZoneSettings)
#include "tst_addrZoneSettings.moc"
