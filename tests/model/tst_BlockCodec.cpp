/*
 * Puts literal byte strings and row tables through ColumnBlock, MaskedBlock and BitMask and
 * compares the results exactly, next to a check of the sizes that ZoneBlocks and RelayBlocks
 * report. A layout object is built first from an entry count and field widths, and then encodes or
 * decodes rows of plain numbers. Fields wider than a byte go low byte first. A refused Decode must
 * leave the caller's rows as they were.
 */
#include "model/BitMask.h"
#include "model/ColumnBlock.h"
#include "model/MaskedBlock.h"
#include "model/RelayBlocks.h"
#include "model/ZoneBlocks.h"

#include <QTest>

class tst_BlockCodec : public QObject
{
    Q_OBJECT

private slots:
    void columnsCarryOneGroupForEveryEntryInTurn()
    {
        // Three entries with two groups, one of two single bytes and one of a 2-byte field, plus
        // one trailing byte: 3*2 + 3*2 + 1 = 13.
        const ColumnBlock layout(3, {{1, 1}, {2}}, 1);
        QCOMPARE(layout.Size(), 13);
        const QVector<BlockRow> rows = {{0x01, 0x02, 0x0403}, {0x05, 0x06, 0x0807}, {0x09, 0x0A, 0x0C0B}};
        const QByteArray block = layout.Encode(rows);
        // The first group runs through all entries (0102, 0506, 090a) before the second starts
        // (0304, 0708, 0b0c). The trailing byte is written as zero.
        QCOMPARE(block.toHex(), QByteArray("01020506090a030407080b0c00"));

        QVector<BlockRow> decoded;
        QVERIFY(layout.Decode(block, decoded));
        QCOMPARE(decoded, rows);
    }

    // The sizes that the engine checks answers against, full and in the K35's short form.
    void loopAndRelayBlocksHaveTheSizesDevicesSend()
    {
        QCOMPARE(ZoneBlocks::TypesSize(false), 72);
        QCOMPARE(ZoneBlocks::TypesSize(true), 42);
        QCOMPARE(ZoneBlocks::ParamsSize(false), 96);
        QCOMPARE(ZoneBlocks::ParamsSize(true), 56);
        QCOMPARE(RelayBlocks::RelaysSize(false), 90);
        QCOMPARE(RelayBlocks::RelaysSize(true), 28);
        QCOMPARE(RelayBlocks::ModesSize(false), 80);
        QCOMPARE(RelayBlocks::ModesSize(true), 24);
        // Default settings are enough here, since only the length of the encoded block is compared
        // with the reported size.
        QVector<RelaySettings> relays(RelayBlocks::shortRelays);
        QCOMPARE(RelayBlocks::EncodeRelays(relays, true).size(), RelayBlocks::RelaysSize(true));
    }

    void columnBlockWritesZeroForMissingRowsAndFields()
    {
        // Two entries with columns of 1 and 4 bytes make 2 + 8 = 10 bytes. Only the first field of
        // entry 0 is supplied, so the other nine bytes must come out as zeros.
        const ColumnBlock layout = ColumnBlock::OfFields(2, {1, 4});
        QCOMPARE(layout.Encode({{0x7F}}).toHex(), QByteArray("7f000000000000000000"));
    }

    void columnBlockRefusesAnyOtherSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one short") << 12;
        QTest::newRow("one long") << 14;
        QTest::newRow("empty") << 0;
    }

    void columnBlockRefusesAnyOtherSize()
    {
        QFETCH(int, size);
        const ColumnBlock layout(3, {{1, 1}, {2}}, 1);
        // The row put in beforehand shows that a refused block neither clears nor partly fills the
        // output.
        QVector<BlockRow> rows = {{7}};
        QVERIFY(!layout.Decode(QByteArray(size, '\x55'), rows));
        QCOMPARE(rows, QVector<BlockRow>({{7}}));
    }

    void packedRecordsFollowEachOtherAndAbsentEntriesTakeTheGivenRow()
    {
        const MaskedBlock layout(4, {1, 2}, MaskedBlock::Packed);
        QCOMPARE(layout.RecordSize(), 3);
        // Bits beyond the four entries name nothing.
        const quint32 mask = 0b1010 | 0x80000000;
        // Only bits 1 and 3 count, so two records of 3 bytes end at 6; bit 31 must not add a
        // third.
        QCOMPARE(layout.RecordsEnd(mask), 6);
        QVector<BlockRow> rows;
        // Entry 1 takes the first record and entry 3 the second, without gaps for entries 0 and 2,
        // which get the 0xEE row.
        QVERIFY(layout.Decode(QByteArray::fromHex("113322448866"), mask, {0xEE, 0xEEEE}, rows));
        QCOMPARE(rows, QVector<BlockRow>({{0xEE, 0xEEEE}, {0x11, 0x2233}, {0xEE, 0xEEEE}, {0x44, 0x6688}}));
    }

    void fixedRecordsStayAtTheirEntrysPlace()
    {
        const MaskedBlock layout(4, {1, 2}, MaskedBlock::Fixed);
        // Entry 2 starts at 2 * 3 = 6 and ends at 9, although it is the only one present. The aa
        // and bb bytes in front of it lie in the places of absent entries and must not reach the
        // rows.
        QCOMPARE(layout.RecordsEnd(0b0100), 9);
        QVector<BlockRow> rows;
        QVERIFY(layout.Decode(QByteArray::fromHex("aaaaaabbbbbb113322"), 0b0100, {0, 0}, rows));
        QCOMPARE(rows, QVector<BlockRow>({{0, 0}, {0, 0}, {0x11, 0x2233}, {0, 0}}));
    }

    void shortMaskedBlocksAreRefusedWhole_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("minimumSize");
        QTest::addColumn<int>("trailingBytes");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<int>("needed");
        // The needed size is the end of the records plus the trailing bytes, but at least the
        // minimum: three packed records give 9, two with 4 trailing bytes give 10, and none with 4
        // trailing bytes is raised from 4 to 8. In the fixed placement entry 3 alone needs 4 * 3 =
        // 12.
        QTest::newRow("packed records") << int(MaskedBlock::Packed) << 0 << 0 << quint32(0b1011) << 9;
        QTest::newRow("packed records and trailing field") << int(MaskedBlock::Packed) << 0 << 4 << quint32(0b11) << 10;
        QTest::newRow("minimum size over records") << int(MaskedBlock::Packed) << 8 << 4 << quint32(0) << 8;
        QTest::newRow("fixed up to the highest present") << int(MaskedBlock::Fixed) << 3 << 0 << quint32(0b1000) << 12;
        QTest::newRow("fixed minimum with no entry present") << int(MaskedBlock::Fixed) << 3 << 0 << quint32(0) << 3;
    }

    void shortMaskedBlocksAreRefusedWhole()
    {
        QFETCH(int, placement);
        QFETCH(int, minimumSize);
        QFETCH(int, trailingBytes);
        QFETCH(quint32, mask);
        QFETCH(int, needed);
        const MaskedBlock layout(4, {1, 2}, MaskedBlock::Placement(placement), minimumSize, trailingBytes);
        const QVector<BlockRow> untouched = {{9}};
        QVector<BlockRow> rows = untouched;
        // Decoding at one byte below the needed size and again at exactly that size pins the limit
        // from both sides.
        QVERIFY(!layout.Decode(QByteArray(needed - 1, '\x01'), mask, {0, 0}, rows));
        QCOMPARE(rows, untouched);
        QVERIFY(layout.Decode(QByteArray(needed, '\x01'), mask, {0, 0}, rows));
        QCOMPARE(rows.size(), 4);
    }

    void bitMasksMapBitKToEntryK()
    {
        // Bits 24 to 31 of the value lie beyond the 24 entries and are dropped, which leaves 0, 2
        // and 23.
        const QBitArray bits = BitMask::ToBits(0xFF800005, 24);
        QCOMPARE(bits.size(), 24);
        QCOMPARE(bits.count(true), 3);
        QVERIFY(bits.testBit(0) && bits.testBit(2) && bits.testBit(23));
        QCOMPARE(BitMask::FromBits(bits), quint64(0x800005));
        QCOMPARE(BitMask::FromBits(BitMask::ToBits(0x8000000000000001, 64)), quint64(0x8000000000000001));
        // Entries past 64 are dropped; a set of any length reads no bit past its own end.
        QCOMPARE(BitMask::FromBits(QBitArray(70, true)), ~quint64(0));
        QCOMPARE(BitMask::FromBits(QBitArray(13, true)), quint64(0x1FFF));
        QCOMPARE(BitMask::FromBits(QBitArray()), quint64(0));
        // Five bits remain after the resize, so the result is 0x1F and nothing of the former 16
        // may show.
        QBitArray shrunk(16, true);
        shrunk.resize(5);
        QCOMPARE(BitMask::FromBits(shrunk), quint64(0x1F));
    }
};

QTEST_APPLESS_MAIN(tst_BlockCodec)
#include "tst_BlockCodec.moc"
