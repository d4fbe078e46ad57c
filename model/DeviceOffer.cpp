#include "model/DeviceOffer.h"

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
    for (quint16 zone = 0; zone < deviceConfiguration::zoneCount; ++zone) {
        if (dev.AreaAvailable(zone))
            areas |= 1u << zone;
    }
    // A loop the device does not offer (its boards lack it, or the address loop took it) is offered
    // nowhere, whatever it holds.
    const quint32 offered = BoardLoops::Offered(dev, dev.GetType());
    for (int k = 0; k < dev.GetZones()->size(); ++k) {
        const ZoneSettings &loop = dev.GetZones()->at(k);
        loops.append((offered >> k) & 1u ? Loop{loop.GetType(), loop.GetMode()} : Loop{});
    }
    for (const RelaySettings &relay : *dev.GetRelays())
        relayFunctions.append(relay.GetType());
    for (quint16 address = 0; address < addrZoneSettings::addressCount; ++address) {
        if (dev.GetAddrZones()->GetSensorType(address) != addrZoneSettings::NoSensor)
            sensors |= quint64(1) << address;
    }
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
    return loop.type != 0 && loop.mode != fireMode && loop.mode != controlMode && loop.mode != accessButtonMode;
}
