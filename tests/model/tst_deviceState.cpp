/*
 * Checks how deviceState turns raw byte items into loop sets, sensor sets and flags. Several
 * decoding tests start from Filled(), where those sets and flags are at one, so a bit left
 * uncleared shows up just as a missing one does. They feed in a hand-built item and compare the
 * getters with bit arrays from Bits() and Loops(), while Flags() and All() fold many getters into
 * one comparable value.
 */
#include "model/deviceState.h"

#include <QTest>

#include <initializer_list>

class tst_deviceState : public QObject
{
    Q_OBJECT

private:
    static QBitArray Bits(int size, std::initializer_list<int> set)
    {
        QBitArray bits(size);
        for (int k : set)
            bits.setBit(k);
        return bits;
    }

    static QBitArray Loops(std::initializer_list<int> set) { return Bits(24, set); }
    static QBitArray AllLoops() { return QBitArray(24, true); }
    static QBitArray AllSensors() { return QBitArray(64, true); }

    // Bytes a test does not name keep the fill. With the default 0xFF, a decoder that reads the
    // wrong byte picks up ones and fails the comparison.
    static QByteArray Block(int size, std::initializer_list<std::pair<int, quint8>> bytes, char fill = '\xFF')
    {
        QByteArray block(size, fill);
        for (const auto &b : bytes)
            block[b.first] = char(b.second);
        return block;
    }

    // Flag 0 is the leftmost character, so "01000000000" means flag 1 alone. This relies on
    // GetFlag() returning 0 or 1.
    static QByteArray Flags(const deviceState &state)
    {
        QByteArray flags;
        for (int i = 0; i < deviceState::flagCount; ++i)
            flags.append(char('0' + state.GetFlag(i)));
        return flags;
    }

    // Every part of the state, for checking that a refused item changes nothing.
    static QVariantList All(const deviceState &s)
    {
        // A new getter has to be added here too, or a refused item could change its value
        // unnoticed.
        return {Flags(s), s.GetLoopStates(), s.GetSensorStates(), s.GetTlv28Data(), s.GetTlv9Data(),
                s.GetStatusExtension(), s.GetTriggeredLoops(), s.GetLoopSet2(), s.GetLoopSet3(),
                s.GetLoopSet4(), s.GetLoopSet5(), s.GetGuardLoops(), s.GetGuardAreas(), s.GetCallMask(),
                s.GetCallMask2(), s.GetSensorSet1(), s.GetSensorSet2(), s.GetSensorSet3(),
                s.GetSensorSet4(), s.GetSensorSet5(), s.GetSensorSet6(), s.GetSensorSet7(),
                s.GetSensorSet8(), s.GetSensorSet9()};
    }

    // Every set and flag at one, so that a decoder must clear as well as set.
    static deviceState Filled()
    {
        // The lengths decide what gets filled: 40 bytes is the long state block with triggered
        // loops, 56 bytes is seven sensor sets of 8 bytes, and 16 bytes is sets 8 and 9.
        deviceState state;
        state.ParseStateBlock(QByteArray(40, '\xFF'));
        state.ParseGuardMasks(QByteArray(8, '\xFF'));
        state.ParseCallMasks(QByteArray(8, '\xFF'));
        state.ParseSensorMasks(QByteArray(56, '\xFF'));
        state.ParseSensorMasksExt(QByteArray(16, '\xFF'));
        state.SetLoopStates("\x01\x02");
        return state;
    }

private slots:
    void newStateIsEmpty()
    {
        const deviceState state;
        QCOMPARE(Flags(state), QByteArray("00000000000"));
        QVERIFY(state.GetLoopStates().isEmpty());
        QVERIFY(state.GetStatusExtension().isEmpty());
        QCOMPARE(state.GetSensorStates(), QByteArray(64, '\0'));
        QCOMPARE(state.GetTriggeredLoops(), QBitArray(24));
        QCOMPARE(state.GetCallMask2(), QBitArray(24));
        QCOMPARE(state.GetLoopSetsUnion(), QBitArray(24));
        QCOMPARE(state.GetSensorSet1(), QBitArray(64));
        QCOMPARE(state.GetSensorSet9(), QBitArray(64));
    }

    // Bytes 22 and 23 carry the flags: 0x0A sets flags 1 and 3, and the low three bits of 0xFA set
    // flag 9 and clear 8 and 10. The other bits are ignored, so flags 5 to 7 keep their ones.
    void shortStateBlock()
    {
        deviceState state = Filled();
        // A set takes three bytes, lowest bit first, and the fourth byte of its group is ignored.
        // Triggered loops start at byte 0: 0x01 gives loop 0, 0x02 gives 8 + 1 = 9, and 0x84 gives
        // 16 + 2 and 16 + 7. Sets 2 to 5 start at bytes 4, 8, 12 and 16.
        state.ParseStateBlock(Block(26, {{0, 0x01}, {1, 0x02}, {2, 0x84}, {4, 0}, {5, 0}, {6, 0},
                                         {8, 0x10}, {9, 0}, {10, 0}, {12, 0}, {13, 0}, {14, 0x80},
                                         {16, 0}, {17, 0}, {18, 0}, {22, 0x0A}, {23, 0xFA}}));
        QCOMPARE(state.GetTriggeredLoops(), Loops({0, 9, 18, 23}));
        QCOMPARE(state.GetLoopSet2(), Loops({}));
        QCOMPARE(state.GetLoopSet3(), Loops({4}));
        QCOMPARE(state.GetLoopSet4(), Loops({23}));
        QCOMPARE(state.GetLoopSet5(), Loops({}));
        // The union covers sets 2 to 5 without the triggered loops, or 0, 9 and 18 would appear.
        QCOMPARE(state.GetLoopSetsUnion(), Loops({4, 23}));
        // Flags 5 to 7 come only with the long form.
        QCOMPARE(Flags(state), QByteArray("01010111010"));
        QCOMPARE(state.GetStatusExtension(), QByteArray(8, '\xFF'));
    }

    void shortStateBlockSetsItsFlagsOnly()
    {
        deviceState state;
        state.ParseStateBlock(Block(26, {{22, 0x1F}, {23, 0x07}}, '\0'));
        QCOMPARE(Flags(state), QByteArray("11111000111"));
        QCOMPARE(state.IsBatteryAbsent(), quint8(1));
        QCOMPARE(state.IsMainsFault(), quint8(1));
        QCOMPARE(state.IsBatteryDischarged(), quint8(1));
        QCOMPARE(state.IsBatteryLow(), quint8(1));
        QCOMPARE(state.IsEepromError(), quint8(0));
    }

    // Triggered loops sit in bytes 36 to 38, where 02 01 01 gives loops 1, 8 and 16. A 36-byte
    // block ends before them, so the earlier set has to survive.
    void longStateBlock_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QBitArray>("triggered");
        QTest::newRow("36 bytes keeps triggered loops") << 36 << AllLoops();
        QTest::newRow("40 bytes replaces them") << 40 << Loops({1, 8, 16});
    }

    // In the long form sets 2 to 5 start at bytes 0, 4, 8 and 12, four earlier than in the short
    // one. The status extension is in bytes 16 to 23, and the flags are in 32 and 33, where 0x80
    // sets flag 7 and 0x01 sets flag 8.
    void longStateBlock()
    {
        QFETCH(int, size);
        QFETCH(QBitArray, triggered);
        deviceState state = Filled();
        QByteArray block = Block(size, {{0, 0x03}, {1, 0}, {2, 0}, {4, 0}, {5, 0x01}, {6, 0},
                                        {8, 0}, {9, 0}, {10, 0x40}, {12, 0}, {13, 0}, {14, 0},
                                        {32, 0x80}, {33, 0x01}});
        // Eight bytes replace eight, because the block length selects the form and must not
        // change.
        block.replace(16, 8, QByteArray::fromHex("0102030405060708"));
        if (size == 40)
            block.replace(36, 3, QByteArray::fromHex("020101"));
        state.ParseStateBlock(block);
        QCOMPARE(state.GetLoopSet2(), Loops({0, 1}));
        QCOMPARE(state.GetLoopSet3(), Loops({8}));
        QCOMPARE(state.GetLoopSet4(), Loops({22}));
        QCOMPARE(state.GetLoopSet5(), Loops({}));
        QCOMPARE(state.GetStatusExtension(), QByteArray::fromHex("0102030405060708"));
        QCOMPARE(Flags(state), QByteArray("00000001100"));
        // This getter reads flag 7: in the short-form test flag 8 was set too, yet it returned 0.
        QCOMPARE(state.IsEepromError(), quint8(1));
        QCOMPARE(state.GetTriggeredLoops(), triggered);
    }

    void refusedItemsChangeNothing_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("size");
        // These lengths surround the accepted 26, 36 and 40, so a minimum-length check would not
        // pass.
        for (int size : {0, 25, 27, 30, 35, 37, 39, 41})
            QTest::addRow("state block of %d bytes", size) << 21 << size;
        QTest::newRow("guard masks of 7 bytes") << 41 << 7;
        QTest::newRow("call masks of 3 bytes") << 45 << 3;
    }

    void refusedItemsChangeNothing()
    {
        QFETCH(int, item);
        QFETCH(int, size);
        deviceState state = Filled();
        // The item is all zeros and the decoded sets are all ones, so even a partial decode would
        // show.
        const QVariantList before = All(state);
        const QByteArray data(size, '\0');
        if (item == 21)
            state.ParseStateBlock(data);
        else if (item == 41)
            state.ParseGuardMasks(data);
        else
            state.ParseCallMasks(data);
        QCOMPARE(All(state), before);
    }

    void guardMasks()
    {
        deviceState state = Filled();
        // Loops come from bytes 0 to 2 and areas from 4 to 6, where 0x02 in the third byte gives
        // 16 + 1 = 17. The 0xFF bytes, including the extra ninth, are skipped.
        state.ParseGuardMasks(QByteArray::fromHex("010000ff000002ffff"));
        QCOMPARE(state.GetGuardLoops(), Loops({0}));
        QCOMPARE(state.GetGuardAreas(), Loops({17}));
    }

    // 0x80 in the second byte is loop 8 + 7 = 15. Mask 2 is taken from the 8-byte item, but the
    // 9-byte one leaves it alone, so a longer item does not mean more is read.
    void callMasks_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QBitArray>("mask2");
        QTest::newRow("4 bytes") << QByteArray::fromHex("00800000") << AllLoops();
        QTest::newRow("8 bytes") << QByteArray::fromHex("0080000000000100") << Loops({16});
        QTest::newRow("9 bytes") << QByteArray::fromHex("008000000000010000") << AllLoops();
    }

    void callMasks()
    {
        QFETCH(QByteArray, item);
        QFETCH(QBitArray, mask2);
        deviceState state = Filled();
        state.ParseCallMasks(item);
        QCOMPARE(state.GetCallMask(), Loops({15}));
        QCOMPARE(state.GetCallMask2(), mask2);
    }

    void sensorMasks()
    {
        deviceState state = Filled();
        // Set n starts at byte 8(n - 1), so 0x80 in byte 55 is bit 7 x 8 + 7 = 63 of set 7. Byte
        // 56 is past the seven sets and must not reach set 8.
        QByteArray item(64, '\0');
        item[0] = char(0x01);
        item[55] = char(0x80);
        item[56] = char(0xFF);
        state.ParseSensorMasks(item);
        QCOMPARE(state.GetSensorSet1(), Bits(64, {0}));
        QCOMPARE(state.GetSensorSet6(), QBitArray(64));
        QCOMPARE(state.GetSensorSet7(), Bits(64, {63}));
        QCOMPARE(state.GetSensorSet8(), AllSensors());

        // A short item clears the sets it does not reach. Set 7 proves it, since its bit 63 was
        // still set from the call above.
        state.ParseSensorMasks(QByteArray::fromHex("0000000000000001"));
        QCOMPARE(state.GetSensorSet1(), Bits(64, {56}));
        for (const QBitArray &set : {state.GetSensorSet2(), state.GetSensorSet3(), state.GetSensorSet4(),
                                     state.GetSensorSet5(), state.GetSensorSet6(), state.GetSensorSet7()})
            QCOMPARE(set, QBitArray(64));
        QCOMPARE(state.GetSensorSet9(), AllSensors());
    }

    void sensorMasksExt()
    {
        deviceState state = Filled();
        // Eight bytes fill set 8, and set 9 is cleared because the item ends before it.
        state.ParseSensorMasksExt(QByteArray::fromHex("0200000000000000"));
        QCOMPARE(state.GetSensorSet8(), Bits(64, {1}));
        QCOMPARE(state.GetSensorSet9(), QBitArray(64));
        QCOMPARE(state.GetSensorSet1(), AllSensors());

        state.ParseSensorMasksExt(QByteArray(8, '\0') + QByteArray::fromHex("0000000000000080ff"));
        QCOMPARE(state.GetSensorSet8(), QBitArray(64));
        QCOMPARE(state.GetSensorSet9(), Bits(64, {63}));
    }

    void rawItemsAreStoredWhole()
    {
        deviceState state;
        state.SetLoopStates(QByteArray::fromHex("0102"));
        state.SetSensorStates(QByteArray::fromHex("07"));
        state.SetTlv28Data(QByteArray::fromHex("2828"));
        state.SetTlv9Data(QByteArray::fromHex("09"));
        QCOMPARE(state.GetLoopStates(), QByteArray::fromHex("0102"));
        QCOMPARE(state.GetSensorStates(), QByteArray::fromHex("07"));
        QCOMPARE(state.GetTlv28Data(), QByteArray::fromHex("2828"));
        QCOMPARE(state.GetTlv9Data(), QByteArray::fromHex("09"));
    }

    // The loop item has two bytes and the sensor item one, so index 1 is the last loop state but
    // already past the end for sensors.
    void statesPastTheEndReadZero_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("loopState");
        QTest::addColumn<int>("sensorState");
        QTest::newRow("first") << 0 << 1 << 7;
        QTest::newRow("last sent") << 1 << 2 << 0;
        QTest::newRow("past a short item") << 13 << 0 << 0;
        QTest::newRow("last sensor") << 63 << 0 << 0;
        QTest::newRow("negative") << -1 << 0 << 0;
    }

    void statesPastTheEndReadZero()
    {
        QFETCH(int, index);
        QFETCH(int, loopState);
        QFETCH(int, sensorState);
        deviceState state;
        state.SetLoopStates(QByteArray::fromHex("0102"));
        state.SetSensorStates(QByteArray::fromHex("07"));
        QCOMPARE(int(state.GetLoopState(index)), loopState);
        QCOMPARE(int(state.GetSensorState(index)), sensorState);
    }

    // Qt containers share their data until one side is written, so the original is overwritten
    // after copying to show that the copies keep their values.
    void copiesAreIndependent()
    {
        deviceState state = Filled();
        const deviceState copy = state;
        const deviceState passed = QVariant::fromValue(state).value<deviceState>();
        state.ParseStateBlock(QByteArray(40, '\0'));
        state.ParseSensorMasks(QByteArray());
        state.SetLoopStates(QByteArray());
        for (const deviceState &kept : {copy, passed}) {
            QCOMPARE(Flags(kept), QByteArray("11111111111"));
            QCOMPARE(kept.GetTriggeredLoops(), AllLoops());
            QCOMPARE(kept.GetSensorSet1(), AllSensors());
            QCOMPARE(kept.GetLoopStates(), QByteArray("\x01\x02"));
        }
    }
};

// This main creates no application object, so the tests must not depend on an event loop.
QTEST_APPLESS_MAIN(tst_deviceState)
#include "tst_deviceState.moc"
