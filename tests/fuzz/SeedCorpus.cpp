/*
 * Builds small byte strings in memory, grouped in one named list for each fuzz target, and main
 * passes each list to Write, which turns the target's name into a directory and every pair into a
 * file. Targets that read items get theirs through JoinItems, where local enums give the selector
 * bytes. Those enums repeat an order kept in the targets, and nothing checks that they agree:
 * after a reorder on one side the seeds still build but reach the wrong decoders. The other
 * targets get bare blocks, frames or whole files.
 */
#include "EmulatedJournal.h"
#include "FilledInstallation.h"
#include "FirmwareFiles.h"
#include "FuzzItems.h"

#include "model/ByteWriter.h"
#include "model/DeviceTime.h"
#include "model/JournalRecordList.h"
#include "model/deviceConfiguration.h"
#include "model/serviceSettings.h"
#include "protocol/Host.h"
#include "protocol/ItemTypes.h"
#include "protocol/JournalPlan.h"
#include "service/FirmwareFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Writes a few valid inputs for each fuzz target, so that the fuzzer starts past the first checks:
// seed_corpus DIR makes DIR/<target>/<seed> files.

namespace {

using Seeds = QVector<QPair<QString, QByteArray>>;

// Each value takes width bytes, so the caller picks the field size: two values at width 2 make 4
// bytes. Fields of mixed widths are made by joining several calls.
QByteArray Words(std::initializer_list<quint32> values, int width)
{
    QByteArray data;
    ByteWriter out(data);
    for (quint32 value : values)
        out.Number(value, width);
    return data;
}

// Stores the bit pattern of each float as a 32-bit word, so six coefficients make 24 bytes.
QByteArray Floats(std::initializer_list<float> values)
{
    QByteArray data;
    ByteWriter out(data);
    for (float value : values)
        out.U32(FloatToBits(value));
    return data;
}

// Bytes counting up from first, so that every offset reads differently.
QByteArray Counting(int size, int first = 1)
{
    // The cast to char wraps after 256 bytes, so offsets differ only in blocks up to that size.
    // Counting(6, 0xA0) gives A0 to A5.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(first + i);
    return data;
}

// The type byte stands outside the item framing: fuzz_JournalRecords takes byte 0 as the device
// type and splits items from byte 1 on.
QByteArray Typed(int type, const QVector<FuzzItem> &items)
{
    return QByteArray(1, char(type)) + JoinItems(items);
}

// The firmware target pads a head to the size its header claims, so the header alone is a seed.
Seeds FirmwareSeeds()
{
    // The cut may leave a CRC that no longer fits, which does no harm: the target pads the head
    // and then writes a fresh CRC over bytes 0 and 1.
    const int headerSize = FirmwareFile::headerSize;
    return {{"panel", FirmwareFiles::Build(1, 215, 124, 72).left(headerSize)},
            {"k35", FirmwareFiles::Build(7, 105, 124, 72).left(headerSize)},
            {"console-large", FirmwareFiles::Build(4, 300, 200, 0).left(headerSize)},
            {"no-blocks", FirmwareFiles::Build(9, 200, 0, int(FirmwareFile::minSize) - headerSize).left(headerSize)}};
}

// A journal with a day of events, the information answers before and after them, and the parts of
// their read as the device answers them: the request's item, then the records; a console's events
// also as the engine hands them on from its monitoring poll, behind four filler bytes.
QByteArray Journal(int type, bool consoleForm, quint16 firstCode)
{
    // Must match the order of Selector in fuzz_JournalRecords, which picks the decoder by this
    // number.
    enum { panelPart = 0, consolePart = 1, info = 2 };
    EmulatedJournal journal;
    // Room for 64 records, more than the 40 added below, so the events fit without going round the
    // ring.
    journal.Place(0x100, 0x100 + 64 * EmulatedJournal::recordSize);
    // A leap day, so that date decoding meets 29 February.
    const DeviceTime morning = DateTimeToDeviceTime(QDateTime(QDate(2024, 2, 29), QTime(9, 5, 3)));
    // Taken before any event is added, so it describes an empty journal; the target's single watch
    // then sees the filled one after it.
    QVector<FuzzItem> items{{info, journal.Info(consoleForm)}};
    // Every third event carries a small plain value, the others a high byte with 1 below it: i = 3
    // gives 3, i = 4 gives 0x0401.
    for (int i = 0; i < 40; ++i)
        journal.Add(quint16(firstCode + i), morning + DeviceTime(i) * 61, quint16(i % 3 == 0 ? i : i << 8 | 1));
    items.append({info, journal.Info(consoleForm)});
    // An item's length is one byte and JoinItems cuts data at 255, so a larger part would lose its
    // tail. Six bytes are kept back for the request in front of the records.
    const int perItem = (FuzzItem::maxItemSize - 6) / EmulatedJournal::recordSize;
    for (int read = 0; read < int(journal.Count()); read += perItem) {
        const quint32 position = journal.Start() + quint32(read * EmulatedJournal::recordSize);
        // The last part holds just the records that are left.
        const int count = qMin(perItem, int(journal.Count()) - read);
        // The header form must agree with the selector below, because the target skips
        // PartHeaderSize of that form before it reads records.
        const QByteArray request = JournalPlan::PartItem(JournalPlan::Make(position, count, consoleForm)).data;
        items.append({quint8(consoleForm ? consolePart : panelPart), request + journal.Read(position, count)});
    }
    if (deviceConfiguration::IsConsole(type))
        items.append({panelPart, QByteArray(4, char(0x30)) + journal.Read(journal.Start(), perItem)});
    return Typed(type, items);
}

Seeds JournalSeeds()
{
    // The first codes are spread so that, at 40 events a journal, the seeds together cover codes 1
    // to 160. The K35 is a panel type but uses the console form.
    return {{"fire-panel", Journal(deviceConfiguration::FirePanel, false, 1)},
            {"security-panel", Journal(deviceConfiguration::SecurityPanel, false, 41)},
            {"k35", Journal(deviceConfiguration::K35Panel, true, 81)},
            {"fire-console", Journal(deviceConfiguration::FireConsole, true, 1)},
            {"security-console", Journal(deviceConfiguration::SecurityConsole, true, 121)}};
}

Seeds StateSeeds()
{
    // Follows stateItems and then infoItems in fuzz_DeviceState: nine state items are 0 to 8, four
    // information items 9 to 12, and the console block is 13. The target takes selectors modulo
    // 14, so a number past the end would wrap round to the first decoders.
    enum {
        loops = 0, tlv28, tlv9, stateBlock, guard, callMasks, sensorStates, sensorMasks, sensorMasksExt,
        type, version, build, id, consoleState
    };
    // The same run of eight bytes three times, 24 in all; the short panel below takes the first
    // 14.
    const QByteArray loopStates = QByteArray::fromHex("010203040506070001020304050607000102030405060700");
    const QVector<FuzzItem> panel{{loops, loopStates},
                                  {stateBlock, Counting(40)},
                                  {guard, QByteArray::fromHex("ff0f0000f0000000")},
                                  {callMasks, QByteArray::fromHex("0300000001000000")},
                                  {sensorStates, Counting(64, 0)},
                                  {sensorMasks, Counting(56)},
                                  {sensorMasksExt, Counting(16)},
                                  {type, Words({2}, 2)},
                                  {version, Words({215}, 2)},
                                  {build, Words({0x1a2b}, 4)},
                                  {id, Counting(12)}};
    // Carries tlv9 and tlv28, which the full panel leaves out, so that the three seeds together
    // reach every selector.
    const QVector<FuzzItem> shortPanel{{loops, loopStates.left(14)}, {stateBlock, Counting(26)}, {callMasks, Counting(4)},
                                       {tlv9, Counting(6)}, {tlv28, Counting(8)}, {type, Words({7}, 2)}, {version, Words({105}, 2)}};
    // The target ignores a console block shorter than consoleStateMinBytes, so this one must not
    // shrink below that.
    const QVector<FuzzItem> console{{type, Words({4}, 2)}, {version, Words({300}, 2)}, {consoleState, Counting(18)},
                                    {stateBlock, Counting(36)}};
    return {{"panel", JoinItems(panel)}, {"k35", JoinItems(shortPanel)}, {"console", JoinItems(console)}};
}

Seeds ServiceSeeds()
{
    enum { state = 0, calibration, identity, version, clock, serviceWord, modules, writtenIdentity };
    const QByteArray coefficients = Floats({25.09f, 25.09f, 24.63f, 0.5f, -1.25f, 0});
    const DeviceTime made = DateTimeToDeviceTime(QDateTime(QDate(2023, 11, 7), QTime(14, 30)));
    // Fields in order: two 2-byte words, six bytes A0 to A5, a zero word, then two 4-byte words,
    // 20 bytes in all.
    const QByteArray identityItem = Words({0x1408, 0x0F}, 2) + Counting(6, 0xA0) + Words({0}, 2) + Words({123456, made}, 4);
    const QByteArray versions = Words({0x1984, 0x02, 215, 103, 0, 0}, 2);
    const QByteArray clockItem = Words({DateTimeToDeviceTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)))}, 4);
    const QVector<FuzzItem> panel{{state, Counting(70)},       {calibration, coefficients}, {identity, identityItem},
                                  {version, versions},         {clock, clockItem},          {serviceWord, Words({0x0101}, 2)},
                                  {modules, Words({1, 3, 0, 105, 205, 0, 80}, 2) + Words({2, 0}, 1)},
                                  {writtenIdentity, Counting(6, 0x10)}};
    // The modules item comes twice with different lengths, 10 and 6 bytes, and the written
    // identity is a 4-byte time here instead of the panel's six bytes.
    const QVector<FuzzItem> k35{{state, Counting(42)}, {calibration, coefficients}, {modules, Words({3, 205, 70, 0, 1}, 2)},
                                {modules, Words({4, 110, 60}, 2)}, {writtenIdentity, Words({made}, 4)}};
    return {{"panel", Typed(deviceConfiguration::FirePanel, panel)}, {"k35", Typed(deviceConfiguration::K35Panel, k35)}};
}

// Answers as a device sends them: a state answer, a journal part and a service answer.
Seeds Frames()
{
    const QList<QList<packetItem>> answers{
        {ItemTypes::Word(ItemTypes::deviceAddress, 1), packetItem(ItemTypes::loopStates, Counting(24)),
         packetItem(ItemTypes::stateBlock, Counting(40)), packetItem(ItemTypes::guard, QByteArray(8, '\0'))},
        {ItemTypes::Word(ItemTypes::deviceAddress, 2), packetItem(ItemTypes::journalPart, Counting(4 + 5 * 8))},
        {ItemTypes::Word(ItemTypes::deviceAddress, 0), packetItem(ItemTypes::serviceState, Counting(70)),
         packetItem(ItemTypes::calibration, Floats({25.09f, 25.09f, 24.63f, 0, 0, 0}))}};
    Seeds seeds;
    for (const QList<packetItem> &items : answers) {
        // The raw frame is the seed, without item framing, since the target hands its input
        // straight to ParsePacket.
        Host frame;
        // The last argument runs 1, 2, 3 as seeds are added. A frame that cannot be made is left
        // out, and the next one takes its number and name.
        if (frame.MakePacket(items, 2, 0, 1, quint32(seeds.size() + 1)) == Host::Made)
            seeds.append({"answer-" + QString::number(seeds.size()), frame.GetRaw()});
    }
    return seeds;
}

Seeds SettingsBlocks()
{
    deviceConfiguration device;
    FillDevice(device, deviceConfiguration::FirePanel, 1);
    return {{"network", ConfigStorage::EncodeNetwork(device)},
            {"expanded", ConfigStorage::EncodeExpanded(device)},
            {"sms", ConfigStorage::EncodeSms(device)},
            {"addressed-zones", ConfigStorage::EncodeAddrZones(device)}};
}

// A presence mask, the form byte, then a block of a device filled by the file tests' builder.
Seeds DeviceBlocks()
{
    Seeds seeds;
    for (int type : {int(deviceConfiguration::FirePanel), int(deviceConfiguration::K35Panel)}) {
        deviceConfiguration device;
        FillDevice(device, type, quint32(type));
        const bool shortForm = type == deviceConfiguration::K35Panel;
        // All 32 presence bits are set, so the masked decoders see every element as present. The
        // target reads the form from the low bit of byte 4 and the block from byte 5.
        const QByteArray head = QByteArray(4, '\xFF') + char(shortForm ? 1 : 0);
        const QString form = shortForm ? "-short" : "-full";
        // The suffix keeps the two forms apart; with equal names the second device's files would
        // replace the first's.
        seeds.append({"zone-types" + form, head + ConfigStorage::EncodeZoneTypes(device)});
        seeds.append({"zone-params" + form, head + ConfigStorage::EncodeZoneParams(device)});
        seeds.append({"areas" + form, head + ConfigStorage::EncodeAreas(device)});
        seeds.append({"relays" + form, head + ConfigStorage::EncodeRelays(device)});
        seeds.append({"relay-modes" + form, head + ConfigStorage::EncodeRelayModes(device)});
        seeds.append({"directions" + form, head + ConfigStorage::EncodeDirections(device)});
    }
    return seeds;
}

// A panel's configuration file and a journal file, as the program saves them.
Seeds ConfigFiles()
{
    systemConfiguration configuration;
    FillDevice(*configuration.GetMainConfiguration(), deviceConfiguration::FirePanel, 3);
    ConfigStorage storage;
    QVector<JournalRecord> events;
    // Times lie 86400 apart and the third field cycles through 0 to 3, so neighbouring records
    // differ in each of these.
    for (quint16 code = 1; code <= 40; ++code)
        events.append({code, DeviceTime(86400u * code), quint16(code % 4), JournalRecordList::GetKind(code)});
    return {{"panel", storage.BuildConfigFile(configuration, deviceConfiguration::FirePanel)},
            {"journal", storage.BuildJournalFile(events, deviceConfiguration::FirePanel)}};
}

bool Write(const QDir &root, const QString &target, const Seeds &seeds)
{
    // mkpath also succeeds when the directory exists, so the program can run again over an old
    // corpus.
    if (!root.mkpath(target))
        return false;
    for (const auto &seed : seeds) {
        QFile file(root.filePath(target + "/" + seed.first));
        // WriteOnly empties an existing file first, and a short write counts as failure. Seeds
        // written before a failure stay on disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.second) != seed.second.size())
            return false;
    }
    return true;
}

}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_corpus DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // The first failure stops the chain, so later targets are neither built nor written.
    const bool written = Write(root, "fuzz_FirmwareFile", FirmwareSeeds()) && Write(root, "fuzz_JournalRecords", JournalSeeds())
                         && Write(root, "fuzz_DeviceState", StateSeeds()) && Write(root, "fuzz_ServiceAnswers", ServiceSeeds())
                         && Write(root, "fuzz_ParsePacket", Frames()) && Write(root, "fuzz_SettingsBlocks", SettingsBlocks())
                         && Write(root, "fuzz_DeviceBlocks", DeviceBlocks()) && Write(root, "fuzz_ConfigFile", ConfigFiles());
    if (!written) {
        std::fprintf(stderr, "seed_corpus: cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
