/*
 * Cuts received bytes into frames and hands them to the answer's ParsePacket, at most one complete
 * frame per Run. Append queues stream bytes or whole datagrams and sheds the oldest beyond
 * backlogLimit. In stream mode head, startFound and frameLength hold the place between calls, so a
 * frame may arrive in pieces. A candidate that fails goes through FalseStart, which resumes the
 * search just behind its start bytes. Each error has a matching count in started, made beside it
 * or earlier by FindStart.
 */
#include "protocol/FrameAssembler.h"

#include <cstring>

namespace {

constexpr char startByte0 = char(0x01);
constexpr char startByte1 = char(0x80);
constexpr int startSize = 2;
constexpr int lengthSize = 2;
constexpr int headSize = startSize + lengthSize;

bool IsFrameLength(int length)
{
    return length >= Host::minFrameSize && length <= Host::maxReceivedFrameSize;
}

// The low byte comes first: 0x10 0x01 gives 0x0110, or 272. The caller must have checked that
// headSize bytes are there.
int LengthAt(const QByteArray &bytes, int start)
{
    return quint8(bytes[start + startSize]) | quint8(bytes[start + startSize + 1]) << 8;
}

bool IsWholeFrame(const QByteArray &bytes)
{
    // The size test comes first because the others index the head. The length field must equal the
    // datagram's size, so extra bytes behind a frame fail it as well.
    return bytes.size() >= headSize && bytes[0] == startByte0 && bytes[1] == startByte1 && LengthAt(bytes, 0) == bytes.size()
        && IsFrameLength(bytes.size());
}

}

void FrameAssembler::SetDatagrams(bool value)
{
    // Reset zeroes the counts too, and they have to outlive a change of mode; the queued bytes do
    // not.
    const Counts kept = counts;
    Reset();
    counts = kept;
    datagrams = value;
}

void FrameAssembler::Reset()
{
    buffer.clear();
    head = 0;
    startFound = false;
    frameLength = 0;
    countedTo = 0;
    junkBytes = 0;
    pendingDatagrams.clear();
    datagramBytes = 0;
    counts = Counts();
}

void FrameAssembler::Append(const QByteArray &bytes)
{
    if (datagrams) {
        AppendDatagram(bytes);
        return;
    }
    const int excess = Backlog() + bytes.size() - backlogLimit;
    int keptFrom = 0;
    if (excess > 0) {
        // Held bytes are older than arriving ones and go first. If the limit were 1000, with 900
        // held and 1200 arriving, the excess of 1100 would take all 900 and the first 200 new
        // bytes.
        const int held = qMin(excess, Backlog());
        keptFrom = excess - held;
        DropOldest(held, keptFrom);
    }
    Compact();
    buffer.append(bytes.constData() + keptFrom, bytes.size() - keptFrom);
}

void FrameAssembler::AppendDatagram(const QByteArray &datagram)
{
    pendingDatagrams << datagram;
    datagramBytes += datagram.size();
    // A datagram that alone exceeds the limit empties the queue, itself included.
    while (datagramBytes > backlogLimit) {
        datagramBytes -= pendingDatagrams.takeFirst().size();
        ++counts.started;
        ++counts.errors;
    }
}

void FrameAssembler::DropOldest(int held, int arriving)
{
    // Fixed before FalseStart moves head, or the drop would reach too far.
    const int to = head + held;
    // The frame begun there can no longer be whole.
    if (startFound)
        FalseStart(frameLength > 0 ? frameLength : headSize);
    // Bytes before countedTo already belong to a counted error, so they are left out here.
    const int uncounted = qMax(0, to - qMax(head, countedTo)) + arriving;
    // FalseStart skips two start bytes, so head may already be past the end of a one-byte drop.
    head = qMax(head, to);
    // Whatever else they held, each drop lost a frame's worth at least.
    const int frames = (uncounted + Host::maxReceivedFrameSize - 1) / Host::maxReceivedFrameSize;
    counts.errors += frames;
    counts.started += frames;
}

void FrameAssembler::Compact()
{
    // Moving the held bytes to the front only once the head has passed a whole backlog keeps the
    // cost of moving them below that of receiving them.
    if (head == 0 || (head < backlogLimit && head < buffer.size()))
        return;
    buffer.remove(0, head);
    // countedTo is a position in buffer, so it has to shift along with the bytes.
    countedTo = qMax(0, countedTo - head);
    head = 0;
}

bool FrameAssembler::HasQueued() const
{
    return datagrams ? !pendingDatagrams.isEmpty() : buffer.size() > head;
}

int FrameAssembler::Backlog() const
{
    return datagrams ? datagramBytes : buffer.size() - head;
}

FrameAssembler::Result FrameAssembler::Run(Host &answer)
{
    return datagrams ? RunDatagrams(answer) : RunStream(answer);
}

FrameAssembler::Result FrameAssembler::RunDatagrams(Host &answer)
{
    while (!pendingDatagrams.isEmpty()) {
        QByteArray datagram = pendingDatagrams.takeFirst();
        datagramBytes -= datagram.size();
        ++counts.started;
        if (!IsWholeFrame(datagram)) {
            ++counts.errors;
            continue;
        }
        // Counted by shape alone, before the parse, so one datagram can raise both packets and
        // errors.
        ++counts.packets;
        if (answer.ParsePacket(datagram) == Host::Parsed)
            return Complete;
        ++counts.errors;
    }
    return Incomplete;
}

FrameAssembler::Result FrameAssembler::RunStream(Host &answer)
{
    for (;;) {
        if (!startFound && !FindStart())
            return Incomplete;
        if (frameLength == 0) {
            // The length field may arrive a byte at a time.
            if (buffer.size() - head < headSize)
                return Incomplete;
            const int length = LengthAt(buffer, head);
            if (!IsFrameLength(length)) {
                FalseStart(headSize);
                continue;
            }
            frameLength = length;
        }
        if (buffer.size() - head < frameLength)
            return Incomplete;
        // The parser gets its own copy, so the buffer is intact for a new search if the parse
        // fails.
        QByteArray frame = buffer.mid(head, frameLength);
        ++counts.packets;
        if (answer.ParsePacket(frame) != Host::Parsed) {
            FalseStart(frameLength);
            continue;
        }
        head += frameLength;
        startFound = false;
        frameLength = 0;
        // Noise adds up only between good frames, so sparse noise on a working line does not grow
        // into an error.
        junkBytes = 0;
        return Complete;
    }
}

// Stops waiting for the rest of a begun frame. If a start declares 200 bytes and 100 are held, it
// becomes a false start, and the search through those 100 can uncover a whole frame behind it.
// Each round moves head forward, so the loop ends.
void FrameAssembler::DropIncomplete()
{
    while (startFound || FindStart()) {
        if (frameLength == 0 && buffer.size() - head >= headSize && IsFrameLength(LengthAt(buffer, head)))
            frameLength = LengthAt(buffer, head);
        // A whole frame is the next run's to take.
        if (frameLength > 0 && buffer.size() - head >= frameLength)
            return;
        FalseStart(frameLength > 0 ? frameLength : headSize);
    }
}

bool FrameAssembler::FindStart()
{
    const char *data = buffer.constData();
    const int size = buffer.size();
    // The last byte is not searched, as it has no follower to compare. In 01 01 80 the first 01
    // fails and the second matches.
    for (int at = head; at + 1 < size; ++at) {
        const void *found = std::memchr(data + at, startByte0, size_t(size - 1 - at));
        if (!found)
            break;
        at = int(static_cast<const char *>(found) - data);
        if (data[at + 1] == startByte1) {
            SkipTo(at);
            startFound = true;
            frameLength = 0;
            ++counts.started;
            return true;
        }
    }
    // A last byte that may open the start bytes waits for the one behind it.
    SkipTo(size > head && data[size - 1] == startByte0 ? size - 1 : size);
    return false;
}

// Moves only past the start bytes, since a real frame may begin inside the extent, and marks the
// extent as counted so that its bytes are not junk as well. A false start at 10 with extent 50
// sets head to 12 and countedTo to 60; if the next start is at 75, only 15 bytes count as junk.
void FrameAssembler::FalseStart(int extent)
{
    ++counts.errors;
    countedTo = qMax(countedTo, head + extent);
    head += startSize;
    startFound = false;
    frameLength = 0;
}

void FrameAssembler::SkipTo(int position)
{
    const int from = qMax(head, countedTo);
    if (position > from)
        CountJunk(position - from);
    head = position;
}

void FrameAssembler::CountJunk(int bytes)
{
    // Line noise before a frame is no error; a largest frame's worth of bytes that are no frame is.
    junkBytes += bytes;
    // The remainder carries over to the next call: two stretches of 0.6 of a largest frame make
    // one error and leave 0.2.
    const int frames = junkBytes / Host::maxReceivedFrameSize;
    junkBytes %= Host::maxReceivedFrameSize;
    counts.errors += frames;
    counts.started += frames;
}
