#pragma once

#include <QList>
#include <QObject>

class TimeSource;
struct EmulatedDevice;

// Devices that go on living: each adds an event to its journal ring at a steady pace, the codes in
// turn, so that what arrives can be checked for order and gaps.
class EventPace : public QObject
{
public:
    static constexpr int codeCount = 40;

    EventPace(TimeSource &clock, const QList<EmulatedDevice *> &devices, int paceMs);

    // The code of the journal's next event: the one after the code of its last.
    static quint16 NextCode(quint64 written) { return quint16(1 + written % codeCount); }

private:
    void Tick();

    TimeSource &clock;
    const QList<EmulatedDevice *> devices;
    const int paceMs;
};
