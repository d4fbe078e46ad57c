#include "EventPace.h"

#include "EmulatedDevice.h"

#include "model/DeviceTime.h"
#include "protocol/TimeSource.h"

#include <QDateTime>

namespace {

constexpr int parameterCount = 16;

}

EventPace::EventPace(TimeSource &clock, const QList<EmulatedDevice *> &devices, int paceMs)
    : clock(clock), devices(devices), paceMs(paceMs)
{
    if (paceMs > 0)
        clock.After(paceMs, this, [this] { Tick(); });
}

void EventPace::Tick()
{
    const DeviceTime now = DateTimeToDeviceTime(QDateTime::currentDateTime());
    for (EmulatedDevice *device : devices) {
        const quint64 written = device->journal.Written();
        device->journal.Add(NextCode(written), now, quint16(written % parameterCount));
    }
    clock.After(paceMs, this, [this] { Tick(); });
}
