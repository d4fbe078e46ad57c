/*
 * Checks single loops and the blocks that carry all loops of a device. A loop keeps a 16-bit
 * parameter word beside cached fields; field setters write into the word, while setting the word
 * refreshes only the caches its mode uses. Type blocks carry type, mode and word, parameter blocks
 * carry entry, exit and reaction times, and both have a full form of 24 loops and a short form of
 * 14 in which loops 12 and 13 are forced to fixed values. Encoding the short form changes those
 * two loops in the vector too, which is why tests compare the loops before and after.
 */
#include "BlockFixture.h"

#include "model/ZoneBlocks.h"
#include "model/ZoneSettings.h"

#include <QTest>

namespace {
// Gives all properties one int-based signature so that a table row can pick one by name. Plain
// function pointers suffice because the lambdas below capture nothing.
struct Field {
    void (*set)(ZoneSettings &, int);
    int (*get)(const ZoneSettings &);
};

// Rows refer to these keys as text. An unknown name would yield null pointers from value(), so a
// new row needs a key that exists here. Values are narrowed to quint8 only where the lambda says
// so; type, mode, reaction and stop launch get the full int.
const QHash<QString, Field> fields = {
    {"type", {[](ZoneSettings &z, int v) { z.SetType(v); }, [](const ZoneSettings &z) { return z.GetType(); }}},
    {"mode", {[](ZoneSettings &z, int v) { z.SetMode(v); }, [](const ZoneSettings &z) { return z.GetMode(); }}},
    {"entry", {[](ZoneSettings &z, int v) { z.SetEntryTime(quint8(v)); },
               [](const ZoneSettings &z) { return int(z.GetEntryTime()); }}},
    {"exit", {[](ZoneSettings &z, int v) { z.SetExitTime(quint8(v)); },
              [](const ZoneSettings &z) { return int(z.GetExitTime()); }}},
    {"reaction", {[](ZoneSettings &z, int v) { z.SetReactionTime(v); },
                  [](const ZoneSettings &z) { return int(z.GetReactionTime()); }}},
    {"reset", {[](ZoneSettings &z, int v) { z.SetResetTime(quint8(v)); },
               [](const ZoneSettings &z) { return int(z.GetResetTime()); }}},
    {"requery", {[](ZoneSettings &z, int v) { z.SetRequeryTime(quint8(v)); },
                 [](const ZoneSettings &z) { return int(z.GetRequeryTime()); }}},
    {"trigger", {[](ZoneSettings &z, int v) { z.SetTrigger(quint8(v)); },
                 [](const ZoneSettings &z) { return int(z.GetTrigger()); }}},
    {"verification", {[](ZoneSettings &z, int v) { z.SetVerification(quint8(v)); },
                      [](const ZoneSettings &z) { return int(z.GetVerification()); }}},
    {"autoLaunch", {[](ZoneSettings &z, int v) { z.SetAutoLaunchCond(quint8(v)); },
                    [](const ZoneSettings &z) { return int(z.GetAutoLaunchCond()); }}},
    {"launchSuccess", {[](ZoneSettings &z, int v) { z.SetLaunchSuccessCond(quint8(v)); },
                       [](const ZoneSettings &z) { return int(z.GetLaunchSuccessCond()); }}},
    {"independent", {[](ZoneSettings &z, int v) { z.SetIndependentLaunch(quint8(v)); },
                     [](const ZoneSettings &z) { return int(z.GetIndependentLaunch()); }}},
    {"stopLaunch", {[](ZoneSettings &z, int v) { z.SetStopLaunch(v); },
                    [](const ZoneSettings &z) { return int(z.GetStopLaunch()); }}},
};

// Loop i of the fixtures: every loop and every field distinct; mode-2 words already valid.
int FixtureType(int i) { return i % 3; }
int FixtureMode(int i) { return i % 9; }
// Mode 2 corrects words whose low byte exceeds 2 or whose bits 8 to 10 exceed 1, so its words keep
// both at 1 and vary from bit 11 up: loop 2 gets 0x1101, loop 11 gets 0x5901. For the other modes
// the product wraps at 16 bits from loop 16 on, which still leaves distinct words.
quint16 FixtureWord(int i)
{
    return FixtureMode(i) == 2 ? quint16(0x0101 | (i << 11)) : quint16(0x1234 + 0x0F0F * i);
}

// One byte per loop first, with the type in the high and the mode in the low four bits, then one
// word per loop. Loop 5 has type 2 and mode 5, so its byte is 0x25; with 24 loops its word is at
// 24 + 10 = 34.
QByteArray TypeFixture(int loops)
{
    QByteArray block(3 * loops, '\0');
    for (int i = 0; i < loops; ++i) {
        Put(block, i, quint32(FixtureType(i) << 4 | FixtureMode(i)), 1);
        Put(block, loops + 2 * i, FixtureWord(i), 2);
    }
    return block;
}

// Entry bytes, then exit bytes, then reaction words. Reaction runs from 100 to at most 330, inside
// the 60 to 750 limits, so clamping cannot alter the fixture.
QByteArray ParamFixture(int loops)
{
    QByteArray block(4 * loops, '\0');
    for (int i = 0; i < loops; ++i) {
        Put(block, i, quint32(10 + i), 1);
        Put(block, loops + i, quint32(40 + i), 1);
        Put(block, 2 * loops + 2 * i, quint32(100 + 10 * i), 2);
    }
    return block;
}

// The vector has the full 24 loops even for short-form tests, which lets them check that loops 14
// and up stay untouched.
QVector<ZoneSettings> Loops(int kind)
{
    QVector<ZoneSettings> loops;
    for (int i = 0; i < ZoneBlocks::fullLoops; ++i)
        loops.append(ZoneSettings(kind, quint16(i)));
    return loops;
}
}

class tst_ZoneSettings : public QObject
{
    Q_OBJECT

private slots:
    // The "before" value tells an ignored value from a corrected one: type 4 leaves 1 in place,
    // while fire mode 3 is replaced by 0.
    void setters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        // Only the upper limit of the type is checked, so a negative one is stored as given.
        QTest::newRow("type negative kept") << 3 << "type" << 1 << -1 << -1;
        QTest::newRow("type 3") << 3 << "type" << 1 << 3 << 3;
        QTest::newRow("type 4 ignored") << 3 << "type" << 1 << 4 << 1;
        QTest::newRow("fire mode 2") << 1 << "mode" << 1 << 2 << 2;
        QTest::newRow("fire mode 3 to 0") << 1 << "mode" << 1 << 3 << 0;
        QTest::newRow("fire mode 9 ignored") << 1 << "mode" << 1 << 9 << 1;
        // A security loop has no fire modes, so mode 1 turns into its default 3 instead of being
        // ignored.
        QTest::newRow("security mode 1 to 3") << 2 << "mode" << 4 << 1 << 3;
        QTest::newRow("security mode 8") << 2 << "mode" << 4 << 8 << 8;
        QTest::newRow("security mode 9 ignored") << 2 << "mode" << 4 << 9 << 4;
        QTest::newRow("combined mode 0") << 3 << "mode" << 4 << 0 << 0;
        QTest::newRow("combined mode 8") << 3 << "mode" << 4 << 8 << 8;
        QTest::newRow("combined mode 9 ignored") << 3 << "mode" << 4 << 9 << 4;
        QTest::newRow("entry 255") << 3 << "entry" << 1 << 255 << 255;
        QTest::newRow("exit 0") << 3 << "exit" << 1 << 0 << 0;
        QTest::newRow("reaction 0") << 3 << "reaction" << 100 << 0 << 60;
        QTest::newRow("reaction 59") << 3 << "reaction" << 100 << 59 << 60;
        QTest::newRow("reaction 60") << 3 << "reaction" << 100 << 60 << 60;
        QTest::newRow("reaction 750") << 3 << "reaction" << 100 << 750 << 750;
        QTest::newRow("reaction 1000") << 3 << "reaction" << 100 << 1000 << 750;
        // 65836 wraps to 300 as a 16-bit value before clamping; clamped first it would have become
        // 750.
        QTest::newRow("reaction taken as u16") << 3 << "reaction" << 100 << 65536 + 300 << 300;
        QTest::newRow("reset 1") << 3 << "reset" << 30 << 1 << 2;
        QTest::newRow("reset 60") << 3 << "reset" << 30 << 60 << 60;
        QTest::newRow("reset 70") << 3 << "reset" << 30 << 70 << 60;
        QTest::newRow("requery 0") << 3 << "requery" << 30 << 0 << 2;
        QTest::newRow("requery 250") << 3 << "requery" << 30 << 250 << 250;
        QTest::newRow("requery 251") << 3 << "requery" << 30 << 251 << 250;
        // The getter returns the full 5, although only one bit of the parameter word stands for
        // the trigger.
        QTest::newRow("trigger keeps the value") << 3 << "trigger" << 0 << 5 << 5;
        QTest::newRow("auto launch unchecked") << 3 << "autoLaunch" << 0 << 200 << 200;
    }

    void setters()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(int, before);
        QFETCH(int, value);
        QFETCH(int, stored);
        ZoneSettings loop(kind, 0);
        const Field accessor = fields.value(field);
        // The starting value passes through the same setter, so it has to be one that this kind of
        // loop accepts unchanged.
        accessor.set(loop, before);
        accessor.set(loop, value);
        QCOMPARE(accessor.get(loop), stored);
    }

    void fieldSettersWriteTheirBitsOfTheWord_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("newWord");
        QTest::newRow("trigger on") << 0x0A08 << "trigger" << 5 << 0x0A09;
        QTest::newRow("trigger off") << 0x0A0B << "trigger" << 0 << 0x0A0A;
        QTest::newRow("verification on") << 0x0A08 << "verification" << 1 << 0x0A0A;
        // 70 is clamped to 60, and 60 << 2 is 0xF0; together with the kept bits 0 and 1 the low
        // byte becomes 0xF3.
        QTest::newRow("reset clamped into bits 2..7") << 0x0A0B << "reset" << 70 << 0x0AF3;
        QTest::newRow("requery clamped into the high byte") << 0x0A0B << "requery" << 251 << 0xFA0B;
        QTest::newRow("auto launch low byte") << 0x8103 << "autoLaunch" << 7 << 0x8107;
        // Bit 15 is shared with stop launch, so writing 1 into the high byte keeps it and gives
        // 0x81. The next row shows that a value with bit 7 set can still turn it on.
        QTest::newRow("launch success keeps bit 15") << 0x80FF << "launchSuccess" << 1 << 0x81FF;
        QTest::newRow("launch success 0x80 sets bit 15") << 0x0005 << "launchSuccess" << 0x80 << 0x8005;
        // Only the lowest bit of the value counts: 2 clears bit 15 and 3 sets it.
        QTest::newRow("stop launch takes bit 0") << 0x8001 << "stopLaunch" << 2 << 0x0001;
        QTest::newRow("stop launch on") << 0x0001 << "stopLaunch" << 3 << 0x8001;
        QTest::newRow("independent launch is the whole word") << 0xFFFF << "independent" << 0x7F << 0x007F;
    }

    void fieldSettersWriteTheirBitsOfTheWord()
    {
        QFETCH(int, word);
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, newWord);
        ZoneSettings loop(3, 0);
        loop.SetMode(1); // a mode without cached fields keeps the word as given
        loop.SetParamWord(quint16(word));
        fields.value(field).set(loop, value);
        QCOMPARE(int(loop.GetParamWord()), newWord);
    }

    // All rows start from 0x0A0B, whose fields are trigger 1, verification 1, reset (0x0B >> 2) =
    // 2 and re-query 0x0A = 10. Those numbers reappearing in a row mean that the mode left these
    // caches alone.
    void paramWordRefreshesTheCachesOfItsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("storedWord");
        QTest::addColumn<QVector<int>>("caches"); // trigger, verification, reset, re-query, auto, success
        QTest::newRow("mode 0 unclamped") << 0 << 0x0A0B << 0x0A0B << QVector<int>{1, 1, 2, 10, 0, 0};
        // Reset 63 and re-query 255 lie beyond the setters' limits of 60 and 250: a word set as a
        // whole is taken apart without clamping.
        QTest::newRow("mode 0 raw fields") << 0 << 0xFFFC << 0xFFFC << QVector<int>{0, 0, 63, 255, 0, 0};
        // The low byte 3 is cleared while the high byte stays. The success cache is 1, not 0x81,
        // because bit 15 is not part of it.
        QTest::newRow("mode 2 low byte over 2") << 2 << 0x8103 << 0x8100 << QVector<int>{1, 1, 2, 10, 0, 1};
        // Bits 8 to 10 hold 2, and the low byte is zeroed with them, although a low byte of 2 is
        // valid by itself, as the next row shows.
        QTest::newRow("mode 2 bits 8..10 over 1") << 2 << 0x0202 << 0x0000 << QVector<int>{1, 1, 2, 10, 0, 0};
        QTest::newRow("mode 2 valid") << 2 << 0x7902 << 0x7902 << QVector<int>{1, 1, 2, 10, 2, 0x79};
        QTest::newRow("mode 1 leaves every cache") << 1 << 0xFFFF << 0xFFFF << QVector<int>{1, 1, 2, 10, 0, 0};
        QTest::newRow("mode 5 leaves every cache") << 5 << 0x1234 << 0x1234 << QVector<int>{1, 1, 2, 10, 0, 0};
    }

    void paramWordRefreshesTheCachesOfItsMode()
    {
        QFETCH(int, mode);
        QFETCH(int, word);
        QFETCH(int, storedWord);
        QFETCH(QVector<int>, caches);
        ZoneSettings loop(3, 0);
        // This must precede SetMode: the new loop is still in mode 0, which fills the four caches
        // from the word, whereas the mode under test may not touch them.
        loop.SetParamWord(0x0A0B);
        loop.SetMode(mode);
        loop.SetParamWord(quint16(word));
        QCOMPARE(int(loop.GetParamWord()), storedWord);
        const QVector<int> got = {loop.GetTrigger(), loop.GetVerification(), loop.GetResetTime(),
                                  loop.GetRequeryTime(), loop.GetAutoLaunchCond(), loop.GetLaunchSuccessCond()};
        QCOMPARE(got, caches);
    }

    void resetKeepsIndexAndKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("mode");
        QTest::newRow("security panel") << 3 << 2 << 3;
        // Device type 2 alone gives mode 3 here, and type 5 gives mode 0. In the last row mode 0
        // ends up as 3 because the loop's own kind is security.
        QTest::newRow("security console is not type 2") << 3 << 5 << 0;
        QTest::newRow("fire panel") << 3 << 1 << 0;
        QTest::newRow("a security loop of a security console") << 2 << 5 << 3;
    }

    void resetKeepsIndexAndKind()
    {
        QFETCH(int, kind);
        QFETCH(int, deviceType);
        QFETCH(int, mode);
        ZoneSettings loop(kind, 17);
        loop.SetType(2);
        loop.SetMode(8);
        loop.SetParamWord(0x1234);
        loop.SetEntryTime(9);
        loop.SetReactionTime(300);
        loop.SetTrigger(1);
        loop.Reset(deviceType);
        // The reference is a new loop of the same index and kind, so any field that Reset forgets
        // makes the comparison differ.
        ZoneSettings expected(kind, 17);
        expected.SetMode(mode);
        // A reset loop has reaction 0 assigned, which reads back as the lower limit 60.
        expected.SetReactionTime(0);
        QCOMPARE(loop, expected);
        QCOMPARE(loop.GetReactionTime(), quint16(60));
    }

    void resetParamsGivesModeZeroItsDefaultWord()
    {
        ZoneSettings loop(1, 4);
        loop.SetParamWord(0xFFFF);
        loop.SetEntryTime(5);
        loop.SetExitTime(6);
        loop.SetReactionTime(400);
        loop.ResetParams();
        // 0x0208 is re-query 2 in the high byte and reset 2 << 2 = 0x08 in the low one, with
        // trigger and verification off.
        QCOMPARE(loop.GetParamWord(), quint16(0x0208));
        QCOMPARE(loop.GetResetTime(), quint8(2));
        QCOMPARE(loop.GetRequeryTime(), quint8(2));
        QCOMPARE(loop.GetTrigger(), quint8(0));
        QCOMPARE(loop.GetEntryTime(), quint8(0));
        QCOMPARE(loop.GetExitTime(), quint8(0));
        // The reaction time is not among the parameters being reset, unlike entry and exit time.
        QCOMPARE(loop.GetReactionTime(), quint16(400));

        // The kind goes first, since a fire loop does not take security modes and SetMode(4) would
        // not arrive as 4.
        loop.SetDevType(3);
        loop.SetMode(4);
        loop.ResetParams();
        QCOMPARE(loop.GetParamWord(), quint16(0));
        QCOMPARE(loop.GetResetTime(), quint8(0));
    }

    void typeBlockFixture_data()
    {
        QTest::addColumn<bool>("shortForm");
        QTest::newRow("full, 72 bytes") << false;
        QTest::newRow("short, 42 bytes") << true;
    }

    void typeBlockFixture()
    {
        QFETCH(bool, shortForm);
        const int count = shortForm ? ZoneBlocks::shortLoops : ZoneBlocks::fullLoops;
        QByteArray fixture = TypeFixture(count);
        if (shortForm) {
            // What the short form forces on loops 12 and 13 anyway.
            Put(fixture, 12, 0x17, 1);
            Put(fixture, 13, 0x16, 1);
            // With 14 type bytes in front, the words of loops 12 and 13 are at 14 + 24 and 14 +
            // 26.
            Put(fixture, count + 24, 0, 2);
            Put(fixture, count + 26, 0, 2);
        }
        // Loops begin as fire loops but are decoded for kind 3. Fixture modes reach 8, so the
        // decoder has to set the new kind before the mode; otherwise the fire rules would turn the
        // security modes into 0.
        QVector<ZoneSettings> loops = Loops(1);
        QVERIFY(ZoneBlocks::DecodeTypes(fixture, 3, shortForm, loops));
        for (int i = 0; i < count; ++i) {
            if (shortForm && i >= 12)
                continue;
            QCOMPARE(loops[i].GetType(), FixtureType(i));
            QCOMPARE(loops[i].GetMode(), FixtureMode(i));
            QCOMPARE(loops[i].GetParamWord(), FixtureWord(i));
        }
        // Loops beyond the block's form must remain exactly as constructed, kind included.
        for (int i = count; i < ZoneBlocks::fullLoops; ++i)
            QCOMPARE(loops[i], ZoneSettings(1, quint16(i)));

        // EncodeTypes takes the loops by reference and may modify them, so the decoded state is
        // saved first.
        const QVector<ZoneSettings> decoded = loops;
        QCOMPARE(ZoneBlocks::EncodeTypes(loops, shortForm).toHex(), fixture.toHex());
        // Only the short form's own loops 12 and 13 may change (their kind becomes security).
        QCOMPARE(loops.mid(0, 12), decoded.mid(0, 12));
        QCOMPARE(loops.mid(14), decoded.mid(14));
    }

    void typeByteByDeviceKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::newRow("security: normally open becomes closed") << 2 << 0x23 << 1 << 3;
        QTest::newRow("security: fire mode becomes security") << 2 << 0x01 << 0 << 3;
        QTest::newRow("fire: security mode becomes fire") << 1 << 0x05 << 0 << 0;
        QTest::newRow("fire: normally open stays") << 1 << 0x22 << 2 << 2;
        QTest::newRow("combined: mode 5") << 3 << 0x05 << 0 << 5;
        // The two halves of the byte are judged separately: 0x95 leaves the type at 1 but still
        // sets mode 5.
        QTest::newRow("combined: type 9 ignored") << 3 << 0x95 << 1 << 5;
        QTest::newRow("none: mode 9 ignored") << 0 << 0x19 << 1 << 4;
    }

    void typeByteByDeviceKind()
    {
        QFETCH(int, kind);
        QFETCH(int, byte);
        QFETCH(int, type);
        QFETCH(int, mode);
        QVector<ZoneSettings> loops = Loops(3);
        // Type 1 and mode 4 differ from what an accepted byte would write in the "ignored" rows,
        // so a kept value can be recognised.
        loops[0].SetType(1);
        loops[0].SetMode(4);
        QByteArray block(72, '\0');
        Put(block, 0, quint32(byte), 1);
        QVERIFY(ZoneBlocks::DecodeTypes(block, kind, false, loops));
        QCOMPARE(loops[0].GetType(), type);
        QCOMPARE(loops[0].GetMode(), mode);
    }

    void shortTypeBlockMakesLoops12And13TamperAndConfirmButton()
    {
        // Loops built for a fire device, as an offline configuration holds them before any page binds them.
        QVector<ZoneSettings> loops = Loops(1);
        // A nonzero word here proves that the short form clears it, and loop 11 with type 2 is the
        // last neighbour that must come through unchanged.
        loops[12].SetParamWord(0x0A0B);
        loops[11].SetType(2);
        const QByteArray block = ZoneBlocks::EncodeTypes(loops, true);
        QCOMPARE(block.size(), 42);
        QCOMPARE(loops[12].GetType(), 1);
        QCOMPARE(loops[12].GetMode(), 7);
        QCOMPARE(loops[12].GetParamWord(), quint16(0));
        QCOMPARE(loops[13].GetType(), 1);
        QCOMPARE(loops[13].GetMode(), 6);
        // Type 1 in the high four bits with modes 7 and 6 gives 0x17 and 0x16; loop 11 with type 2
        // and mode 0 gives 0x20.
        QCOMPARE(quint8(block[12]), quint8(0x17));
        QCOMPARE(quint8(block[13]), quint8(0x16));
        QCOMPARE(quint8(block[11]), quint8(0x20));
        QCOMPARE(loops[11].GetType(), 2);

        // The full form has no special loops, so encoding it must leave the vector equal to its
        // copy.
        QVector<ZoneSettings> full = Loops(1);
        const QVector<ZoneSettings> before = full;
        QCOMPARE(ZoneBlocks::EncodeTypes(full, false).size(), 72);
        QCOMPARE(full, before);
    }

    void maskedTypeBlock()
    {
        QVector<ZoneSettings> loops = Loops(1);
        for (ZoneSettings &loop : loops)
            loop.SetType(2);
        // Loops 0 and 2 present, bit 30 names no loop.
        const QByteArray block = QByteArray::fromHex("153412" "237856");
        const quint32 mask = 0b101 | (1u << 30);
        QVERIFY(ZoneBlocks::DecodeTypesMasked(block, mask, 2, false, loops));
        QCOMPARE(loops[0].GetType(), 1);
        QCOMPARE(loops[0].GetMode(), 5);
        QCOMPARE(loops[0].GetParamWord(), quint16(0x1234));
        QCOMPARE(loops[2].GetType(), 2); // no remapping of normally open in this form
        QCOMPARE(loops[2].GetMode(), 3);
        QCOMPARE(loops[2].GetParamWord(), quint16(0x5678));
        // Loops absent from the mask are cleared, not left alone; their earlier type 2 must be
        // gone.
        for (int i : {1, 3, 23}) {
            QCOMPARE(loops[i].GetType(), 0);
            QCOMPARE(loops[i].GetMode(), 3); // mode 0 through the security kind
            QCOMPARE(loops[i].GetParamWord(), quint16(0));
        }

        const QVector<ZoneSettings> before = loops;
        // Five bytes hold loop 0 completely but cut loop 2 short. The block is refused before any
        // loop is written, so no half-applied state can appear.
        QVERIFY(!ZoneBlocks::DecodeTypesMasked(block.left(5), mask, 3, false, loops));
        QCOMPARE(loops, before);
        // The short form visits 14 loops: a mask bit of loop 20 asks for nothing.
        QVERIFY(ZoneBlocks::DecodeTypesMasked(QByteArray(), 1u << 20, 2, true, loops));
        QCOMPARE(loops[20], before[20]);
        QCOMPARE(loops[0].GetType(), 0);
    }

    void paramBlockFixture_data()
    {
        QTest::addColumn<bool>("shortForm");
        QTest::newRow("full, 96 bytes") << false;
        QTest::newRow("short, 56 bytes") << true;
    }

    void paramBlockFixture()
    {
        QFETCH(bool, shortForm);
        const int count = shortForm ? ZoneBlocks::shortLoops : ZoneBlocks::fullLoops;
        QByteArray fixture = ParamFixture(count);
        QVector<ZoneSettings> loops = Loops(2);
        QVERIFY(ZoneBlocks::DecodeParams(fixture, 2, shortForm, loops));
        for (int i = 0; i < count; ++i) {
            QCOMPARE(int(loops[i].GetEntryTime()), 10 + i);
            QCOMPARE(int(loops[i].GetExitTime()), 40 + i);
            QCOMPARE(int(loops[i].GetReactionTime()), 100 + 10 * i);
        }
        for (int i = count; i < ZoneBlocks::fullLoops; ++i)
            QCOMPARE(loops[i], ZoneSettings(2, quint16(i)));

        // Unlike the type fixture, this one is patched after decoding: the decoder stores the
        // times of loops 12 and 13 as sent, and only the encoder forces them to 0, 0 and 200.
        if (shortForm) {
            for (int i : {12, 13}) {
                Put(fixture, i, 0, 1);
                Put(fixture, count + i, 0, 1);
                Put(fixture, 2 * count + 2 * i, 200, 2);
            }
        }
        QCOMPARE(ZoneBlocks::EncodeParams(loops, shortForm).toHex(), fixture.toHex());
        if (shortForm) {
            // The forced times are written into the loops as well, so object and block agree after
            // encoding.
            QCOMPARE(loops[13].GetEntryTime(), quint8(0));
            QCOMPARE(loops[13].GetReactionTime(), quint16(200));
        }
    }

    void paramBlockClampsReactionTime()
    {
        QVector<ZoneSettings> loops = Loops(1);
        QByteArray block(96, '\0');
        // 48 is 2 * 24, the reaction word of loop 0. The other words stay 0 and come out as the
        // minimum 60.
        Put(block, 48, 1000, 2);
        QVERIFY(ZoneBlocks::DecodeParams(block, 1, false, loops));
        QCOMPARE(loops[0].GetReactionTime(), quint16(750));
        QCOMPARE(loops[1].GetReactionTime(), quint16(60));
    }

    // The size must match the chosen form exactly: 3 * 24 = 72 or 3 * 14 = 42 for types, 4 * 24 =
    // 96 or 4 * 14 = 56 for parameters. Longer blocks are refused too, with no tail ignored.
    void blocksOfTheOtherFormAreRefused_data()
    {
        QTest::addColumn<bool>("params");
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<int>("size");
        QTest::newRow("types: 42 for full") << false << false << 42;
        QTest::newRow("types: 72 for short") << false << true << 72;
        QTest::newRow("types: 71") << false << false << 71;
        QTest::newRow("types: 43") << false << true << 43;
        QTest::newRow("params: 56 for full") << true << false << 56;
        QTest::newRow("params: 96 for short") << true << true << 96;
        QTest::newRow("params: 97") << true << false << 97;
        QTest::newRow("params: 55") << true << true << 55;
    }

    void blocksOfTheOtherFormAreRefused()
    {
        QFETCH(bool, params);
        QFETCH(bool, shortForm);
        QFETCH(int, size);
        QVector<ZoneSettings> loops = Loops(1);
        loops[0].SetEntryTime(7);
        const QVector<ZoneSettings> before = loops;
        // Filler 0x33 differs from the loops' starting values, so a decoder that wrote anything
        // before refusing would fail the comparison; entry time 7 on loop 0 covers a field being
        // zeroed.
        const QByteArray block(size, '\x33');
        QVERIFY(!(params ? ZoneBlocks::DecodeParams(block, 2, shortForm, loops)
                         : ZoneBlocks::DecodeTypes(block, 2, shortForm, loops)));
        QCOMPARE(loops, before);
    }
};

QTEST_APPLESS_MAIN(tst_ZoneSettings)
#include "tst_ZoneSettings.moc"
