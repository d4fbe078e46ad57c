#include "protocol/FrameAssembler.h"

namespace {

constexpr char startByte0 = char(0x01);
constexpr char startByte1 = char(0x80);
constexpr int startSize = 2;
constexpr int lengthSize = 2;
constexpr int headSize = startSize + lengthSize;

}

FrameAssembler::Result FrameAssembler::Run(Host &answer)
{
    if (!startFound && !FindStart())
        return Incomplete;

    if (frame.size() < headSize) {
        // The length field may arrive a byte at a time.
        if (queue.size() < lengthSize)
            return Incomplete;
        const int length = quint8(queue[0]) | quint8(queue[1]) << 8;
        if (length < Host::minFrameSize || length > Host::maxReceivedFrameSize) {
            FalseStart();
            return BadLength;
        }
        frame.append(queue.left(lengthSize));
        queue.remove(0, lengthSize);
        remaining = length - headSize;
    }

    const int moved = qMin(remaining, queue.size());
    frame.append(queue.left(moved));
    queue.remove(0, moved);
    remaining -= moved;
    if (remaining > 0)
        return Incomplete;
    if (answer.ParsePacket(frame) != Host::Parsed) {
        FalseStart();
        return BadFrame;
    }
    startFound = false;
    frame.clear();
    return Complete;
}

bool FrameAssembler::DropIncomplete()
{
    if (!startFound)
        return false;
    FalseStart();
    return true;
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

void FrameAssembler::FalseStart()
{
    queue.prepend(frame.mid(startSize));
    frame.clear();
    startFound = false;
    remaining = 0;
}

void FrameAssembler::Reset()
{
    queue.clear();
    frame.clear();
    startFound = false;
    remaining = 0;
    framesStarted = 0;
}
