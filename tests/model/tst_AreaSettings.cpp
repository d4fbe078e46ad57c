/*
 * Checks the table that assigns loops to zones, with its linked and disarm flags, first through
 * its setters and then through the block forms that AreaBlock reads and writes. StartTable gives a
 * small known table to change, while the two block fixtures are put together byte by byte, so
 * decoding is checked against the layout and encoding must reproduce the same bytes. The last
 * tests cover moving a loop between zones and the condition for linking a zone. Each test builds
 * its own table, so their order does not matter.
 */
#include "BlockFixture.h"

#include "model/AreaBlock.h"
#include "model/AreaSettings.h"
#include "model/BitMask.h"

#include <QTest>

namespace {
// Zone 2 holds loops 0 and 5 and has both flags; zone 3 holds loop 7 alone.
AreaSettings StartTable()
{
    AreaSettings table;
    // SetZones takes the loop mask first and the zone second, whereas the other setters here take
    // the zone first.
    table.SetZones(0x21, 2);
    table.SetLinked(2, true);
    table.SetDisarmConfirm(2, true);
    table.SetZone(3, 7, true);
    return table;
}

quint32 Loops(const AreaSettings &table, quint16 a)
{
    // Turns the zone's bit array into a number with bit k for loop k, so results compare with
    // plain hex masks.
    return quint32(BitMask::FromBits(table.GetZones(a)));
}

// Zone a of the fixtures: a distinct loop set per zone.
quint32 FixtureLoops(int a) { return quint32(a + 1) * 0x010101u; }

QByteArray FullFixture()
{
    // 24 zones of 4 bytes fill offsets 0 to 95 and the linked set takes 96 to 99, which makes 100
    // bytes.
    QByteArray block(AreaBlock::fullSize, '\0');
    for (int a = 0; a < AreaSettings::areaCount; ++a)
        Put(block, 4 * a, FixtureLoops(a), 4);
    // Byte 3 is the unused top byte of zone 0's word and carries the boards: the low half of 0x21
    // is main board 1, the high half expansion board 2. It has to follow the loop, whose write for
    // zone 0 would set it back to 0.
    Put(block, 3, 0x21, 1);
    Put(block, 96, 0x00A5C3E1, 4);
    return block;
}

QByteArray ShortFixture()
{
    // Twelve zones fill offsets 0 to 47, and 48 to 55 stay zero. Loops are cut to 14 bits, so zone
    // 0 holds 0x0101 instead of 0x010101.
    QByteArray block(AreaBlock::shortSize, '\0');
    for (int a = 0; a < 12; ++a)
        Put(block, 4 * a, FixtureLoops(a) & 0x3FFF, 4);
    // The short form gives the main board two bytes of its own, followed by the acknowledge time
    // at 58 and the disarm set at 60.
    Put(block, 56, 4, 2);
    Put(block, 58, 4464, 2);
    Put(block, 60, 0x0A5A, 4);
    return block;
}
}

class tst_AreaSettings : public QObject
{
    Q_OBJECT

private slots:
    void newTableIsEmpty()
    {
        const AreaSettings table;
        QCOMPARE(table.GetExisting().count(true), 0);
        QCOMPARE(table.EncodeLinked(), QByteArray(4, '\0'));
        QCOMPARE(table.EncodeDisarmConfirm(), QByteArray(4, '\0'));
        // A new table is not all zero: the acknowledge time starts at 10.
        QCOMPARE(table.GetAckTime(), 10);
    }

    void setters_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("arg");
        QTest::addColumn<int>("zone"); // the zone to look at afterwards
        QTest::addColumn<quint32>("loops");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("disarm");
        // Bits 24 to 31 name no loop, so zone 2 ends up empty and no longer exists, yet both its
        // flags stay.
        QTest::newRow("set loops: only bits 24..31") << "SetZones" << 2 << int(0xFF000000) << 2 << 0u << false << true << true;
        QTest::newRow("set loops: loop 0") << "SetZones" << 2 << 1 << 2 << 1u << true << true << true;
        QTest::newRow("set loops: zone 23") << "SetZones" << 23 << 0x800000 << 23 << 0x800000u << true << false << false;
        // Looks at zone 0, which is empty at the start, to show that an index past the end is not
        // turned into a write there.
        QTest::newRow("set loops: zone 24 ignored") << "SetZones" << 24 << 1 << 0 << 0u << false << false << false;
        QTest::newRow("remove one of two loops") << "SetZoneOff" << 2 << 5 << 2 << 1u << true << true << true;
        QTest::newRow("remove the last loop") << "SetZoneOff" << 3 << 7 << 3 << 0u << false << false << false;
        QTest::newRow("add loop 23") << "SetZoneOn" << 4 << 23 << 4 << 0x800000u << true << false << false;
        QTest::newRow("add loop 24 ignored") << "SetZoneOn" << 4 << 24 << 4 << 0u << false << false << false;
        QTest::newRow("add to zone 24 ignored") << "SetZoneOn" << 24 << 1 << 0 << 0u << false << false << false;
        // Unlike emptying a zone through SetZones, deleting it also clears the linked flag; the
        // disarm flag survives both.
        QTest::newRow("delete keeps disarm flag") << "DeleteArea" << 2 << 0 << 2 << 0u << false << false << true;
        QTest::newRow("delete zone 24 ignored") << "DeleteArea" << 24 << 0 << 2 << 0x21u << true << true << true;
        // A flag needs no loops: zone 23 becomes linked and still does not exist.
        QTest::newRow("linked zone 23") << "SetLinked" << 23 << 1 << 23 << 0u << false << true << false;
        QTest::newRow("linked zone 24 ignored") << "SetLinked" << 24 << 1 << 2 << 0x21u << true << true << true;
        // Bit 3 of 0xFF000008 links zone 3; the top byte lies past zone 23.
        QTest::newRow("linked mask bits 0..23") << "SetLinkedMask" << 0 << int(0xFF000008) << 3 << 0x80u << true << true << false;
        QTest::newRow("disarm zone 11") << "SetDisarmConfirm" << 11 << 1 << 11 << 0u << false << false << true;
        // Disarm flags reach only to zone 11, half the range of the linked ones.
        QTest::newRow("disarm zone 12 ignored") << "SetDisarmConfirm" << 12 << 1 << 12 << 0u << false << false << false;
        QTest::newRow("disarm mask bits 0..11") << "SetDisarmConfirmMask" << 0 << 0xF008 << 3 << 0x80u << true << false << true;
    }

    void setters()
    {
        QFETCH(QString, op);
        QFETCH(int, a);
        QFETCH(int, arg);
        QFETCH(int, zone);
        QFETCH(quint32, loops);
        QFETCH(bool, exists);
        QFETCH(bool, linked);
        QFETCH(bool, disarm);
        const AreaSettings start = StartTable();
        AreaSettings table = start;
        const quint16 index = quint16(a);
        if (op == "SetZones")
            table.SetZones(quint32(arg), index);
        else if (op == "SetZoneOn" || op == "SetZoneOff")
            table.SetZone(index, quint16(arg), op == "SetZoneOn");
        else if (op == "DeleteArea")
            table.DeleteArea(index);
        else if (op == "SetLinked")
            table.SetLinked(index, arg);
        else if (op == "SetLinkedMask")
            table.SetLinkedMask(quint32(arg));
        else if (op == "SetDisarmConfirm")
            table.SetDisarmConfirm(index, arg);
        else if (op == "SetDisarmConfirmMask")
            table.SetDisarmConfirmMask(quint32(arg));
        const quint16 z = quint16(zone);
        QCOMPARE(Loops(table, z), loops);
        QCOMPARE(table.Exists(z), exists);
        // The set of existing zones and Exists must agree for the same zone.
        QCOMPARE(table.GetExisting().testBit(z), exists);
        QCOMPARE(table.IsLinked(z), linked);
        QCOMPARE(table.IsDisarmConfirm(z), disarm);
        // An ignored call must leave the whole table alone, not just the zone looked at. These are
        // the rows with a zone past 23, loop 24, or a disarm flag past zone 11.
        if (a > 23 || arg == 24 || (op == "SetDisarmConfirm" && a > 11))
            QCOMPARE(table, start);
    }

    void outOfRangeReads()
    {
        const AreaSettings table = StartTable();
        // An index past the end reads as zone 0, which holds no loops in this table.
        QCOMPARE(table.GetZones(24), table.GetZones(0));
        QVERIFY(!table.Exists(24));
        QVERIFY(!table.IsLinked(65535));
        QVERIFY(!table.IsDisarmConfirm(12));
    }

    void blockPieces()
    {
        AreaSettings table = StartTable();
        table.SetZone(0, 23, true);
        table.SetLinked(23, true);
        table.SetDisarmConfirm(11, true);
        table.SetAckTime(70000);
        QCOMPARE(table.EncodeZones(0).toHex(), QByteArray("00008000"));
        QCOMPARE(table.EncodeZones(2).toHex(), QByteArray("21000000"));
        // Zones 2 and 23 give 0x00800004, written low byte first.
        QCOMPARE(table.EncodeLinked().toHex(), QByteArray("04008000"));
        // Zones 2 and 11 give 0x0804, so the bytes are 04 08 and two zeros.
        QCOMPARE(table.EncodeDisarmConfirm().toHex(), QByteArray("04080000"));
        QCOMPARE(table.EncodeAckTime().toHex(), QByteArray("7011")); // 70000 mod 65536 = 4464
    }

    void fullBlockFixture()
    {
        const QByteArray fixture = FullFixture();
        AreaSettings table;
        // Neither board is 9 in the fixture, so a value that decoding fails to write shows.
        int mainBoard = 9;
        int expBoard = 9;
        QVERIFY(AreaBlock::Decode(fixture, false, table, mainBoard, expBoard));
        QCOMPARE(mainBoard, 1);
        QCOMPARE(expBoard, 2);
        for (int a = 0; a < AreaSettings::areaCount; ++a) {
            QCOMPARE(Loops(table, quint16(a)), FixtureLoops(a)); // byte 3 adds nothing to zone 0
            QVERIFY(table.Exists(quint16(a)));
        }
        QCOMPARE(table.EncodeLinked().toHex(), QByteArray("e1c3a500"));
        // Encoding must give back byte 3 as well, put together again from the two board numbers.
        QCOMPARE(AreaBlock::Encode(table, mainBoard, expBoard, false).toHex(), fixture.toHex());
    }

    void shortBlockFixture()
    {
        const QByteArray fixture = ShortFixture();
        AreaSettings table;
        // Zones 12 and 23 and the linked set have no place in the short form; they are filled
        // beforehand to show that decoding leaves them alone.
        table.SetZones(0xABCDEF, 12);
        table.SetZones(0x123456, 23);
        table.SetLinkedMask(0x800001);
        const AreaSettings before = table;
        int mainBoard = 9;
        int expBoard = 3;
        QVERIFY(AreaBlock::Decode(fixture, true, table, mainBoard, expBoard));
        QCOMPARE(mainBoard, 4);
        // The short form carries no expansion board, so the 3 set before decoding remains.
        QCOMPARE(expBoard, 3);
        for (int a = 0; a < 12; ++a)
            QCOMPARE(Loops(table, quint16(a)), FixtureLoops(a) & 0x3FFF);
        for (int a = 12; a < AreaSettings::areaCount; ++a)
            QCOMPARE(table.GetZones(quint16(a)), before.GetZones(quint16(a)));
        QCOMPARE(table.EncodeLinked(), before.EncodeLinked());
        QCOMPARE(table.GetAckTime(), 4464);
        QCOMPARE(table.EncodeDisarmConfirm().toHex(), QByteArray("5a0a0000"));
        // Zones 12 and 23 still hold loops here, yet the block equals the fixture: encoding the
        // short form leaves them out.
        QCOMPARE(AreaBlock::Encode(table, mainBoard, expBoard, true).toHex(), fixture.toHex());
    }

    void blocksOfTheOtherFormAreRefused_data()
    {
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<int>("size");
        // Each form accepts its own size alone, 100 bytes for the full one and 64 for the short
        // one; the other form's size and sizes off by one are refused.
        QTest::newRow("64 for full") << false << 64;
        QTest::newRow("100 for short") << true << 100;
        QTest::newRow("99") << false << 99;
        QTest::newRow("65") << true << 65;
    }

    void blocksOfTheOtherFormAreRefused()
    {
        QFETCH(bool, shortForm);
        QFETCH(int, size);
        AreaSettings table = StartTable();
        int mainBoard = 1;
        int expBoard = 2;
        // Bytes of 0x7F would change loops, flags and boards if any were taken before the size is
        // checked.
        QVERIFY(!AreaBlock::Decode(QByteArray(size, '\x7F'), shortForm, table, mainBoard, expBoard));
        QCOMPARE(table, StartTable());
        QCOMPARE(mainBoard, 1);
        QCOMPARE(expBoard, 2);
    }

    void maskedBlock()
    {
        AreaSettings table = StartTable();
        // Zone 1 is filled and linked but missing from the mask below, so decoding must empty and
        // unlink it.
        table.SetZones(0xFFFF, 1);
        table.SetLinked(1, true);
        // Zones 0 and 2 present, then the linked set; byte 3 carries the board variants.
        const QByteArray block = QByteArray::fromHex("03000032" "00800000" "05000000");
        int mainBoard = 0;
        int expBoard = 0;
        // Mask 0b101 names zones 0 and 2, whose words follow each other without a gap for zone 1.
        // With the linked set that makes 4 + 4 + 4 = 12 bytes. Byte 3 is 0x32, main board 2 and
        // expansion board 3.
        QVERIFY(AreaBlock::DecodeMasked(block, 0b101, table, mainBoard, expBoard));
        QCOMPARE(mainBoard, 2);
        QCOMPARE(expBoard, 3);
        QCOMPARE(Loops(table, 0), 0x3u);
        QCOMPARE(Loops(table, 1), 0u);
        QVERIFY(!table.Exists(1));
        QCOMPARE(Loops(table, 2), 0x8000u);
        QCOMPARE(Loops(table, 3), 0u);
        QCOMPARE(table.EncodeLinked().toHex(), QByteArray("05000000"));
        // The masked block carries no disarm flags, so the one from the start table stays.
        QVERIFY(table.IsDisarmConfirm(2));

        const AreaSettings before = table;
        // One byte short of the 12 needed, and below it 7 bytes with an empty mask, where 8 are
        // accepted in the next test. A refusal must leave both the table and the boards as they
        // were.
        QVERIFY(!AreaBlock::DecodeMasked(block.left(11), 0b101, table, mainBoard, expBoard));
        QVERIFY(!AreaBlock::DecodeMasked(QByteArray(7, '\0'), 0, table, mainBoard, expBoard));
        QCOMPARE(table, before);
        QCOMPARE(mainBoard, 2);
    }

    void maskedBlockWithNoZoneTakesTheLinkedSetFromTheStart()
    {
        AreaSettings table = StartTable();
        int mainBoard = 0;
        int expBoard = 0;
        // With no zone word in front, the linked set starts at byte 0 and byte 3 serves both uses:
        // 0x10 gives boards 0 and 1 and is kept out of the linked set. The four bytes of 0x99 have
        // no effect.
        QVERIFY(AreaBlock::DecodeMasked(QByteArray::fromHex("0100001099999999"), 0, table, mainBoard, expBoard));
        QCOMPARE(table.GetExisting().count(true), 0);
        QCOMPARE(table.EncodeLinked().toHex(), QByteArray("01000000"));
        QCOMPARE(mainBoard, 0);
        QCOMPARE(expBoard, 1);
    }

    // A loop taken into a zone leaves the zone that held it, which ends when it had no other.
    void takenLoopLeavesEveryOtherZone_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("loop");
        QTest::addColumn<quint32>("zone2");
        QTest::addColumn<quint32>("zone3");
        QTest::addColumn<quint32>("zone9");
        QTest::newRow("from zone 3, which ends") << 9 << 7 << 0x21u << 0u << 0x80u;
        // Loop 5 is bit 0x20: zone 2 drops from 0x21 to 0x01 and zone 3 grows from 0x80 to 0xA0.
        QTest::newRow("from zone 2, which keeps its other loop") << 3 << 5 << 0x01u << 0xA0u << 0u;
        QTest::newRow("a free loop") << 9 << 12 << 0x21u << 0x80u << 0x1000u;
        // Clearing the loop from its holder must not take it from the zone that asks for it.
        QTest::newRow("the zone's own loop") << 2 << 0 << 0x21u << 0x80u << 0u;
        QTest::newRow("loop 24 ignored") << 9 << 24 << 0x21u << 0x80u << 0u;
        // The target has to be checked before the loop is removed, or loop 7 would leave zone 3
        // and end up nowhere.
        QTest::newRow("zone 24 ignored") << 24 << 7 << 0x21u << 0x80u << 0u;
    }

    void takenLoopLeavesEveryOtherZone()
    {
        QFETCH(int, zone);
        QFETCH(int, loop);
        QFETCH(quint32, zone2);
        QFETCH(quint32, zone3);
        QFETCH(quint32, zone9);
        AreaSettings table = StartTable();
        table.TakeZone(quint16(zone), quint16(loop));
        QCOMPARE(Loops(table, 2), zone2);
        QCOMPARE(Loops(table, 3), zone3);
        QCOMPARE(Loops(table, 9), zone9);
        // Existence follows the loops, so a zone that lost its last one ends and zone 9 begins
        // with its first.
        QCOMPARE(table.Exists(3), Loops(table, 3) != 0);
        QCOMPARE(table.Exists(9), Loops(table, 9) != 0);
    }

    // Two fire loops of the zone, whatever their type; the modes of loops outside it do not count.
    void linkingNeedsTwoFireLoops_data()
    {
        // Entry k sets loop k: 0 is the fire mode, 3 a security mode, and a negative entry a fire
        // loop switched off.
        QTest::addColumn<QVector<int>>("modes");
        QTest::addColumn<bool>("mayLink");
        QTest::newRow("two fire loops") << QVector<int>{0, 0} << true;
        QTest::newRow("fire and security") << QVector<int>{0, 3} << false;
        QTest::newRow("one fire loop, a fire loop outside") << QVector<int>{0, 3, 0} << false;
        QTest::newRow("two fire loops, one switched off") << QVector<int>{0, -1} << true;
    }

    void linkingNeedsTwoFireLoops()
    {
        QFETCH(QVector<int>, modes);
        QFETCH(bool, mayLink);
        QVector<ZoneSettings> loops(AreaSettings::loopCount, ZoneSettings(ZoneSettings::KindCombined, 0));
        AreaSettings table;
        for (int k = 0; k < modes.size(); ++k) {
            // An entry of -1 becomes type 0 with mode 0, so the loop is off but still counts as
            // fire by its mode.
            loops[k].SetType(modes[k] < 0 ? 0 : 1);
            loops[k].SetMode(qMax(modes[k], 0));
            // The third loop stands outside the zone.
            table.SetZone(4, quint16(k), k < 2);
        }
        QCOMPARE(table.MayLink(4, loops), mayLink);
        // A zone past the end can never be linked, whatever the loops are.
        QVERIFY(!table.MayLink(24, loops));
    }
};

// Nothing here needs an event loop or widgets, so the test runs without an application object.
QTEST_APPLESS_MAIN(tst_AreaSettings)
#include "tst_AreaSettings.moc"
