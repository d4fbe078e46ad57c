#pragma once

#include <QVector>
#include <QtGlobal>

class deviceConfiguration;

// What one device offers, at one moment, to the records that name its parts: which zones exist,
// each loop's type and mode (a loop the device does not offer counts as off), each relay's function
// and which addresses hold a sensor. Two of them, taken before and after an edit, tell what the edit
// took away.
class DeviceOffer
{
public:
    struct Loop
    {
        int type = 0;
        int mode = 0;
    };

    DeviceOffer() = default;
    explicit DeviceOffer(const deviceConfiguration &dev);

    // A zone exists in the zone table or has addressable sensors.
    bool HasArea(int zone) const { return (areas >> zone) & 1u; }
    Loop LoopAt(int loop) const { return loops.value(loop); }
    int RelayFunction(int relay) const { return relayFunctions.value(relay); }
    bool HasSensor(int address) const { return (sensors >> address) & 1u; }

    // A direction holds technological loops (mode 1) and control loops (mode 2) that are switched on.
    static bool TechnologicalLoop(const Loop &loop);
    static bool ControlLoop(const Loop &loop);
    // A rule takes loops of any mode but fire, control and access-control button.
    static bool RuleSourceLoop(const Loop &loop);

private:
    quint32 areas = 0;
    QVector<Loop> loops;
    QVector<int> relayFunctions;
    quint64 sensors = 0;
};
