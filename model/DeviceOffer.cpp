/*
 * Copies a device's zones, loops, directions, relays and sensors into masks and lists, so a
 * snapshot stays as it was when the device is edited later. Two snapshots are compared as a whole
 * by SameZones or loop by loop by Counted. The loop predicates look at type and mode alone, so the
 * offer matters to them only through Counted.
 */
#include "model/DeviceOffer.h"

#include "model/BitMask.h"
#include "model/BoardLoops.h"
#include "model/deviceConfiguration.h"

namespace {

constexpr int fireMode = 0;
constexpr int technologicalMode = 1;
constexpr int controlMode = 2;
constexpr int accessButtonMode = 8;

} // namespace

DeviceOffer::DeviceOffer(const deviceConfiguration &dev)
{
    const AreaSettings &zones = *dev.GetAreas();
    const addrZoneSettings &map = *dev.GetAddrZones();
    for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone) {
        if (dev.AreaAvailable(zone))
            areas |= 1u << zone;
        areaLoops.append(quint32(BitMask::FromBits(zones.GetZones(zone))));
        areaSensors.append(map.GetAreaMembers(zone));
    }
    const quint32 offered = BoardLoops::Offered(dev, dev.GetType());
    for (int k = 0; k < dev.GetZones()->size(); ++k) {
        const ZoneSettings &loop = dev.GetZones()->at(k);
        // The list position is the loop number and also its bit in the offered mask.
        loops.append(Loop{loop.GetType(), loop.GetMode(), bool((offered >> k) & 1u)});
    }
    for (int d = 0; d < dev.GetDirs()->size(); ++d) {
        if (dev.GetDirs()->at(d).GetMode() != DirSettings::ModeNone)
            directions |= 1u << d;
    }
    for (const RelaySettings &relay : *dev.GetRelays())
        relayFunctions.append(relay.GetType());
    for (quint16 address = 0; address < addrZoneSettings::addressCount; ++address)
        sensorTypes.append(map.GetSensorType(address));
}

bool DeviceOffer::SameZones(const DeviceOffer &other) const
{
    if (loops.size() != other.loops.size())
        return false;
    for (int k = 0; k < loops.size(); ++k) {
        // SameLoop ignores the offered flag, so it is compared separately here.
        if (!SameLoop(loops.at(k), other.loops.at(k)) || loops.at(k).offered != other.loops.at(k).offered)
            return false;
    }
    return areaLoops == other.areaLoops && areaSensors == other.areaSensors && sensorTypes == other.sensorTypes;
}

DeviceOffer::Loop DeviceOffer::Counted(const Loop &was, const Loop &now)
{
    // Only a loop offered before and not offered now is replaced, by a default Loop whose type 0
    // fails each of the predicates below.
    return now.offered || !was.offered ? now : Loop{};
}

bool DeviceOffer::AreaLoop(const Loop &loop)
{
    return loop.type != 0 && loop.mode != technologicalMode && loop.mode != controlMode && loop.mode != accessButtonMode;
}

bool DeviceOffer::TechnologicalLoop(const Loop &loop)
{
    return loop.type != 0 && loop.mode == technologicalMode;
}

bool DeviceOffer::ControlLoop(const Loop &loop)
{
    return loop.type != 0 && loop.mode == controlMode;
}

bool DeviceOffer::RuleSourceLoop(const Loop &loop)
{
    // Unlike AreaLoop, this accepts technological loops (mode 1) and rejects fire loops (mode 0).
    return loop.type != 0 && loop.mode != fireMode && loop.mode != controlMode && loop.mode != accessButtonMode;
}
