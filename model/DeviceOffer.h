#pragma once

#include <QVector>
#include <QtGlobal>

class deviceConfiguration;

// What one device holds, at one moment, of the parts that records name: which zones exist and the
// loops and sensors of each, each loop's type and mode and whether the device offers it, each relay's
// function, each address's sensor kind and which directions are in use. Two of them, taken before and after an edit, tell what
// the edit took away.
class DeviceOffer
{
public:
    struct Loop
    {
        int type = 0;
        int mode = 0;
        // Its boards give it and the address loop leaves it.
        bool offered = false;
    };

    DeviceOffer() = default;
    explicit DeviceOffer(const deviceConfiguration &dev);

    // A zone exists in the zone table or has addressable sensors.
    // A record may name any number: one past the device's items reads false.
    bool HasArea(int zone) const { return Bit(areas, zone); }
    bool HasDirection(int direction) const { return Bit(directions, direction); }
    quint32 AreaLoops(int zone) const { return areaLoops.value(zone); }
    quint64 AreaSensors(int zone) const { return areaSensors.value(zone); }
    Loop LoopAt(int loop) const { return loops.value(loop); }
    int RelayFunction(int relay) const { return relayFunctions.value(relay); }
    int SensorType(int address) const { return sensorTypes.value(address); }

    // What a loop held as now counts as for the records that name it, after an edit that found it as
    // was: one the edit took out of the device's offer counts as switched off; one held beyond the
    // offer before and after stays as held until an edit of its own.
    static Loop Counted(const Loop &was, const Loop &now);
    static bool SameLoop(const Loop &a, const Loop &b) { return a.type == b.type && a.mode == b.mode; }
    // The same loops, offered alike, the same zones of the same members, the same sensors.
    bool SameZones(const DeviceOffer &other) const;
    // A zone takes loops that are switched on, in any mode but technological, control and
    // access-control button.
    static bool AreaLoop(const Loop &loop);
    // A direction holds technological loops (mode 1) and control loops (mode 2) that are switched on.
    static bool TechnologicalLoop(const Loop &loop);
    static bool ControlLoop(const Loop &loop);
    // A rule takes loops of any mode but fire, control and access-control button.
    static bool RuleSourceLoop(const Loop &loop);

private:
    static bool Bit(quint32 mask, int i) { return i >= 0 && i < 32 && (mask >> i) & 1u; }

    quint32 areas = 0;
    quint32 directions = 0;
    QVector<quint32> areaLoops;
    QVector<quint64> areaSensors;
    QVector<Loop> loops;
    QVector<int> relayFunctions;
    QVector<int> sensorTypes;
};
