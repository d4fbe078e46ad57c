/*
 * Checks how direction and relay rules turn into fixed-size byte blocks and back: 102 bytes for a
 * direction rule, 52 for a relay rule. Both blocks open with two single bytes, then ten source
 * bytes per group, then ten 32-bit little-endian masks per group; a direction rule has an area and
 * a zone group, a relay rule an area group alone. The tests decode a counting pattern and compare
 * getters and re-encoded bytes with offsets worked out here, so a shifted field gives a wrong
 * number. Rules are built afresh inside the tests, so these may run in any order.
 */
#include "model/DirRuleSettings.h"
#include "model/RelayRuleSettings.h"

#include <QTest>
#include <QtEndian>

namespace {

// Byte k of the block holds k + 1, so every field shows where it was read from.
QByteArray Counting(int size)
{
    QByteArray block;
    for (int k = 0; k < size; ++k)
        block.append(char(k + 1));
    return block;
}

// Gives the mask expected at a byte offset of a counting block, low byte first. Offset 26 holds
// 27, 28, 29, 30 and yields 0x1E1D1C1B.
quint32 CountingU32(int offset)
{
    return quint32(offset + 1) | quint32(offset + 2) << 8 | quint32(offset + 3) << 16 | quint32(offset + 4) << 24;
}

} // namespace

class tst_RuleSettings : public QObject
{
    Q_OBJECT

private slots:
    void newRulesAreClearAndUnset()
    {
        // 2 single bytes, 20 sources and 20 masks of 4 bytes make 102; with 10 sources and 10
        // masks it is 52.
        QCOMPARE(DirRuleSettings().Encode(), QByteArray(102, '\0'));
        QCOMPARE(RelayRuleSettings().Encode(), QByteArray(52, '\0'));
        QVERIFY(!DirRuleSettings().IsSet());
        QVERIFY(!RelayRuleSettings().IsSet());
    }

    void setNeedsTargetAndDirectionOrRelay_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("set");
        QTest::newRow("device only") << 3 << 0 << false;
        QTest::newRow("target only") << 0 << 2 << false;
        QTest::newRow("both") << 3 << 2 << true;
    }

    void setNeedsTargetAndDirectionOrRelay()
    {
        QFETCH(int, device);
        QFETCH(int, target);
        QFETCH(bool, set);
        DirRuleSettings dir;
        dir.SetDevice(quint8(device));
        // The same value serves as direction here and as relay below, so one table covers both
        // classes.
        dir.SetDirection(quint8(target));
        RelayRuleSettings relay;
        relay.SetDevice(quint8(device));
        relay.SetRelay(quint8(target));
        QCOMPARE(dir.IsSet(), set);
        QCOMPARE(relay.IsSet(), set);
    }

    // Short blocks read as zero-extended, long ones only up to the rule's size; every field is
    // overwritten, so nothing of the old rule survives.
    void directionRuleBlocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("30 bytes") << 30;
        QTest::newRow("101 bytes") << 101;
        QTest::newRow("exact") << 102;
        QTest::newRow("long") << 140;
    }

    void directionRuleBlocks()
    {
        QFETCH(int, size);
        const QByteArray block = Counting(size);
        DirRuleSettings rule;
        // Old values must be nonzero: after a short block, a field that Decode skipped would
        // otherwise read as zero and pass.
        for (quint16 i = 0; i < 10; ++i) {
            rule.SetAreaMask(i, 0xFFFFFFFF);
            rule.SetZoneMask(i, 0xFFFFFFFF);
            rule.SetZoneSource(i, 0xEE);
        }
        rule.Decode(block);

        // The 102 bytes the rule must now hold: size 30 gives 30 counting bytes and 72 zeros, size
        // 140 gives the first 102 and no padding.
        const QByteArray full = Counting(qMin(size, 102)) + QByteArray(qMax(0, 102 - size), '\0');
        const auto u32At = [&full](int k) { return qFromLittleEndian<quint32>(full.constData() + k); };
        QCOMPARE(rule.GetDevice(), quint8(full.at(0)));
        QCOMPARE(rule.GetDirection(), quint8(full.at(1)));
        for (quint16 i = 0; i < 10; ++i) {
            QCOMPARE(rule.GetAreaSource(i), quint8(full.at(2 + i)));
            QCOMPARE(rule.GetZoneSource(i), quint8(full.at(12 + i)));
            QCOMPARE(rule.GetAreaMask(i), u32At(22 + 4 * i));
            QCOMPARE(rule.GetZoneMask(i), u32At(62 + 4 * i));
        }
        QCOMPARE(rule.Encode(), full);
        // Area mask 1 sits at 22 + 4 * 1 = 26 and takes the last four of the 30 bytes; mask 2
        // starts at 30, wholly in the zero extension.
        if (size == 30) {
            QCOMPARE(rule.GetAreaMask(1), CountingU32(26));
            QCOMPARE(rule.GetAreaMask(2), 0u);
        }
    }

    void relayRuleBlocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("14 bytes") << 14;
        QTest::newRow("exact") << 52;
        QTest::newRow("60 bytes") << 60;
    }

    void relayRuleBlocks()
    {
        QFETCH(int, size);
        RelayRuleSettings rule;
        rule.SetAreaMask(9, 0xFFFFFFFF);
        rule.SetAreaSource(9, 0xEE);
        rule.Decode(Counting(size));
        const QByteArray expected = Counting(qMin(size, 52)) + QByteArray(qMax(0, 52 - size), '\0');
        QCOMPARE(rule.Encode(), expected);
        QCOMPARE(rule.GetAreaSources(), expected.mid(2, 10));
        QCOMPARE(rule.GetRelay(), quint8(expected.at(1)));
        // Masks start at offset 12, so a 14-byte block supplies just the low half of mask 0: bytes
        // 0x0D and 0x0E.
        QCOMPARE(rule.GetAreaMask(0), size >= 16 ? CountingU32(12) : size == 14 ? 0x0E0Du : 0u);
    }

    void masksAreLittleEndianAndLimitedTo24Bits()
    {
        DirRuleSettings rule;
        rule.SetAreaBit(0, 0, true);
        rule.SetAreaBit(0, 23, true);
        rule.SetZoneBit(9, 23, true);
        // Bit 24 and source 10 are one past the end; these four calls must leave no trace, which
        // the count of nonzero bytes below confirms.
        rule.SetAreaBit(0, 24, true);
        rule.SetAreaBit(10, 0, true);
        rule.SetAreaSource(10, 5);
        rule.SetAreaMask(10, 1);
        const QByteArray block = rule.Encode();
        // Bits 0 and 23 make 0x00800001. Zone mask 9 begins at 62 + 4 * 9 = 98.
        QCOMPARE(block.mid(22, 4), QByteArray::fromHex("01008000"));
        QCOMPARE(block.mid(98, 4), QByteArray::fromHex("00008000"));
        QCOMPARE(block.count('\0'), 102 - 3);
        QVERIFY(rule.HasZone(9, 23));
        QVERIFY(!rule.HasArea(0, 24));
        QVERIFY(!rule.HasArea(10, 0));
        QCOMPARE(rule.GetAreaSource(10), quint8(0));
        QCOMPARE(rule.GetAreaMask(10), 0u);
        rule.SetAreaBit(0, 0, false);
        QCOMPARE(rule.GetAreaMask(0), 0x800000u);

        RelayRuleSettings relay;
        relay.SetAreaBit(9, 23, true);
        relay.SetAreaBit(9, 24, true);
        QCOMPARE(relay.Encode().mid(48, 4), QByteArray::fromHex("00008000"));
    }

    void bitArraysMirrorOneMask()
    {
        DirRuleSettings rule;
        rule.SetAreaMask(2, 0xFFFFFFFF);
        rule.SetAreaMask(4, 0xFFFFFFFF);
        // The neighbours 2 and 4 are full, so reading the wrong source would show, and the set top
        // byte must not reach the 24-element array.
        rule.SetAreaMask(3, 0xFF000000 | 1u << 0 | 1u << 5);
        QBitArray expected(24);
        expected.setBit(0);
        expected.setBit(5);
        QCOMPARE(rule.GetAreaBits(3), expected);
        QCOMPARE(rule.GetAreaBits(10), QBitArray(24));

        // Setting from bits clears 24..31; too short an array or source 10 changes nothing.
        rule.SetZoneMask(1, 0xFF000000);
        rule.SetZoneBits(1, expected);
        QCOMPARE(rule.GetZoneMask(1), 0x21u);
        rule.SetZoneBits(1, QBitArray(23, true));
        rule.SetZoneBits(10, QBitArray(24, true));
        QCOMPARE(rule.GetZoneMask(1), 0x21u);
        QBitArray wide(32, true);
        rule.SetAreaBits(0, wide);
        QCOMPARE(rule.GetAreaMask(0), 0xFFFFFFu);

        RelayRuleSettings relay;
        relay.SetAreaBits(7, expected);
        QCOMPARE(relay.GetAreaBits(7), expected);
        QCOMPARE(relay.GetAreaMask(7), 0x21u);
    }

    void clearAndCopies()
    {
        DirRuleSettings rule;
        rule.Decode(Counting(102));
        // Changing the copy must leave the original's bytes alone, so the original is encoded
        // after the copy is edited.
        DirRuleSettings copy = rule;
        copy.SetZoneBit(0, 0, false);
        copy.SetAreaSource(0, 0);
        QCOMPARE(rule.Encode(), Counting(102));
        rule.Clear();
        QCOMPARE(rule.Encode(), QByteArray(102, '\0'));

        RelayRuleSettings relay;
        relay.Decode(Counting(52));
        relay.Clear();
        QCOMPARE(relay.Encode(), QByteArray(52, '\0'));
    }
};

// No application object is created, as nothing here needs an event loop. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_RuleSettings)
#include "tst_RuleSettings.moc"
