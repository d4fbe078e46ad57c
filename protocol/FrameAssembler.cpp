#include "protocol/FrameAssembler.h"

#include "protocol/Host.h"

namespace {

constexpr char startByte0 = char(0x01);
constexpr char startByte1 = char(0x80);
constexpr int startSize = 2;
constexpr int headSize = 4;

}

FrameAssembler::Result FrameAssembler::Run()
{
    if (!startFound && !FindStart())
        return Incomplete;

    if (frame.size() < headSize) {
        // The length field may arrive a byte at a time.
        if (queue.size() < 2)
            return Incomplete;
        const int length = quint8(queue[0]) | quint8(queue[1]) << 8;
        frame.append(queue.left(2));
        queue.remove(0, 2);
        if (length < Host::minFrameSize || length > Host::maxReceivedFrameSize) {
            remaining = 0;
            frame.clear();
            startFound = false;
            return BadLength;
        }
        remaining = length - headSize;
    }

    const int moved = qMin(remaining, queue.size());
    frame.append(queue.left(moved));
    queue.remove(0, moved);
    remaining -= moved;
    if (remaining > 0)
        return Incomplete;
    startFound = false;
    return Complete;
}

bool FrameAssembler::FindStart()
{
    int skipped = 0;
    while (queue.size() - skipped >= startSize && !(queue[skipped] == startByte0 && queue[skipped + 1] == startByte1))
        ++skipped;
    queue.remove(0, skipped);
    if (queue.size() < startSize)
        return false;
    frame = queue.left(startSize);
    queue.remove(0, startSize);
    remaining = 0;
    startFound = true;
    ++framesStarted;
    return true;
}

QByteArray FrameAssembler::TakeFrame()
{
    QByteArray taken;
    taken.swap(frame);
    return taken;
}

void FrameAssembler::Reset()
{
    queue.clear();
    frame.clear();
    startFound = false;
    remaining = 0;
    framesStarted = 0;
}
