/*
 * Keeps one device's settings records in memory and hands each block read from a device or file to
 * its decoder. The stored type steers how zones and the full area and relay blocks are read,
 * through the loop kind and the short-form test, so it has to be set before parsing. Loops, relays
 * and directions are created once at full size and later overwritten element by element, which
 * keeps references to them valid. The address map depends on the extended settings: after either
 * of the two is decoded, the map's enabled state is taken again from the device's switch.
 */
#include "model/deviceConfiguration.h"

#include "model/AreaBlock.h"
#include "model/ByteReader.h"
#include "model/DirBlock.h"
#include "model/ExpandedBlock.h"
#include "model/NetworkBlock.h"
#include "model/RelayBlocks.h"
#include "model/RelayFunctions.h"
#include "model/ZoneBlocks.h"


namespace {

// Option bits 16..23: launch only after a successful launch of direction 1..8.
constexpr uint launchAfterShift = 16;

// Indexed by the type number, so the order has to follow the Type enum, and a new type needs its
// row here. TypeCaption converts the text as UTF-8.
const char *const typeCaptions[deviceConfiguration::typeCount] = {
    "Неизвестно",
    "ППКПиУ",
    "ППКО",
    "ППК-Комбинированный",
    "ВПУ-К70/700",
    "ВПУ-К70/700 (О)",
    "ВПУ-К70/700 (К)",
    "ППКО-К35",
    "Загрузчик Кxx",
    "Загрузчик ВПУ-К70",
};

// The masks share no bit, so the row order does not matter. Types 0, 8 and 9 are in none of them
// and end up as KindNone. Example: type 5 gives bit 0x20, which 0xA4 contains, so its loops are
// security loops.
const struct {
    quint32 mask;
    int kind;
} deviceKinds[] = {
    {0xA4, ZoneSettings::KindSecurity}, // types 2, 5, 7
    {0x48, ZoneSettings::KindCombined}, // types 3, 6
    {0x12, ZoneSettings::KindFire},     // types 1, 4
};

// Each entry is made from its own index, which a vector filled with one default value could not
// give it.
template <class T>
QVector<T> Entries(int count, T (*make)(int))
{
    QVector<T> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i)
        entries.append(make(i));
    return entries;
}

// Writes into the existing elements instead of replacing the vector, so their addresses stay. If
// the lengths differ, the shorter one bounds the copy.
template <class T>
void AssignEach(QVector<T> &to, const QVector<T> &from)
{
    for (int i = 0; i < to.size() && i < from.size(); ++i)
        to[i] = from.at(i);
}

} // namespace

bool deviceConfiguration::InGroup(int type, quint32 mask)
{
    // A type comes from device and file bytes; shifting by it unchecked is undefined past 31.
    return type >= 0 && type < typeCount && ((quint32(1) << type) & mask) != 0;
}

QString deviceConfiguration::TypeCaption(int type)
{
    return QString::fromUtf8(typeCaptions[type >= 0 && type < typeCount ? type : UnknownType]);
}

int deviceConfiguration::DeviceKind(int type)
{
    for (const auto &row : deviceKinds) {
        if (InGroup(type, row.mask))
            return row.kind;
    }
    return ZoneSettings::KindNone;
}

// K35 is the only exception, so an unknown type or a bootloader also gets the full count.
int deviceConfiguration::LoopCount(int type)
{
    return type == K35Panel ? k35LoopCount : loopCount;
}

int deviceConfiguration::ZoneCount(int type)
{
    return type == K35Panel ? k35ZoneCount : zoneCount;
}

int deviceConfiguration::RelayCount(int type)
{
    return type == K35Panel ? k35RelayCount : relayCount;
}

deviceConfiguration::deviceConfiguration()
    : zones(Entries<ZoneSettings>(loopCount, [](int i) { return ZoneSettings(ZoneSettings::KindFire, quint16(i)); })),
      relays(Entries<RelaySettings>(relayCount, [](int i) { return RelaySettings(quint16(i)); })),
      dirs(dirCount)
{
    KeepEntriesInPlace();
}

deviceConfiguration deviceConfiguration::Empty(int type)
{
    deviceConfiguration device;
    device.SetType(type);
    const bool shortForm = type == K35Panel;
    const int loops = shortForm ? ZoneBlocks::shortLoops : ZoneBlocks::fullLoops;
    for (int loop = 0; loop < loops; ++loop)
        device.InitZone(quint16(loop), type);
    if (shortForm)
        ZoneBlocks::FixShortFormLoops(device.zones);
    for (int relay = 0; relay < RelayCount(type); ++relay) {
        device.relays[relay].SetDurOn(0);
        device.relays[relay].SetDurOff(0);
    }
    return device;
}

// Made as a copy, not made and then assigned: the snapshots handed between the window and the
// engine copy every device.
deviceConfiguration::deviceConfiguration(const deviceConfiguration &other)
    : zones(other.zones), areas(other.areas), relays(other.relays), dirs(other.dirs), network(other.network),
      expanded(other.expanded), service(other.service), sms(other.sms), addrZones(other.addrZones),
      type(other.type), mainBoard(other.mainBoard), expBoard(other.expBoard)
{
    // The unsharable mark belongs to a vector's own data and does not come along in a copy, so it
    // is set again.
    KeepEntriesInPlace();
}

void deviceConfiguration::KeepEntriesInPlace()
{
    // Pages keep references to single loops, relays and directions. An unsharable vector is never
    // shared with a copy of it, so no later write detaches it and moves its elements.
    zones.setSharable(false);
    relays.setSharable(false);
    dirs.setSharable(false);
}

// The three vectors go through AssignEach because assigning a QVector would bring in other storage
// and leave the pages' references dangling. A member added to the class needs a line here and in
// the copy constructor, as both are written by hand.
deviceConfiguration &deviceConfiguration::operator=(const deviceConfiguration &other)
{
    AssignEach(zones, other.zones);
    areas = other.areas;
    AssignEach(relays, other.relays);
    AssignEach(dirs, other.dirs);
    network = other.network;
    expanded = other.expanded;
    service = other.service;
    sms = other.sms;
    addrZones = other.addrZones;
    type = other.type;
    mainBoard = other.mainBoard;
    expBoard = other.expBoard;
    return *this;
}

ZoneSettings &deviceConfiguration::GetZone(quint16 i)
{
    return zones[i < loopCount ? i : 0];
}

void deviceConfiguration::InitZone(quint16 i, int deviceType)
{
    if (i >= loopCount)
        return;
    // A loop that nothing was read into is of the default kind: a security device's loop out of use
    // holds the security mode that a file or the device gives back.
    if (const int kind = DeviceKind(deviceType); kind != ZoneSettings::KindNone)
        zones[i].SetDevType(kind);
    // Comes after the kind change, so Reset works on a loop that already has its new kind.
    zones[i].Reset(deviceType);
}

RelaySettings &deviceConfiguration::GetRelay(quint16 i)
{
    return relays[i < relayCount ? i : 0];
}

int deviceConfiguration::GetRelayType(quint16 i) const
{
    return relays.at(i < relayCount ? i : 0).GetType();
}

void deviceConfiguration::SetRelayType(quint16 i, int function)
{
    if (i < relayCount)
        relays[i].SetType(function);
}

DirSettings &deviceConfiguration::GetDir(quint16 i)
{
    return dirs[i < dirCount ? i : 0];
}

void deviceConfiguration::SetDirMode(int mode, quint16 i)
{
    if (i < dirCount)
        dirs[i].SetMode(mode);
}

void deviceConfiguration::ResetDir(quint16 i)
{
    if (i < dirCount)
        dirs[i].Reset();
}

void deviceConfiguration::ForgetArea(quint16 zone)
{
    for (DirSettings &dir : dirs)
        dir.SetArea(zone, false);
    // Nor does a relay that the zone activated.
    for (RelaySettings &relay : relays) {
        // Under another source the relay's bits are not zone numbers, so clearing one there would
        // damage an unrelated setting.
        if (RelayFunctions::SourceOf(relay.GetType()) == RelayFunctions::Source::Zones)
            relay.ClearBit(zone);
    }
}

void deviceConfiguration::ForgetDirection(quint16 direction)
{
    // Without this check an index of 8 would clear option bit 24, outside the launch conditions.
    if (direction >= dirCount)
        return;
    // Two numberings meet here: flags and option bits count directions from 0, the reserve counts
    // from 1 with 0 for none. Forgetting index 2 clears flag 2 and option bit 18 and drops a
    // reserve of 3.
    for (DirSettings &dir : dirs) {
        dir.SetFlag(direction, false);
        dir.SetOption(launchAfterShift + direction, false);
        if (dir.GetReserveDir() == direction + 1)
            dir.SetReserveDir(0);
    }
}

bool deviceConfiguration::ParseZoneTypes(const QByteArray &block)
{
    return ZoneBlocks::DecodeTypes(block, DeviceKind(type), IsShortForm(), zones);
}

bool deviceConfiguration::ParseZoneParams(const QByteArray &block)
{
    return ZoneBlocks::DecodeParams(block, DeviceKind(type), IsShortForm(), zones);
}

void deviceConfiguration::StoreVariants(int main, int exp)
{
    SetMainBoardRealiz(main);
    SetExpBoardRealiz(exp);
}

bool deviceConfiguration::ParseAreas(const QByteArray &block)
{
    // Seeded with the current variants, so one that the decoder leaves alone is stored back
    // unchanged. Using locals keeps the members untouched when the block is refused.
    int main = mainBoard;
    int exp = expBoard;
    if (!AreaBlock::Decode(block, IsShortForm(), areas, main, exp))
        return false;
    StoreVariants(main, exp);
    return true;
}

bool deviceConfiguration::ParseRelays(const QByteArray &block)
{
    return RelayBlocks::DecodeRelays(block, IsShortForm(), relays);
}

bool deviceConfiguration::ParseRelayModes(const QByteArray &block)
{
    return RelayBlocks::DecodeModes(block, IsShortForm(), relays);
}

bool deviceConfiguration::ParseDirections(const QByteArray &block)
{
    return DirBlock::Decode(block, dirs);
}

bool deviceConfiguration::ParseNetwork(const QByteArray &block)
{
    return NetworkBlock::Decode(block, network);
}

bool deviceConfiguration::ParseExpanded(const QByteArray &block)
{
    ExpandedBlock::Decode(block, expanded);
    // The block may have changed the switch, so the map has to follow. ParseAddrZones does the
    // same, which lets the two blocks arrive in either order.
    KeepMapWithSwitch();
    return true;
}

bool deviceConfiguration::ParseSms(const QByteArray &block)
{
    return sms.Decode(block);
}

bool deviceConfiguration::ParseAddrZones(const QByteArray &block)
{
    if (!addrZones.Decode(block))
        return false;
    KeepMapWithSwitch();
    return true;
}

void deviceConfiguration::KeepMapWithSwitch()
{
    addrZones.FollowSwitch(IsAddressLoopOn());
}

void deviceConfiguration::SetAddressLoop(bool on)
{
    // A loop switched on starts from an empty map: what a device left in a map it held off is not
    // brought back.
    if (!on || !IsAddressLoopOn())
        addrZones.SetEnabled(false);
    // Has to come after the test above, which needs the switch's previous state. Switching on a
    // loop that is already on skips the clearing and keeps its map.
    expanded.SetAddrZoneMode(on ? 1 : 0);
    addrZones.SetEnabled(on);
}

bool deviceConfiguration::ParseIdentity(const QByteArray &block)
{
    // DecodeIdentity returns nothing and ignores a short block silently, so the size is tested
    // here to report the refusal. The limit has to agree with that decoder's own, 18 bytes in
    // both.
    if (block.size() < identityMinBytes)
        return false;
    service.DecodeIdentity(block);
    return true;
}

bool deviceConfiguration::ParseServiceTime(const QByteArray &block)
{
    if (block.size() != deviceTimeBytes)
        return false;
    service.SetDevTimeDate(DeviceTime(ByteReader(block).U32()));
    return true;
}

bool deviceConfiguration::ParseServiceWord(const QByteArray &block)
{
    if (block.size() != serviceWordBytes)
        return false;
    service.SetServiceWord(ByteReader(block).U16());
    return true;
}

bool deviceConfiguration::ParseVersion(const QByteArray &block)
{
    if (block.size() < versionMinBytes)
        return false;
    service.DecodeVersion(block);
    return true;
}

// Kind and form still come from the stored type. Of the other masked decoders, only the one for
// relay modes is told the form.
bool deviceConfiguration::ParseZoneTypesMasked(const QByteArray &block, quint32 mask)
{
    return ZoneBlocks::DecodeTypesMasked(block, mask, DeviceKind(type), IsShortForm(), zones);
}

bool deviceConfiguration::ParseAreasMasked(const QByteArray &block, quint32 mask)
{
    int main = mainBoard;
    int exp = expBoard;
    if (!AreaBlock::DecodeMasked(block, mask, areas, main, exp))
        return false;
    StoreVariants(main, exp);
    return true;
}

bool deviceConfiguration::ParseRelaysMasked(const QByteArray &block, quint32 mask)
{
    return RelayBlocks::DecodeRelaysMasked(block, mask, relays);
}

bool deviceConfiguration::ParseRelayModesMasked(const QByteArray &block, quint32 mask)
{
    return RelayBlocks::DecodeModesMasked(block, mask, IsShortForm(), relays);
}

bool deviceConfiguration::ParseDirectionsMasked(const QByteArray &block, quint32 mask)
{
    return DirBlock::DecodeMasked(block, mask, dirs);
}
