/*
 * Checks the settings of one direction and the two binary layouts that carry eight of them. The
 * setter slots feed values at and past the limits and read back the whole word, so a bit changed
 * by mistake shows up. The block slots build bytes by hand, decode them over directions that
 * already hold other settings, and compare fields or re-encoded bytes. Starting from filled
 * directions tells a field that was decoded or reset from one that was left alone, and lets a
 * refused block prove that it changed nothing.
 */
#include "BlockFixture.h"

#include "model/DirBlock.h"
#include "model/DirSettings.h"

#include <QTest>

namespace {
// Plain function pointers are enough since the lambdas in the table capture nothing. The getter
// returns the complete word or set and not the one item written, so side effects on neighbouring
// bits are compared too.
struct Field {
    void (*set)(DirSettings &, quint32);
    quint32 (*get)(const DirSettings &);
};

// Each setter with the whole word or set that it may change.
const QHash<QString, Field> fields = {
    {"channel", {[](DirSettings &d, quint32 v) { d.SetChannel(quint8(v)); },
                 [](const DirSettings &d) { return d.GetOptions(); }}},
    {"reserve", {[](DirSettings &d, quint32 v) { d.SetReserveDir(quint8(v)); },
                 [](const DirSettings &d) { return d.GetOptions(); }}},
    {"option", {[](DirSettings &d, quint32 v) { d.SetOption(v, true); },
                [](const DirSettings &d) { return d.GetOptions(); }}},
    {"flag", {[](DirSettings &d, quint32 v) { d.SetFlag(v, true); },
              [](const DirSettings &d) { return quint32(d.GetFlags()); }}},
    {"relays", {[](DirSettings &d, quint32 v) { d.SetRelayMask(quint16(v)); },
                [](const DirSettings &d) { return quint32(d.GetRelayMask()); }}},
    {"relay", {[](DirSettings &d, quint32 v) { d.SetRelay(quint16(v), true); },
               [](const DirSettings &d) { return quint32(d.GetRelayMask()); }}},
    {"control", {[](DirSettings &d, quint32 v) { d.SetControlZoneMask(v); },
                 [](const DirSettings &d) { return d.GetControlZoneMask(); }}},
    {"tech", {[](DirSettings &d, quint32 v) { d.SetTechZoneMask(v); },
              [](const DirSettings &d) { return d.GetTechZoneMask(); }}},
    {"areas", {[](DirSettings &d, quint32 v) { d.SetAreaMask(v); },
               [](const DirSettings &d) { return d.GetAreaMask(); }}},
    {"area", {[](DirSettings &d, quint32 v) { d.SetArea(quint16(v), true); },
              [](const DirSettings &d) { return d.GetAreaMask(); }}},
};

// Direction d of the fixtures: every direction and every column distinct, sets within their bits.
quint32 FixtureOptions(int d) { return 0x00A50030u + quint32(d); }
// Column, direction and a repeated digit each take a byte: column 2 of direction index 3 gives
// 0x020444. The largest, 0x030888, stays within the 24 bits that a set keeps, so encoding loses
// nothing.
quint32 FixtureSet(int column, int d) { return quint32(column) << 16 | quint32(d + 1) << 8 | quint32(0x11 * (d + 1)); }

// The full layout goes column by column, not direction by direction: eight keys, eight modes, then
// relays, flags, options and three sets, at offsets 0, 8, 16, 32, 48, 80, 112 and 144. The last
// column ends at byte 176.
QByteArray Fixture()
{
    QByteArray block(DirBlock::size, '\0');
    for (int d = 0; d < DirBlock::directions; ++d) {
        // Keys start at 0xC0, above 127, so a key read as a signed byte would come out negative
        // and fail.
        Put(block, d, quint32(0xC0 + d), 1);
        Put(block, 8 + d, quint32(d % 2), 1);
        Put(block, 16 + 2 * d, quint32(0x0200 + d), 2);
        Put(block, 32 + 2 * d, quint32(0xC000 + d), 2);
        Put(block, 48 + 4 * d, FixtureOptions(d), 4);
        Put(block, 80 + 4 * d, FixtureSet(1, d), 4);
        Put(block, 112 + 4 * d, FixtureSet(2, d), 4);
        Put(block, 144 + 4 * d, FixtureSet(3, d), 4);
    }
    return block;
}

// Supplies directions that differ from default ones, so that both a skipped write and an unwanted
// one can be seen.
QVector<DirSettings> Directions()
{
    QVector<DirSettings> dirs(DirBlock::directions);
    for (DirSettings &dir : dirs) {
        dir.SetMode(1);
        dir.SetKey(0x55);
        dir.SetTechZone(4, true);
    }
    return dirs;
}
}

class tst_DirSettings : public QObject
{
    Q_OBJECT

private slots:
    void setters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("options"); // the option word before the setter
        QTest::addColumn<quint32>("value");
        QTest::addColumn<quint32>("stored");
        QTest::newRow("channel 4") << "channel" << 0xFFFFFFF0u << 4u << 0xFFFFFFF4u;
        QTest::newRow("channel 5 falls back, other bits stay") << "channel" << 0xFFFFFFF3u << 5u << 0xFFFFFFF0u;
        // The reserve number goes to bits 8 to 15 and bit 6 marks that one is set: 0x0080 becomes
        // 0x08C0. Bit 7 and the upper half of the word stay as they were.
        QTest::newRow("reserve 8") << "reserve" << 0x00FF0080u << 8u << 0x00FF08C0u;
        QTest::newRow("reserve 0 clears") << "reserve" << 0x00FF08C0u << 0u << 0x00FF0080u;
        // A number above 8 acts like 0: the byte and the mark in bit 6 are both cleared, so 0x03FF
        // becomes 0x00BF.
        QTest::newRow("reserve 9 clears") << "reserve" << 0x00FF03FFu << 9u << 0x00FF00BFu;
        QTest::newRow("reserve 1") << "reserve" << 0u << 1u << 0x00000140u;
        QTest::newRow("option bit 31") << "option" << 0u << 31u << 0x80000000u;
        // Shifting a 32-bit word by 32 is undefined in C++, so this index has to be turned away
        // before the shift.
        QTest::newRow("option bit 32 ignored") << "option" << 0u << 32u << 0u;
        QTest::newRow("flag bit 15") << "flag" << 0u << 15u << 0x8000u;
        QTest::newRow("flag bit 16 ignored") << "flag" << 0u << 16u << 0u;
        QTest::newRow("relays 0xFFFF to relays 1..10") << "relays" << 0u << 0xFFFFu << 0x03FFu;
        QTest::newRow("relay 9") << "relay" << 0u << 9u << 0x0200u;
        // Index 10 lies inside the 16-bit set but past the ten relays in use, while 16 in the next
        // row lies outside the set itself; both leave it empty.
        QTest::newRow("relay 10 unused") << "relay" << 0u << 10u << 0u;
        QTest::newRow("relay 16 outside the set") << "relay" << 0u << 16u << 0u;
        QTest::newRow("control loops bits 0..23") << "control" << 0u << 0xFF800001u << 0x800001u;
        QTest::newRow("tech loops bits 0..23") << "tech" << 0u << 0xFFFFFFFFu << 0xFFFFFFu;
        QTest::newRow("zones bits 0..23") << "areas" << 0u << 0x01000002u << 0x2u;
        QTest::newRow("zone 23") << "area" << 0u << 23u << 0x800000u;
        QTest::newRow("zone 24 outside the set") << "area" << 0u << 24u << 0u;
    }

    void setters()
    {
        QFETCH(QString, field);
        QFETCH(quint32, options);
        QFETCH(quint32, value);
        QFETCH(quint32, stored);
        // The name in a row must be a key of the table. For an unknown one, value() returns a
        // Field with null pointers, and the calls below would go through them.
        const Field accessor = fields.value(field);
        DirSettings dir;
        dir.SetOptions(options);
        accessor.set(dir, value);
        QCOMPARE(accessor.get(dir), stored);
    }

    void channelAndReserveGetters()
    {
        DirSettings dir;
        dir.SetOptions(0xFFFF13F3);
        QCOMPARE(dir.GetChannel(), quint8(3));
        // The getter returns the stored byte as it is: 0x13 is beyond the 1 to 8 that the setter
        // accepts, yet it is not turned into 0.
        QCOMPARE(dir.GetReserveDir(), quint8(0x13));
        QVERIFY(dir.GetOption(31));
        QVERIFY(!dir.GetOption(32));
    }

    void resetEmptiesEverySet()
    {
        DirSettings dir;
        QCOMPARE(dir.GetMode(), int(DirSettings::ModeNone));
        dir.SetTechZone(3, true);
        dir.SetRelay(1, true);
        dir.SetKey(4);
        dir.SetMode(0);
        dir.SetOptions(0xFF);
        dir.Reset();
        QCOMPARE(dir, DirSettings());
        // Comparing with a QBitArray checks the length as well as the bits: the relay set is 16
        // long although ten relays are in use.
        QCOMPARE(dir.GetTechZones(), QBitArray(24));
        QCOMPARE(dir.GetRelays(), QBitArray(16));
    }

    void swapExchangesOnlyASetOfTheSameSize()
    {
        DirSettings dir;
        dir.SetArea(2, true);
        QBitArray bits(24);
        bits.setBit(7);
        // After the swap the direction holds bit 7, which is 0x80, and the caller's array holds
        // the former bit 2.
        dir.SwapAreas(bits);
        QCOMPARE(dir.GetAreaMask(), 0x80u);
        QVERIFY(bits.testBit(2));
        // With another length neither side may change, so both the direction and the array are
        // compared afterwards.
        QBitArray wrongSize(16, true);
        dir.SwapAreas(wrongSize);
        QCOMPARE(dir.GetAreaMask(), 0x80u);
        QCOMPARE(wrongSize, QBitArray(16, true));
    }

    void blockFixture()
    {
        const QByteArray fixture = Fixture();
        QVector<DirSettings> dirs = Directions();
        QVERIFY(DirBlock::Decode(fixture, dirs));
        for (int d = 0; d < DirBlock::directions; ++d) {
            const DirSettings &dir = dirs[d];
            QCOMPARE(int(dir.GetKey()), 0xC0 + d);
            QCOMPARE(dir.GetMode(), d % 2);
            QCOMPARE(int(dir.GetRelayMask()), 0x0200 + d);
            QCOMPARE(int(dir.GetFlags()), 0xC000 + d);
            QCOMPARE(dir.GetOptions(), FixtureOptions(d));
            QCOMPARE(dir.GetControlZoneMask(), FixtureSet(1, d));
            QCOMPARE(dir.GetTechZoneMask(), FixtureSet(2, d));
            QCOMPARE(dir.GetAreaMask(), FixtureSet(3, d));
        }
        // Encoding has to give back the same bytes. Hex text makes a difference readable in the
        // failure message.
        QCOMPARE(DirBlock::Encode(dirs).toHex(), fixture.toHex());
    }

    void blockReadsSignedModesAndWritesOnlyUsedBits()
    {
        QByteArray block(DirBlock::size, '\0');
        // The mode byte is signed: 0xFF reads as -1 and is written back as 0xFF.
        Put(block, 8, 0xFF, 1);
        Put(block, 16, 0xFFFF, 2);
        Put(block, 80, 0xFFFFFFFF, 4);
        QVector<DirSettings> dirs = Directions();
        QVERIFY(DirBlock::Decode(block, dirs));
        QCOMPARE(dirs[0].GetMode(), -1);
        QCOMPARE(dirs[0].GetRelayMask(), quint16(0x03FF));
        const QByteArray written = DirBlock::Encode(dirs);
        // Relay bits 10 to 15 are dropped on reading, so 0xFFFF becomes 0x03FF and is written low
        // byte first as ff 03. The loop set below loses its top byte in the same way.
        QCOMPARE(written.mid(16, 2).toHex(), QByteArray("ff03"));
        QCOMPARE(written.mid(80, 4).toHex(), QByteArray("ffffff00"));
        QCOMPARE(quint8(written[8]), quint8(0xFF));
    }

    void blocksOfAnotherSizeAreRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("175") << 175;
        QTest::newRow("177") << 177;
        // 22 bytes is one record of the masked layout, which this decoder has to refuse.
        QTest::newRow("22") << 22;
    }

    void blocksOfAnotherSizeAreRefused()
    {
        QFETCH(int, size);
        QVector<DirSettings> dirs = Directions();
        // The bytes are not zero, so a decoder that filled some directions before it noticed the
        // size would be caught by the comparison.
        QVERIFY(!DirBlock::Decode(QByteArray(size, '\x01'), dirs));
        QCOMPARE(dirs, Directions());
    }

    void maskedBlockKeepsEachDirectionAtItsPlace_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("direction 2") << 1;
        QTest::newRow("direction 3") << 2;
        QTest::newRow("direction 8") << 7;
    }

    void maskedBlockKeepsEachDirectionAtItsPlace()
    {
        QFETCH(int, direction);
        // One record holds key, mode, relays, flags, options and the three sets in 1 + 1 + 2 + 2 +
        // 4 * 4 = 22 bytes, low byte first, so 0502 is 0x0205. Eight records take 176 bytes, as
        // much as the full block, so the size cannot tell the two layouts apart; the caller has to
        // know which one it holds.
        const QByteArray record = QByteArray::fromHex("07" "01" "0502" "0380" "41020000" "01000000" "02000000" "00008000");
        // Records of absent directions still take up their 22 bytes. The 0xEE filler would show in
        // the fields if a record were read from the wrong place.
        QByteArray block(22 * direction, '\xEE');
        block.append(record);
        QVector<DirSettings> dirs = Directions();
        // Bit 8 names a ninth direction that does not exist; it must neither fail the call nor ask
        // for more bytes.
        QVERIFY(DirBlock::DecodeMasked(block, 1u << direction | (1u << 8), dirs));
        for (int d = 0; d < DirBlock::directions; ++d) {
            if (d != direction) {
                // A direction missing from the mask is reset to defaults and does not keep its
                // earlier settings.
                QCOMPARE(dirs[d], DirSettings());
                continue;
            }
            QCOMPARE(dirs[d].GetKey(), quint8(7));
            QCOMPARE(dirs[d].GetMode(), 1);
            QCOMPARE(dirs[d].GetRelayMask(), quint16(0x0205));
            QCOMPARE(dirs[d].GetFlags(), quint16(0x8003));
            QCOMPARE(dirs[d].GetOptions(), 0x0241u);
            QCOMPARE(dirs[d].GetReserveDir(), quint8(2));
            QCOMPARE(dirs[d].GetControlZoneMask(), 0x1u);
            QCOMPARE(dirs[d].GetTechZoneMask(), 0x2u);
            QCOMPARE(dirs[d].GetAreaMask(), 0x800000u);
        }

        // A present direction whose record lies beyond the block refuses the whole block.
        const QVector<DirSettings> before = dirs;
        QVERIFY(!DirBlock::DecodeMasked(block.left(block.size() - 1), 1u << direction, dirs));
        QCOMPARE(dirs, before);
    }

    // The block must hold at least one record even when the mask names no direction. With 22 bytes
    // and mask 0 the call succeeds and resets all eight directions, and the 0x01 bytes are not
    // read into any of them.
    void maskedBlockNeedsOneRecord()
    {
        QVector<DirSettings> dirs = Directions();
        QVERIFY(!DirBlock::DecodeMasked(QByteArray(21, '\0'), 0, dirs));
        QCOMPARE(dirs, Directions());
        QVERIFY(DirBlock::DecodeMasked(QByteArray(22, '\x01'), 0, dirs));
        QCOMPARE(dirs, QVector<DirSettings>(DirBlock::directions));
    }
};

QTEST_APPLESS_MAIN(tst_DirSettings)
#include "tst_DirSettings.moc"
