/*
 * Stores the key lists of panels and consoles at fixed sizes and turns their entries into
 * travelling bytes and back. Setters and Decode methods write one entry by index and ignore an
 * index beyond the list; the Encode methods and the texts read entries out. Shared helpers hold
 * the common rules: fitting bytes to a width, testing the key family, packing relay nibbles and
 * swapping byte pairs. Console entries carry a device number, by which BuildDeviceKeyIndex groups
 * copies of them for the view texts, so an index has to be rebuilt once the console lists change.
 */
#include "model/KeySettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

#include <algorithm>
#include <utility>

QString KeySettings::NoKeyText()
{
    return QStringLiteral("Ключ не установлен");
}

QString KeySettings::NoZoneText()
{
    return QStringLiteral("Нет зоны");
}

namespace {

const char plainFamily = 0x01;
const char protectedFamily = 0x33;
// Seven hex pairs and six blanks: the option byte of an 8-byte entry never shows.
const int keyTextWidth = 20;
const int nibbleBits = 4;
const quint8 nibbleMask = 0x0F;
const quint16 viewPositionLimit = 255;

QString CodeText(const QByteArray &code)
{
    if (!KeySettings::IsKey(code))
        return KeySettings::NoKeyText();
    // Eight bytes give 23 characters (8 × 2 digits and 7 blanks), which the last argument cuts to
    // 20; a shorter code is padded to the same width.
    return QString::fromLatin1(code.toHex(' ').toUpper()).leftJustified(keyTextWidth, QLatin1Char(' '), true);
}

QString AreaText(quint8 zone)
{
    return zone == 0 ? KeySettings::NoZoneText() : QStringLiteral("Зона ") + QString::number(zone);
}

bool HasDevice(quint8 device)
{
    return device >= 1 && device <= KeySettings::maxDevice;
}

// An index beyond the list yields entry 0, not an error, so the list must not be empty: the
// constructor sizes each list and nothing shrinks one. The reference points into the list and must
// be used before the list changes.
template <class T>
const T &EntryOrFirst(const QVector<T> &list, quint16 i)
{
    return list.at(i < list.size() ? i : 0);
}

// Callers count on a result of exactly width bytes: VpuKeyFromBytes reads byte 7 of it without
// checking the length.
QByteArray Fitted(const QByteArray &bytes, int width)
{
    QByteArray result;
    ByteWriter(result).Bytes(bytes, width);
    return result;
}

// The family rule: a key overwrites the entry from byte 0 on, growing it when longer and keeping
// the bytes beyond it (the option byte after a 7-byte code); anything else empties the entry.
void WriteCode(QByteArray &entry, const QByteArray &bytes)
{
    if (!KeySettings::IsKey(bytes)) {
        // Filling keeps the entry's length, so the option byte at index 7 can still be read
        // afterwards.
        entry.fill('\0');
        return;
    }
    if (entry.size() < bytes.size())
        entry.resize(bytes.size());
    entry.replace(0, bytes.size(), bytes);
}

quint8 ChannelArea(const QByteArray &zones, quint16 j)
{
    return ByteReader(zones).U8At(j);
}

void SetChannelArea(QByteArray &zones, quint16 j, quint8 zone)
{
    if (j < KeySettings::channelCount && j < zones.size())
        zones[j] = char(zone);
}

quint8 ChannelRelay(const QByteArray &relays, quint16 j)
{
    if (j >= KeySettings::channelCount)
        return 0;
    // Even channels sit in the low nibble, odd ones in the high nibble: bytes 0x21 0x43 read as 1,
    // 2, 3, 4 for j = 0 to 3.
    const int shift = (j % 2) * nibbleBits;
    return quint8((ByteReader(relays).U8At(j / 2) >> shift) & nibbleMask);
}

void SetChannelRelay(QByteArray &relays, quint16 j, quint8 value)
{
    const int byte = j / 2;
    if (j >= KeySettings::channelCount || byte >= relays.size())
        return;
    const int shift = (j % 2) * nibbleBits;
    // Only the channel's own nibble is cleared, so its neighbour in the same byte survives. With
    // byte 0x21, j = 1 and value 5, kept is 0x01 and the result 0x51. A value above 15 loses its
    // upper bits.
    const quint8 kept = quint8(relays.at(byte)) & quint8(~(nibbleMask << shift));
    relays[byte] = char(kept | ((value & nibbleMask) << shift));
}

// The first free entry goes to the device. Its entries are then re-seated over the same positions
// with the new one last: a device's rows follow list order, and a free entry that a removed device
// left before its keys would otherwise become its first row, not the row the key page adds.
template <class T>
void AllocateIn(QVector<T> &list, quint8 device)
{
    QVector<int> seats;
    int free = -1;
    for (int p = 0; p < list.size(); ++p) {
        if (list.at(p).device == device)
            seats.append(p);
        else if (free < 0 && !HasDevice(list.at(p).device))
            free = p;
    }
    // With no free entry left the list stays as it was, and the caller gets no sign of it.
    if (free < 0)
        return;
    // The entries are copied out before any seat is written, since the write-back overlaps them.
    // With the device's keys A and B at 3 and 5 and a free entry at 1, the sorted seats are 1, 3,
    // 5 and receive A, B and the new entry.
    QVector<T> entries;
    for (int p : seats)
        entries.append(list.at(p));
    entries.append(list.at(free));
    entries.last().device = device;
    seats.append(free);
    std::sort(seats.begin(), seats.end());
    for (int k = 0; k < seats.size(); ++k)
        list[seats.at(k)] = entries.at(k);
}

// The member pointers let one loop serve the three console lists. Key and position are appended
// together, so the same row number addresses both vectors.
template <class T>
void CollectByDevice(const QVector<T> &list, QVector<KeySettings::DeviceKeys> &index,
                     QVector<T> KeySettings::DeviceKeys::*keys, QVector<quint16> KeySettings::DeviceKeys::*positions)
{
    for (int p = 0; p < list.size(); ++p) {
        const T &entry = list.at(p);
        if (!HasDevice(entry.device))
            continue;
        // Devices 1..30 map to rows 0..29, so the index must already hold maxDevice rows.
        KeySettings::DeviceKeys &view = index[entry.device - 1];
        (view.*keys).append(entry);
        (view.*positions).append(quint16(p));
    }
}

template <class T>
QVector<T> Compacted(const QVector<KeySettings::DeviceKeys> &index, QVector<T> KeySettings::DeviceKeys::*keys,
                     int size)
{
    QVector<T> list;
    list.reserve(size);
    for (const KeySettings::DeviceKeys &view : index)
        list += view.*keys;
    // The resize fills the rest with default entries, which are free because their device is 0. It
    // cuts nothing, as the index was collected from a list of this same size.
    list.resize(size);
    return list;
}

KeySettings::VpuKeyItem VpuKeyFromBytes(const QByteArray &bytes)
{
    const QByteArray entry = Fitted(bytes, KeySettings::entrySize);
    KeySettings::VpuKeyItem item;
    const quint8 device = quint8(entry.at(KeySettings::codeSize));
    // A device byte such as 0 or 31 leaves the default item, so the code is dropped along with the
    // device.
    if (HasDevice(device)) {
        item.code = entry.left(KeySettings::codeSize);
        item.device = device;
    }
    return item;
}

// Key table, panel GZ and installer entries travel whole, pair-swapped.
QByteArray SwappedEntry(const QVector<QByteArray> &list, quint16 i)
{
    const QByteArray entry = i < list.size() ? list.at(i) : QByteArray();
    return KeySettings::SwapBytePairs(Fitted(entry, KeySettings::entrySize));
}

// Builds 8 + 4 + 2 = 14 bytes. The code is written in the byte order it arrives in, because panel
// entries need it swapped and console entries do not.
QByteArray OwnerEntry(const QByteArray &code, const KeySettings::OwnerKeyItem &item)
{
    QByteArray entry;
    ByteWriter writer(entry);
    writer.Bytes(code, KeySettings::entrySize);
    writer.Bytes(item.zones, KeySettings::channelCount);
    writer.Bytes(item.relays, KeySettings::relayBytes);
    return entry;
}

QByteArray VpuKeyToBytes(const KeySettings::VpuKeyItem &item)
{
    QByteArray entry = Fitted(item.code, KeySettings::codeSize);
    entry.append(char(item.device));
    // The swap covers the device too: bytes 6 and 7 trade places, so the device travels at byte 6
    // and the last code byte at byte 7.
    return KeySettings::SwapBytePairs(entry);
}

} // namespace

// Each list gets its full length here, filled with empty or free entries. Setters overwrite
// entries and never append, so an index means the same slot for the object's lifetime.
KeySettings::KeySettings()
    : vpuOwnerKeys(maxVpuOwnerKeys),
      vpuGzKeys(maxVpuGzKeys),
      vpuInstallerKeys(maxVpuInstallerKeys),
      keyTable(maxOwnerKeys, QByteArray(entrySize, '\0')),
      gzKeys(maxGzKeys, QByteArray(entrySize, '\0')),
      installerKeys(maxInstallerKeys, QByteArray(entrySize, '\0')),
      ownerKeys(maxOwnerKeys),
      masterKey(masterKeySize, '\0')
{
}

// Only the first byte decides; neither the length nor the rest of the code is checked. The
// emptiness test must come first, as at(0) is invalid on an empty array.
bool KeySettings::IsKey(const QByteArray &code)
{
    return !code.isEmpty() && (code.at(0) == plainFamily || code.at(0) == protectedFamily);
}

// Swapping twice restores the input, so encoding and decoding share this method. Bytes 01 02 03
// become 02 01 03. Calling data() detaches the copy, which leaves the caller's array unchanged.
QByteArray KeySettings::SwapBytePairs(const QByteArray &bytes)
{
    QByteArray swapped = bytes;
    char *data = swapped.data();
    for (int k = 0; k + 1 < swapped.size(); k += 2)
        std::swap(data[k], data[k + 1]);
    return swapped;
}

void KeySettings::StoreMasterKey(const QByteArray &bytes)
{
    masterKey = Fitted(bytes, masterKeySize);
}

// A 7-byte code keeps the flags already in the option byte, while 8 bytes replace them as well.
void KeySettings::SetKeyTableItem(const QByteArray &bytes, quint16 i)
{
    if (i < keyTable.size())
        WriteCode(keyTable[i], bytes);
}

QByteArray KeySettings::GetKeyTableItem(quint16 i) const
{
    return EntryOrFirst(keyTable, i);
}

void KeySettings::SetKeyTableFlag(quint16 i, quint8 n, bool on)
{
    // An entry without a key travels as zeros and reads back so: a flag there would be lost.
    if (i >= keyTable.size() || n >= 8 || !IsKey(keyTable.at(i)))
        return;
    QByteArray &entry = keyTable[i];
    // With options 0x40, setting bit 7 gives 0xC0 and clearing bit 6 gives 0x00; the other bits
    // stay.
    const quint8 bit = quint8(1u << n);
    const quint8 options = quint8(entry.at(codeSize));
    entry[codeSize] = char(on ? (options | bit) : (options & ~bit));
}

bool KeySettings::GetKeyTableFlag(quint16 i, quint8 n) const
{
    // The range tests have to precede the reads. Byte 7 is present in each entry because the table
    // starts with 8-byte entries and no writer shortens them.
    return i < keyTable.size() && n < 8 && (quint8(keyTable.at(i).at(codeSize)) >> n) & 1u;
}

QString KeySettings::KeyTableText(quint16 i) const
{
    return CodeText(EntryOrFirst(keyTable, i));
}

QString KeySettings::KeyText(KeyType type, quint16 i) const
{
    switch (type) {
    case OwnerKeyType:
        return CodeText(EntryOrFirst(ownerKeys, i).code);
    case GzKeyType:
        return CodeText(EntryOrFirst(gzKeys, i));
    case InstallerKeyType:
        return CodeText(EntryOrFirst(installerKeys, i));
    }
    // Reached by a type value outside the three kinds, which the enum's fixed int type allows.
    return NoKeyText();
}

void KeySettings::SetOwnerCode(const QByteArray &bytes, quint16 i)
{
    if (i < ownerKeys.size())
        WriteCode(ownerKeys[i].code, bytes);
}

// The code passes through the family rule, but zones and relays are stored even when the code is
// no key. Both are fitted so that the channel setters find all 4 zone bytes and both relay bytes.
void KeySettings::SetOwnerKey(const OwnerKeyItem &item, quint16 i)
{
    if (i >= ownerKeys.size())
        return;
    SetOwnerCode(item.code, i);
    ownerKeys[i].zones = Fitted(item.zones, channelCount);
    ownerKeys[i].relays = Fitted(item.relays, relayBytes);
}

KeySettings::OwnerKeyItem KeySettings::GetOwnerKey(quint16 i) const
{
    return EntryOrFirst(ownerKeys, i);
}

QByteArray KeySettings::GetOwnerCode(quint16 i) const
{
    return EntryOrFirst(ownerKeys, i).code;
}

QByteArray KeySettings::GetOwnerAreas(quint16 i) const
{
    return EntryOrFirst(ownerKeys, i).zones;
}

QByteArray KeySettings::GetOwnerSkdRelays(quint16 i) const
{
    return EntryOrFirst(ownerKeys, i).relays;
}

void KeySettings::SetOwnerChannelArea(quint8 zone, quint16 i, quint16 j)
{
    if (i < ownerKeys.size())
        SetChannelArea(ownerKeys[i].zones, j, zone);
}

quint8 KeySettings::GetOwnerChannelArea(quint16 i, quint16 j) const
{
    return ChannelArea(EntryOrFirst(ownerKeys, i).zones, j);
}

QString KeySettings::OwnerChannelAreaText(quint16 i, quint16 j) const
{
    return i < ownerKeys.size() ? AreaText(ChannelArea(ownerKeys.at(i).zones, j)) : NoZoneText();
}

void KeySettings::SetOwnerSkdRelay(quint8 value, quint16 i, quint16 j)
{
    if (i < ownerKeys.size())
        SetChannelRelay(ownerKeys[i].relays, j, value);
}

quint8 KeySettings::GetOwnerSkdRelay(quint16 i, quint16 j) const
{
    return ChannelRelay(EntryOrFirst(ownerKeys, i).relays, j);
}

void KeySettings::SetGzKey(const QByteArray &bytes, quint16 i)
{
    // No family test applies here: whatever bytes come are kept, padded to 8 when shorter and
    // whole when longer. EncodeGzKey later sends only the first 8. The int cast passes qMax a
    // temporary, since it takes references and would otherwise need a definition of the static
    // member.
    if (i < gzKeys.size())
        gzKeys[i] = Fitted(bytes, qMax(int(entrySize), bytes.size()));
}

QByteArray KeySettings::GetGzKey(quint16 i) const
{
    return EntryOrFirst(gzKeys, i);
}

void KeySettings::SetInstallerKey(const QByteArray &bytes, quint16 i)
{
    if (i < installerKeys.size())
        installerKeys[i] = Fitted(bytes, qMax(int(entrySize), bytes.size()));
}

QByteArray KeySettings::GetInstallerKey(quint16 i) const
{
    return EntryOrFirst(installerKeys, i);
}

void KeySettings::SetVpuOwnerCode(const QByteArray &bytes, quint16 i)
{
    if (i < vpuOwnerKeys.size())
        WriteCode(vpuOwnerKeys[i].code, bytes);
}

void KeySettings::SetVpuOwnerDevice(quint16 i, quint8 d)
{
    // A number above 30 becomes 0, which marks the entry free. Its code and zones stay in place,
    // but the device index skips it and CompactKeys drops it.
    if (i < vpuOwnerKeys.size())
        vpuOwnerKeys[i].device = d <= maxDevice ? d : 0;
}

void KeySettings::SetVpuOwnerChannelArea(quint8 zone, quint16 i, quint16 j)
{
    if (i < vpuOwnerKeys.size())
        SetChannelArea(vpuOwnerKeys[i].zones, j, zone);
}

quint8 KeySettings::GetVpuOwnerChannelArea(quint16 i, quint16 j) const
{
    return ChannelArea(EntryOrFirst(vpuOwnerKeys, i).zones, j);
}

void KeySettings::SetVpuOwnerSkdRelay(quint8 value, quint16 i, quint16 j)
{
    if (i < vpuOwnerKeys.size())
        SetChannelRelay(vpuOwnerKeys[i].relays, j, value);
}

quint8 KeySettings::GetVpuOwnerSkdRelay(quint16 i, quint16 j) const
{
    return ChannelRelay(EntryOrFirst(vpuOwnerKeys, i).relays, j);
}

void KeySettings::ClearOwnerZone(quint8 zone)
{
    for (OwnerKeyItem &key : ownerKeys) {
        for (quint16 j = 0; j < channelCount; ++j) {
            if (ChannelArea(key.zones, j) == zone)
                SetChannelArea(key.zones, j, 0);
        }
    }
}

// Here device is the stored number 1..30, not the zero-based slot that AllocateKey takes. The
// device test sits in the loop condition, so a key of another device is passed over without
// touching its channels.
void KeySettings::ClearVpuOwnerZone(quint8 device, quint8 zone)
{
    for (VpuOwnerKeyItem &key : vpuOwnerKeys) {
        for (quint16 j = 0; key.device == device && j < channelCount; ++j) {
            if (ChannelArea(key.zones, j) == zone)
                SetChannelArea(key.zones, j, 0);
        }
    }
}

void KeySettings::ClearOwnerSkdRelay(quint8 relay)
{
    for (OwnerKeyItem &key : ownerKeys) {
        for (quint16 j = 0; j < channelCount; ++j) {
            // Reading and writing go through the nibble helpers, so clearing one channel leaves
            // the other in its byte alone. A relay number above 15 can match nothing.
            if (ChannelRelay(key.relays, j) == relay)
                SetChannelRelay(key.relays, j, 0);
        }
    }
}

void KeySettings::ClearVpuOwnerSkdRelay(quint8 device, quint8 relay)
{
    for (VpuOwnerKeyItem &key : vpuOwnerKeys) {
        for (quint16 j = 0; key.device == device && j < channelCount; ++j) {
            if (ChannelRelay(key.relays, j) == relay)
                SetChannelRelay(key.relays, j, 0);
        }
    }
}

KeySettings::VpuOwnerKeyItem KeySettings::GetVpuOwnerKey(quint16 i) const
{
    return EntryOrFirst(vpuOwnerKeys, i);
}

void KeySettings::SetVpuGzKey(const QByteArray &bytes, quint16 i)
{
    if (i < vpuGzKeys.size())
        vpuGzKeys[i] = VpuKeyFromBytes(bytes);
}

KeySettings::VpuKeyItem KeySettings::GetVpuGzItem(quint16 i) const
{
    // An index beyond the list gives a free item here, unlike GetVpuOwnerKey, which falls back to
    // entry 0.
    return i < vpuGzKeys.size() ? vpuGzKeys.at(i) : VpuKeyItem();
}

void KeySettings::SetVpuInstallerKey(const QByteArray &bytes, quint16 i)
{
    if (i < vpuInstallerKeys.size())
        vpuInstallerKeys[i] = VpuKeyFromBytes(bytes);
}

KeySettings::VpuKeyItem KeySettings::GetVpuInstallerItem(quint16 i) const
{
    return i < vpuInstallerKeys.size() ? vpuInstallerKeys.at(i) : VpuKeyItem();
}

void KeySettings::AllocateKey(KeyType type, quint16 d)
{
    // The check must precede the narrowing: a slot of 256 would otherwise wrap to device 1.
    if (d >= maxDevice)
        return;
    const quint8 device = quint8(d + 1);
    switch (type) {
    case OwnerKeyType:
        AllocateIn(vpuOwnerKeys, device);
        break;
    case GzKeyType:
        AllocateIn(vpuGzKeys, device);
        break;
    case InstallerKeyType:
        AllocateIn(vpuInstallerKeys, device);
        break;
    }
}

// The result holds copies of the entries, not references. A later change of a code or device does
// not show in it, and the positions go stale once AllocateKey or CompactKeys moves entries.
QVector<KeySettings::DeviceKeys> KeySettings::BuildDeviceKeyIndex() const
{
    QVector<DeviceKeys> index(maxDevice);
    CollectByDevice(vpuOwnerKeys, index, &DeviceKeys::ownerKeys, &DeviceKeys::ownerPositions);
    CollectByDevice(vpuGzKeys, index, &DeviceKeys::gzKeys, &DeviceKeys::gzPositions);
    CollectByDevice(vpuInstallerKeys, index, &DeviceKeys::installerKeys, &DeviceKeys::installerPositions);
    return index;
}

void KeySettings::CompactKeys()
{
    // An owner entry still without its key reads back free: kept, it would leave a hole among the
    // keys that a write sends and a read closes.
    for (VpuOwnerKeyItem &entry : vpuOwnerKeys)
        if (!IsKey(entry.code))
            entry = VpuOwnerKeyItem();
    // The index has to be built after keyless owner entries are blanked, because it copies what it
    // finds. It also serves as the source while the lists are replaced one by one. GZ and
    // installer entries are kept by device alone, with or without a key.
    const QVector<DeviceKeys> index = BuildDeviceKeyIndex();
    vpuOwnerKeys = Compacted(index, &DeviceKeys::ownerKeys, maxVpuOwnerKeys);
    vpuGzKeys = Compacted(index, &DeviceKeys::gzKeys, maxVpuGzKeys);
    vpuInstallerKeys = Compacted(index, &DeviceKeys::installerKeys, maxVpuInstallerKeys);
}

QString KeySettings::VpuKeyText(const QVector<DeviceKeys> &index, KeyType type, quint16 p, quint16 d) const
{
    if (d >= maxDevice || d >= index.size())
        return NoKeyText();
    // Row 255 and beyond show the device's first key, even if the device has more keys than that;
    // a device with no keys gives the no-key text.
    if (p >= viewPositionLimit)
        p = 0;
    const DeviceKeys &view = index.at(d);
    switch (type) {
    case OwnerKeyType:
        return p < view.ownerKeys.size() ? CodeText(view.ownerKeys.at(p).code) : NoKeyText();
    case GzKeyType:
        return p < view.gzKeys.size() ? CodeText(view.gzKeys.at(p).code) : NoKeyText();
    case InstallerKeyType:
        return p < view.installerKeys.size() ? CodeText(view.installerKeys.at(p).code) : NoKeyText();
    }
    return NoKeyText();
}

QString KeySettings::VpuOwnerChannelAreaText(const QVector<DeviceKeys> &index, quint16 p, quint16 j, quint16 d) const
{
    if (d >= index.size() || p >= index.at(d).ownerPositions.size())
        return NoZoneText();
    // The index supplies only the position; the zone comes from the live list. A zone changed
    // since the index was built therefore shows at once, whereas VpuKeyText shows the copied code.
    const quint16 position = index.at(d).ownerPositions.at(p);
    if (position >= vpuOwnerKeys.size())
        return NoZoneText();
    return AreaText(ChannelArea(vpuOwnerKeys.at(position).zones, j));
}

QByteArray KeySettings::EncodeKeyTableItem(quint16 i) const
{
    return SwappedEntry(keyTable, i);
}

QByteArray KeySettings::EncodeOwnerKey(quint16 i) const
{
    if (i >= ownerKeys.size())
        return QByteArray(ownerEntrySize, '\0');
    const OwnerKeyItem &item = ownerKeys.at(i);
    // Fitting comes before the swap because WriteCode may have grown the code beyond 8 bytes, and
    // the zones must start at byte 8.
    return OwnerEntry(SwapBytePairs(Fitted(item.code, entrySize)), item);
}

QByteArray KeySettings::EncodeVpuOwnerKey(quint16 i) const
{
    // An owner entry given to a device and still without a key reads back free: it travels so.
    if (i >= vpuOwnerKeys.size() || !IsKey(vpuOwnerKeys.at(i).code))
        return QByteArray(vpuOwnerEntrySize, '\0');
    const VpuOwnerKeyItem &item = vpuOwnerKeys.at(i);
    // Unlike a panel owner key, the code travels unswapped, and DecodeVpuOwnerKey reads it the
    // same way. The device byte makes the 15th byte.
    return OwnerEntry(item.code, item).append(char(item.device));
}

QByteArray KeySettings::EncodeGzKey(quint16 i) const
{
    return SwappedEntry(gzKeys, i);
}

QByteArray KeySettings::EncodeVpuGzKey(quint16 i) const
{
    return i < vpuGzKeys.size() ? VpuKeyToBytes(vpuGzKeys.at(i)) : QByteArray(vpuKeyEntrySize, '\0');
}

QByteArray KeySettings::EncodeInstallerKey(quint16 i) const
{
    return SwappedEntry(installerKeys, i);
}

QByteArray KeySettings::EncodeVpuInstallerKey(quint16 i) const
{
    return i < vpuInstallerKeys.size() ? VpuKeyToBytes(vpuInstallerKeys.at(i)) : QByteArray(vpuKeyEntrySize, '\0');
}

void KeySettings::DecodeKeyTableItem(const QByteArray &entry, quint16 i)
{
    if (i >= keyTable.size())
        return;
    const QByteArray bytes = SwapBytePairs(Fitted(entry, entrySize));
    // The empty case assigns a fresh entry instead of going through SetKeyTableItem, which would
    // zero the bytes but keep the length of an entry that had grown.
    if (IsKey(bytes))
        SetKeyTableItem(bytes, i);
    else
        keyTable[i] = QByteArray(entrySize, '\0');
}

void KeySettings::DecodeOwnerKey(const QByteArray &entry, quint16 i)
{
    if (i >= ownerKeys.size())
        return;
    ByteReader reader(entry);
    const QByteArray code = SwapBytePairs(reader.Bytes(entrySize));
    // The code must be swapped back before the family test, since the family byte travels at byte
    // 1.
    SetOwnerCode(code, i);
    OwnerKeyItem &item = ownerKeys[i];
    const bool isKey = IsKey(code);
    // Without a key, zones and relays are zeroed too, so nothing of the previous key stays in the
    // slot. The reads follow the order in which OwnerEntry writes.
    item.zones = isKey ? reader.Bytes(channelCount) : QByteArray(channelCount, '\0');
    item.relays = isKey ? reader.Bytes(relayBytes) : QByteArray(relayBytes, '\0');
}

void KeySettings::DecodeVpuOwnerKey(const QByteArray &entry, quint16 i)
{
    if (i >= vpuOwnerKeys.size())
        return;
    ByteReader reader(entry);
    // All fields are read into a local item first, because the device that decides on the entry
    // comes last, at byte 14. A rejected entry replaces the old one with a free one.
    VpuOwnerKeyItem item;
    item.code = reader.Bytes(entrySize);
    item.zones = reader.Bytes(channelCount);
    item.relays = reader.Bytes(relayBytes);
    item.device = reader.U8();
    // Each entry is judged by its own device byte, so a key never lands on a free entry.
    vpuOwnerKeys[i] = IsKey(item.code) && HasDevice(item.device) ? item : VpuOwnerKeyItem();
}

void KeySettings::DecodeGzKey(const QByteArray &entry, quint16 i)
{
    SetGzKey(SwapBytePairs(Fitted(entry, entrySize)), i);
}

void KeySettings::DecodeVpuGzKey(const QByteArray &entry, quint16 i)
{
    // The swap brings the device from byte 6 back to byte 7, where SetVpuGzKey looks for it.
    SetVpuGzKey(SwapBytePairs(Fitted(entry, vpuKeyEntrySize)), i);
}

void KeySettings::DecodeInstallerKey(const QByteArray &entry, quint16 i)
{
    SetInstallerKey(SwapBytePairs(Fitted(entry, entrySize)), i);
}

void KeySettings::DecodeVpuInstallerKey(const QByteArray &entry, quint16 i)
{
    SetVpuInstallerKey(SwapBytePairs(Fitted(entry, vpuKeyEntrySize)), i);
}
