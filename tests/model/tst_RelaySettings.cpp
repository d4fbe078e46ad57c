/*
 * Tests the limits in the RelaySettings setters and the block formats that RelayBlocks reads and
 * writes. The main block carries function, delay, duration and mask; the mode block carries
 * repeat, mode, on and off times and pause, and decoding one must leave the fields of the other
 * alone. Both exist in a full form for 10 relays and a short form for 3, stored column by column,
 * and in a masked form that holds whole records for the relays named in a bit mask. Fixture
 * builders lay out the columns by hand, so the expected offsets do not come from the code under
 * test.
 */
#include "BlockFixture.h"

#include "model/RelayBlocks.h"
#include "model/RelaySettings.h"

#include <QTest>

namespace {
// Gives fields of different widths a common int interface. Plain function pointers suffice because
// the lambdas in the table capture nothing.
struct Field {
    void (*set)(RelaySettings &, int);
    int (*get)(const RelaySettings &);
};

// Looked up by the names in the setters test. An unknown name yields a Field with null pointers,
// so a row must match a key exactly.
const QHash<QString, Field> fields = {
    {"type", {[](RelaySettings &r, int v) { r.SetType(v); }, [](const RelaySettings &r) { return r.GetType(); }}},
    {"duration", {[](RelaySettings &r, int v) { r.SetDuration(quint16(v)); },
                  [](const RelaySettings &r) { return int(r.GetDuration()); }}},
    {"delay", {[](RelaySettings &r, int v) { r.SetDelay(quint16(v)); },
               [](const RelaySettings &r) { return int(r.GetDelay()); }}},
    {"pause", {[](RelaySettings &r, int v) { r.SetPause(quint16(v)); },
               [](const RelaySettings &r) { return int(r.GetPause()); }}},
    {"on", {[](RelaySettings &r, int v) { r.SetDurOn(quint16(v)); },
            [](const RelaySettings &r) { return int(r.GetDurOn()); }}},
    {"off", {[](RelaySettings &r, int v) { r.SetDurOff(quint16(v)); },
             [](const RelaySettings &r) { return int(r.GetDurOff()); }}},
    {"mode", {[](RelaySettings &r, int v) { r.SetMode(quint8(v)); },
              [](const RelaySettings &r) { return int(r.GetMode()); }}},
    {"repeat", {[](RelaySettings &r, int v) { r.SetRepeat(quint8(v)); },
                [](const RelaySettings &r) { return int(r.GetRepeat()); }}},
};

// Relay r of the fixtures: every relay and every column distinct; relay 9 has a negative function.
quint8 FixtureFunction(int r) { return r == 9 ? 0x85 : quint8(r + 1); }
// The delays stay below 600 and the durations below 3600, so the setters used in decoding do not
// replace them.
quint16 FixtureDelay(int r) { return quint16(100 + r); }
quint16 FixtureDuration(int r) { return quint16(1000 + r); }
// Relay 2, for example, gets 0xA0000203: the relay number appears in two bytes, and the top bits
// show that all 32 are carried.
quint32 FixtureMask(int r) { return 0xA0000000u | quint32(r) << 8 | quint32(r + 1); }

QByteArray MainFixture(int relays)
{
    // Nine bytes per relay; the short form has one more at the end, 27 + 1 = 28.
    QByteArray block(9 * relays + (relays == 3 ? 1 : 0), '\0');
    for (int r = 0; r < relays; ++r) {
        // Columns start at 0, n, 3n and 5n for n relays. With 10 relays that puts functions at 0,
        // delays at 10, durations at 30 and masks at 50.
        Put(block, r, FixtureFunction(r), 1);
        Put(block, relays + 2 * r, FixtureDelay(r), 2);
        Put(block, 3 * relays + 2 * r, FixtureDuration(r), 2);
        Put(block, 5 * relays + 4 * r, FixtureMask(r), 4);
    }
    return block;
}

QByteArray ModeFixture(int relays)
{
    QByteArray block(8 * relays, '\0');
    for (int r = 0; r < relays; ++r) {
        // Repeat and mode alternate byte by byte in the first 2n bytes; the three columns of
        // 16-bit times follow at 2n, 4n and 6n.
        Put(block, 2 * r, quint32(r + 1), 1);
        // The remainder keeps the mode within 0 to 4, the range the setter accepts.
        Put(block, 2 * r + 1, quint32(r % 5), 1);
        Put(block, 2 * relays + 2 * r, quint32(200 + r), 2);
        Put(block, 4 * relays + 2 * r, quint32(300 + r), 2);
        Put(block, 6 * relays + 2 * r, quint32(400 + r), 2);
    }
    return block;
}

// Ten relays with known values that the fixtures do not contain. Type 7 must outlive a mode block
// and the on time of 777 a main block, which shows that a decoder keeps to its own fields.
QVector<RelaySettings> Relays()
{
    QVector<RelaySettings> relays;
    for (int r = 0; r < RelayBlocks::fullRelays; ++r) {
        relays.append(RelaySettings(quint16(r)));
        relays[r].SetType(7);
        relays[r].SetDurOn(777);
    }
    return relays;
}
}

class tst_RelaySettings : public QObject
{
    Q_OBJECT

private slots:
    void setters_data()
    {
        // The rows sit on both sides of each limit: duration up to 3600, delay and pause up to
        // 600, on and off times from 125 to 65000, mode up to 4. A value outside is not clamped to
        // the nearest limit but replaced by a default, so an on time of 65001 becomes 125, not
        // 65000.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("function unchecked") << "type" << -3 << -3;
        QTest::newRow("duration 3600") << "duration" << 3600 << 3600;
        QTest::newRow("duration 3601 falls back") << "duration" << 3601 << 0;
        QTest::newRow("duration 65535 falls back") << "duration" << 65535 << 0;
        QTest::newRow("delay 600") << "delay" << 600 << 600;
        QTest::newRow("delay 601 falls back") << "delay" << 601 << 0;
        QTest::newRow("pause 600") << "pause" << 600 << 600;
        QTest::newRow("pause 601 falls back") << "pause" << 601 << 0;
        QTest::newRow("on 0 falls back") << "on" << 0 << 125;
        QTest::newRow("on 124 falls back") << "on" << 124 << 125;
        QTest::newRow("on 125") << "on" << 125 << 125;
        QTest::newRow("on 65000") << "on" << 65000 << 65000;
        QTest::newRow("on 65001 falls back") << "on" << 65001 << 125;
        QTest::newRow("off 124 falls back") << "off" << 124 << 125;
        QTest::newRow("off 65000") << "off" << 65000 << 65000;
        QTest::newRow("off 65001 falls back") << "off" << 65001 << 125;
        QTest::newRow("mode 4") << "mode" << 4 << 4;
        QTest::newRow("mode 5 falls back") << "mode" << 5 << 0;
        QTest::newRow("repeat unchecked") << "repeat" << 255 << 255;
    }

    void setters()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, stored);
        RelaySettings relay;
        const Field accessor = fields.value(field);
        // 300 is valid for every 16-bit field, so a setter that merely ignored a bad value would
        // leave 300 behind instead of the default.
        accessor.set(relay, 300);
        accessor.set(relay, value);
        QCOMPARE(accessor.get(relay), stored);
    }

    void maskBitsAreTakenModulo32()
    {
        RelaySettings relay;
        // 33 modulo 32 is 1, hence mask 0x2. In the same way 63 names bit 31, 32 names bit 0 and
        // 65 names bit 1, so the last call leaves bit 31 alone.
        relay.SetBit(33);
        QCOMPARE(relay.GetMask(), quint32(0x2));
        relay.SetBit(31);
        QVERIFY(relay.TestBit(63));
        QVERIFY(!relay.TestBit(32));
        relay.ClearBit(65);
        QCOMPARE(relay.GetMask(), quint32(0x80000000));
    }

    void mainBlockFixture_data()
    {
        QTest::addColumn<bool>("shortForm");
        QTest::newRow("full, 90 bytes") << false;
        QTest::newRow("short, 28 bytes") << true;
    }

    void mainBlockFixture()
    {
        QFETCH(bool, shortForm);
        const int count = shortForm ? RelayBlocks::shortRelays : RelayBlocks::fullRelays;
        QByteArray fixture = MainFixture(count);
        QCOMPARE(fixture.size(), shortForm ? 28 : 90);
        if (shortForm)
            fixture[27] = '\xEE'; // reserved: ignored on reading
        QVector<RelaySettings> relays = Relays();
        const QVector<RelaySettings> before = relays;
        QVERIFY(RelayBlocks::DecodeRelays(fixture, shortForm, relays));
        for (int r = 0; r < count; ++r) {
            // The function byte is signed: 0x85, given to relay 9, has to come out as -123 and not
            // as 133.
            QCOMPARE(relays[r].GetType(), int(qint8(FixtureFunction(r))));
            QCOMPARE(relays[r].GetDelay(), FixtureDelay(r));
            QCOMPARE(relays[r].GetDuration(), FixtureDuration(r));
            QCOMPARE(relays[r].GetMask(), FixtureMask(r));
            QCOMPARE(relays[r].GetDurOn(), quint16(777)); // the mode block's fields are not here
        }
        // A short block covers relays 0 to 2, and the rest must stay as they were. For the full
        // form both sides are empty.
        QCOMPARE(relays.mid(count), before.mid(count));

        // The encoder writes zero into the reserved byte, so the fixture is put back before the
        // comparison.
        if (shortForm)
            fixture[27] = '\0';
        QCOMPARE(RelayBlocks::EncodeRelays(relays, shortForm).toHex(), fixture.toHex());
    }

    void modeBlockFixture_data()
    {
        QTest::addColumn<bool>("shortForm");
        QTest::newRow("full, 80 bytes") << false;
        QTest::newRow("short, 24 bytes") << true;
    }

    void modeBlockFixture()
    {
        QFETCH(bool, shortForm);
        const int count = shortForm ? RelayBlocks::shortRelays : RelayBlocks::fullRelays;
        const QByteArray fixture = ModeFixture(count);
        QVector<RelaySettings> relays = Relays();
        const QVector<RelaySettings> before = relays;
        QVERIFY(RelayBlocks::DecodeModes(fixture, shortForm, relays));
        for (int r = 0; r < count; ++r) {
            QCOMPARE(int(relays[r].GetRepeat()), r + 1);
            QCOMPARE(int(relays[r].GetMode()), r % 5);
            QCOMPARE(int(relays[r].GetDurOn()), 200 + r);
            QCOMPARE(int(relays[r].GetDurOff()), 300 + r);
            QCOMPARE(int(relays[r].GetPause()), 400 + r);
            QCOMPARE(relays[r].GetType(), 7);
        }
        QCOMPARE(relays.mid(count), before.mid(count));
        // Hex text makes a mismatch readable at the byte where it occurs.
        QCOMPARE(RelayBlocks::EncodeModes(relays, shortForm).toHex(), fixture.toHex());
    }

    void decodedValuesPassTheSetters()
    {
        QVector<RelaySettings> relays = Relays();
        QByteArray main(90, '\0');
        // The duration column starts at 3 * 10 = 30. 5000 is above 3600, so decoding stores 0.
        Put(main, 30, 5000, 2); // duration of relay 0
        QVERIFY(RelayBlocks::DecodeRelays(main, false, relays));
        QCOMPARE(relays[0].GetDuration(), quint16(0));
        QByteArray modes(80, '\0');
        // Byte 1 is the mode of relay 0, and 5 is above its limit. The zero on time in the same
        // block is below 125 and becomes 125, replacing the earlier 777.
        Put(modes, 1, 5, 1);
        QVERIFY(RelayBlocks::DecodeModes(modes, false, relays));
        QCOMPARE(relays[0].GetMode(), quint8(0));
        QCOMPARE(relays[0].GetDurOn(), quint16(125));
    }

    void blocksOfTheOtherFormAreRefused_data()
    {
        // The length has to match the form the caller names. A block that would be right for the
        // other form is refused, as is one that is a byte too long or too short.
        QTest::addColumn<bool>("modes");
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<int>("size");
        QTest::newRow("main: 28 for full") << false << false << 28;
        QTest::newRow("main: 90 for short") << false << true << 90;
        QTest::newRow("main: 89") << false << false << 89;
        QTest::newRow("main: 29") << false << true << 29;
        QTest::newRow("modes: 24 for full") << true << false << 24;
        QTest::newRow("modes: 80 for short") << true << true << 80;
        QTest::newRow("modes: 81") << true << false << 81;
        QTest::newRow("modes: 23") << true << true << 23;
    }

    void blocksOfTheOtherFormAreRefused()
    {
        QFETCH(bool, modes);
        QFETCH(bool, shortForm);
        QFETCH(int, size);
        QVector<RelaySettings> relays = Relays();
        const QVector<RelaySettings> before = relays;
        // Read as fields, the fill would give function 17 in place of 7, so a partial decode would
        // break the comparison.
        const QByteArray block(size, '\x11');
        QVERIFY(!(modes ? RelayBlocks::DecodeModes(block, shortForm, relays)
                        : RelayBlocks::DecodeRelays(block, shortForm, relays)));
        QCOMPARE(relays, before);
    }

    void maskedMainBlock()
    {
        QVector<RelaySettings> relays = Relays();
        for (RelaySettings &relay : relays)
            relay.SetMask(0xFFFF);
        // Records follow one another whole, 9 bytes each: function, delay, duration, mask, low
        // byte first. 2c 01 is 300, 58 02 is 600, and fe is -2 as a signed byte.
        const QByteArray block = QByteArray::fromHex("01" "2c01" "5802" "44332211"
                                                     "fe" "1400" "0a00" "88776655");
        // Mask 0x05 has bits 0 and 2 set, so the second record belongs to relay 2, not relay 1.
        QVERIFY(RelayBlocks::DecodeRelaysMasked(block, 0x05, relays));
        QCOMPARE(relays[0].GetType(), 1);
        QCOMPARE(relays[0].GetDelay(), quint16(300));
        QCOMPARE(relays[0].GetDuration(), quint16(600));
        QCOMPARE(relays[0].GetMask(), quint32(0x11223344));
        QCOMPARE(relays[2].GetType(), -2);
        QCOMPARE(relays[2].GetDelay(), quint16(20));
        QCOMPARE(relays[2].GetDuration(), quint16(10));
        QCOMPARE(relays[2].GetMask(), quint32(0x55667788));
        // Relays missing from the mask are reset, not skipped: type 7 and mask 0xFFFF from the
        // setup are gone, as in a newly built relay.
        for (int r : {1, 3, 9}) {
            RelaySettings expected{quint16(r)};
            expected.SetDurOn(777); // the masked main block leaves the mode fields alone
            QCOMPARE(relays[r], expected);
        }

        const QVector<RelaySettings> before = relays;
        // Two records need 18 bytes. With 17 the first one is complete, yet it must not be applied
        // either.
        QVERIFY(!RelayBlocks::DecodeRelaysMasked(block.left(17), 0x05, relays));
        QCOMPARE(relays, before);
    }

    void maskedModeBlock_data()
    {
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<int>("visited");
        QTest::newRow("full") << false << 10;
        QTest::newRow("short") << true << 3;
    }

    void maskedModeBlock()
    {
        QFETCH(bool, shortForm);
        QFETCH(int, visited);
        QVector<RelaySettings> relays = Relays();
        // A repeat of 9 differs from the default 0, so the reset below can be seen.
        for (RelaySettings &relay : relays)
            relay.SetRepeat(9);
        const QVector<RelaySettings> before = relays;
        // An empty mask needs no data, so an empty block is accepted, and the relays of the chosen
        // form, 10 or 3, go back to their defaults.
        QVERIFY(RelayBlocks::DecodeModesMasked(QByteArray(), 0, shortForm, relays));
        for (int r = 0; r < visited; ++r) {
            QCOMPARE(relays[r].GetRepeat(), quint8(0));
            QCOMPARE(relays[r].GetDurOn(), quint16(125));
            QCOMPARE(relays[r].GetDurOff(), quint16(125));
        }
        QCOMPARE(relays.mid(visited), before.mid(visited));

        // Relay 1 present: its record is the first one; a mask bit past the visited relays names nothing.
        const QByteArray block = QByteArray::fromHex("0304" "2c01" "9001" "5802");
        // The extra bit is 10 in the full form and 3 in the short one. It adds nothing to the
        // expected length, so one 8-byte record is enough.
        QVERIFY(RelayBlocks::DecodeModesMasked(block, 0x02 | (1u << visited), shortForm, relays));
        QCOMPARE(relays[1].GetRepeat(), quint8(3));
        QCOMPARE(relays[1].GetMode(), quint8(4));
        QCOMPARE(relays[1].GetDurOn(), quint16(300));
        QCOMPARE(relays[1].GetDurOff(), quint16(400));
        QCOMPARE(relays[1].GetPause(), quint16(600));
        // Two relays need 16 bytes and the block has 8.
        QCOMPARE(RelayBlocks::DecodeModesMasked(block, 0x03, shortForm, relays), false);
    }
};

QTEST_APPLESS_MAIN(tst_RelaySettings)
#include "tst_RelaySettings.moc"
