#pragma once

#include "protocol/Host.h"

#include <QByteArray>

// Cuts the received byte stream into frames by the start bytes and the length field. Each run
// completes at most one frame; bytes behind it wait for the next run. A start whose length field is
// impossible, or whose frame does not parse, was no start: the search goes on from the byte behind
// its start bytes, so a good frame behind junk is found.
class FrameAssembler
{
public:
    enum Result { Incomplete, BadLength, BadFrame, Complete };

    void Append(const QByteArray &bytes) { queue.append(bytes); }
    bool HasQueued() const { return !queue.isEmpty(); }
    // Complete: the frame parsed into answer. BadFrame: it was whole but did not parse.
    Result Run(Host &answer);
    // A frame still short of its length when its answer's wait is over was a false start too; true
    // when there was one.
    bool DropIncomplete();
    int FramesStarted() const { return framesStarted; }
    void Reset();

private:
    bool FindStart();
    // The start was false: everything behind its start bytes goes back to be searched again.
    void FalseStart();

    QByteArray queue;
    QByteArray frame;
    bool startFound = false;
    int remaining = 0;
    int framesStarted = 0;
};
