#pragma once

#include <QVector>

// The packet counter of the last request to each address, so that an answer can be matched to its
// request. Addresses past the table (the call to all ID-only devices) share one spare counter.
class PacketCounters
{
public:
    static constexpr int addressCount = 255;

    // One step on and the new value, which the next request to that address carries.
    int Advance(quint16 address);
    int Current(quint16 address) const;
    void Reset();
    void ResetSpare() { spare = 0; }

private:
    QVector<int> counters = QVector<int>(addressCount, 0);
    int spare = 0;
};
