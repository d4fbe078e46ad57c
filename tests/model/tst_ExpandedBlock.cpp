/*
 * Exercises ExpandedBlock::Encode and Decode, which turn an ExpandedSettings record into a
 * fixed-size byte block and back. Fixture supplies one handmade block and Prefilled a record that
 * differs from it in each compared field, so a decoded value can be told from one left alone.
 * Fields flattens a record into an ordered list, which lets the short-block test join a decoded
 * head to an untouched tail. The remaining tests alter single words or the switch byte and check
 * what reaches the record. Each test builds its own data, so they can run in any order.
 */
#include "model/ExpandedBlock.h"

#include <QTest>

#include <cstring>

namespace {

// Every field distinct, laid out by hand in block order.
QByteArray Fixture()
{
    // Words are low byte first, so 2c01 is 0x012c = 300. The switch byte 2d sits at offset 6,
    // followed by a zero byte; the address starts at 14, the 20-byte id at 18, the mask at 38, and
    // 76 zeros fill offsets 42 to 117.
    return QByteArray::fromHex("2c01" "1e00" "5a00" "2d" "00" "0100" "efbe" "0700" "c0a80102")
           + QByteArray("12345") + QByteArray(15, '\0')
           + QByteArray::fromHex("ffffff00") + QByteArray(76, '\0');
}

QByteArray Raw(const quint8 *bytes, int size)
{
    // The explicit size keeps zero bytes inside the array, which a terminated string would cut
    // off.
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

// The record's fields in block order, the six switches as one.
QList<QByteArray> Fields(const ExpandedSettings &s)
{
    // The switches share one byte of the block, so they are taken or kept together and count as a
    // single entry.
    const QByteArray switches = QByteArray::number(s.GetAddrZoneMode()) + QByteArray::number(s.GetLedMode())
                                + QByteArray::number(s.GetIndicEntTime()) + QByteArray::number(s.GetUsart())
                                + QByteArray::number(s.contactId) + QByteArray::number(s.tarkesh);
    // The order matters: the short-block test splits this list by index, so a new entry must go
    // where its bytes lie in the block.
    return {QByteArray::number(s.GetSzuTime()),
            QByteArray::number(s.GetSysLedPercent()),
            QByteArray::number(s.GetZoneLedPercent()),
            switches,
            QByteArray::number(s.GetGsmTech()),
            QByteArray::number(s.cidAccount),
            QByteArray::number(s.cidRepeatCount),
            Raw(s.reservePcnIp, 4).toHex(),
            Raw(s.tarkeshId, 20).toHex(),
            Raw(s.subnetMask, 4).toHex()};
}

ExpandedSettings Prefilled()
{
    // Switches not set here stay 0 and are 1 in the fixture, while the two set here are 0 there:
    // 010010 against 101101.
    ExpandedSettings s;
    s.SetSzuTime(10);
    s.SetSysLedPercent(50);
    s.SetZoneLedPercent(60);
    s.SetLedMode(1);
    s.contactId = 1;
    s.SetGsmTech(9);
    s.cidAccount = 0x1111;
    s.SetCidRepeatCount(3);
    std::memset(s.reservePcnIp, 1, sizeof s.reservePcnIp);
    std::memcpy(s.tarkeshId, "999", 3);
    std::memset(s.subnetMask, 10, sizeof s.subnetMask);
    return s;
}

} // namespace

class tst_ExpandedBlock : public QObject
{
    Q_OBJECT

private slots:
    void newRecordImage()
    {
        // A new record is not all zeros: both LED percentages are 100 (0x64) and the repeat count
        // at offset 12 is 2.
        QCOMPARE(ExpandedBlock::Encode(ExpandedSettings()),
                 QByteArray::fromHex("0000" "6400" "6400") + QByteArray(6, '\0') + QByteArray::fromHex("0200")
                     + QByteArray(104, '\0'));
    }

    void fixtureDecodesFieldByField()
    {
        const QByteArray fixture = Fixture();
        QCOMPARE(fixture.size(), ExpandedBlock::size);
        // Starting from a filled record proves that decoding also overwrites with zeros, as with
        // the LED mode and the bytes after the id's text.
        ExpandedSettings settings = Prefilled();
        ExpandedBlock::Decode(fixture, settings);
        QCOMPARE(settings.GetSzuTime(), quint16(300));
        QCOMPARE(settings.GetSysLedPercent(), quint16(30));
        QCOMPARE(settings.GetZoneLedPercent(), quint16(90));
        QCOMPARE(settings.GetAddrZoneMode(), quint8(1));
        QCOMPARE(settings.GetLedMode(), quint8(0));
        QCOMPARE(settings.GetIndicEntTime(), quint8(1));
        QCOMPARE(settings.GetUsart(), quint8(1));
        QCOMPARE(settings.contactId, quint8(0));
        QCOMPARE(settings.tarkesh, quint8(1));
        QCOMPARE(settings.GetGsmTech(), quint32(1));
        QCOMPARE(settings.cidAccount, quint16(0xBEEF));
        QCOMPARE(settings.cidRepeatCount, quint16(7));
        QCOMPARE(Raw(settings.reservePcnIp, 4), QByteArray::fromHex("c0a80102"));
        QCOMPARE(Raw(settings.tarkeshId, 20), QByteArray("12345") + QByteArray(15, '\0'));
        QCOMPARE(Raw(settings.subnetMask, 4), QByteArray::fromHex("ffffff00"));

        // The round trip also pins the zero byte at offset 7 and the zero tail, which no field
        // comparison covers.
        QCOMPARE(ExpandedBlock::Encode(settings), fixture);
    }

    void encoderKeepsOnlyTheLowWordOfTheGsmTechnology()
    {
        ExpandedSettings settings;
        settings.SetGsmTech(0x00030001);
        settings.SetUsart(2);
        const QByteArray block = ExpandedBlock::Encode(settings);
        // Offset 6 holds the switch byte, where Usart 2 shows up as 0x08; offset 8 holds 0x0001,
        // the upper word 0x0003 being dropped.
        QCOMPARE(block.mid(6, 4), QByteArray::fromHex("08000100"));
    }

    // Older devices send shorter blocks; what a block does not hold whole keeps its value.
    void shortBlocksAreReadInStages_data()
    {
        QTest::addColumn<int>("size");
        // Counts leading entries of the Fields list, not bytes or record members.
        QTest::addColumn<int>("fieldsTaken");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("4") << 4 << 1;
        QTest::newRow("5") << 5 << 1;
        // Both LED percentages arrive together: 4 or 5 bytes hold the first one whole, yet neither
        // is taken until 6.
        QTest::newRow("6") << 6 << 3;
        QTest::newRow("7") << 7 << 3;
        // The switches need the byte after them too, so 7 bytes are not enough.
        QTest::newRow("8") << 8 << 4;
        QTest::newRow("9") << 9 << 4;
        QTest::newRow("10") << 10 << 5;
        QTest::newRow("12") << 12 << 6;
        QTest::newRow("14") << 14 << 7;
        QTest::newRow("20") << 20 << 8;
        // One byte short of the whole mask, so the mask keeps all four of its old bytes.
        QTest::newRow("41") << 41 << 9;
        QTest::newRow("42") << 42 << 10;
        QTest::newRow("118") << 118 << 10;
        QTest::newRow("longer") << 200 << 10;
    }

    void shortBlocksAreReadInStages()
    {
        QFETCH(int, size);
        QFETCH(int, fieldsTaken);
        ExpandedSettings fromFixture;
        ExpandedBlock::Decode(Fixture(), fromFixture);
        const QList<QByteArray> taken = Fields(fromFixture);
        const QList<QByteArray> kept = Fields(Prefilled());

        ExpandedSettings settings = Prefilled();
        // The 82 filler bytes extend the 118-byte fixture to 200, so the longest row shows that
        // surplus bytes are ignored.
        ExpandedBlock::Decode((Fixture() + QByteArray(82, '\x55')).left(size), settings);
        QCOMPARE(Fields(settings), taken.mid(0, fieldsTaken) + kept.mid(fieldsTaken));
    }

    void decodedValuesPassTheSetters_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("szu");
        QTest::addColumn<int>("sysLed");
        QTest::addColumn<int>("zoneLed");
        QTest::addColumn<int>("repeats");
        // Each row replaces one word of the fixture; the other columns repeat the fixture's 300,
        // 30, 90 and 7.
        QTest::newRow("buzzer 65001") << 0 << 65001 << 0 << 30 << 90 << 7;
        // An LED percentage of 24 or 101 ends up as 100, not at the nearest limit, whereas repeat
        // counts are clamped to 2 through 15.
        QTest::newRow("system led 24") << 2 << 24 << 300 << 100 << 90 << 7;
        QTest::newRow("loop led 101") << 4 << 101 << 300 << 30 << 100 << 7;
        QTest::newRow("repeats 0") << 12 << 0 << 300 << 30 << 90 << 2;
        QTest::newRow("repeats 1") << 12 << 1 << 300 << 30 << 90 << 2;
        QTest::newRow("repeats 16") << 12 << 16 << 300 << 30 << 90 << 15;
        QTest::newRow("repeats 65535") << 12 << 65535 << 300 << 30 << 90 << 15;
    }

    void decodedValuesPassTheSetters()
    {
        QFETCH(int, offset);
        QFETCH(int, word);
        QFETCH(int, szu);
        QFETCH(int, sysLed);
        QFETCH(int, zoneLed);
        QFETCH(int, repeats);
        QByteArray block = Fixture();
        // The word is stored low byte first: 65001 is 0xFDE9, giving E9 and then FD.
        block[offset] = char(word & 0xFF);
        block[offset + 1] = char(word >> 8);
        ExpandedSettings settings;
        ExpandedBlock::Decode(block, settings);
        QCOMPARE(settings.GetSzuTime(), quint16(szu));
        QCOMPARE(settings.GetSysLedPercent(), quint16(sysLed));
        QCOMPARE(settings.GetZoneLedPercent(), quint16(zoneLed));
        QCOMPARE(settings.cidRepeatCount, quint16(repeats));
    }

    void switchByteTurnsEachSwitch()
    {
        ExpandedSettings settings;
        // These four start at 1 so that the clear bits have something to switch off; the other two
        // start at 0 and must be switched on.
        settings.SetAddrZoneMode(1);
        settings.SetLedMode(1);
        settings.SetIndicEntTime(1);
        settings.SetUsart(1);
        QByteArray block = Fixture();
        // 0x30 sets bits 4 and 5 only, which are contactId and tarkesh.
        block[6] = char(0x30);
        ExpandedBlock::Decode(block, settings);
        QCOMPARE(settings.GetAddrZoneMode(), quint8(0));
        QCOMPARE(settings.GetLedMode(), quint8(0));
        QCOMPARE(settings.GetIndicEntTime(), quint8(0));
        QCOMPARE(settings.GetUsart(), quint8(0));
        QCOMPARE(settings.contactId, quint8(1));
        QCOMPARE(settings.tarkesh, quint8(1));
    }
};

// The tests need no event loop, so no application object is created. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_ExpandedBlock)
#include "tst_ExpandedBlock.moc"
