#pragma once

#include "EventStory.h"

#include <QList>
#include <QObject>

class TimeSource;
struct EmulatedDevice;

// A device and the story its journal tells.
struct PacedDevice
{
    EmulatedDevice *device;
    EventStory story;
};

// Devices that go on living: each adds the next event of its story to its journal ring at a steady
// pace, so that what arrives can be checked for order and gaps.
class EventPace : public QObject
{
public:
    EventPace(TimeSource &clock, const QList<PacedDevice> &devices, int paceMs);

private:
    void Tick();

    TimeSource &clock;
    const QList<PacedDevice> devices;
    const int paceMs;
};
