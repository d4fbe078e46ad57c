#pragma once

#include <QByteArray>

// Cuts the received byte stream into frames by the start bytes and the length field. Each run
// completes at most one frame; bytes behind it wait for the next run.
class FrameAssembler
{
public:
    enum Result { Incomplete, BadLength, Complete };

    void Append(const QByteArray &bytes) { queue.append(bytes); }
    bool HasQueued() const { return !queue.isEmpty(); }
    Result Run();
    // The frame that the last run completed; empty once taken.
    QByteArray TakeFrame();
    int FramesStarted() const { return framesStarted; }
    void Reset();

private:
    bool FindStart();

    QByteArray queue;
    QByteArray frame;
    bool startFound = false;
    int remaining = 0;
    int framesStarted = 0;
};
