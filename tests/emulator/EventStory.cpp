#include "EventStory.h"

#include "DeviceEvents.h"

#include "model/deviceConfiguration.h"
#include "model/systemConfiguration.h"

#include <functional>

using namespace DeviceEvents;

namespace {

// What a device holds and uses, numbered from 1 as its events name them.
struct Held
{
    QList<int> loops;
    QList<int> zones;
    // The loops of each zone in zones, in the same order.
    QList<QList<int>> zoneLoops;
    QList<int> relays;
    QList<int> directions;
};

Held HeldBy(const deviceConfiguration &device)
{
    Held held;
    const int type = device.GetType();
    for (int k = 0; k < deviceConfiguration::LoopCount(type); ++k)
        if (device.GetZones()->at(k).GetType() != 0)
            held.loops << k + 1;
    for (int a = 0; a < deviceConfiguration::ZoneCount(type); ++a) {
        if (!device.GetAreas()->Exists(quint16(a)))
            continue;
        QList<int> loops;
        const QBitArray members = device.GetAreas()->GetZones(quint16(a));
        for (int k = 0; k < members.size(); ++k)
            if (members.testBit(k) && held.loops.contains(k + 1))
                loops << k + 1;
        held.zones << a + 1;
        held.zoneLoops << loops;
    }
    for (int r = 0; r < deviceConfiguration::RelayCount(type); ++r)
        if (device.GetRelays()->at(r).GetType() != 0)
            held.relays << r + 1;
    if (deviceConfiguration::DeviceKind(type) != ZoneSettings::KindSecurity)
        for (int d = 0; d < deviceConfiguration::dirCount; ++d)
            if (device.GetDirs()->at(d).GetMode() != DirSettings::ModeNone)
                held.directions << d + 1;
    return held;
}

// The loop of the first zone that raises its alarms.
int FirstZoneLoop(const Held &held)
{
    return held.zoneLoops.value(0).value(0, held.loops.value(0));
}

// The last loop in use: a fault that comes and goes beside the alarms.
int FaultyLoop(const Held &held)
{
    return held.loops.value(held.loops.size() - 1);
}

// Each event's parameter as the device writes it: a panel's own number, or a console's device and object.
using Number = std::function<quint16(int object)>;

QList<StoryEvent> Fault(const Held &held, const Number &number)
{
    return {{loopBreak, number(FaultyLoop(held))}, {loopNormal, number(FaultyLoop(held))}};
}

// The first zone with a loop in use raises a fire and is restored, with the direction and relay it
// launches; a panel also writes its own fire state, which a console's journal does not carry.
QList<StoryEvent> Fire(const Held &held, const Number &number, bool ownState)
{
    QList<StoryEvent> events;
    const int zone = held.zones.value(0);
    const int loop = FirstZoneLoop(held);
    events << StoryEvent{loopFire, number(loop)} << StoryEvent{zoneFire, number(zone)};
    if (ownState)
        events << StoryEvent{fireState, 0};
    if (!held.directions.isEmpty())
        events << StoryEvent{dirLaunched, number(held.directions.first())};
    if (!held.relays.isEmpty())
        events << StoryEvent{relayStarted, number(held.relays.first())};
    events << StoryEvent{stateReset, 0} << StoryEvent{loopNormal, number(loop)} << StoryEvent{zoneNormal, number(zone)};
    if (ownState)
        events << StoryEvent{fireState, restored};
    if (!held.directions.isEmpty())
        events << StoryEvent{dirStopped, number(held.directions.first())};
    if (!held.relays.isEmpty())
        events << StoryEvent{relayStopped, number(held.relays.first())};
    return events;
}

// The first zone's attention that the re-query does not confirm, and a loop switched off for service
// and back on.
QList<StoryEvent> AttentionAndService(const Held &held, const Number &number)
{
    const int zone = held.zones.value(0);
    const int loop = FaultyLoop(held);
    return {{zoneAttention, number(zone)}, {zoneNormal, number(zone)}, {loopOff, number(loop)}, {loopOn, number(loop)}};
}

// A zone armed, one of its loops alarmed, the owner's key, the zone disarmed and the loop restored.
QList<StoryEvent> Alarm(const Held &held)
{
    const int zone = held.zones.value(0);
    const int loop = FirstZoneLoop(held);
    QList<StoryEvent> events{{zoneArmed, quint16(zone)}, {loopAlarmOneSensor, quint16(loop)}, {zoneAlarm, quint16(zone)},
                             {alarmState, 0}};
    if (!held.relays.isEmpty())
        events << StoryEvent{relayStarted, quint16(held.relays.first())};
    events << StoryEvent{ownerKeyUsed, 1} << StoryEvent{zoneDisarmed, quint16(zone)} << StoryEvent{loopAlarmNormal, quint16(loop)}
           << StoryEvent{alarmState, restored};
    if (!held.relays.isEmpty())
        events << StoryEvent{relayStopped, quint16(held.relays.first())};
    return events;
}

}

EventStory EventStory::OfPanel(const deviceConfiguration &device)
{
    const Held held = HeldBy(device);
    EventStory story;
    story.events << StoryEvent{powerOn, 0} << StoryEvent{selfTest, passed};
    const Number number = [](int object) { return quint16(object); };
    story.events << Fault(held, number);
    if (deviceConfiguration::DeviceKind(device.GetType()) == ZoneSettings::KindSecurity) {
        story.events << Alarm(held);
    } else {
        story.events << Fire(held, number, true) << StoryEvent{ownerKeyUsed, 1};
        if (!held.directions.isEmpty())
            story.events << StoryEvent{dirToManual, quint16(held.directions.first())}
                         << StoryEvent{dirToAuto, quint16(held.directions.first())};
    }
    story.events << StoryEvent{mains, 0} << StoryEvent{mains, restored} << StoryEvent{housing, 0} << StoryEvent{housing, restored};
    return story;
}

EventStory EventStory::OfConsole(const systemConfiguration &installation)
{
    QList<int> devices;
    for (quint16 s = 0; s < systemConfiguration::deviceSlots; ++s)
        if (installation.HasDevice(s))
            devices << s + 1;
    QList<int> panels;
    for (quint16 s = 0; s < systemConfiguration::piuSlots; ++s)
        if (installation.HasPiu(s))
            panels << s + 1;

    EventStory story;
    story.events << StoryEvent{powerOn, 0} << StoryEvent{monitoringOn, 0};
    for (int device : devices) {
        const Held held = HeldBy(*installation.GetDevice(quint16(device - 1)));
        const Number number = [device](int object) { return OnDevice(device, object); };
        story.events << StoryEvent{deviceLinkLost, quint16(device)} << StoryEvent{deviceLinkBack, quint16(device)}
                     << Fault(held, number);
        // The console's reset is one event, whichever device it reaches: one device's fire shows it;
        // the others show what passes without one.
        if (device == devices.first())
            story.events << Fire(held, number, false);
        else
            story.events << AttentionAndService(held, number);
        story.events << StoryEvent{ownerKeyUsed, OnDevice(device, 1)} << StoryEvent{mains, quint16(device << 8)}
                     << StoryEvent{mains, quint16(device << 8 | restored)};
    }
    for (int panel : panels)
        story.events << StoryEvent{panelLinkLost, quint16(panel)} << StoryEvent{panelLinkBack, quint16(panel)};
    story.events << StoryEvent{housing, 0} << StoryEvent{housing, restored};
    return story;
}
