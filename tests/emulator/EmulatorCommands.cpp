/*
 * Gives the emulated devices their behaviour: one handler per command code, which Install
 * registers with the emulator. A handler keeps nothing itself; it reads and changes the
 * EmulatedDevice it is given, so what one command writes, a later one reads back. Settings, ID
 * lists, panel lines and rules share the map device.blocks, keyed by item and slot, while key
 * lists lie in device.keys. Most reads and writes end in Read or Result, where a test's planned
 * refusals take effect. The device's type and version decide block sizes, journal width and which
 * blocks it has.
 */
#include "EmulatorCommands.h"

namespace {

// Item types of requests and answers.
constexpr quint16 loopConfigItem = 5;
constexpr quint16 typeItem = 7;
constexpr quint16 relayConfigItem = 10;
constexpr quint16 masterKeyItem = 11;
constexpr quint16 resultItem = 13;
constexpr quint16 keyCodeItem = 15;
constexpr quint16 journalInfoItem = 17;
constexpr quint16 timeItem = 19;
constexpr quint16 listItem = 21;
constexpr quint16 selectorItem = 24;
constexpr quint16 piuLinesItem = 26;
constexpr quint16 idItem = 29;
constexpr quint16 dirRuleItem = 31;
constexpr quint16 relayRuleItem = 32;
constexpr quint16 calibrationItem = 40;
constexpr quint16 versionItem = 42;
constexpr quint16 keyProtectionItem = 43;
constexpr quint16 identityItem = 59;
constexpr quint16 versionRecordItem = 69;
constexpr quint16 firmwareBlockItem = 70;
constexpr quint16 confModeItem = 71;
constexpr quint16 confDataItem = 72;
constexpr quint16 buildItem = 78;

// Service items a write may carry: MAC address, serial number, manufacturing date, device type, master key.
const quint16 serviceItems[] = {60, 61, 62, typeItem, masterKeyItem};

constexpr quint16 k35Type = 7;
constexpr quint16 panelBootloader = 8;
constexpr quint16 consoleBootloader = 9;
constexpr int extendedVersion = 200;
constexpr int addrZonesVersion = 201;

// Settings blocks by the item that carries them: full size and the K35's shorter one.
struct BlockSize
{
    quint16 item;
    int full;
    int k35;
};

// A size tells WriteBlocks whether a block is whole and whether a slot precedes it, so a wrong
// entry here makes it refuse good writes.
const BlockSize blockSizes[] = {{5, 72, 42},   {33, 96, 56},   {38, 182, 182}, {6, 100, 64},   {44, 118, 118},
                                {10, 90, 28},  {37, 80, 24},   {71, 260, 260}, {14, 176, 176}, {63, 290, 290}};

// Key lists by the item that carries them: bytes per key and list length, on panels and on consoles.
struct KeyList
{
    quint16 item;
    int panelKeySize;
    int consoleKeySize;
    int panelCount;
    int consoleCount;
};

// Item 34 differs most: 255 keys of 14 bytes on a panel (3570 bytes), 2000 of 15 on a console
// (30000 bytes).
const KeyList keyLists[] = {{16, 8, 8, 255, 255}, {34, 14, 15, 255, 2000}, {35, 8, 8, 30, 255}, {36, 8, 8, 30, 255}};

constexpr int slotPrefix = 2;
constexpr int idListSize = 360;
constexpr int idSize = 12;
// 30 IDs, so the masks of MaskOf and ListedOf fit into 32 bits.
constexpr int idCount = idListSize / idSize;
constexpr int rulePairCount = 60;
// 8 bytes hold 64 bits, enough for the 60 rules of one kind.
constexpr int ruleMaskBytes = 8;
constexpr int dirRuleSize = 102;
constexpr int relayRuleSize = 52;
constexpr int basePiuSlots = 6;
constexpr int piuSlots = 21;
constexpr quint16 securityConsoleType = 5;
// A console keeps the mask of a list as block list + 2, beside the IDs and their read-back twins.
constexpr int maskKind = 2;
constexpr int basePiuLinesSize = 288;
constexpr int autPiuLinesSize = 32;
constexpr int identitySize = 26;
constexpr int masterKeyOffset = 20;
constexpr int versionRecordSize = 12;
constexpr quint16 journalPartItem = 18;
// The read that finds the journal empty ends the host's reading.
constexpr quint16 journalEmpty = 2;
// Firmware: the information block of command 42 and the file it describes.
constexpr int firmwareInfoSize = 264;
constexpr int firmwareHeaderSize = 4024;
constexpr int firmwareBlockSize = 1024;
constexpr quint16 firmwareMagic = 0x1984;
constexpr int firmwareMagicOffset = 2;
constexpr int blockCountOffset = 14;
constexpr int extraLengthOffset = 256;
constexpr int totalSizeOffset = 260;
constexpr quint8 firmwareTaken = 1;
constexpr quint8 firmwareDataError = 2;

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

QByteArray Le32(quint32 value)
{
    return Le16(quint16(value & 0xFFFF)) + Le16(quint16(value >> 16));
}

// Starts at the highest byte and shifts down to the lowest: 34 12 gives 0x1234. Bytes past the end
// count as 0, so a short or absent item reads as a small number instead of failing.
quint32 ReadLe(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | (at + i < bytes.size() ? quint8(bytes[at + i]) : 0);
    return value;
}

// Gives 0 past the end, which the callers that number from 1 turn into -1 and so recognise as no
// choice.
quint8 Byte(const QByteArray &bytes, int at)
{
    return at < bytes.size() ? quint8(bytes[at]) : 0;
}

// The console bootloader, type 9, is outside this range and is treated like a panel.
bool IsConsole(quint16 type)
{
    return type >= 4 && type <= 6;
}

// Consoles and the K35 address their journal with 32-bit positions.
bool HasWideJournal(quint16 type)
{
    return IsConsole(type) || type == k35Type;
}

bool HasExtendedBlocks(const EmulatedDevice &device)
{
    // Version 200 is enough here but not for HasAddrZones, which asks for 201. The K35 has the
    // extended blocks at any version and the address zones at none.
    return device.version >= extendedVersion || device.type == k35Type;
}

bool HasAddrZones(const EmulatedDevice &device)
{
    return device.version >= addrZonesVersion && device.type != k35Type;
}

// The size of a block of the device's own (slot -1) or of a console's subordinate device.
int SizeOf(quint16 item, quint16 type, int slot)
{
    // The shorter K35 size applies to its own blocks alone; with a slot of 0 or more the full size
    // is returned.
    for (const BlockSize &size : blockSizes)
        if (size.item == item)
            return slot < 0 && type == k35Type ? size.k35 : size.full;
    // Also tells WriteBlocks that an item is not a settings block.
    return -1;
}

const KeyList *FindKeyList(quint16 item)
{
    for (const KeyList &list : keyLists)
        if (list.item == item)
            return &list;
    return nullptr;
}

int KeySize(const KeyList &list, quint16 type)
{
    return IsConsole(type) ? list.consoleKeySize : list.panelKeySize;
}

// Fills the list up with zeros to its full length on first use, so callers can index it by key
// number. The reference leads into device.keys, and writing through it changes the device.
QByteArray &KeyStore(EmulatedDevice &device, const KeyList &list)
{
    QByteArray &keys = device.keys[list.item];
    const int size = KeySize(list, device.type) * (IsConsole(device.type) ? list.consoleCount : list.panelCount);
    if (keys.size() < size)
        keys.append(QByteArray(size - keys.size(), '\0'));
    return keys;
}

// The size matters only for a block never written; a stored one comes back at its own length.
QByteArray StoredBlock(const EmulatedDevice &device, quint16 item, int slot, int size)
{
    return device.blocks.value({item, slot}, QByteArray(size, '\0'));
}

// A twelve-byte ID counts when one of its bytes is neither 0x00 nor 0xFF.
QByteArray MaskOf(const QByteArray &ids)
{
    quint32 mask = 0;
    for (int i = 0; i < idCount; ++i) {
        const QByteArray id = ids.mid(i * idSize, idSize);
        for (const char byte : id)
            if (byte != '\0' && byte != '\xFF') {
                // Bit i stands for slot i: IDs in slots 0 and 2 give 5, sent as 05 00 00 00. An ID
                // of 0x00 and 0xFF bytes mixed does not count either.
                mask |= 1u << i;
                break;
            }
    }
    return Le32(mask);
}

// The slots a write lists: every one of the first slots whose ID is not twelve zero bytes, so that
// a slot marked as having no ID yet (0xFF) stays in the installation.
QByteArray ListedOf(const QByteArray &ids, int count)
{
    // Expects the whole list, which WriteIds checks: a missing entry has no zero bytes and would
    // be taken as listed.
    quint32 mask = 0;
    for (int i = 0; i < count; ++i)
        if (ids.mid(i * idSize, idSize).count('\0') != idSize)
            mask |= 1u << i;
    return Le32(mask);
}

bool IsBlank(const QByteArray &bytes)
{
    return bytes.count('\0') == bytes.size();
}

}

// Registering replaces the earlier handler of a code, so a test that wants its own calls
// SetHandler after this. Five write commands share WriteBlocks, because the items in the request
// say which blocks they carry.
void EmulatorCommands::Install(DeviceEmulator &emulator)
{
    const struct
    {
        quint16 command;
        DeviceEmulator::CommandHandler handler;
    } handlers[] = {
        {2, &EmulatorCommands::Presence},        {3, &EmulatorCommands::ReadLoops},     {4, &EmulatorCommands::ReadRelays},
        {5, &EmulatorCommands::ReadAreas},       {6, &EmulatorCommands::ReadDirections}, {7, &EmulatorCommands::ReadKeys},
        {9, &EmulatorCommands::ReadKey},         {10, &EmulatorCommands::WriteBlocks},  {11, &EmulatorCommands::WriteBlocks},
        {12, &EmulatorCommands::WriteBlocks},    {13, &EmulatorCommands::WriteBlocks},  {14, &EmulatorCommands::WriteKeys},
        {15, &EmulatorCommands::JournalData},    {16, &EmulatorCommands::JournalPart},  {17, &EmulatorCommands::ReadTime},
        {18, &EmulatorCommands::WriteTime},
        {22, &EmulatorCommands::State},      {27, &EmulatorCommands::Restart},      {28, &EmulatorCommands::ReadPiu},
        {29, &EmulatorCommands::WriteIds},       {30, &EmulatorCommands::WritePiu},     {32, &EmulatorCommands::Authorise},
        {34, &EmulatorCommands::ReadRules},      {35, &EmulatorCommands::WriteRules},   {37, &EmulatorCommands::ReadService},
        {38, &EmulatorCommands::WriteService},   {39, &EmulatorCommands::ReadSms},      {40, &EmulatorCommands::WriteBlocks},
        {41, &EmulatorCommands::FirmwareBlock},  {42, &EmulatorCommands::FirmwareInfo}, {43, &EmulatorCommands::SwitchToBootloader},
    };
    for (const auto &row : handlers)
        emulator.SetHandler(row.command, row.handler);
}

// A bootloader keeps its type, so switching twice does no more than switching once. The K35
// becomes a panel bootloader.
quint16 EmulatorCommands::BootloaderType(quint16 type)
{
    if (type == panelBootloader || type == consoleBootloader)
        return type;
    return IsConsole(type) ? consoleBootloader : panelBootloader;
}

// A refused read still answers: the empty list leaves item 2 in the frame, where an empty optional
// would mean silence. Each refusal is used up by one command.
EmulatorCommands::AnswerItems EmulatorCommands::Read(EmulatedDevice &device, const Items &items)
{
    if (device.refusals > 0) {
        --device.refusals;
        return Items();
    }
    return items;
}

// Answers 1 for taken and 0 for refused. A planned refusal overrides taken, and is used up even
// when the write had failed anyway.
EmulatorCommands::AnswerItems EmulatorCommands::Result(EmulatedDevice &device, bool taken)
{
    if (device.refusals > 0) {
        --device.refusals;
        taken = false;
    }
    return Items{{resultItem, Le16(taken ? 1 : 0)}};
}

// Looks up each item under the same slot. Slot -1 is the device's own, the key under which
// WriteBlocks stores a block that came without a slot.
EmulatorCommands::Items EmulatorCommands::Blocks(const EmulatedDevice &device, const EmulatorFrame &request, quint16 slotItem,
                                                 const QList<quint16> &items)
{
    // A console names the subordinate device in the request; a panel sends its own.
    const int slot = request.HasItem(slotItem) ? Byte(request.Item(slotItem), 0) : -1;
    Items answer;
    for (const quint16 item : items)
        answer << EmulatorItem{item, StoredBlock(device, item, slot, SizeOf(item, device.type, slot))};
    return answer;
}

EmulatorCommands::AnswerItems EmulatorCommands::Presence(EmulatedDevice &device, const EmulatorFrame &request)
{
    // A poll with calibration is a write: it returns the new values alone, without type or
    // version.
    if (request.HasItem(calibrationItem)) {
        device.calibration = request.Item(calibrationItem);
        return Items{{calibrationItem, device.calibration}};
    }
    // Both settings are taken before the answer is put together, so that it already reports the
    // new mode.
    if (request.HasItem(keyProtectionItem))
        device.keyProtection = request.Item(keyProtectionItem);
    if (request.HasItem(confModeItem))
        SetConfMode(device, request.Item(confModeItem));
    // The bus master reports its type in item 7, the devices under it in item 24.
    Items items{{device.address == 0 ? typeItem : selectorItem, Le16(device.type)},
                {versionItem, Le16(device.version)},
                {buildItem, Le32(device.build)}};
    if (!device.id.isEmpty())
        items << EmulatorItem{idItem, device.id};
    for (auto item = device.presenceItems.cbegin(); item != device.presenceItems.cend(); ++item)
        items << EmulatorItem{item.key(), item.value()};
    items << EmulatorItem{confModeItem, QByteArray(1, char(device.confMode ? 1 : 0))};
    if (device.confMode)
        items << EmulatorItem{confDataItem, device.sensor};
    return items;
}

void EmulatorCommands::SetConfMode(EmulatedDevice &device, const QByteArray &request)
{
    // Bit 0: the mode wanted; bit 1: a new address for the sensor in contact, in bytes 2-3.
    device.confMode = Byte(request, 0) & 0x01;
    // 0x03 switches the mode on and gives the sensor its address; 0x02 alone leaves the mode off,
    // and the address is ignored.
    if (device.confMode && (Byte(request, 0) & 0x02))
        device.sensor[2] = char(Byte(request, 2));
}

EmulatorCommands::AnswerItems EmulatorCommands::State(EmulatedDevice &device, const EmulatorFrame &request)
{
    // A console's lists are asked for by number; the bus scan asks for the state with the device's
    // loop and relay summary.
    if (request.HasItem(selectorItem))
        return ReadLists(device, request);
    device.loopConfig = request.Item(loopConfigItem);
    device.relayConfig = request.Item(relayConfigItem);
    Items items;
    for (auto item = device.stateItems.cbegin(); item != device.stateItems.cend(); ++item)
        items << EmulatorItem{item.key(), item.value()};
    return items;
}

// Does not pass through Read, so planned refusals neither affect it nor are used up. The same
// holds for the journal, the time read and the authorisation.
EmulatorCommands::AnswerItems EmulatorCommands::ReadKey(EmulatedDevice &device, const EmulatorFrame &)
{
    return Items{{keyCodeItem, device.keyCode}};
}

// The device's type, not the request, chooses between the 8-byte and the 24-byte form.
EmulatorCommands::AnswerItems EmulatorCommands::JournalData(EmulatedDevice &device, const EmulatorFrame &)
{
    return Items{{journalInfoItem, device.journal.Info(HasWideJournal(device.type))}};
}

EmulatorCommands::AnswerItems EmulatorCommands::JournalPart(EmulatedDevice &device, const EmulatorFrame &request)
{
    if (device.journal.Count() == 0)
        return Items{{resultItem, Le16(journalEmpty)}};
    // The position takes what the request leaves before the 16-bit count: two bytes or four.
    const QByteArray part = request.Item(journalInfoItem);
    // Four bytes split into a position of two and a count of two, six bytes into four and two.
    const int positionSize = qMax(0, part.size() - 2);
    const quint32 position = ReadLe(part, 0, positionSize);
    // Signed: a count of 0xFFFF becomes -1, which is echoed in the header and reads no records.
    const auto count = qint16(ReadLe(part, positionSize, 2));
    // A part opens with the position and count it answers, the position as wide as the device's own.
    const QByteArray header = (HasWideJournal(device.type) ? Le32(position) : Le16(quint16(position))) + Le16(quint16(count));
    return Items{{journalPartItem, header + device.journal.Read(position, qMax<int>(0, count))}};
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadTime(EmulatedDevice &device, const EmulatorFrame &)
{
    return Items{{timeItem, Le32(device.clock)}};
}

EmulatorCommands::AnswerItems EmulatorCommands::WriteTime(EmulatedDevice &device, const EmulatorFrame &request)
{
    device.clock = ReadLe(request.Item(timeItem), 0, 4);
    return Result(device, true);
}

EmulatorCommands::AnswerItems EmulatorCommands::WriteService(EmulatedDevice &device, const EmulatorFrame &request)
{
    Items answer{{resultItem, Le16(1)}};
    // The master key stands last in serviceItems, so the other items of the same request are
    // recorded before the return below.
    for (const quint16 type : serviceItems) {
        if (!request.HasItem(type))
            continue;
        device.serviceWrites.insert(type, request.Item(type));
        if (type == masterKeyItem)
            return ChangeMasterKey(device, request.Item(type));
    }
    return answer;
}

// The device's initial key, six zero bytes, matches its initial password "000000".
EmulatorCommands::Items EmulatorCommands::ChangeMasterKey(EmulatedDevice &device, const QByteArray &digits)
{
    // The key comes as ASCII digits and is kept and answered as digit values; the device then
    // takes it as its connection password.
    QByteArray values;
    // The digits "123456" become the bytes 01 to 06.
    for (const char digit : digits)
        values.append(char(digit - '0'));
    // The key already in use changes nothing and is answered with the bytes 00 01, where a change
    // gives 01 00 and the key itself.
    if (values == device.masterKey)
        return Items{{resultItem, QByteArray::fromHex("0001")}};
    device.masterKey = values;
    device.password = digits;
    return Items{{resultItem, Le16(1)}, {masterKeyItem, values}};
}

// The password is compared as the ASCII text in item 24, so after ChangeMasterKey the digits as
// sent are what counts, not the stored values.
EmulatorCommands::AnswerItems EmulatorCommands::Authorise(EmulatedDevice &device, const EmulatorFrame &request)
{
    // 4 confirms the password; anything else refuses it.
    return Items{{resultItem, Le16(request.Item(selectorItem) == device.password ? 4 : 1)}};
}

// The request names a subordinate device in item 5, the item that also carries the loops in the
// answer; the other block reads follow the same pattern with their own first item.
EmulatorCommands::AnswerItems EmulatorCommands::ReadLoops(EmulatedDevice &device, const EmulatorFrame &request)
{
    QList<quint16> items{5};
    if (HasExtendedBlocks(device))
        items << 33 << 38;
    return Read(device, Blocks(device, request, 5, items));
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadRelays(EmulatedDevice &device, const EmulatorFrame &request)
{
    // Version 1.99 answers with item 10, 2.00 adds 37 and 2.01 adds 71. The K35 has 10 and 37 at
    // any version.
    QList<quint16> items{10};
    if (HasExtendedBlocks(device))
        items << 37;
    if (HasAddrZones(device))
        items << 71;
    return Read(device, Blocks(device, request, 10, items));
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadAreas(EmulatedDevice &device, const EmulatorFrame &request)
{
    QList<quint16> items{6};
    if (HasExtendedBlocks(device))
        items << 44;
    return Read(device, Blocks(device, request, 6, items));
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadDirections(EmulatedDevice &device, const EmulatorFrame &request)
{
    return Read(device, Blocks(device, request, 14, {14}));
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadSms(EmulatedDevice &device, const EmulatorFrame &request)
{
    return Read(device, Blocks(device, request, 63, {63}));
}

// Gathers the blocks in written first and stores them once every item has passed, so one block of
// the wrong size refuses the request and leaves the device unchanged. Items that are no settings
// block are skipped, but a request with none at all is refused.
EmulatorCommands::AnswerItems EmulatorCommands::WriteBlocks(EmulatedDevice &device, const EmulatorFrame &request)
{
    // A block for a subordinate device opens with its slot; the items behind it without one belong
    // to the same slot.
    int slot = -1;
    QHash<EmulatedDevice::BlockKey, QByteArray> written;
    for (const EmulatorItem &item : request.items) {
        // Taken anew for each item, as an earlier one may have set slot: a K35 block of its own is
        // shorter than one for a slot.
        const int size = SizeOf(item.type, device.type, slot);
        if (size < 0)
            continue;
        QByteArray block = item.data;
        // The two extra bytes give the slot away: 74 bytes in item 5 are a slot and 72 of loops. A
        // following item 33 of 96 bytes then goes to that slot too. Only the first of the two
        // bytes is read.
        if (block.size() == SizeOf(item.type, device.type, 0) + slotPrefix) {
            slot = Byte(block, 0);
            block.remove(0, slotPrefix);
        } else if (block.size() != size) {
            return Result(device, false);
        }
        written.insert({item.type, slot}, block);
    }
    for (auto block = written.cbegin(); block != written.cend(); ++block)
        device.blocks.insert(block.key(), block.value());
    return Result(device, !written.isEmpty());
}

// Answers the first item that names a key list and ignores the rest. Its data is the first key's
// number, from 0, and the number of keys, two bytes each.
EmulatorCommands::AnswerItems EmulatorCommands::ReadKeys(EmulatedDevice &device, const EmulatorFrame &request)
{
    for (const EmulatorItem &item : request.items) {
        const KeyList *list = FindKeyList(item.type);
        if (!list)
            continue;
        const int size = KeySize(*list, device.type);
        const int start = int(ReadLe(item.data, 0, 2));
        const int count = int(ReadLe(item.data, 2, 2));
        QByteArray keys = KeyStore(device, *list).mid(start * size, count * size);
        // Keys past the end of the list read as zeros: on a panel, 10 keys of item 16 from 250 on
        // are 5 stored ones (40 bytes) and 40 zero bytes.
        keys.append(QByteArray(count * size - keys.size(), '\0'));
        return Read(device, Items{{item.type, keys}});
    }
    return Read(device, Items());
}

// The key list has to be the first item of the request; anything else there refuses the write.
EmulatorCommands::AnswerItems EmulatorCommands::WriteKeys(EmulatedDevice &device, const EmulatorFrame &request)
{
    const EmulatorItem item = request.items.value(0);
    const KeyList *list = FindKeyList(item.type);
    if (!list)
        return Result(device, false);
    const int size = KeySize(*list, device.type);
    const int start = int(ReadLe(item.data, 0, 2));
    const int count = int(ReadLe(item.data, 2, 2));
    QByteArray &keys = KeyStore(device, *list);
    // The keys follow the four bytes of start and count.
    const QByteArray written = item.data.mid(4);
    // Both checks keep the list at its fixed length: the bytes must match the count, and a write
    // may not run past the end. On a panel, 10 keys of item 16 from 250 on would need 260 places
    // of 255 and are refused.
    if (written.size() != count * size || (start + count) * size > keys.size())
        return Result(device, false);
    keys.replace(start * size, written.size(), written);
    return Result(device, true);
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadLists(EmulatedDevice &device, const EmulatorFrame &request)
{
    // Steps 1 to 6: device IDs, their read-back twins, the device mask, then the same for the panels.
    const int step = Byte(request.Item(selectorItem), 0) - 1;
    if (!IsConsole(device.type) || step < 0 || step > 5)
        return Read(device, Items());
    // The six answers lie under keys 0 to 5 of item 21. Step 6 arrives here as 5: list 3, kind 2,
    // so key 5, the panels' mask.
    const int list = step < 3 ? 0 : 3;
    const QByteArray ids = StoredBlock(device, listItem, list, idListSize);
    const int kind = step % 3;
    // A console never written keeps the slots whose ID counts, unless it was given a mask of its own.
    const QByteArray answer = kind == maskKind ? device.blocks.value({listItem, list + maskKind}, MaskOf(ids))
                                               : StoredBlock(device, listItem, list + kind, idListSize);
    return Read(device, Items{{listItem, answer}});
}

// Stores the IDs under key 0 or 3 and their mask two keys further on, where ReadLists finds it and
// no longer derives one with MaskOf. The twins under keys 1 and 4 are left as they were.
EmulatorCommands::AnswerItems EmulatorCommands::WriteIds(EmulatedDevice &device, const EmulatorFrame &request)
{
    const QByteArray data = request.Item(selectorItem);
    const int list = Byte(data, 0) - 1;
    // Number 1 means devices and 2 panels. The exact length matters to ListedOf, which counts on
    // full entries.
    if ((list != 0 && list != 1) || data.size() != slotPrefix + idListSize)
        return Result(device, false);
    const int stored = list == 0 ? 0 : 3;
    const QByteArray ids = data.mid(slotPrefix);
    device.blocks.insert({listItem, stored}, ids);
    // The (О) console knows base panels only.
    const int listed = list == 0 ? idCount : device.type == securityConsoleType ? basePiuSlots : piuSlots;
    // IDs in slots beyond listed are stored all the same, but their mask bits stay clear.
    device.blocks.insert({listItem, stored + maskKind}, ListedOf(ids, listed));
    return Result(device, true);
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadPiu(EmulatedDevice &device, const EmulatorFrame &request)
{
    const int slot = Byte(request.Item(selectorItem), 0);
    // Slots 0 to 5 are base panels with 288 bytes of lines, the later ones have 32. WritePiu has
    // to draw the same border, or a block written would read back at another length.
    const int size = slot < basePiuSlots ? basePiuLinesSize : autPiuLinesSize;
    return Read(device, Items{{piuLinesItem, StoredBlock(device, piuLinesItem, slot, size)}});
}

EmulatorCommands::AnswerItems EmulatorCommands::WritePiu(EmulatedDevice &device, const EmulatorFrame &request)
{
    const int slot = Byte(request.Item(selectorItem), 0);
    const QByteArray lines = request.Item(piuLinesItem);
    if (lines.size() != (slot < basePiuSlots ? basePiuLinesSize : autPiuLinesSize))
        return Result(device, false);
    device.blocks.insert({piuLinesItem, slot}, lines);
    return Result(device, true);
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadRules(EmulatedDevice &device, const EmulatorFrame &request)
{
    // 1: the masks of the rules there are; 2 and 3: direction rule or fire-relay rule number n + 1.
    const QByteArray selector = request.Item(selectorItem);
    // Numbers count from 1 here and from 0 in WriteRules: the rule written as 0 is read as number
    // 1.
    const int rule = Byte(selector, 2) - 1;
    switch (Byte(selector, 0)) {
    case 1: {
        // Direction rules fill the first 8 bytes, fire-relay rules the last 8.
        QByteArray masks(2 * ruleMaskBytes, '\0');
        // Rule 10 is bit 2 of byte 1. A rule of zeros alone counts as absent, so writing zeros
        // removes it from the mask.
        for (int r = 0; r < rulePairCount; ++r) {
            if (!IsBlank(StoredBlock(device, dirRuleItem, r, dirRuleSize)))
                masks[r / 8] = char(masks[r / 8] | 1 << (r % 8));
            if (!IsBlank(StoredBlock(device, relayRuleItem, r, relayRuleSize)))
                masks[ruleMaskBytes + r / 8] = char(masks[ruleMaskBytes + r / 8] | 1 << (r % 8));
        }
        return Read(device, Items{{selectorItem, masks}});
    }
    case 2:
        return Read(device, Items{{dirRuleItem, StoredBlock(device, dirRuleItem, rule, dirRuleSize)}});
    case 3:
        return Read(device, Items{{relayRuleItem, StoredBlock(device, relayRuleItem, rule, relayRuleSize)}});
    default:
        return Read(device, Items());
    }
}

// A direction rule and a relay rule travel as a pair under one number. Both sizes are checked
// before either is stored, so a refusal never leaves half a pair.
EmulatorCommands::AnswerItems EmulatorCommands::WriteRules(EmulatedDevice &device, const EmulatorFrame &request)
{
    const int rule = Byte(request.Item(selectorItem), 0);
    const QByteArray dirRule = request.Item(dirRuleItem);
    const QByteArray relayRule = request.Item(relayRuleItem);
    if (rule >= rulePairCount || dirRule.size() != dirRuleSize || relayRule.size() != relayRuleSize)
        return Result(device, false);
    device.blocks.insert({dirRuleItem, rule}, dirRule);
    device.blocks.insert({relayRuleItem, rule}, relayRule);
    return Result(device, true);
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadService(EmulatedDevice &device, const EmulatorFrame &)
{
    // Identity: marker 0x1408 and its flags, then the master key as digits from byte 20 on.
    QByteArray identity = Le16(0x1408) + QByteArray(identitySize - 2, '\0');
    // Six digits from byte 20 on fill the block exactly to its 26 bytes.
    identity.replace(masterKeyOffset, device.masterKey.size(), device.masterKey);
    // Four words make 8 bytes; the zeros added below bring the record to 12.
    QByteArray versions = Le16(firmwareMagic) + Le16(2) + Le16(device.version) + Le16(100);
    versions.append(QByteArray(versionRecordSize - versions.size(), '\0'));
    return Read(device, Items{{identityItem, identity},
                              {timeItem, Le32(device.clock)},
                              {selectorItem, Le16(device.serviceWord)},
                              {versionRecordItem, versions}});
}

// Answers nothing at all. The flag makes Dispatch start the absence as soon as the handler
// returns.
EmulatorCommands::AnswerItems EmulatorCommands::Restart(EmulatedDevice &device, const EmulatorFrame &)
{
    device.restarting = true;
    return AnswerItems();
}

// The new type stays after the restart and changes other answers as well: a console that becomes
// type 9 no longer counts as one, so its journal information shrinks to the 16-bit form.
EmulatorCommands::AnswerItems EmulatorCommands::SwitchToBootloader(EmulatedDevice &device, const EmulatorFrame &)
{
    // The confirmation still goes out; then the device restarts as its bootloader.
    device.type = BootloaderType(device.type);
    device.restarting = true;
    return Result(device, true);
}

EmulatorCommands::AnswerItems EmulatorCommands::FirmwareInfo(EmulatedDevice &device, const EmulatorFrame &request)
{
    const QByteArray info = request.Item(versionRecordItem);
    const quint32 blocks = ReadLe(info, blockCountOffset, 2);
    const quint32 total = ReadLe(info, totalSizeOffset, 4);
    const quint32 extra = ReadLe(info, extraLengthOffset, 4);
    // The announced total has to agree with its parts: 10 blocks and 100 extra bytes need 4024 +
    // 100 + 10240 = 14364.
    const bool sound = info.size() == firmwareInfoSize && ReadLe(info, firmwareMagicOffset, 2) == firmwareMagic && blocks > 0
        && total == firmwareHeaderSize + extra + blocks * firmwareBlockSize;
    // Accepted information starts a new transfer and drops the blocks taken so far. Refused
    // information leaves a running one as it is.
    if (sound && device.firmwareStatus == firmwareTaken) {
        device.firmwareInfo = info;
        device.firmwarePayload.clear();
        device.firmwareBlocks = 0;
        device.firmwareComplete = false;
    }
    // A status set by the test comes before the check of the data, so it is reported even for
    // sound information.
    const quint8 status = device.firmwareStatus != firmwareTaken ? device.firmwareStatus : sound ? firmwareTaken : firmwareDataError;
    return Items{{resultItem, Le16(status)}};
}

EmulatorCommands::AnswerItems EmulatorCommands::FirmwareBlock(EmulatedDevice &device, const EmulatorFrame &request)
{
    if (device.firmwareStatus != firmwareTaken)
        return Items{{resultItem, Le16(device.firmwareStatus)}};
    // Blocks come in order, two to each block number, and never more than the information announced.
    const int announced = int(ReadLe(device.firmwareInfo, blockCountOffset, 2));
    const QByteArray block = request.Item(firmwareBlockItem);
    // Number 0 is expected for the first two blocks, 1 for the third and fourth. Without accepted
    // information, or after the last announced block, nothing is in order.
    const bool inOrder = !device.firmwareInfo.isEmpty() && device.firmwareBlocks < announced
        && request.Item(versionRecordItem) == Le16(quint16(device.firmwareBlocks / 2)) && block.size() == firmwareBlockSize;
    // The count does not move on a refusal, so the same block can be sent again.
    if (!inOrder)
        return Items{{resultItem, Le16(firmwareDataError)}};
    device.firmwarePayload.append(block);
    // Counts the block first and then compares, so the flag turns true with the last announced
    // block.
    device.firmwareComplete = ++device.firmwareBlocks == announced;
    return Items{{resultItem, Le16(firmwareTaken)}};
}
