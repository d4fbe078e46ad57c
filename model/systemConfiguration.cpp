/*
 * Holds one complete system: a main configuration, devices and PIUs in numbered slots with
 * presence masks and IDs, rules, and keys. The Parse methods fill it from blocks of bytes, and the
 * OnWire methods turn slot states back into IDs to send. Much of the rest keeps references
 * consistent, because rules, keys and PIU lines name a device by its slot index plus one, outside
 * the device itself. To carry an edit, take a DeviceOffer first, change the device, then call
 * CarryEdit, which compares the two states and drops what the new one cannot serve. Rules that
 * lost their target stay listed until EndUnsetRules clears those no longer set.
 */
#include "model/systemConfiguration.h"

#include "model/BitMask.h"
#include "model/ByteReader.h"
#include "model/RelayFunctions.h"

namespace {

const int deviceMaskBits = 30;
const int piuMaskReadBits = 21;
const quint8 absentIdByteLow = 0x00;
const quint8 absentIdByteHigh = 0xFF;
// Panel line types that name a loop, a relay, a direction and a zone.
const quint8 loopLine = 1;
const quint8 relayLine = 2;
const quint8 directionLine = 3;
const quint8 zoneLine = 4;

// A zone that lost a member keeps its linked flag only while it can still be linked; one whose
// members stayed keeps it as stored, whatever their modes became.
void UnlinkLeftZones(deviceConfiguration &dev, const DeviceOffer &before)
{
    AreaSettings &zones = *dev.GetAreas();
    addrZoneSettings &map = *dev.GetAddrZones();
    for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone) {
        const quint32 loops = quint32(BitMask::FromBits(zones.GetZones(zone)));
        // The mask test finds members that were there before and are gone now, and ignores added
        // ones. With loops 0b0110 before and 0b0010 now, 0b0110 & ~0b0010 leaves 0b0100, so a loop
        // was lost; the other way round gives 0 and the flag stays.
        if ((before.AreaLoops(zone) & ~loops) && !zones.MayLink(zone, *dev.GetZones()))
            zones.SetLinked(zone, false);
        if ((before.AreaSensors(zone) & ~map.GetAreaMembers(zone)) && !map.MayLink(zone))
            map.SetLinked(zone, false);
    }
}

// A loop as the records naming it count it: one the device does not offer counts as switched off.
DeviceOffer::Loop CountedLoop(const DeviceOffer &held, int loop)
{
    return DeviceOffer::Counted(DeviceOffer::Loop{0, 0, true}, held.LoopAt(loop));
}

// Whether the device holds the item a panel line names: a loop switched on, a relay with a function,
// a direction in use, a zone, a sensor.
bool HoldsLineItem(const DeviceOffer &held, const PiuSettings::LineEntry &entry)
{
    // Lines number their items from 1, while the queries of the offer count from 0.
    const int k = entry.number - 1;
    switch (entry.type) {
    case loopLine:
        return CountedLoop(held, k).type != 0;
    case relayLine:
        return held.RelayFunction(k) != RelayFunctions::off;
    case directionLine:
        return held.HasDirection(k);
    case zoneLine:
        return held.HasArea(k);
    // Types outside the four named ones are looked up as sensors, type 0 included, so a caller has
    // to sort out lines with no type first, as CarryAddedDevice does.
    default:
        break;
    }
    return held.SensorType(PiuSettings::LineSensor(entry) - 1) != addrZoneSettings::NoSensor;
}

// The range is half open: bit "to" is not tested, and an empty range gives false. This lets
// AnyBasePiu and AnyAutPiu split one mask at basePiuCount without sharing a bit.
bool AnyBit(const QBitArray &bits, int from, int to)
{
    for (int k = from; k < to; ++k) {
        if (BitMask::TestBit(bits, k))
            return true;
    }
    return false;
}

} // namespace

// The ID lists and rule masks get their full length here because ParseIds and UpdateRuleMasks
// write by index and do not grow them.
systemConfiguration::systemConfiguration()
    : deviceMask(deviceMaskBits),
      piuMask(piuMaskBits),
      readDeviceMask(deviceMaskBits),
      readPiuMask(piuMaskBits),
      deviceIds(deviceSlots, EmptyId()),
      piuIds(deviceSlots, EmptyId()),
      readDeviceIds(deviceSlots, EmptyId()),
      readPiuIds(deviceSlots, EmptyId()),
      dirRuleMask(ruleCount),
      relayRuleMask(ruleCount)
{
}

// A panel type fills the main configuration and leaves the slots as constructed; a console type
// does the reverse and fills every slot. A type that is neither gives a plain default object.
systemConfiguration systemConfiguration::Empty(int type)
{
    systemConfiguration empty;
    if (deviceConfiguration::IsPanel(type))
        empty.mainConfiguration = deviceConfiguration::Empty(type);
    else if (deviceConfiguration::IsConsole(type))
        for (deviceConfiguration &device : empty.devices)
            device = deviceConfiguration::Empty(type);
    return empty;
}

void systemConfiguration::SetReadDeviceMask(const QBitArray &mask)
{
    readDeviceMask = mask;
    // Brings a mask of another length to the fixed size: surplus bits are cut off and new ones are
    // clear.
    readDeviceMask.resize(deviceMaskBits);
}

void systemConfiguration::SetReadPiuMask(const QBitArray &mask)
{
    readPiuMask = mask;
    readPiuMask.resize(piuMaskBits);
}

bool systemConfiguration::HasDevice(quint16 i) const
{
    return BitMask::TestBit(deviceMask, i);
}

bool systemConfiguration::HasPiu(quint16 i) const
{
    return BitMask::TestBit(piuMask, i);
}

bool systemConfiguration::HasReadDeviceId(quint16 i) const
{
    return BitMask::TestBit(readDeviceMask, i);
}

bool systemConfiguration::HasReadPiuId(quint16 i) const
{
    return BitMask::TestBit(readPiuMask, i);
}

bool systemConfiguration::HasDirRule(quint16 i) const
{
    return BitMask::TestBit(dirRuleMask, i);
}

bool systemConfiguration::HasRelayRule(quint16 i) const
{
    return BitMask::TestBit(relayRuleMask, i);
}

void systemConfiguration::SetDevice(quint16 i, bool on)
{
    BitMask::SetBit(deviceMask, i, on);
}

void systemConfiguration::SetPiu(quint16 i, bool on)
{
    BitMask::SetBit(piuMask, i, on);
}

void systemConfiguration::SetDirRule(quint16 i, bool on)
{
    BitMask::SetBit(dirRuleMask, i, on);
}

void systemConfiguration::SetRelayRule(quint16 i, bool on)
{
    BitMask::SetBit(relayRuleMask, i, on);
}

bool systemConfiguration::AnyDevice() const
{
    return AnyBit(deviceMask, 0, deviceMask.size());
}

bool systemConfiguration::AnyPiu() const
{
    return AnyBit(piuMask, 0, piuMask.size());
}

bool systemConfiguration::AnyReadDeviceId() const
{
    return AnyBit(readDeviceMask, 0, readDeviceMask.size());
}

bool systemConfiguration::AnyReadPiuId() const
{
    return AnyBit(readPiuMask, 0, readPiuMask.size());
}

bool systemConfiguration::AnyBasePiu() const
{
    return AnyBit(piuMask, 0, basePiuCount);
}

bool systemConfiguration::AnyAutPiu() const
{
    return AnyBit(piuMask, basePiuCount, piuMask.size());
}

// One byte other than 0x00 and 0xFF is enough to make an ID present. The two fillers may be mixed,
// so 00 FF 00 counts as absent, as does an empty array, while 00 12 FF counts as present.
bool systemConfiguration::IsIdPresent(const QByteArray &id)
{
    for (char byte : id) {
        // The cast matters where char is signed: a 0xFF byte would otherwise compare as -1 and not
        // match the filler value 255.
        if (quint8(byte) != absentIdByteLow && quint8(byte) != absentIdByteHigh)
            return true;
    }
    return false;
}

// The mask bit decides first. An unlisted slot is Absent even if an ID is still stored for it, and
// the ID merely separates the two listed states.
systemConfiguration::SlotState systemConfiguration::StateOf(bool listed, const QByteArray &id)
{
    if (!listed)
        return SlotState::Absent;
    return IsIdPresent(id) ? SlotState::Identified : SlotState::ListedWithoutId;
}

systemConfiguration::SlotState systemConfiguration::DeviceSlot(quint16 i) const
{
    return StateOf(HasDevice(i), GetDeviceId(i));
}

systemConfiguration::SlotState systemConfiguration::PiuSlot(quint16 i) const
{
    // The slot limit is checked beside the mask, so a bit set beyond the last PIU slot does not
    // make a PIU appear.
    return StateOf(i < piuSlots && HasPiu(i), GetPiuId(i));
}

QByteArray systemConfiguration::OnWire(SlotState state, const QByteArray &id)
{
    switch (state) {
    case SlotState::Absent:
        // An unlisted slot sends zeros in place of whatever ID it still holds; the stored ID
        // itself is not changed.
        return QByteArray(idBytes, char(absentIdByteLow));
    case SlotState::ListedWithoutId:
        // Zeros a write left in the slot would unlist it; anything else goes as held, so that an
        // unedited write changes no byte.
        return id.count(char(absentIdByteLow)) == idBytes ? EmptyId() : id;
    case SlotState::Identified:
        break;
    }
    return id;
}

QByteArray systemConfiguration::DeviceIdOnWire(quint16 i) const
{
    return OnWire(DeviceSlot(i), GetDeviceId(i));
}

QByteArray systemConfiguration::PiuIdOnWire(quint16 i) const
{
    return OnWire(PiuSlot(i), GetPiuId(i));
}

// Reading past the end yields the empty ID, whereas StoreId ignores such an index, so neither
// needs a range check by the caller.
QByteArray systemConfiguration::IdOf(const QVector<QByteArray> &ids, quint16 i)
{
    return i < ids.size() ? ids.at(i) : EmptyId();
}

void systemConfiguration::StoreId(QVector<QByteArray> &ids, const QByteArray &id, quint16 i)
{
    if (i >= ids.size())
        return;
    // An ID of another length would make the whole 360-byte block unreadable on loading.
    QByteArray fitted = id.left(idBytes);
    // Pads a short ID with the leading bytes of the empty ID. An ID two bytes short gets two of
    // them, and one that was cut or already fits gets none, since left(0) is empty.
    fitted.append(EmptyId().left(idBytes - fitted.size()));
    ids[i] = fitted;
}

QByteArray systemConfiguration::GetDeviceId(quint16 i) const
{
    return IdOf(deviceIds, i);
}

QByteArray systemConfiguration::GetPiuId(quint16 i) const
{
    return IdOf(piuIds, i);
}

QByteArray systemConfiguration::GetReadDeviceId(quint16 i) const
{
    return IdOf(readDeviceIds, i);
}

QByteArray systemConfiguration::GetReadPiuId(quint16 i) const
{
    return IdOf(readPiuIds, i);
}

void systemConfiguration::SetDeviceId(const QByteArray &id, quint16 i)
{
    StoreId(deviceIds, id, i);
}

void systemConfiguration::SetPiuId(const QByteArray &id, quint16 i)
{
    StoreId(piuIds, id, i);
}

void systemConfiguration::SetReadDeviceId(const QByteArray &id, quint16 i)
{
    StoreId(readDeviceIds, id, i);
}

void systemConfiguration::SetReadPiuId(const QByteArray &id, quint16 i)
{
    StoreId(readPiuIds, id, i);
}

void systemConfiguration::ClearDeviceId(quint16 i)
{
    StoreId(deviceIds, EmptyId(), i);
}

void systemConfiguration::ClearPiuId(quint16 i)
{
    StoreId(piuIds, EmptyId(), i);
}

deviceConfiguration *systemConfiguration::GetDevice(quint16 i)
{
    return i < deviceSlots ? &devices[i] : nullptr;
}

const deviceConfiguration *systemConfiguration::GetDevice(quint16 i) const
{
    return i < deviceSlots ? &devices[i] : nullptr;
}

// Keeps the type and empties the rest of the configuration. The slot's mask bit and ID stay, and
// so do rules, keys and PIU lines that name the device; ForgetDevice and DeleteDeviceKeys deal
// with those.
void systemConfiguration::ResetDevice(quint16 i)
{
    if (i >= deviceSlots)
        return;
    devices[i] = deviceConfiguration::Empty(devices[i].GetType());
}

PiuSettings *systemConfiguration::GetPiu(quint16 i)
{
    // Unlike GetDevice and the rule getters, this does not return null: an index past the end
    // gives slot 0. ClearPiu therefore tests the range itself instead of going through here, so
    // that a bad index does not clear slot 0.
    return &pius[i < piuSlots ? i : 0];
}

const PiuSettings *systemConfiguration::GetPiu(quint16 i) const
{
    return &pius[i < piuSlots ? i : 0];
}

void systemConfiguration::ClearPiu(quint16 i)
{
    if (i < piuSlots)
        pius[i].Clear();
}

DirRuleSettings *systemConfiguration::GetDirRule(quint16 i)
{
    return i < ruleCount ? &dirRules[i] : nullptr;
}

const DirRuleSettings *systemConfiguration::GetDirRule(quint16 i) const
{
    return i < ruleCount ? &dirRules[i] : nullptr;
}

RelayRuleSettings *systemConfiguration::GetRelayRule(quint16 i)
{
    return i < ruleCount ? &relayRules[i] : nullptr;
}

const RelayRuleSettings *systemConfiguration::GetRelayRule(quint16 i) const
{
    return i < ruleCount ? &relayRules[i] : nullptr;
}

bool systemConfiguration::ParseIds(QVector<QByteArray> &ids, const QByteArray &block)
{
    // The length is checked before anything is written, so a refused block leaves the old IDs
    // whole. The presence mask is not touched here; for the stored IDs it comes from a separate
    // block.
    if (block.size() != idBlockBytes)
        return false;
    for (int i = 0; i < deviceSlots; ++i)
        ids[i] = block.mid(i * idBytes, idBytes);
    return true;
}

// For IDs read back there is no mask block to parse, so the mask is derived from the IDs: a slot
// filled with 0x00 or 0xFF bytes gets a clear bit. On a wrong length both the IDs and the mask
// keep their old contents.
bool systemConfiguration::ParseReadIds(QVector<QByteArray> &ids, QBitArray &mask, const QByteArray &block)
{
    if (!ParseIds(ids, block))
        return false;
    mask = QBitArray(deviceSlots);
    for (int i = 0; i < deviceSlots; ++i)
        mask.setBit(i, IsIdPresent(ids.at(i)));
    return true;
}

bool systemConfiguration::ParseDeviceIds(const QByteArray &block)
{
    return ParseIds(deviceIds, block);
}

bool systemConfiguration::ParsePiuIds(const QByteArray &block)
{
    return ParseIds(piuIds, block);
}

bool systemConfiguration::ParseReadDeviceIds(const QByteArray &block)
{
    return ParseReadIds(readDeviceIds, readDeviceMask, block);
}

bool systemConfiguration::ParseReadPiuIds(const QByteArray &block)
{
    return ParseReadIds(readPiuIds, readPiuMask, block);
}

void systemConfiguration::ReadMaskBits(QBitArray &mask, const QByteArray &block, int bits)
{
    const QBitArray read = BitMask::ToBits(ByteReader(block).U32(), bits);
    // Copies bit by bit instead of replacing the mask, so the mask keeps its length and bits from
    // "bits" upward keep their values. For the PIU mask that means bits 0 to 20 are taken from the
    // block and higher ones survive.
    for (int k = 0; k < bits; ++k)
        BitMask::SetBit(mask, k, read.testBit(k));
}

bool systemConfiguration::ParseDeviceMask(const QByteArray &block)
{
    if (block.size() != deviceMaskBlockBytes)
        return false;
    ReadMaskBits(deviceMask, block, deviceMaskBits);
    return true;
}

bool systemConfiguration::ParsePiuMask(const QByteArray &block)
{
    // Two lengths are accepted, and with either one the mask is taken from the 32-bit value at the
    // start of the block.
    if (block.size() != piuMaskBlockBytes && block.size() != piuMaskAnswerBytes)
        return false;
    ReadMaskBits(piuMask, block, piuMaskReadBits);
    return true;
}

void systemConfiguration::ParsePiuLines(const QByteArray &block, quint16 slot)
{
    // The slot decides the line format: slots below basePiuCount hold ordinary lines, the
    // remaining ones automatic lines. A slot past the end is ignored.
    if (slot < basePiuCount)
        pius[slot].DecodeLines(ByteReader(block).Bytes(PiuSettings::linesBlockSize));
    else if (slot < piuSlots)
        pius[slot].DecodeAutLines(ByteReader(block).Bytes(PiuSettings::autLinesBlockSize));
}

void systemConfiguration::ParseDirRule(const QByteArray &block, quint16 i)
{
    if (i < ruleCount)
        dirRules[i].Decode(block);
}

void systemConfiguration::ParseRelayRule(const QByteArray &block, quint16 i)
{
    if (i < ruleCount)
        relayRules[i].Decode(block);
}

// Decoding a rule does not list it, so this has to run after the rules are parsed. It clears bits
// as well as setting them: a listed rule still waiting for its target loses its bit here if IsSet
// is false.
void systemConfiguration::UpdateRuleMasks()
{
    for (int i = 0; i < ruleCount; ++i) {
        dirRuleMask.setBit(i, dirRules[i].IsSet());
        relayRuleMask.setBit(i, relayRules[i].IsSet());
    }
}

// Works in one direction, unlike UpdateRuleMasks: it ends listed rules that are not set, but does
// not list a set rule that is unlisted, and leaves the contents of unlisted rules alone.
void systemConfiguration::EndUnsetRules()
{
    for (int r = 0; r < ruleCount; ++r) {
        if (HasDirRule(quint16(r)) && !dirRules[r].IsSet())
            EndDirRule(quint16(r));
        if (HasRelayRule(quint16(r)) && !relayRules[r].IsSet())
            EndRelayRule(quint16(r));
    }
}

void systemConfiguration::EndDirRule(quint16 r)
{
    if (r >= ruleCount)
        return;
    dirRules[r].Clear();
    dirRuleMask.clearBit(r);
}

void systemConfiguration::EndRelayRule(quint16 r)
{
    if (r >= ruleCount)
        return;
    relayRules[r].Clear();
    relayRuleMask.clearBit(r);
}

// Compares addresses, so the pointer must be to the slot object itself; a copy with equal contents
// is not found. Callers take -1 to mean a configuration outside the slots, whose references carry
// no device number.
int systemConfiguration::SlotOf(const deviceConfiguration *dev) const
{
    for (int s = 0; s < deviceSlots; ++s) {
        if (dev == &devices[s])
            return s;
    }
    return -1;
}

void systemConfiguration::ForgetArea(deviceConfiguration *dev, quint16 zone)
{
    if (!dev || zone >= deviceConfiguration::zoneCount)
        return;
    dev->DeleteArea(zone);
    addrZoneSettings &map = *dev->GetAddrZones();
    map.ClearArea(zone);
    // The linked flag goes together with the members, so that a zone later built under the same
    // number does not start out linked.
    map.SetLinked(zone, false);
    dev->ForgetArea(zone);
    const quint8 number = quint8(zone + 1);
    const int slot = SlotOf(dev);
    if (slot < 0) {
        // Outside the slots the zone is named by owner keys without a device number. Rules and PIU
        // lines are skipped, since they name a zone together with a device.
        keys.ClearOwnerZone(number);
        return;
    }
    const quint8 device = quint8(slot + 1);
    keys.ClearVpuOwnerZone(device, number);
    // Mind the two ways of counting: rules take the zone index, keys and PIU lines the number.
    // Zone index 4 in slot 2 is (3, 4) for the rules and (3, 5) for the others.
    for (int r = 0; r < ruleCount; ++r) {
        dirRules[r].ForgetArea(device, zone);
        relayRules[r].ForgetArea(device, zone);
    }
    for (PiuSettings &piu : pius)
        piu.ClearLinesOf(zoneLine, device, number);
}

void systemConfiguration::ForgetDirection(deviceConfiguration *dev, quint16 direction)
{
    if (!dev || direction >= deviceConfiguration::dirCount)
        return;
    dev->ForgetDirection(direction);
    const int slot = SlotOf(dev);
    if (slot < 0)
        return;
    const quint8 device = quint8(slot + 1);
    const quint8 number = quint8(direction + 1);
    for (int r = 0; r < ruleCount; ++r) {
        // The rule loses its target but keeps its sources and its place in the list, so it can be
        // aimed at another direction. Device and number must both match, because another device
        // may have a direction of the same number.
        if (dirRules[r].GetDevice() == device && dirRules[r].GetDirection() == number)
            dirRules[r].SetDirection(0);
    }
    for (PiuSettings &piu : pius) {
        piu.ClearLinesOf(directionLine, device, number);
        piu.ClearAutLinesOf(device, number);
    }
}

// Removes the device from rules and PIU lines. Its configuration, mask bit, ID and keys are left
// as they are.
void systemConfiguration::ForgetDevice(quint16 slot)
{
    if (slot >= deviceSlots)
        return;
    const quint8 device = quint8(slot + 1);
    for (int r = 0; r < ruleCount; ++r) {
        dirRules[r].ForgetDevice(device);
        relayRules[r].ForgetDevice(device);
    }
    for (PiuSettings &piu : pius) {
        piu.ClearLinesOf(0, device, 0);
        piu.ClearAutLinesOf(device, 0);
    }
}

// The offer "before" must be taken before the edit, or no difference is found and nothing is
// cleaned up. The result has one bit for each zone that ended: zones with index 0 and 3 give 1 + 8
// = 9. A null device gives 0.
quint32 systemConfiguration::CarryEdit(deviceConfiguration *dev, const DeviceOffer &before)
{
    if (!dev)
        return 0;
    const DeviceOffer held(*dev);
    const int slot = SlotOf(dev);
    for (quint16 loop = 0; loop < deviceConfiguration::loopCount; ++loop) {
        const DeviceOffer::Loop was = before.LoopAt(loop);
        CarryLoopEdit(dev, slot, loop, was, DeviceOffer::Counted(was, held.LoopAt(loop)));
    }
    for (quint16 address = 0; address < addrZoneSettings::addressCount; ++address)
        CarrySensorEdit(dev, slot, address, before.SensorType(address), held.SensorType(address));
    UnlinkLeftZones(*dev, before);
    // Only now, with every member gone that the edit sent away, is it known which zones it ended.
    quint32 ended = 0;
    for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone) {
        // Asks the device itself and not "held", which was taken before the loops and sensors
        // above were removed from their zones.
        if (before.HasArea(zone) && !dev->AreaAvailable(zone)) {
            ForgetArea(dev, zone);
            ended |= 1u << zone;
        }
    }
    for (quint16 relay = 0; relay < deviceConfiguration::relayCount; ++relay)
        CarryRelayEdit(dev, slot, relay, before.RelayFunction(relay), held.RelayFunction(relay));
    return ended;
}

void systemConfiguration::CarryLoopEdit(deviceConfiguration *dev, int slot, quint16 loop, const DeviceOffer::Loop &was,
                                        const DeviceOffer::Loop &now)
{
    // An edit that gives a loop another type or mode takes it out of every record its new state
    // cannot serve, one that held it as read included: no button reaches it there any more. A loop
    // no edit touched stays as it was read.
    if (DeviceOffer::SameLoop(was, now))
        return;
    // The tests below are independent, since a new type may still suit one record and not another;
    // a loop leaves just those it no longer fits.
    if (!DeviceOffer::AreaLoop(now)) {
        for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone)
            dev->GetAreas()->SetZone(zone, loop, false);
    }
    for (DirSettings &dir : *dev->GetDirs()) {
        if (!DeviceOffer::TechnologicalLoop(now))
            dir.SetTechZone(loop, false);
        if (!DeviceOffer::ControlLoop(now))
            dir.SetControlZone(loop, false);
    }
    for (RelaySettings &relay : *dev->GetRelays()) {
        const RelayFunctions::Source source = RelayFunctions::SourceOf(relay.GetType());
        // A relay's bits stand for loops only when its source names loops. Without that test the
        // same bit number would be cleared in a relay that uses its bits for something else.
        if (RelayFunctions::NamesLoops(source) && !RelayFunctions::LoopFits(source, now.type, now.mode))
            relay.ClearBit(loop);
    }
    if (slot < 0)
        return;
    const quint8 device = quint8(slot + 1);
    if (!DeviceOffer::RuleSourceLoop(now)) {
        for (DirRuleSettings &rule : dirRules)
            rule.ForgetLoop(device, loop);
    }
    // A PIU line needs no more than a loop that is switched on, so a change to another working
    // type or mode keeps the line. HoldsLineItem applies the same condition.
    if (now.type == 0) {
        for (PiuSettings &piu : pius)
            piu.ClearLinesOf(loopLine, device, quint8(loop + 1));
    }
}

void systemConfiguration::CarrySensorEdit(deviceConfiguration *dev, int slot, quint16 address, int was, int now)
{
    // Zone membership and PIU lines follow different conditions. A sensor changed to a type unfit
    // for zones leaves its zones but keeps its lines; the lines go only when a sensor that was
    // there becomes none.
    if (was != now && !addrZoneSettings::AreaSensor(now)) {
        for (quint16 zone = 0; zone < addrZoneSettings::areaCount; ++zone)
            dev->GetAddrZones()->SetMember(zone, address, false);
    }
    if (slot < 0 || was == addrZoneSettings::NoSensor || now != addrZoneSettings::NoSensor)
        return;
    const PiuSettings::LineEntry line = PiuSettings::SensorLine(quint16(address + 1));
    for (PiuSettings &piu : pius)
        piu.ClearLinesOf(line.type, quint8(slot + 1), line.number);
}

// Each block reacts to a relay leaving one function, so several may apply to one edit. In a slot,
// going from fire to off clears the target of matching relay rules and then the PIU lines; going
// from fire to access control clears the rule target and keeps the lines.
void systemConfiguration::CarryRelayEdit(deviceConfiguration *dev, int slot, quint16 relay, int was, int now)
{
    if (RelayFunctions::ServesDirection(was) && !RelayFunctions::ServesDirection(now)) {
        for (DirSettings &dir : *dev->GetDirs())
            dir.SetRelay(relay, false);
    }
    const quint8 number = quint8(relay + 1);
    const bool leavesAccess = was == RelayFunctions::accessControl && now != RelayFunctions::accessControl;
    if (slot < 0) {
        if (leavesAccess)
            keys.ClearOwnerSkdRelay(number);
        return;
    }
    const quint8 device = quint8(slot + 1);
    if (leavesAccess)
        keys.ClearVpuOwnerSkdRelay(device, number);
    if (was == RelayFunctions::fire && now != RelayFunctions::fire) {
        for (int r = 0; r < ruleCount; ++r) {
            if (relayRules[r].GetDevice() == device && relayRules[r].GetRelay() == number)
                relayRules[r].SetRelay(0);
        }
    }
    if (was != RelayFunctions::off && now == RelayFunctions::off) {
        for (PiuSettings &piu : pius)
            piu.ClearLinesOf(relayLine, device, number);
    }
}

// There is no earlier state to compare with here, so every reference to the slot's device is
// checked against what the device now holds. Run it once the slot has its new configuration.
void systemConfiguration::CarryAddedDevice(quint16 slot)
{
    if (slot >= deviceSlots)
        return;
    const DeviceOffer held(devices[slot]);
    const quint8 device = quint8(slot + 1);
    // The index is built once, before the loop. That is enough because the loop changes areas and
    // relays and leaves the owners' devices alone, so the positions stay right.
    for (quint16 p : keys.BuildDeviceKeyIndex().value(slot).ownerPositions) {
        for (quint16 j = 0; j < KeySettings::channelCount; ++j) {
            // Zone and relay numbers count from 1 and 0 means none, so 0 has to be ruled out
            // before subtracting 1 for the index.
            if (const quint8 zone = keys.GetVpuOwnerChannelArea(p, j); zone != 0 && !held.HasArea(zone - 1))
                keys.SetVpuOwnerChannelArea(0, p, j);
            const quint8 relay = keys.GetVpuOwnerSkdRelay(p, j);
            if (relay != 0 && held.RelayFunction(relay - 1) != RelayFunctions::accessControl)
                keys.SetVpuOwnerSkdRelay(0, p, j);
        }
    }
    for (int r = 0; r < ruleCount; ++r) {
        DirRuleSettings &dirRule = dirRules[r];
        RelayRuleSettings &relayRule = relayRules[r];
        // Aimed at what the device lacks, a rule stays listed, waiting for a target, as after an edit.
        if (dirRule.GetDevice() == device && dirRule.GetDirection() != 0
            && !held.HasDirection(dirRule.GetDirection() - 1))
            dirRule.SetDirection(0);
        if (relayRule.GetDevice() == device && relayRule.GetRelay() != 0
            && held.RelayFunction(relayRule.GetRelay() - 1) != RelayFunctions::fire)
            relayRule.SetRelay(0);
        // Here k serves as a zone index and as a loop index in turn. Loops are dropped from
        // direction rules alone, as in CarryLoopEdit.
        for (quint16 k = 0; k < RuleSources::usedBits; ++k) {
            if (!held.HasArea(k)) {
                dirRule.ForgetArea(device, k);
                relayRule.ForgetArea(device, k);
            }
            if (!DeviceOffer::RuleSourceLoop(CountedLoop(held, k)))
                dirRule.ForgetLoop(device, k);
        }
    }
    for (PiuSettings &piu : pius) {
        for (quint16 l = 0; l < PiuSettings::lineCount; ++l) {
            const PiuSettings::LineEntry entry = piu.GetLine(l);
            // A line given the device and no item yet names nothing the device could lack.
            if (entry.device == device && entry.type != 0 && !HoldsLineItem(held, entry))
                piu.SetLine(PiuSettings::LineEntry(), l);
        }
        for (quint16 l = 0; l < PiuSettings::autLineCount; ++l) {
            const quint16 line = piu.GetAutLine(l);
            // An automatic line packs the direction number in the high byte and the device number
            // in the low byte: 0x0503 is direction 5 of device 3, looked up as index 4. With
            // direction 0 the line names just the device and stays.
            const int direction = line >> 8;
            if (quint8(line) == device && direction != 0 && !held.HasDirection(direction - 1))
                piu.SetAutLine(0, l);
        }
    }
}

void systemConfiguration::DeleteDeviceKeys(quint16 d)
{
    if (d >= deviceSlots)
        return;
    const QByteArray freedKey(KeySettings::entrySize, '\0');
    // The positions are collected before the first write, since the loop below sets the owners'
    // device to 0 and an index built later would no longer list them under this device.
    const KeySettings::DeviceKeys view = keys.BuildDeviceKeyIndex().value(d);
    for (quint16 p : view.ownerPositions) {
        keys.SetVpuOwnerCode(freedKey, p);
        // Areas and relays are reset along with the code, so that an owner later stored at this
        // position does not inherit access from the old one.
        for (quint16 j = 0; j < KeySettings::channelCount; ++j) {
            keys.SetVpuOwnerChannelArea(0, p, j);
            keys.SetVpuOwnerSkdRelay(0, p, j);
        }
        keys.SetVpuOwnerDevice(p, 0);
    }
    for (quint16 p : view.gzPositions)
        keys.SetVpuGzKey(freedKey, p);
    for (quint16 p : view.installerPositions)
        keys.SetVpuInstallerKey(freedKey, p);
}
