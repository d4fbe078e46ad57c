/*
 * Converts a systemConfiguration or a list of journal events into an enciphered file image and
 * back. Writing runs from StartFile through the appended records to FinishFile, which pads,
 * enciphers and adds the checksum. Reading takes two calls: ParseFile deciphers the body and fills
 * records and deviceType, then ApplyRecords builds a fresh configuration from them. The key list
 * tables serve both directions, so a list is written and read with the same entry size and limit.
 * deviceType is shared state that must be set before a payload is encoded or applied, since it
 * selects the short form and the key lists.
 */
#include "model/ConfigStorage.h"

#include "BuildSettings.h"
#include "model/AreaBlock.h"
#include "model/BitMask.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/Crc16.h"
#include "model/DirBlock.h"
#include "model/ExpandedBlock.h"
#include "model/JournalRecordList.h"
#include "model/NetworkBlock.h"
#include "model/QAESEncryption.h"
#include "model/RelayBlocks.h"
#include "model/ZoneBlocks.h"

#include <QHash>
#include <QRandomGenerator>

#include <cstring>

namespace {

// The two magics differ in their last byte alone, which tells the file kinds apart. The cast on
// 0xF4 is needed because a braced initializer refuses a narrowing conversion where char is signed.
const char configurationMagic[ConfigStorage::magicSize] = {0x5A, 0x31, char(0xF4), 0x7D};
const char journalMagic[ConfigStorage::magicSize] = {0x5A, 0x31, char(0xF4), 0x7E};
// The checksum starts at the type byte and so leaves the magic out.
const int crcStart = ConfigStorage::typeOffset;

// Salt bytes 0..9 go into key bytes 0, 5, 10 and 15, three salt bytes each.
const int keyMixGroups = 3;
const int keyMixBytes = 4;
const int keyMixStride = 5;

// Copies exactly size bytes, zero bytes included; the array behind the pointer must be at least
// that long.
QByteArray BuildSettingBytes(const unsigned char *bytes, int size)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

// These bytes open the body and are enciphered with it, so finding them after deciphering tells
// ParseFile that key and layout fit.
QByteArray FileMarker()
{
    return BuildSettingBytes(BuildSettings::fileMarker, ConfigStorage::markerSize);
}

// The masks keep 30 and 21 bits; 21 bits fit in three bytes, which is why EncodePiuMask can drop
// the fourth.
const quint32 deviceMaskBits = 0x3FFFFFFF;
const quint32 piuMaskBits = 0x1FFFFF;
const int piuMaskBytes = 3;

// One key list as it travels: its size, its entry size and its entry codec in KeySettings.
struct KeyList
{
    // Number of entries in the list. Encoding a range that reaches past it gives zeros, and
    // decoding stops there.
    quint16 limit;
    // EncodeKeys cuts or pads what the codec returns to this width, so entry k of a payload starts
    // at k * entrySize.
    int entrySize;
    // Member pointers let one EncodeKeys and one DecodeKeys serve all the lists; encode and decode
    // must belong to the same list.
    QByteArray (KeySettings::*encode)(quint16) const;
    void (KeySettings::*decode)(const QByteArray &, quint16);
};

// The key table takes its limit from maxOwnerKeys, so it is exactly as long as the panel's owner
// list.
const KeyList keyTableList = {KeySettings::maxOwnerKeys, KeySettings::entrySize, &KeySettings::EncodeKeyTableItem,
                              &KeySettings::DecodeKeyTableItem};
const KeyList ownerList = {KeySettings::maxOwnerKeys, KeySettings::ownerEntrySize, &KeySettings::EncodeOwnerKey,
                           &KeySettings::DecodeOwnerKey};
const KeyList vpuOwnerList = {KeySettings::maxVpuOwnerKeys, KeySettings::vpuOwnerEntrySize,
                              &KeySettings::EncodeVpuOwnerKey, &KeySettings::DecodeVpuOwnerKey};
const KeyList gzList = {KeySettings::maxGzKeys, KeySettings::entrySize, &KeySettings::EncodeGzKey,
                        &KeySettings::DecodeGzKey};
const KeyList vpuGzList = {KeySettings::maxVpuGzKeys, KeySettings::vpuKeyEntrySize, &KeySettings::EncodeVpuGzKey,
                           &KeySettings::DecodeVpuGzKey};
const KeyList installerList = {KeySettings::maxInstallerKeys, KeySettings::entrySize,
                               &KeySettings::EncodeInstallerKey, &KeySettings::DecodeInstallerKey};
const KeyList vpuInstallerList = {KeySettings::maxVpuInstallerKeys, KeySettings::vpuKeyEntrySize,
                                  &KeySettings::EncodeVpuInstallerKey, &KeySettings::DecodeVpuInstallerKey};

// Sections 9..11 carry the panel lists in a panel's file and the console lists in a console's.
struct KeySection
{
    ConfigSection section;
    // List used when the file's type is a panel; the next field is its counterpart for a console.
    const KeyList *panel;
    const KeyList *console;
};

const KeySection keySections[] = {
    {ConfigSection::OwnerKeys, &ownerList, &vpuOwnerList},
    {ConfigSection::GzKeys, &gzList, &vpuGzList},
    {ConfigSection::InstallerKeys, &installerList, &vpuInstallerList},
};

// Returns null for a section outside the table and for a type that is neither panel nor console,
// so callers must test the result. KeyTable is not listed because its one list serves both kinds
// of file, and callers name it directly.
const KeyList *SectionKeyList(ConfigSection section, int type)
{
    for (const KeySection &row : keySections) {
        if (row.section == section)
            return deviceConfiguration::IsPanel(type) ? row.panel : deviceConfiguration::IsConsole(type) ? row.console : nullptr;
    }
    return nullptr;
}

QByteArray EncodeKeys(const KeyList &list, quint16 start, quint16 count, const KeySettings &keys)
{
    // A range that overruns the list is answered with zeros as a whole, not shortened: with limit
    // 100, start 90 and count 20 give 20 zero entries, the ten existing ones included. The reply
    // thus keeps the size the caller asked for.
    if (int(start) + int(count) > list.limit)
        return QByteArray(int(count) * list.entrySize, '\0');
    QByteArray bytes;
    bytes.reserve(int(count) * list.entrySize);
    ByteWriter writer(bytes);
    // Summing as int keeps a start near 65535 from wrapping round to the beginning of the list.
    for (int i = start; i < int(start) + int(count); ++i)
        writer.Bytes((keys.*list.encode)(quint16(i)), list.entrySize);
    return bytes;
}

// Stores whole entries from the payload into the list from index start on. The result is 1
// whatever was stored, so a caller that needs an exact size must check it first, as ApplyRecord
// does.
int DecodeKeys(const KeyList &list, KeySettings &keys, const QByteArray &payload, quint16 start)
{
    // The division drops an incomplete last entry: 20 bytes with an entry size of 8 give two
    // entries and leave 4 bytes unread. Entries past the limit are dropped by the loop condition.
    const int entries = payload.size() / list.entrySize;
    for (int k = 0; k < entries && int(start) + k < list.limit; ++k)
        (keys.*list.decode)(payload.mid(k * list.entrySize, list.entrySize), quint16(start + k));
    return 1;
}

// The records of one device in file order; a device kind leaves out what its devices lack. The
// key records carry the installation's lists, the same for every device of a console.
struct DeviceRecord
{
    ConfigSection section;
    // The record is skipped when this equals the kind of the file's type, not that of the single
    // device.
    int omittedForKind;
    // True when the payload comes from KeySettings and not from the device. That is what allows
    // AppendDeviceRecords to encode it once and ApplyRecords to skip repeats.
    bool keys;
};

// The order here is the order in the file and does not follow the section numbers: KeyTable (8)
// stands before Network (7). A new per-device section needs a row here as well as a case in
// SectionPayload and in ApplyRecord.
const DeviceRecord deviceRecords[] = {
    {ConfigSection::ZoneTypes, ZoneSettings::KindNone, false},
    {ConfigSection::ZoneParams, ZoneSettings::KindNone, false},
    {ConfigSection::Areas, ZoneSettings::KindNone, false},
    {ConfigSection::Relays, ZoneSettings::KindNone, false},
    {ConfigSection::RelayModes, ZoneSettings::KindNone, false},
    {ConfigSection::Directions, ZoneSettings::KindSecurity, false},
    {ConfigSection::KeyTable, ZoneSettings::KindSecurity, true},
    {ConfigSection::Network, ZoneSettings::KindNone, false},
    {ConfigSection::OwnerKeys, ZoneSettings::KindFire, true},
    {ConfigSection::GzKeys, ZoneSettings::KindFire, true},
    {ConfigSection::InstallerKeys, ZoneSettings::KindFire, true},
    {ConfigSection::MasterKey, ZoneSettings::KindNone, true},
    {ConfigSection::Expanded, ZoneSettings::KindNone, false},
    {ConfigSection::Sms, ZoneSettings::KindNone, false},
    {ConfigSection::AddrZones, ZoneSettings::KindNone, false},
};

// Takes the raw number because it comes from a file; a number without a row in the table counts as
// no key section.
bool IsKeySection(int section)
{
    for (const DeviceRecord &record : deviceRecords) {
        if (int(record.section) == section)
            return record.keys;
    }
    return false;
}

// A console's file opens with its installation records; the panel mask stands twice.
const ConfigSection installationRecords[] = {
    ConfigSection::DeviceMask, ConfigSection::PiuMask, ConfigSection::DeviceIds, ConfigSection::PiuIds,
    ConfigSection::PiuMask, ConfigSection::PiuLines, ConfigSection::PiuAutLines, ConfigSection::DirRules,
    ConfigSection::RelayRules,
};

// Looks at the device's own type. The public encoders that take a device use it, while
// SectionPayload decides by the file's type.
bool IsShortForm(const deviceConfiguration &device)
{
    return device.GetType() == deviceConfiguration::K35Panel;
}

// An index past the last slot falls back to slot 0, so the reference is bound to a device slot for
// every i. With 30 slots, index 30 makes the encoders below return the block of device 0, not an
// empty one.
deviceConfiguration &Slot(systemConfiguration &configuration, quint16 i)
{
    return *configuration.GetDevice(i < systemConfiguration::deviceSlots ? i : 0);
}

QByteArray ZoneTypesBlock(deviceConfiguration &device, bool shortForm)
{
    return ZoneBlocks::EncodeTypes(*device.GetZones(), shortForm);
}

QByteArray ZoneParamsBlock(deviceConfiguration &device, bool shortForm)
{
    return ZoneBlocks::EncodeParams(*device.GetZones(), shortForm);
}

QByteArray AreasBlock(const deviceConfiguration &device, bool shortForm)
{
    return AreaBlock::Encode(*device.GetAreas(), device.GetMainBoardRealiz(), device.GetExpBoardRealiz(), shortForm);
}

QByteArray RelaysBlock(const deviceConfiguration &device, bool shortForm)
{
    return RelayBlocks::EncodeRelays(*device.GetRelays(), shortForm);
}

QByteArray RelayModesBlock(const deviceConfiguration &device, bool shortForm)
{
    return RelayBlocks::EncodeModes(*device.GetRelays(), shortForm);
}

// Blocks first .. last - 1 one after the other.
template <typename Encode>
QByteArray JoinBlocks(int first, int last, Encode encode)
{
    // The blocks carry no separators, so encode must return the same size for every index; a
    // shorter block would shift those behind it when ForEachBlock splits the payload again.
    QByteArray payload;
    for (int i = first; i < last; ++i)
        payload.append(encode(quint16(i)));
    return payload;
}

// The one size a file section of these kinds has. Their decoders pad or cut, as a device's portions
// need; in a file any other size is damage. -1: the section's own decoder checks its size.
int FileSectionSize(ConfigSection section, int type)
{
    switch (section) {
    case ConfigSection::KeyTable:
    case ConfigSection::OwnerKeys:
    case ConfigSection::GzKeys:
    case ConfigSection::InstallerKeys: {
        // KeyTable has to be picked out by hand, since SectionKeyList does not know it.
        const KeyList *list = section == ConfigSection::KeyTable ? &keyTableList : SectionKeyList(section, type);
        return list ? list->limit * list->entrySize : -1;
    }
    case ConfigSection::MasterKey:
        // What GetMasterKey returns is written unchanged, so it must have this size for the file
        // to be accepted on loading.
        return KeySettings::masterKeySize;
    case ConfigSection::PiuLines:
        return systemConfiguration::basePiuCount * PiuSettings::linesBlockSize;
    case ConfigSection::PiuAutLines:
        // SectionPayload writes one block for each slot from basePiuCount up to piuSlots - 1, so
        // autPiuCount must equal that difference or a file just written would be refused.
        return systemConfiguration::autPiuCount * PiuSettings::autLinesBlockSize;
    case ConfigSection::DirRules:
        return systemConfiguration::ruleCount * DirRuleSettings::blockSize;
    case ConfigSection::RelayRules:
        return systemConfiguration::ruleCount * RelayRuleSettings::blockSize;
    default:
        return -1;
    }
}

// Each of count blocks of the payload, size bytes apart, cut or zero-extended by its decoder.
template <typename Apply>
void ForEachBlock(const QByteArray &payload, int count, int size, Apply apply)
{
    // The number of calls is fixed. Should the payload end early, mid() returns a short or empty
    // block, and apply still runs for that k.
    for (int k = 0; k < count; ++k)
        apply(payload.mid(k * size, size), k);
}

}

// Here and in the next four encoders the device's own type decides between the short and the full
// form.
QByteArray ConfigStorage::EncodeZoneTypes(deviceConfiguration &device)
{
    return ZoneTypesBlock(device, IsShortForm(device));
}

QByteArray ConfigStorage::EncodeZoneParams(deviceConfiguration &device)
{
    return ZoneParamsBlock(device, IsShortForm(device));
}

QByteArray ConfigStorage::EncodeAreas(const deviceConfiguration &device)
{
    return AreasBlock(device, IsShortForm(device));
}

QByteArray ConfigStorage::EncodeRelays(const deviceConfiguration &device)
{
    return RelaysBlock(device, IsShortForm(device));
}

QByteArray ConfigStorage::EncodeRelayModes(const deviceConfiguration &device)
{
    return RelayModesBlock(device, IsShortForm(device));
}

// Directions have no short form, nor do the network, expanded, SMS and address zone blocks, so
// these encoders serve files and single slots alike.
QByteArray ConfigStorage::EncodeDirections(const deviceConfiguration &device)
{
    return DirBlock::Encode(*device.GetDirs());
}

QByteArray ConfigStorage::EncodeNetwork(const deviceConfiguration &device)
{
    return NetworkBlock::Encode(*device.GetNetwork());
}

QByteArray ConfigStorage::EncodeExpanded(const deviceConfiguration &device)
{
    return ExpandedBlock::Encode(*device.GetExpanded());
}

QByteArray ConfigStorage::EncodeSms(deviceConfiguration &device)
{
    return device.GetSms()->Encode();
}

QByteArray ConfigStorage::EncodeAddrZones(const deviceConfiguration &device)
{
    return device.GetAddrZones()->Encode();
}

// The encoders by slot number pass false for the short form, so a K35 panel in a slot is encoded
// in full here, unlike in EncodeZoneTypes.
QByteArray ConfigStorage::EncodeDeviceZoneTypes(systemConfiguration &configuration, quint16 i)
{
    return ZoneTypesBlock(Slot(configuration, i), false);
}

QByteArray ConfigStorage::EncodeDeviceZoneParams(systemConfiguration &configuration, quint16 i)
{
    return ZoneParamsBlock(Slot(configuration, i), false);
}

QByteArray ConfigStorage::EncodeDeviceAreas(systemConfiguration &configuration, quint16 i)
{
    return AreasBlock(Slot(configuration, i), false);
}

QByteArray ConfigStorage::EncodeDeviceRelays(systemConfiguration &configuration, quint16 i)
{
    return RelaysBlock(Slot(configuration, i), false);
}

QByteArray ConfigStorage::EncodeDeviceRelayModes(systemConfiguration &configuration, quint16 i)
{
    return RelayModesBlock(Slot(configuration, i), false);
}

// No form has to be chosen for this block, so the slot encoder simply hands over to the device
// encoder; the four below do the same.
QByteArray ConfigStorage::EncodeDeviceDirections(systemConfiguration &configuration, quint16 i)
{
    return EncodeDirections(Slot(configuration, i));
}

QByteArray ConfigStorage::EncodeDeviceNetwork(systemConfiguration &configuration, quint16 i)
{
    return EncodeNetwork(Slot(configuration, i));
}

QByteArray ConfigStorage::EncodeDeviceExpanded(systemConfiguration &configuration, quint16 i)
{
    return EncodeExpanded(Slot(configuration, i));
}

QByteArray ConfigStorage::EncodeDeviceSms(systemConfiguration &configuration, quint16 i)
{
    return EncodeSms(Slot(configuration, i));
}

QByteArray ConfigStorage::EncodeDeviceAddrZones(systemConfiguration &configuration, quint16 i)
{
    return EncodeAddrZones(Slot(configuration, i));
}

QByteArray ConfigStorage::EncodePiuLines(const systemConfiguration &configuration, quint16 i)
{
    // An index out of range still yields a block of the right size, here filled with zeros.
    if (i >= systemConfiguration::basePiuCount)
        return QByteArray(PiuSettings::linesBlockSize, '\0');
    return configuration.GetPiu(i)->EncodeLines();
}

// The index is the absolute slot number, so the first valid one is basePiuCount and not 0. Indexes
// outside that upper range give a zero block.
QByteArray ConfigStorage::EncodePiuAutLines(const systemConfiguration &configuration, quint16 i)
{
    if (i < systemConfiguration::basePiuCount || i >= systemConfiguration::piuSlots)
        return QByteArray(PiuSettings::autLinesBlockSize, '\0');
    return configuration.GetPiu(i)->EncodeAutLines();
}

QByteArray ConfigStorage::EncodeDeviceIds(const systemConfiguration &configuration)
{
    // The position in the block is the slot number, so slots without a device must keep their
    // place too.
    return JoinBlocks(0, systemConfiguration::deviceSlots, [&configuration](quint16 i) { return configuration.GetDeviceId(i); });
}

QByteArray ConfigStorage::EncodePiuIds(const systemConfiguration &configuration)
{
    QByteArray block = JoinBlocks(0, systemConfiguration::piuSlots, [&configuration](quint16 i) { return configuration.GetPiuId(i); });
    // The ids are filled up to the fixed block size. Zeros ignores a negative count, so a longer
    // block would stay as it is and not be cut.
    ByteWriter(block).Zeros(systemConfiguration::idBlockBytes - block.size());
    return block;
}

QByteArray ConfigStorage::EncodeDeviceMask(const systemConfiguration &configuration)
{
    QByteArray block;
    // Bits above the 30 device slots are cleared before the mask is written as four bytes, low
    // byte first.
    ByteWriter(block).U32(quint32(BitMask::FromBits(configuration.GetDeviceMask())) & deviceMaskBits);
    return block;
}

QByteArray ConfigStorage::EncodePiuMask(const systemConfiguration &configuration)
{
    QByteArray block;
    ByteWriter(block).U32(quint32(BitMask::FromBits(configuration.GetPiuMask())) & piuMaskBits);
    // In little-endian order the fourth byte is the highest, and the mask has already cleared it,
    // so cutting it loses nothing.
    return block.left(piuMaskBytes);
}

QByteArray ConfigStorage::EncodeDirRule(const systemConfiguration &configuration, quint16 i)
{
    // A missing rule becomes a zero block of full size, which keeps the later rules at their
    // places when the blocks are joined.
    const DirRuleSettings *rule = configuration.GetDirRule(i);
    return rule ? rule->Encode() : QByteArray(DirRuleSettings::blockSize, '\0');
}

QByteArray ConfigStorage::EncodeRelayRule(const systemConfiguration &configuration, quint16 i)
{
    const RelayRuleSettings *rule = configuration.GetRelayRule(i);
    return rule ? rule->Encode() : QByteArray(RelayRuleSettings::blockSize, '\0');
}

// This and the following key encoders serve a portion of a list, count entries from start;
// SectionPayload asks for whole lists through EncodeKeys directly.
QByteArray ConfigStorage::EncodeKeyTable(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(keyTableList, start, count, keys);
}

QByteArray ConfigStorage::EncodeOwnerKeys(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(ownerList, start, count, keys);
}

QByteArray ConfigStorage::EncodeVpuOwnerKeys(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(vpuOwnerList, start, count, keys);
}

QByteArray ConfigStorage::EncodeGzKeys(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(gzList, start, count, keys);
}

QByteArray ConfigStorage::EncodeVpuGzKeys(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(vpuGzList, start, count, keys);
}

QByteArray ConfigStorage::EncodeInstallerKeys(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(installerList, start, count, keys);
}

QByteArray ConfigStorage::EncodeVpuInstallerKeys(quint16 start, quint16 count, const KeySettings &keys)
{
    return EncodeKeys(vpuInstallerList, start, count, keys);
}

// start is the list index of the payload's first entry, so a list can be loaded portion by
// portion; entries outside the portion keep their values.
int ConfigStorage::DecodeKeyTable(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(keyTableList, keys, payload, start);
}

int ConfigStorage::DecodeOwnerKeys(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(ownerList, keys, payload, start);
}

int ConfigStorage::DecodeVpuOwnerKeys(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(vpuOwnerList, keys, payload, start);
}

int ConfigStorage::DecodeGzKeys(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(gzList, keys, payload, start);
}

int ConfigStorage::DecodeVpuGzKeys(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(vpuGzList, keys, payload, start);
}

int ConfigStorage::DecodeInstallerKeys(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(installerList, keys, payload, start);
}

int ConfigStorage::DecodeVpuInstallerKeys(KeySettings &keys, const QByteArray &payload, quint16 start)
{
    return DecodeKeys(vpuInstallerList, keys, payload, start);
}

// The payload is passed on without a size check. For a file, ApplyRecord has compared it with
// masterKeySize beforehand.
int ConfigStorage::DecodeMasterKey(KeySettings &keys, const QByteArray &payload)
{
    keys.StoreMasterKey(payload);
    return 1;
}

// Depends on deviceType through SectionPayload, so a type must have been set by BuildConfigFile or
// ParseFile. For installation sections the device is passed along but not read.
QByteArray ConfigStorage::BuildRecord(ConfigSection section, quint16 index, deviceConfiguration &device,
                                      const KeySettings &keys, const systemConfiguration &source) const
{
    QByteArray record;
    ConfigRecord(section, index, SectionPayload(section, device, keys, source)).AppendTo(record);
    return record;
}

QByteArray ConfigStorage::SectionPayload(ConfigSection section, deviceConfiguration &device, const KeySettings &keys,
                                         const systemConfiguration &source) const
{
    // The file's type, not the device's, picks the form: the loader decodes every device of the
    // file as the file's type, so a K35 panel in a console's slot, or a main device of another
    // type, would otherwise come back refused.
    const bool shortForm = deviceType == deviceConfiguration::K35Panel;
    switch (section) {
    case ConfigSection::ZoneTypes:
        return ZoneTypesBlock(device, shortForm);
    case ConfigSection::ZoneParams:
        return ZoneParamsBlock(device, shortForm);
    case ConfigSection::Areas:
        return AreasBlock(device, shortForm);
    case ConfigSection::Relays:
        return RelaysBlock(device, shortForm);
    case ConfigSection::RelayModes:
        return RelayModesBlock(device, shortForm);
    case ConfigSection::Directions:
        return EncodeDirections(device);
    case ConfigSection::Network:
        return EncodeNetwork(device);
    case ConfigSection::KeyTable:
        // File records carry the list from entry 0 to its limit, unused entries included, because
        // FileSectionSize accepts no other length.
        return EncodeKeys(keyTableList, 0, keyTableList.limit, keys);
    case ConfigSection::OwnerKeys:
    case ConfigSection::GzKeys:
    case ConfigSection::InstallerKeys: {
        // The list follows the file's type as well, which keeps writing and reading on the same
        // entry size.
        const KeyList *list = SectionKeyList(section, deviceType);
        return list ? EncodeKeys(*list, 0, list->limit, keys) : QByteArray();
    }
    case ConfigSection::MasterKey:
        return keys.GetMasterKey();
    case ConfigSection::PiuLines:
        return JoinBlocks(0, systemConfiguration::basePiuCount, [&source](quint16 i) { return EncodePiuLines(source, i); });
    case ConfigSection::PiuAutLines:
        // Slot numbers run from basePiuCount, as EncodePiuAutLines expects; ApplyRecord adds the
        // same offset when it reads the blocks back.
        return JoinBlocks(systemConfiguration::basePiuCount, systemConfiguration::piuSlots,
                          [&source](quint16 i) { return EncodePiuAutLines(source, i); });
    case ConfigSection::DeviceIds:
        return EncodeDeviceIds(source);
    case ConfigSection::PiuIds:
        return EncodePiuIds(source);
    case ConfigSection::DeviceMask:
        return EncodeDeviceMask(source);
    case ConfigSection::PiuMask:
        return EncodePiuMask(source);
    case ConfigSection::DirRules:
        return JoinBlocks(0, systemConfiguration::ruleCount, [&source](quint16 i) { return EncodeDirRule(source, i); });
    case ConfigSection::RelayRules:
        return JoinBlocks(0, systemConfiguration::ruleCount, [&source](quint16 i) { return EncodeRelayRule(source, i); });
    case ConfigSection::Expanded:
        return EncodeExpanded(device);
    case ConfigSection::Sms:
        return EncodeSms(device);
    case ConfigSection::AddrZones:
        return EncodeAddrZones(device);
    // Journal records are made from events in BuildJournalFile, so here the section yields an
    // empty payload.
    case ConfigSection::Journal:
        break;
    }
    return {};
}

QByteArray ConfigStorage::BuildConfigFile(systemConfiguration &source, int type)
{
    // Must come before the first record is built: SectionPayload and AppendDeviceRecords read the
    // member, not the parameter.
    deviceType = type;
    const QByteArray salt = NewSalt();
    // The record size is not known yet; the 0 affects just the memory reserved, and the array
    // grows as records are appended.
    QByteArray file = StartFile(ConfigurationFile, type, salt, 0);
    QHash<int, QByteArray> keyPayloads;
    if (deviceConfiguration::IsPanel(type)) {
        // A panel's file holds one device, the main configuration, under index 0.
        AppendDeviceRecords(file, 0, *source.GetMainConfiguration(), source, keyPayloads);
    } else if (deviceConfiguration::IsConsole(type)) {
        // Installation records belong to no slot and go out under index 0, ahead of the devices.
        for (ConfigSection section : installationRecords)
            file.append(BuildRecord(section, 0, *source.GetMainConfiguration(), *source.GetKeySettings(), source));
        // Every slot gets its records whether or not the device mask has its bit set; the mask
        // travels in its own record.
        for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i)
            AppendDeviceRecords(file, i, *source.GetDevice(i), source, keyPayloads);
    } else {
        // The array returned is then still a finished file, but without records, so the flag is
        // what tells the caller that the type has no configuration form.
        errorFlag = true;
    }
    FinishFile(file, salt);
    return file;
}

void ConfigStorage::AppendDeviceRecords(QByteArray &file, quint16 index, deviceConfiguration &device,
                                        const systemConfiguration &source, QHash<int, QByteArray> &keyPayloads) const
{
    // Taken from the file's type, so all devices of a console's file have the same set of records.
    const int kind = deviceConfiguration::DeviceKind(deviceType);
    for (const DeviceRecord &record : deviceRecords) {
        if (record.omittedForKind == kind)
            continue;
        const KeySettings &keys = *source.GetKeySettings();
        if (!record.keys) {
            // Device sections differ from slot to slot and are therefore encoded anew for each
            // call.
            ConfigRecord(record.section, index, SectionPayload(record.section, device, keys, source)).AppendTo(file);
            continue;
        }
        // Encoded once per file: a console repeats them for each of its 30 devices.
        auto payload = keyPayloads.find(int(record.section));
        // The first device pays for the encoding and later ones find the payload in the hash. This
        // holds because key sections do not read the device; the hash must not outlive the file it
        // was started for.
        if (payload == keyPayloads.end())
            payload = keyPayloads.insert(int(record.section), SectionPayload(record.section, device, keys, source));
        // The head is still written for each device with its own index, in front of the shared
        // payload.
        ConfigRecord(record.section, index, *payload).AppendTo(file);
    }
}

bool ConfigStorage::ApplyRecords()
{
    // Without records there is nothing to apply, and the configuration held so far stays in place.
    if (!recordsFlag)
        return true;
    // Starting from a new object means that a section absent from the file has its default value
    // and not one left from an earlier load.
    configuration = systemConfiguration();
    const bool panel = deviceConfiguration::IsPanel(deviceType);
    // For a type that is neither panel nor console the call succeeds and leaves the new, empty
    // configuration.
    if (!panel && !deviceConfiguration::IsConsole(deviceType))
        return true;
    QHash<int, QByteArray> appliedKeys;
    for (const ConfigRecord &record : records) {
        // A console has 30 device slots; a record for any other slot has no device to go to.
        if (!panel && record.index >= systemConfiguration::deviceSlots)
            continue;
        // A panel has one device, so the index in its records is ignored.
        deviceConfiguration &target = panel ? *configuration.GetMainConfiguration() : *configuration.GetDevice(record.index);
        // The type has to be set before the parsers run, since they decode by it; SectionPayload
        // has chosen the short form by the same type.
        target.SetType(deviceType);
        // A console's file repeats the key lists for each device; the same list read again
        // would change nothing.
        if (IsKeySection(record.section)) {
            // The comparison is with the payload applied last for this section. Payloads A, A, B,
            // A are applied as A, B, A, so the last list in the file wins.
            auto applied = appliedKeys.find(record.section);
            if (applied != appliedKeys.end() && *applied == record.payload)
                continue;
            appliedKeys.insert(record.section, record.payload);
        }
        // The first refused record ends the load. Records before it stay applied, so after false
        // the configuration is incomplete.
        if (!ApplyRecord(record, target))
            return false;
    }
    return true;
}

bool ConfigStorage::ApplyRecord(const ConfigRecord &record, deviceConfiguration &target)
{
    const QByteArray &payload = record.payload;
    KeySettings &keys = *configuration.GetKeySettings();
    // The enum has int as its fixed underlying type, so any section byte converts. A number
    // without a case passes through the switch and counts as applied, which lets files with
    // unknown sections load.
    const auto section = ConfigSection(record.section);
    const int fileSize = FileSectionSize(section, deviceType);
    // Tested before decoding because these decoders would accept a wrong size without complaint;
    // -1 leaves the test to the parser called below.
    if (fileSize >= 0 && payload.size() != fileSize)
        return false;
    switch (section) {
    case ConfigSection::ZoneTypes:
        return target.ParseZoneTypes(payload);
    case ConfigSection::ZoneParams:
        return target.ParseZoneParams(payload);
    case ConfigSection::Areas:
        return target.ParseAreas(payload);
    case ConfigSection::Relays:
        return target.ParseRelays(payload);
    case ConfigSection::RelayModes:
        return target.ParseRelayModes(payload);
    case ConfigSection::Directions:
        return target.ParseDirections(payload);
    case ConfigSection::Network:
        return target.ParseNetwork(payload);
    case ConfigSection::KeyTable:
        DecodeKeys(keyTableList, keys, payload, 0);
        break;
    case ConfigSection::OwnerKeys:
    case ConfigSection::GzKeys:
    case ConfigSection::InstallerKeys:
        // For a type without such lists the record is passed over and does not fail the load.
        if (const KeyList *list = SectionKeyList(section, deviceType))
            DecodeKeys(*list, keys, payload, 0);
        break;
    case ConfigSection::MasterKey:
        DecodeMasterKey(keys, payload);
        break;
    case ConfigSection::PiuLines:
        // The block number is the slot number here, since these blocks start at slot 0.
        ForEachBlock(payload, systemConfiguration::basePiuCount, PiuSettings::linesBlockSize,
                     [this](const QByteArray &block, int k) { configuration.ParsePiuLines(block, quint16(k)); });
        break;
    case ConfigSection::PiuAutLines:
        ForEachBlock(payload, systemConfiguration::autPiuCount, PiuSettings::autLinesBlockSize,
                     [this](const QByteArray &block, int k) {
                         // Blocks are counted from 0 but belong to the slots behind the base ones,
                         // hence the offset.
                         configuration.ParsePiuLines(block, quint16(systemConfiguration::basePiuCount + k));
                     });
        break;
    case ConfigSection::DeviceIds:
        return configuration.ParseDeviceIds(payload);
    case ConfigSection::PiuIds:
        return configuration.ParsePiuIds(payload);
    case ConfigSection::DeviceMask:
        return configuration.ParseDeviceMask(payload);
    case ConfigSection::PiuMask:
        return configuration.ParsePiuMask(payload);
    case ConfigSection::DirRules:
        ForEachBlock(payload, systemConfiguration::ruleCount, DirRuleSettings::blockSize,
                     [this](const QByteArray &block, int k) { configuration.ParseDirRule(block, quint16(k)); });
        break;
    case ConfigSection::RelayRules:
        ForEachBlock(payload, systemConfiguration::ruleCount, RelayRuleSettings::blockSize,
                     [this](const QByteArray &block, int k) { configuration.ParseRelayRule(block, quint16(k)); });
        break;
    case ConfigSection::Expanded:
        return target.ParseExpanded(payload);
    case ConfigSection::Sms:
        return target.ParseSms(payload);
    case ConfigSection::AddrZones:
        return target.ParseAddrZones(payload);
    // A journal record inside a configuration is tolerated and ignored; its events are fetched
    // with JoinEvents.
    case ConfigSection::Journal:
        break;
    }
    return true;
}

bool ConfigStorage::HasConfigurationRecords() const
{
    for (const ConfigRecord &record : records) {
        // Counts sections 1 to 24 except Journal (22). A file with nothing but journal records or
        // higher section numbers gives false.
        if (record.section >= int(ConfigSection::ZoneTypes) && record.section <= int(ConfigSection::AddrZones)
            && !record.Is(ConfigSection::Journal))
            return true;
    }
    return false;
}

QByteArray ConfigStorage::BuildJournalFile(const QVector<JournalRecord> &events, int type)
{
    // No events give an empty array and not a file without records.
    if (events.isEmpty())
        return {};
    QByteArray body;
    // A record's length field has 16 bits, so maxEventsPerRecord must keep a payload below 65536
    // bytes. With a limit of 1000, 2500 events become records of 1000, 1000 and 500, as mid()
    // stops at the end.
    for (int first = 0; first < events.size(); first += maxEventsPerRecord) {
        const QByteArray payload = JournalRecordList(events.mid(first, maxEventsPerRecord)).Serialize();
        ConfigRecord(ConfigSection::Journal, 0, payload).AppendTo(body);
    }
    return BuildFile(JournalFile, type, body);
}

QByteArray ConfigStorage::BuildFile(FileKind kind, int type, const QByteArray &recordBytes)
{
    // One salt goes to both calls: StartFile stores it in the clear part of the file and
    // FinishFile derives the key from it, so the reader can derive the same key.
    const QByteArray salt = NewSalt();
    QByteArray file = StartFile(kind, type, salt, recordBytes.size());
    file.append(recordBytes);
    FinishFile(file, salt);
    return file;
}

QByteArray ConfigStorage::StartFile(FileKind kind, int type, const QByteArray &salt, int recordsSize)
{
    QByteArray file;
    // One cipher block is the upper bound for the padding, so appending in FinishFile needs no new
    // allocation when recordsSize was exact.
    file.reserve(recordsOffset + recordsSize + cipherBlockSize + trailerSize);
    file.append(Magic(kind));
    file.append(char(quint8(type)));
    file.append(salt);
    // The body begins here: everything up to the salt stays readable, and the marker is the first
    // thing to be enciphered.
    file.append(FileMarker());
    return file;
}

void ConfigStorage::FinishFile(QByteArray &file, const QByteArray &salt)
{
    // CBC needs whole blocks. With 16-byte blocks a body of 37 bytes has a tail of 5 and gets 11
    // zeros, making 48; a full body gets none. The zeros also end the record list, since a section
    // byte 0 stops ReadRecords.
    const int tail = (file.size() - bodyOffset) % cipherBlockSize;
    if (tail != 0)
        file.append(QByteArray(cipherBlockSize - tail, '\0'));
    Encrypt(salt, file, bodyOffset, file.size() - bodyOffset);
    // The checksum is taken after enciphering, so HasValidTrailer can test a file without
    // deciphering it. Its value is computed before U16 appends, so it does not cover itself.
    ByteWriter(file).U16(Crc16(file, file.size(), crcStart));
}

// Reports through flags. An early return leaves them false but keeps records and deviceType from
// an earlier call, so the flags must be read before those.
void ConfigStorage::ParseFile(const QByteArray &file, Layout layout)
{
    decryptedFlag = false;
    recordsFlag = false;
    paddingFlag = false;
    const int bodySize = file.size() - bodyOffset - trailerSize;
    // The length test also covers files so short that bodySize is negative. A body that is not
    // made of whole cipher blocks cannot be deciphered.
    if (file.size() < minFileSize || bodySize % cipherBlockSize != 0)
        return;
    // In the other layout just the first bodySize % windowSize bytes are enciphered: with a window
    // of 65536, a body of 70000 bytes has 4464 enciphered ones and the rest plain. A body shorter
    // than the window is treated alike in both layouts.
    const int enciphered = layout == Layout::WholeBody ? bodySize : bodySize % windowSize;
    QByteArray body = file.mid(bodyOffset, bodySize);
    // Works on a copy of the body, so the file passed in is not changed. A length of 0 leaves the
    // copy as it is.
    Transform(Direction::Decipher, file.mid(saltOffset, saltSize), body, 0, enciphered);
    if (!body.startsWith(FileMarker()))
        return;
    // Set as soon as the marker fits, so a deciphered file without records can be told from one
    // that could not be deciphered.
    decryptedFlag = true;
    int end = 0;
    records = ReadRecords(body, end);
    // This is a view into body without a copy, so body must stay alive and unchanged while it is
    // used.
    const QByteArray rest = QByteArray::fromRawData(body.constData() + end, body.size() - end);
    // True when less than one block of pure zeros follows the last record, as FinishFile leaves
    // it; an empty rest qualifies too.
    paddingFlag = rest.size() < cipherBlockSize && rest.count('\0') == rest.size();
    if (!records.isEmpty()) {
        recordsFlag = true;
        // The type byte lies before the body and is not enciphered, so it is read from the file
        // itself.
        deviceType = ByteReader(file).U8At(typeOffset);
    }
}

QVector<ConfigRecord> ConfigStorage::ReadRecords(const QByteArray &body, int &end)
{
    QVector<ConfigRecord> list;
    // Records start right behind the marker.
    ByteReader reader(body, markerSize);
    end = reader.Position();
    // The head is tested against the end of the body before it is read, so a crafted last byte
    // never makes the reader look into the trailer or past the file.
    while (reader.Position() + ConfigRecord::headSize <= body.size()) {
        ConfigRecord record;
        record.section = reader.U8();
        // end still points at this zero byte, so ParseFile counts it as padding.
        if (record.section == 0)
            break;
        // Index, then length, both low byte first, in the order in which AppendTo writes them.
        record.index = reader.U16();
        record.length = reader.U16();
        const int size = PayloadSize(record, body, reader.Position());
        // A payload that would run past the body ends the list, and the cut-off record is not
        // kept, though the whole ones before it are.
        if (reader.Position() + size > body.size())
            break;
        record.payload = reader.Bytes(size);
        list.append(record);
        // Moves past whole records alone, so a broken head or payload stays in the rest that
        // ParseFile checks for zeros.
        end = reader.Position();
    }
    return list;
}

int ConfigStorage::PayloadSize(const ConfigRecord &record, const QByteArray &body, int start)
{
    const int available = body.size() - start;
    // With less than a cipher block left behind the stated length, that remainder can be plain
    // padding and the length is taken as it stands. Sections other than Journal are not
    // reinterpreted.
    if (!record.Is(ConfigSection::Journal) || available - record.length < cipherBlockSize)
        return record.length;
    // A journal of more than 8191 events written as one record keeps its length modulo 65536:
    // its events then run on to the zero padding at the end of the body.
    const int wrapped = record.length + (available - record.length) / windowSize * windowSize;
    // 70000 bytes of events are stored with length 4464. If 70008 bytes are available and the
    // window is 65536, (70008 - 4464) / 65536 gives one window, so wrapped is 70000 and 8 bytes
    // remain.
    const QByteArray rest = QByteArray::fromRawData(body.constData() + start + wrapped, available - wrapped);
    // The longer size is believed just when short zero padding follows it. Otherwise the bytes
    // behind the stated length are further records, as in a journal split by BuildJournalFile.
    return rest.size() < cipherBlockSize && rest.count('\0') == rest.size() ? wrapped : record.length;
}

// Returns the first match in file order, which in a console's file belongs to the lowest position
// and not to a chosen device. Without a match the record has section 0, so callers can test it
// with Is.
ConfigRecord ConfigStorage::FindRecord(ConfigSection section) const
{
    for (const ConfigRecord &record : records) {
        if (record.Is(section))
            return record;
    }
    return {};
}

// Undoes the split made by BuildJournalFile by joining the payloads in file order; records of
// other sections are passed over.
QByteArray ConfigStorage::JoinEvents() const
{
    QByteArray events;
    for (const ConfigRecord &record : records) {
        if (record.Is(ConfigSection::Journal))
            events.append(record.payload);
    }
    return events;
}

QByteArray ConfigStorage::Magic(FileKind kind)
{
    // The size is given explicitly because the arrays have no closing zero. A kind other than
    // JournalFile gets the configuration magic.
    return QByteArray(kind == JournalFile ? journalMagic : configurationMagic, magicSize);
}

QByteArray ConfigStorage::FileKey(const QByteArray &salt)
{
    QByteArray key = BuildSettingBytes(BuildSettings::fileKey, QAESEncryption::keySize);
    ByteReader saltReader(salt);
    for (int g = 0; g < keyMixGroups; ++g) {
        // Salt byte 3 * g + i goes into key byte 5 * i. Key byte 0 takes salt bytes 0, 3 and 6,
        // and key byte 15 takes 3, 6 and 9, so salt bytes 3 and 6 act twice. The remaining key
        // bytes keep the built-in value.
        for (int i = 0; i < keyMixBytes; ++i)
            key[keyMixStride * i] = char(quint8(key.at(keyMixStride * i)) ^ saltReader.U8At(keyMixGroups * g + i));
    }
    return key;
}

void ConfigStorage::Encrypt(const QByteArray &salt, QByteArray &buffer, int start, int length)
{
    Transform(Direction::Encipher, salt, buffer, start, length);
}

// The buffer is taken by value, so the caller's array is untouched. If the range does not fit, the
// copy comes back unchanged.
QByteArray ConfigStorage::Decrypt(const QByteArray &salt, QByteArray buffer, int start, int length)
{
    Transform(Direction::Decipher, salt, buffer, start, length);
    return buffer;
}

void ConfigStorage::Transform(Direction direction, const QByteArray &salt, QByteArray &buffer, int start, int length)
{
    // Written as a subtraction because start + length could overflow an int. An empty or misplaced
    // range leaves the buffer alone.
    if (length <= 0 || start < 0 || start > buffer.size() - length)
        return;
    // The cipher reads straight from the buffer through a view, and its result is held apart, so
    // the buffer is not written until the view is no longer needed.
    const QByteArray result = Cipher(direction, salt, QByteArray::fromRawData(buffer.constData() + start, length));
    // A result of another length is dropped, since copying it would leave gaps or overwrite the
    // bytes behind the range.
    if (result.size() == length)
        std::memcpy(buffer.data() + start, result.constData(), size_t(length));
}

QByteArray ConfigStorage::Cipher(Direction direction, const QByteArray &salt, const QByteArray &bytes)
{
    // Key, mode and iv must be the same in both directions. The iv is the same for all files,
    // while the key changes with the salt.
    const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
    const QByteArray key = FileKey(salt);
    const QByteArray iv = BuildSettingBytes(BuildSettings::fileIv, QAESEncryption::blockSize);
    return direction == Direction::Encipher ? aes.encode(bytes, key, iv) : aes.decode(bytes, key, iv);
}

quint16 ConfigStorage::Crc16(const QByteArray &buffer, int end, int start)
{
    // Note the order: end comes before start in this method but after it in Crc16Modbus. The byte
    // at end is not included, as FinishFile passes the file size.
    return Crc16Modbus(buffer, start, end);
}

bool ConfigStorage::HasValidTrailer(const QByteArray &file, Layout layout)
{
    const int end = file.size() - trailerSize;
    // A file too short to hold the magic and the trailer is refused before bytes are read.
    if (end < crcStart)
        return false;
    // The remainder is used as an end position, not as a count. With crcStart 4, a window of 65536
    // and end 70005, it is 70001 % 65536 = 4465, so bytes 4 to 4464 are summed.
    const int crcEnd = layout == Layout::WholeBody ? end : (end - crcStart) % windowSize;
    return Crc16(file, crcEnd, crcStart) == ByteReader(file).U16At(end);
}

QByteArray ConfigStorage::NewSalt() const
{
    QByteArray salt;
    // A source set from outside takes precedence, which allows a repeatable file. Bytes cuts or
    // pads what it returns, so the offsets behind the salt hold.
    if (saltSource) {
        ByteWriter(salt).Bytes(saltSource(), saltSize);
        return salt;
    }
    // One number is drawn from the system generator per salt byte, and its low 8 bits are kept.
    for (int i = 0; i < saltSize; ++i)
        salt.append(char(quint8(QRandomGenerator::system()->generate())));
    return salt;
}
