/*
 * Joins two ends in memory; writes and breaks reach the far end as deferred calls on the clock.
 */
#include "protocol/LinkPair.h"

void LinkPair::End::Write(const QByteArray &bytes)
{
    if (!peer)
        return;
    End *to = peer;
    clock.After(0, to, [to, bytes] {
        // Tested again on delivery: bytes are dropped if the receiver has lost its peer meanwhile.
        if (to->peer)
            emit to->BytesArrived(bytes);
    });
}

void LinkPair::End::Break()
{
    End *to = peer;
    peer = nullptr;
    if (to) {
        to->peer = nullptr;
        clock.After(0, to, [to] { emit to->Broken(); });
    }
}

LinkPair::LinkPair(TimeSource &clock, bool datagrams)
    : first(new End(clock, datagrams, nullptr)), second(new End(clock, datagrams, nullptr))
{
    first->peer = second;
    second->peer = first;
}
