/*
 * Each tick adds one event per device to its journal, picked from the story by the journal's
 * Written count, and then books the next tick; a pace of zero or less starts none.
 */
#include "EventPace.h"

#include "EmulatedDevice.h"

#include "model/DeviceTime.h"
#include "protocol/TimeSource.h"

#include <QDateTime>

EventPace::EventPace(TimeSource &clock, const QList<PacedDevice> &devices, int paceMs)
    : clock(clock), devices(devices), paceMs(paceMs)
{
    if (paceMs > 0)
        clock.After(paceMs, this, [this] { Tick(); });
}

void EventPace::Tick()
{
    const DeviceTime now = DateTimeToDeviceTime(QDateTime::currentDateTime());
    for (const PacedDevice &paced : devices) {
        const StoryEvent event = paced.story.At(paced.device->journal.Written());
        paced.device->journal.Add(event.code, now, event.parameter);
    }
    clock.After(paceMs, this, [this] { Tick(); });
}
