#pragma once

#include "protocol/ByteLink.h"
#include "protocol/TimeSource.h"

#include <QPointer>

// Two ends of a byte stream in one thread, for tests: what one end writes arrives at the other on
// the time source's next turn, never inside the write, so neither side is re-entered. Taken as
// datagrams, each write arrives whole, as over UDP.
class LinkPair
{
public:
    class End : public ByteLink
    {
    public:
        End(TimeSource &clock, bool datagrams, QObject *parent) : ByteLink(parent), clock(clock), datagrams(datagrams) {}

        void Write(const QByteArray &bytes) override;
        void Close() override { peer = nullptr; }
        bool IsStream() const override { return !datagrams; }
        // The far end goes away: what was on its way stays lost, and this end breaks.
        void Break();

        QPointer<End> peer;

    private:
        TimeSource &clock;
        const bool datagrams;
    };

    explicit LinkPair(TimeSource &clock = TimeSource::Real(), bool datagrams = false);

    // Each end is owned by whoever takes it.
    End *first;
    End *second;
};
