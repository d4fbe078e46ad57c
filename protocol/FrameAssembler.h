#pragma once

#include "protocol/Host.h"

#include <QByteArray>
#include <QList>

// Cuts what the link receives into frames and counts how it went. A byte stream is searched for the
// start bytes and cut by the length field; a start whose length field is impossible, or whose frame
// does not parse, was no start, and the search goes on from the byte behind its start bytes, so a
// good frame behind junk is found. A datagram is taken on its own: it holds one whole frame or is one
// error. Each run completes at most one frame; what stays behind waits for the next run, but never
// more than a few of the largest frames: beyond that the oldest bytes are dropped as errors, so a
// flood costs bounded memory and its backlog is gone the moment it ends.
class FrameAssembler
{
public:
    enum Result { Incomplete, Complete };

    struct Counts
    {
        // Whole frames, sound or not.
        int packets = 0;
        int errors = 0;
        // Start bytes found, datagrams taken and the frames' worth of junk counted as errors.
        int started = 0;
    };

    static constexpr int backlogFrames = 4;
    static constexpr int backlogLimit = backlogFrames * Host::maxReceivedFrameSize;

    // A new link: datagrams or a stream. What was held for the old one is dropped uncounted.
    void SetDatagrams(bool datagrams);
    // A piece of the stream, or one datagram.
    void Append(const QByteArray &bytes);
    bool HasQueued() const;
    // Complete: a frame parsed into answer.
    Result Run(Host &answer);
    // The line has been quiet and a request goes out: a frame still short of its length will not be
    // completed by its own bytes any more, and taking the answer's bytes into it would lose the
    // answer. Every such start was a false one.
    void DropIncomplete();
    Counts GetCounts() const { return counts; }
    // Bytes held for later runs.
    int Backlog() const;
    // Forgets what is held and what was counted; the kind of link stays.
    void Reset();

private:
    Result RunStream(Host &answer);
    Result RunDatagrams(Host &answer);
    bool FindStart();
    // The start at the head was false: its extent was counted with it, the search goes on behind its
    // start bytes.
    void FalseStart(int extent);
    // Moves the head on; the bytes passed that no frame accounted for count as junk.
    void SkipTo(int position);
    void CountJunk(int bytes);
    void Compact();
    // The oldest held bytes, and the head of what arrives, make room.
    void DropOldest(int held, int arriving);
    void AppendDatagram(const QByteArray &datagram);

    bool datagrams = false;
    Counts counts;

    // The stream: bytes from head on are still to be framed; a start found sits at the head.
    QByteArray buffer;
    int head = 0;
    bool startFound = false;
    // The length of the frame at the head once its length field is in, else 0.
    int frameLength = 0;
    // Bytes before this belong to a start already counted, and are no junk when skipped.
    int countedTo = 0;
    // Junk since the last sound frame, short of a whole largest frame.
    int junkBytes = 0;

    QList<QByteArray> pendingDatagrams;
    int datagramBytes = 0;
};
