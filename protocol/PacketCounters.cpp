/*
 * Steps the counter before returning it, so the first request after Reset carries 1 and Current
 * repeats it until the next Advance.
 */
#include "protocol/PacketCounters.h"

int PacketCounters::Advance(quint16 address)
{
    int &counter = address < addressCount ? counters[address] : spare;
    return ++counter;
}

int PacketCounters::Current(quint16 address) const
{
    return address < addressCount ? counters[address] : spare;
}

void PacketCounters::Reset()
{
    counters.fill(0);
    spare = 0;
}
