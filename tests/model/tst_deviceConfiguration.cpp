/*
 * Checks how deviceConfiguration turns device blocks into loops, zones, relays, directions and
 * settings, and how it answers questions about a device type. The type is set before a block is
 * parsed, because it decides the valid sizes, the number of records and how loop modes are
 * remapped. Tests usually start from FilledConfiguration(), keep a copy, and use
 * SameConfiguration() to show that a refused block or an out-of-range write changed nothing. The
 * masked parsers take packed blocks in which a bit mask names the records present. Later tests
 * cover the stability of references across copy and assignment, and the address loop's switch,
 * which is held in one block while its map comes in another.
 */
#include "model/deviceConfiguration.h"
#include "tests/model/BlockFixture.h"
#include "tests/model/ConfigurationFixture.h"

#include <QTest>

#include <climits>

namespace {

using Parser = bool (deviceConfiguration::*)(const QByteArray &);

// How a parser judges the length it is given: one exact size, a minimum with a longer tail
// allowed, or no check at all.
enum SizeRule { Exactly, AtLeast, AnySize };

// One parser with the sizes it accepts; the member pointer lets a single test drive all of them.
struct Block
{
    const char *name;
    Parser parse;
    SizeRule rule;
    // Applies to each type but the K35, the unknown type 0 and the bootloaders included.
    int fullSize;
    int k35Size;
};

// Sizes follow the record counts. Loop types take 3 bytes a loop, so 24 loops give 72 and the
// K35's 14 give 42; loop parameters take 4, giving 96 and 56. Relay modes take 8 bytes a relay, 80
// for ten and 24 for three. Blocks that do not depend on the type repeat the same number.
const Block blocks[] = {
    {"loop types", &deviceConfiguration::ParseZoneTypes, Exactly, 72, 42},
    {"loop parameters", &deviceConfiguration::ParseZoneParams, Exactly, 96, 56},
    {"zones", &deviceConfiguration::ParseAreas, Exactly, 100, 64},
    {"relays", &deviceConfiguration::ParseRelays, Exactly, 90, 28},
    {"relay modes", &deviceConfiguration::ParseRelayModes, Exactly, 80, 24},
    {"directions", &deviceConfiguration::ParseDirections, Exactly, 176, 176},
    {"network", &deviceConfiguration::ParseNetwork, Exactly, 182, 182},
    {"device time", &deviceConfiguration::ParseServiceTime, Exactly, 4, 4},
    {"service word", &deviceConfiguration::ParseServiceWord, Exactly, 2, 2},
    {"SMS", &deviceConfiguration::ParseSms, AtLeast, 290, 290},
    {"address zones", &deviceConfiguration::ParseAddrZones, AtLeast, 260, 260},
    {"identity", &deviceConfiguration::ParseIdentity, AtLeast, 18, 18},
    {"version", &deviceConfiguration::ParseVersion, AtLeast, 12, 12},
    {"extended", &deviceConfiguration::ParseExpanded, AnySize, 118, 118},
};

// Works out the expected verdict from the table alone, apart from the class under test. AnySize
// accepts an empty block too.
bool Accepts(const Block &block, int type, int size)
{
    const int valid = type == deviceConfiguration::K35Panel ? block.k35Size : block.fullSize;
    switch (block.rule) {
    case Exactly:
        return size == valid;
    case AtLeast:
        return size >= valid;
    case AnySize:
        break;
    }
    return true;
}

// Loop-type block of n loops with loop 0's type and mode byte and parameter word; the rest zero.
QByteArray LoopTypeBlock(int n, quint8 typeMode, quint16 word)
{
    // One type and mode byte for each loop comes first, then the 16-bit words, so loop 0's word
    // sits at n: offset 24 for most types, 14 for the K35.
    QByteArray block(3 * n, '\0');
    Put(block, 0, typeMode, 1);
    Put(block, n, word, 2);
    return block;
}

} // namespace

class tst_deviceConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // The kind is shared between a panel and its console: types 1 and 4 are kind 1, types 2, 5 and
    // 7 kind 2, types 3 and 6 kind 3, and the rest 0. Only type 7 has counts of its own; unknown
    // types get the full 24, 24 and 10. Among the out-of-range rows, 36 and 100 would wrap to bit
    // 4, a console, and -31 to bit 1, a fire panel.
    void typeTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("console");
        QTest::addColumn<bool>("mainDevice");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("zones");
        QTest::addColumn<int>("relays");
        QTest::newRow("0") << 0 << false << false << false << 0 << "Неизвестно" << 24 << 24 << 10;
        QTest::newRow("1") << 1 << true << false << true << 1 << "ППКПиУ" << 24 << 24 << 10;
        QTest::newRow("2") << 2 << true << false << true << 2 << "ППКО" << 24 << 24 << 10;
        QTest::newRow("3") << 3 << true << false << true << 3 << "ППК-Комбинированный" << 24 << 24 << 10;
        QTest::newRow("4") << 4 << false << true << false << 1 << "ВПУ-К70/700" << 24 << 24 << 10;
        QTest::newRow("5") << 5 << false << true << false << 2 << "ВПУ-К70/700 (О)" << 24 << 24 << 10;
        QTest::newRow("6") << 6 << false << true << false << 3 << "ВПУ-К70/700 (К)" << 24 << 24 << 10;
        QTest::newRow("7") << 7 << true << false << true << 2 << "ППКО-К35" << 14 << 12 << 3;
        QTest::newRow("8") << 8 << false << false << true << 0 << "Загрузчик Кxx" << 24 << 24 << 10;
        QTest::newRow("9") << 9 << false << false << true << 0 << "Загрузчик ВПУ-К70" << 24 << 24 << 10;
        // 1 << 33 wraps to bit 1 on common hardware and would make type 33 a fire panel.
        for (int type : {10, 31, 32, 33, 36, 100, -1, -31, INT_MIN})
            QTest::newRow(qPrintable(QString("out of range %1").arg(type)))
                << type << false << false << false << 0 << "Неизвестно" << 24 << 24 << 10;
    }

    void typeTable()
    {
        QFETCH(int, type);
        QFETCH(bool, panel);
        QFETCH(bool, console);
        QFETCH(bool, mainDevice);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, loops);
        QFETCH(int, zones);
        QFETCH(int, relays);
        QCOMPARE(deviceConfiguration::IsPanel(type), panel);
        QCOMPARE(deviceConfiguration::IsConsole(type), console);
        QCOMPARE(deviceConfiguration::IsMainDevice(type), mainDevice);
        // The main devices that are not panels are the two bootloaders.
        QCOMPARE(deviceConfiguration::IsBootloader(type), mainDevice && !panel);
        QCOMPARE(deviceConfiguration::DeviceKind(type), kind);
        QCOMPARE(deviceConfiguration::TypeCaption(type), caption);
        QCOMPARE(deviceConfiguration::LoopCount(type), loops);
        QCOMPARE(deviceConfiguration::ZoneCount(type), zones);
        QCOMPARE(deviceConfiguration::RelayCount(type), relays);
    }

    // Registration lets queued signals carry the enum, and the size check pins its underlying
    // width.
    void typeCrossesThreadsAsFourBytes()
    {
        const int id = qRegisterMetaType<deviceConfiguration::Type>();
        QCOMPARE(QMetaType::sizeOf(id), 4);
        const QVariant value = QVariant::fromValue(deviceConfiguration::K35Panel);
        QCOMPARE(value.value<deviceConfiguration::Type>(), deviceConfiguration::K35Panel);
    }

    void defaults()
    {
        deviceConfiguration c;
        QCOMPARE(c.GetType(), 0);
        QCOMPARE(c.GetMainBoardRealiz(), quint16(0));
        QCOMPARE(c.GetExpBoardRealiz(), quint16(0));
        // A new configuration holds the full number of entries although its type is still 0, and
        // setting a K35 type does not shrink them: later tests reach loop 20 and relay 5 on a K35.
        QCOMPARE(c.GetZones()->size(), 24);
        QCOMPARE(c.GetRelays()->size(), 10);
        QCOMPARE(c.GetDirs()->size(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(c.GetDir(quint16(i)).GetMode(), int(DirSettings::ModeNone));
    }

    // 0x1234 is stored as 0x34 and -1 as 0xFF, so an index of "none" comes back as 255 and not as
    // a negative number.
    void variantIndexesKeepTheLowByte()
    {
        deviceConfiguration c;
        c.SetMainBoardRealiz(0x1234);
        c.SetExpBoardRealiz(-1);
        QCOMPARE(c.GetMainBoardRealiz(), quint16(0x34));
        QCOMPARE(c.GetExpBoardRealiz(), quint16(0xFF));
    }

    // Reads and writes treat a bad index differently: a getter falls back to entry 0, while a
    // setter does nothing. A setter that went through the getter would damage entry 0, which the
    // comparison at the end would reveal.
    void elementIndexesOutOfRange()
    {
        deviceConfiguration c = FilledConfiguration();
        const deviceConfiguration before = c;
        // 24 is the first index past the end, and 65535 is -1 as a quint16.
        for (quint16 i : {quint16(24), quint16(65535)})
            QCOMPARE(&c.GetZone(i), &c.GetZone(0));
        QCOMPARE(&c.GetRelay(10), &c.GetRelay(0));
        QCOMPARE(&c.GetDir(8), &c.GetDir(0));
        QCOMPARE(c.GetRelayType(10), c.GetRelayType(0));
        QCOMPARE(c.GetRelayType(2), 6);
        c.InitZone(24, 2);
        c.SetRelayType(10, 3);
        // The mode is the first argument and the direction the second, unlike SetRelayType(),
        // which takes the index first.
        c.SetDirMode(1, 8);
        c.ResetDir(8);
        c.ResetDir(65535);
        QVERIFY(SameConfiguration(c, before));
    }

    void elementOperations()
    {
        deviceConfiguration c = FilledConfiguration();
        // The second argument selects the starting mode: a loop of a security panel begins in mode
        // 3. Loop 4 has an entry time of 30 in the filled configuration, so the 0 below shows that
        // InitZone() clears old values.
        c.InitZone(4, deviceConfiguration::SecurityPanel);
        QCOMPARE(c.GetZone(4).GetType(), 0);
        QCOMPARE(c.GetZone(4).GetMode(), 3);
        QCOMPARE(c.GetZone(4).GetEntryTime(), quint8(0));
        c.SetRelayType(9, 13);
        QCOMPARE(c.GetRelay(9).GetType(), 13);
        c.SetDirMode(1, 7);
        QCOMPARE(c.GetDir(7).GetMode(), 1);
        c.ResetDir(5);
        QCOMPARE(c.GetDir(5).GetKey(), quint8(0));
        QCOMPARE(c.GetDir(5).GetMode(), int(DirSettings::ModeNone));
        c.DeleteArea(3);
        QVERIFY(!c.GetAreas()->Exists(3));
    }

    // Every block at its full and K35 sizes and one byte either side, for every type.
    void blockSizes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        for (int type = 0; type < deviceConfiguration::typeCount; ++type) {
            for (int b = 0; b < int(sizeof blocks / sizeof blocks[0]); ++b) {
                const Block &block = blocks[b];
                // Size 0 is tried for every block. Repeated sizes are skipped, so a block with one
                // size gets 4 rows and one with two gets 7: loop types are tried at 0, 71, 72, 73,
                // 41, 42 and 43.
                QList<int> sizes = {0};
                for (int base : {block.fullSize, block.k35Size}) {
                    for (int size : {base - 1, base, base + 1}) {
                        if (!sizes.contains(size))
                            sizes.append(size);
                    }
                }
                for (int size : sizes)
                    QTest::newRow(qPrintable(QString("type %1 %2 %3").arg(type).arg(block.name).arg(size)))
                        << type << b << size << Accepts(block, type, size);
            }
        }
    }

    void blockSizes()
    {
        QFETCH(int, type);
        QFETCH(int, block);
        QFETCH(int, size);
        QFETCH(bool, accepted);
        deviceConfiguration c = FilledConfiguration();
        // The type is set before the copy is taken, so the comparison sees only what the parser
        // does.
        c.SetType(type);
        const deviceConfiguration before = c;
        // The parentheses around the member access are required, because a call binds tighter than
        // the .* operator.
        QCOMPARE((c.*blocks[block].parse)(Counting(size)), accepted);
        if (!accepted)
            QVERIFY(SameConfiguration(c, before));
    }

    void serviceItemsAreLittleEndian()
    {
        deviceConfiguration c;
        // Bytes 80 51 01 00 read as 0x00015180, which is 86400 seconds, one day.
        QVERIFY(c.ParseServiceTime(QByteArray::fromHex("80510100")));
        QCOMPARE(c.GetServiceSettings()->GetDevTimeDate(), DeviceTime(86400));
        QVERIFY(c.ParseServiceWord(QByteArray::fromHex("3412")));
        QCOMPARE(c.GetServiceSettings()->GetServiceWord(), quint16(0x1234));
        // The version block is read as 16-bit words; the third, c9 00 at offset 4, is the firmware
        // version 201.
        QVERIFY(c.ParseVersion(QByteArray::fromHex("8419" "0200" "c900" "6400" "0000" "0000")));
        QCOMPARE(c.GetServiceSettings()->GetVersion().firmwareVersion, quint16(201));
    }

    void k35BlocksLeaveTheRestAlone()
    {
        deviceConfiguration c = FilledConfiguration();
        c.SetType(deviceConfiguration::K35Panel);
        // Loop 20, zone 15 and relay 5 lie past the K35's 14 loops, 12 zones and 3 relays. Giving
        // them values of their own makes a parser that runs too far visible.
        c.GetZone(20).SetEntryTime(77);
        c.GetAreas()->SetZone(15, 1, true);
        c.GetRelay(5).SetDelay(33);
        const deviceConfiguration before = c;

        // In a Counting() block each byte is its offset plus 1. Loop 13's word starts at 14 + 2 *
        // 13 = 40, hence 0x29 and 0x2A; its entry time is byte 13 of the parameter block, hence
        // 14.
        QVERIFY(c.ParseZoneTypes(Counting(42)));
        QVERIFY(c.ParseZoneParams(Counting(56)));
        QCOMPARE(c.GetZone(13).GetParamWord(), quint16(0x2A29)); // bytes 40, 41 of the type block
        QCOMPARE(c.GetZone(13).GetEntryTime(), quint8(14));
        for (quint16 i = 14; i < 24; ++i)
            QCOMPARE(c.GetZone(i), before.GetZones()->at(i));

        QVERIFY(c.ParseAreas(Counting(64)));
        QCOMPARE(c.GetMainBoardRealiz(), quint16(0x39)); // low byte of the u16 at 56
        // The K35 zone block carries a single variant index, so the expansion board's value stays
        // as it was.
        QCOMPARE(c.GetExpBoardRealiz(), before.GetExpBoardRealiz());
        for (quint16 a = 12; a < 24; ++a) {
            QCOMPARE(c.GetAreas()->GetZones(a), before.GetAreas()->GetZones(a));
            QCOMPARE(c.GetAreas()->IsLinked(a), before.GetAreas()->IsLinked(a));
        }
        QVERIFY(c.GetAreas()->IsLinked(3));

        QVERIFY(c.ParseRelays(Counting(28)));
        QVERIFY(c.ParseRelayModes(Counting(24)));
        for (quint16 r = 3; r < 10; ++r)
            QCOMPARE(c.GetRelay(r), before.GetRelays()->at(r));
    }

    void fullZoneBlockCarriesVariantNibbles()
    {
        deviceConfiguration c;
        c.SetType(deviceConfiguration::FirePanel);
        QByteArray block(100, '\0');
        // The low nibble is the main board's variant and the high nibble the expansion board's, so
        // 0x21 gives 1 and 2.
        block[3] = char(0x21);
        QVERIFY(c.ParseAreas(block));
        QCOMPARE(c.GetMainBoardRealiz(), quint16(1));
        QCOMPARE(c.GetExpBoardRealiz(), quint16(2));
    }

    // The loop's kind is stored first, then type, mode and word: the mode is remapped by the kind,
    // and the word is split by the mode.
    void loopDecodeOrder_data()
    {
        // In typeMode the high nibble is the loop type and the low nibble the mode, so 0x13 is
        // type 1 in mode 3. Security kinds raise a fire mode to 3 and turn type 2 into type 1, a
        // fire kind drops a security mode to 0, and kinds 3 and 0 leave the mode alone.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("previousMode");
        QTest::addColumn<int>("typeMode");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("loopType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("resetTime");
        QTest::addColumn<int>("requeryTime");
        QTest::newRow("security panel keeps security mode") << 2 << 0 << 0x13 << 0 << 1 << 3 << 0 << 0;
        QTest::newRow("security panel lifts fire mode") << 2 << 0 << 0x10 << 0 << 1 << 3 << 0 << 0;
        QTest::newRow("K35 is security") << 7 << 0 << 0x14 << 0 << 1 << 4 << 0 << 0;
        QTest::newRow("security console") << 5 << 0 << 0x13 << 0 << 1 << 3 << 0 << 0;
        QTest::newRow("fire panel drops security mode") << 1 << 0 << 0x13 << 0 << 1 << 0 << 0 << 0;
        QTest::newRow("combined panel keeps any mode") << 3 << 0 << 0x15 << 0 << 1 << 5 << 0 << 0;
        QTest::newRow("panel bootloader remaps nothing") << 8 << 0 << 0x15 << 0 << 1 << 5 << 0 << 0;
        QTest::newRow("console bootloader remaps nothing") << 9 << 0 << 0x12 << 0 << 1 << 2 << 0 << 0;
        QTest::newRow("security panel makes normally open closed") << 2 << 0 << 0x23 << 0 << 1 << 3 << 0 << 0;
        QTest::newRow("fire panel keeps normally open") << 1 << 0 << 0x20 << 0 << 2 << 0 << 0 << 0;
        // Split as a mode-2 word first, 0x0A0D would be cleared to 0.
        QTest::newRow("word split by the new mode") << 1 << 2 << 0x10 << 0x0A0D << 1 << 0 << 3 << 10;
    }

    void loopDecodeOrder()
    {
        QFETCH(int, type);
        QFETCH(int, previousMode);
        QFETCH(int, typeMode);
        QFETCH(int, word);
        QFETCH(int, loopType);
        QFETCH(int, mode);
        QFETCH(int, resetTime);
        QFETCH(int, requeryTime);
        deviceConfiguration c;
        c.SetType(type);
        // Leaves an old mode in the loop, so a word split before the new mode is stored would give
        // other times.
        c.GetZone(0).SetMode(previousMode);
        // The block is sized by the type, 42 bytes for the K35 and 72 otherwise, since any other
        // length is refused.
        QVERIFY(c.ParseZoneTypes(LoopTypeBlock(deviceConfiguration::LoopCount(type), quint8(typeMode), quint16(word))));
        const ZoneSettings &loop = c.GetZone(0);
        QCOMPARE(loop.GetType(), loopType);
        QCOMPARE(loop.GetMode(), mode);
        // The word has to be rebuilt unchanged from its parts: 0x0A0D is held as reset time 3 and
        // requery time 10 and still reads back as 0x0A0D.
        QCOMPARE(loop.GetParamWord(), quint16(word));
        QCOMPARE(int(loop.GetResetTime()), resetTime);
        QCOMPARE(int(loop.GetRequeryTime()), requeryTime);
    }

    // A masked block lists records only for the set mask bits, 3 bytes each for loops. Loops whose
    // bit is clear are reset instead of being left alone, so loop 0 loses its type 1 and word
    // 0x55.
    void maskedLoopTypes()
    {
        deviceConfiguration c;
        c.SetType(deviceConfiguration::SecurityPanel);
        c.GetZone(0).SetType(1);
        c.GetZone(0).SetParamWord(0x55);
        // Only loop 2: normally open, mode 3, word 0x1234; the masked form keeps type 2.
        QVERIFY(c.ParseZoneTypesMasked(QByteArray::fromHex("233412"), 0x4));
        QCOMPARE(c.GetZone(2).GetType(), 2);
        QCOMPARE(c.GetZone(2).GetMode(), 3);
        QCOMPARE(c.GetZone(2).GetParamWord(), quint16(0x1234));
        QCOMPARE(c.GetZone(0).GetType(), 0);
        QCOMPARE(c.GetZone(0).GetMode(), 3); // mode 0 lifted on a security loop
        QCOMPARE(c.GetZone(0).GetParamWord(), quint16(0));

        const deviceConfiguration before = c;
        // Mask 0x4 needs 3 bytes and gets 2; mask 0x5 names two loops, needs 6 bytes and gets 3.
        // Both must fail before any loop is reset.
        QVERIFY(!c.ParseZoneTypesMasked(QByteArray::fromHex("2334"), 0x4));
        QVERIFY(!c.ParseZoneTypesMasked(QByteArray::fromHex("233412"), 0x5));
        QVERIFY(SameConfiguration(c, before));
    }

    void maskedLoopTypesCoverTheTypesLoops()
    {
        deviceConfiguration c;
        c.SetType(deviceConfiguration::K35Panel);
        // Loop 14 is the first past the K35's range, so it must be neither read from the block nor
        // reset.
        c.GetZone(14).SetType(1);
        // Mask bits beyond the K35's 14 loops name no record.
        QVERIFY(c.ParseZoneTypesMasked(QByteArray(), 0xFFFFC000));
        QCOMPARE(c.GetZone(14).GetType(), 1);
        // Loop 13 is in range but absent from the mask, so it was reset to a security loop's
        // starting mode.
        QCOMPARE(c.GetZone(13).GetMode(), 3);
    }

    // With an empty mask only the linked set and 4 more bytes are sent, and every zone loses its
    // loops. Byte 0 is 0x05 and byte 2 is 0x80, which link zones 0, 2 and 23; the 0x21 in byte 3
    // gives variants 1 and 2 and links nothing.
    void maskedZonesWithoutZones()
    {
        deviceConfiguration c = FilledConfiguration();
        // Byte 3 is both the variant byte and the top byte of the linked set.
        QVERIFY(c.ParseAreasMasked(QByteArray::fromHex("05008021" "00000000"), 0));
        for (quint16 a = 0; a < 24; ++a)
            QVERIFY(!c.GetAreas()->Exists(a));
        QVERIFY(c.GetAreas()->IsLinked(0));
        QVERIFY(c.GetAreas()->IsLinked(2));
        QVERIFY(c.GetAreas()->IsLinked(23));
        QVERIFY(!c.GetAreas()->IsLinked(3));
        QCOMPARE(c.GetMainBoardRealiz(), quint16(1));
        QCOMPARE(c.GetExpBoardRealiz(), quint16(2));
    }

    void maskedZonesPacked()
    {
        deviceConfiguration c = FilledConfiguration();
        // Zones 1 and 4 present: their loop sets at 0 and 4, the linked set at 8.
        QVERIFY(c.ParseAreasMasked(QByteArray::fromHex("03000010" "00010000" "10000000"), 0x12));
        // Mask 0x12 has bits 1 and 4 set. The first set reads 03 00 00 10: its top byte holds the
        // variants, 0 and 1, and must not show up as loops, which leaves 0x3.
        QCOMPARE(c.GetAreas()->GetZones(1), BitMask::ToBits(0x3, 24));
        QCOMPARE(c.GetAreas()->GetZones(4), BitMask::ToBits(0x100, 24));
        QVERIFY(!c.GetAreas()->Exists(3));
        // The linked set 10 00 00 00 has only bit 4 set.
        QVERIFY(c.GetAreas()->IsLinked(4));
        QVERIFY(!c.GetAreas()->IsLinked(3));
        QCOMPARE(c.GetMainBoardRealiz(), quint16(0));
        QCOMPARE(c.GetExpBoardRealiz(), quint16(1));

        const deviceConfiguration before = c;
        // 8 bytes is the least even when no zone is present; with two zones the sets alone fill 8
        // bytes and leave no room for the linked set.
        QVERIFY(!c.ParseAreasMasked(QByteArray(7, '\x01'), 0));
        QVERIFY(!c.ParseAreasMasked(QByteArray::fromHex("01000000" "02000000"), 0x12)); // no linked set
        QVERIFY(SameConfiguration(c, before));
    }

    void maskedRelays()
    {
        deviceConfiguration c = FilledConfiguration();
        // Relays 0 and 2: function, delay, duration, activation mask.
        const QByteArray block = QByteArray::fromHex("06" "0a00" "1400" "0f000000" "01" "0500" "0600" "00010000");
        // Each record takes 1 + 2 + 2 + 4 = 9 bytes, and the two named by mask 0x5 follow each
        // other without a gap for relay 1.
        QVERIFY(c.ParseRelaysMasked(block, 0x5));
        QCOMPARE(c.GetRelay(0).GetType(), 6);
        QCOMPARE(c.GetRelay(0).GetDelay(), quint16(10));
        QCOMPARE(c.GetRelay(0).GetDuration(), quint16(20));
        QCOMPARE(c.GetRelay(0).GetMask(), quint32(0xF));
        QCOMPARE(c.GetRelay(2).GetType(), 1);
        QCOMPARE(c.GetRelay(2).GetMask(), quint32(0x100));
        // A relay missing from the mask is cleared, whatever the filled configuration held.
        QCOMPARE(c.GetRelay(1).GetType(), 0);
        QCOMPARE(c.GetRelay(1).GetDelay(), quint16(0));

        const deviceConfiguration before = c;
        // 17 bytes is one short of the two records, and the first must not be applied on its own.
        QVERIFY(!c.ParseRelaysMasked(block.left(17), 0x5));
        QVERIFY(SameConfiguration(c, before));
    }

    void maskedRelayModesOfTheK35()
    {
        deviceConfiguration c = FilledConfiguration();
        c.SetType(deviceConfiguration::K35Panel);
        // Relay 1 is in the K35's range but absent from the mask, and relay 5 is out of range; the
        // first has to be reset and the second kept.
        c.GetRelay(1).SetDurOn(500);
        c.GetRelay(5).SetDurOn(700);
        // Relays 0 and 2 present among the K35's three; bits beyond relay 2 name no record.
        const QByteArray block = QByteArray::fromHex("03" "01" "e803" "d007" "0a00" "02" "00" "2c01" "2c01" "0000");
        // 0x3F5 also sets bits 4 to 9. Counted as records they would make the 16-byte block too
        // short, so the mask is cut to three relays before the length is checked.
        QVERIFY(c.ParseRelayModesMasked(block, 0x3F5));
        QCOMPARE(c.GetRelay(0).GetRepeat(), quint8(3));
        QCOMPARE(c.GetRelay(0).GetDurOn(), quint16(1000));
        QCOMPARE(c.GetRelay(0).GetDurOff(), quint16(2000));
        QCOMPARE(c.GetRelay(0).GetPause(), quint16(10));
        QCOMPARE(c.GetRelay(2).GetDurOn(), quint16(300));
        // An absent relay goes to 125 on and 125 off, not to 0.
        QCOMPARE(c.GetRelay(1).GetDurOn(), quint16(125));
        QCOMPARE(c.GetRelay(1).GetDurOff(), quint16(125));
        QCOMPARE(c.GetRelay(5).GetDurOn(), quint16(700));
    }

    // Unlike the other masked blocks this one is not packed: each direction keeps its fixed place
    // of 22 bytes, so direction 2 alone needs 3 * 22 = 66 bytes. Directions missing from the mask
    // are reset.
    void maskedDirections()
    {
        deviceConfiguration c = FilledConfiguration();
        QVERIFY(c.ParseDirectionsMasked(Counting(66), 0x4));
        // Direction 2 always sits at 44, whatever comes before it.
        QCOMPARE(c.GetDir(2).GetKey(), quint8(45));
        QCOMPARE(c.GetDir(2).GetMode(), 46);
        // Bytes 46 and 47 are 0x2F and 0x30; cutting to ten bits leaves 0x02F.
        QCOMPARE(c.GetDir(2).GetRelayMask(), quint16(0x302F & 0x3FF)); // ten relays
        // Bytes 62 to 64 are 0x3F, 0x40 and 0x41; the 0x42 that follows lies beyond the 24 zones
        // and is dropped.
        QCOMPARE(c.GetDir(2).GetAreaMask(), quint32(0x41403F));
        for (quint16 d : {0, 1, 3, 4, 5, 6, 7}) {
            QCOMPARE(c.GetDir(d).GetKey(), quint8(0));
            QCOMPARE(c.GetDir(d).GetMode(), int(DirSettings::ModeNone));
            QCOMPARE(c.GetDir(d).GetAreaMask(), quint32(0));
        }

        const deviceConfiguration before = c;
        // The length needed runs to the end of the highest direction present: 22 bytes for
        // direction 0 and 66 for direction 2, and each block here is one byte short.
        QVERIFY(!c.ParseDirectionsMasked(Counting(21), 0x1));
        QVERIFY(!c.ParseDirectionsMasked(Counting(65), 0x4));
        QVERIFY(SameConfiguration(c, before));
    }

    void copyIsDeepAndIndependent()
    {
        const deviceConfiguration original = FilledConfiguration();
        deviceConfiguration copy(original);
        QVERIFY(SameConfiguration(copy, original));
        // Changes something in each part the configuration owns, so a part shared between copy and
        // original would show in the comparison with a fresh FilledConfiguration().
        copy.GetZone(4).SetEntryTime(1);
        copy.GetAreas()->SetZone(3, 5, true);
        copy.GetRelay(2).SetDelay(1);
        copy.GetDir(5).SetKey(1);
        copy.GetNetwork()->SetDevNum(1);
        copy.GetExpanded()->SetSzuTime(1);
        copy.GetSms()->DeletePhone(2);
        copy.GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 9);
        copy.GetServiceSettings()->SetServiceWord(1);
        copy.SetType(deviceConfiguration::FireConsole);
        QVERIFY(SameConfiguration(original, FilledConfiguration()));

        // Declared first and assigned afterwards, because an initialiser would call the copy
        // constructor again instead of the assignment operator.
        deviceConfiguration assigned;
        assigned = original;
        assigned.GetZone(4).SetEntryTime(1);
        assigned.GetAddrZones()->SetEnabled(false);
        QVERIFY(SameConfiguration(original, FilledConfiguration()));
    }

    // Pages hold references into a copy as into any configuration: copying it on leaves them valid.
    void copyKeepsItsEntriesInPlace()
    {
        const deviceConfiguration original = FilledConfiguration();
        deviceConfiguration copy(original);
        // QVector shares its buffer on copy and moves to a new one at the next non-const access.
        // If the onward copy shared buffers with this one, the writes below would move the entries
        // and these pointers would no longer match.
        const QList<const void *> held = {&copy.GetZone(4), &copy.GetRelay(9), &copy.GetDir(5)};
        const deviceConfiguration onward(copy);
        copy.GetZone(4).SetEntryTime(1);
        copy.GetRelay(9).SetDelay(1);
        copy.GetDir(5).SetKey(1);
        QCOMPARE(held, (QList<const void *>{&copy.GetZone(4), &copy.GetRelay(9), &copy.GetDir(5)}));
        QVERIFY(SameConfiguration(onward, original));
    }

    // Assignment has to copy values into the existing parts and not replace them, because pages
    // keep pointers to loops, relays, directions and whole parts. The addresses are taken before
    // the assignment and compared after it.
    void assignmentKeepsOwnedParts()
    {
        deviceConfiguration target;
        ZoneSettings *loop = &target.GetZone(4);
        RelaySettings *relay = &target.GetRelay(9);
        DirSettings *dir = &target.GetDir(7);
        const QVector<ZoneSettings> *loops = target.GetZones();
        const AreaSettings *areas = target.GetAreas();
        const NetworkSettings *network = target.GetNetwork();
        const serviceSettings *service = target.GetServiceSettings();
        const addrZoneSettings *addrZones = target.GetAddrZones();

        target = FilledConfiguration();
        QVERIFY(SameConfiguration(target, FilledConfiguration()));
        QCOMPARE(&target.GetZone(4), loop);
        QCOMPARE(&target.GetRelay(9), relay);
        QCOMPARE(&target.GetDir(7), dir);
        QCOMPARE(target.GetZones(), loops);
        QCOMPARE(target.GetAreas(), areas);
        QCOMPARE(target.GetNetwork(), network);
        QCOMPARE(target.GetServiceSettings(), service);
        QCOMPARE(target.GetAddrZones(), addrZones);
        // What a page bound to loop 4 before the assignment sees.
        QCOMPARE(loop->GetEntryTime(), quint8(30));
    }

    void copyOfALoopListLeavesTheLoopsInPlace()
    {
        deviceConfiguration c;
        ZoneSettings *loop = &c.GetZone(3);
        // The snapshot must not share the loops' buffer, or the next write would move loop 3 away
        // from the held pointer. It also has to keep the old entry time of 0.
        const QVector<ZoneSettings> snapshot = *c.GetZones();
        c.GetZone(3).SetEntryTime(9);
        QCOMPARE(&c.GetZone(3), loop);
        QCOMPARE(loop->GetEntryTime(), quint8(9));
        QCOMPARE(snapshot.at(3).GetEntryTime(), quint8(0));
    }

    // The address loop is on while the device's switch says so, whatever its map holds, and the
    // map goes back out as it came; in whichever order the two blocks arrive.
    void addressLoopFollowsTheSwitch_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("sensor");
        QTest::addColumn<bool>("mapFirst");
        QTest::newRow("on, no sensor yet") << true << false << false;
        QTest::newRow("on, no sensor yet, map first") << true << false << true;
        QTest::newRow("on with a sensor") << true << true << false;
        QTest::newRow("off, a sensor left in the map") << false << true << true;
        QTest::newRow("off, empty") << false << false << false;
    }

    void addressLoopFollowsTheSwitch()
    {
        QFETCH(bool, switchOn);
        QFETCH(bool, sensor);
        QFETCH(bool, mapFirst);
        QByteArray extended(118, '\0');
        // Byte 6 of the extended block is the address loop's switch.
        extended[6] = char(switchOn ? 1 : 0);
        QByteArray map(addrZoneSettings::blockSize, '\0');
        if (sensor)
            map[9] = char(addrZoneSettings::HeatSensor);
        // Puts sensor 0 into zone 0 in every row, so the map holds data to keep or hide even when
        // it has no sensor type.
        map[64] = 1;
        deviceConfiguration c;
        c.SetType(deviceConfiguration::FirePanel);
        if (mapFirst)
            QVERIFY(c.ParseAddrZones(map));
        QVERIFY(c.ParseExpanded(extended));
        if (!mapFirst)
            QVERIFY(c.ParseAddrZones(map));
        // A map without sensor types decodes as off by itself, so in the "no sensor yet" rows the
        // switch has to overrule it, in either order of arrival.
        QCOMPARE(c.IsAddressLoopOn(), switchOn);
        // Under a switch that is off the map goes out as zeros, whatever sensors it came with.
        QCOMPARE(c.GetAddrZones()->Encode(), switchOn ? map : QByteArray(map.size(), '\0'));
        QCOMPARE(c.GetAddrZones()->GetUsedAreas(), switchOn ? 1u : 0u);
        if (!switchOn)
            return;
        // A loop switched on takes a sensor before it holds any.
        c.GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 20);
        // Encode() gives zeros for a map that is off, so the new type in byte 20 also shows that
        // the map is on.
        QCOMPARE(c.GetAddrZones()->Encode().at(20), char(addrZoneSettings::SmokeSensor));
    }

    void switchingTheAddressLoopSetsSwitchAndMap()
    {
        deviceConfiguration c;
        // One call has to keep two places in step: the mode in the extended settings and the
        // enabled state of the map.
        c.SetAddressLoop(true);
        QVERIFY(c.IsAddressLoopOn());
        QCOMPARE(c.GetExpanded()->GetAddrZoneMode(), quint8(1));
        QVERIFY(c.GetAddrZones()->IsEnabled());
        c.GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 0);
        c.GetAddrZones()->SetMember(3, 0, true);
        c.SetAddressLoop(false);
        QVERIFY(!c.IsAddressLoopOn());
        QCOMPARE(c.GetExpanded()->GetAddrZoneMode(), quint8(0));
        // Switching off removes the sensor and the member just added, so zone 3 is no longer
        // available.
        QCOMPARE(c.GetAddrZones()->Encode(), QByteArray(addrZoneSettings::blockSize, '\0'));
        QVERIFY(!c.AreaAvailable(3));
    }
};

// Defines main(), so this test links as a program of its own and cannot share one with another
// test that uses the macro.
QTEST_APPLESS_MAIN(tst_deviceConfiguration)
#include "tst_deviceConfiguration.moc"
