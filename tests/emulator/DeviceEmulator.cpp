/*
 * Plays the devices at the far end of the program's link. Bytes from a UDP socket, a
 * pseudo-terminal or an in-process pair go through Take, which cuts them into frames and logs
 * them; Dispatch runs the handler for each addressed device, and Answer, Shape and Write turn the
 * handler's items into bytes for the peer that asked. The last peer heard stays in program, where
 * frames sent without a request go. Faults gather in next and are used up by one answer, so a test
 * sets them before the request arrives.
 */
#include "DeviceEmulator.h"

#include "EmulatorPty.h"

#include <QNetworkDatagram>

#include <QUdpSocket>

#include <algorithm>

namespace {

constexpr quint16 deviceAddressItem = 2;
constexpr quint16 idItem = 29;
constexpr quint16 allIdDevices = 0xFFFF;

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

}

DeviceEmulator::DeviceEmulator(QObject *parent, TimeSource &clock) : QObject(parent), clock(clock), startMs(clock.NowMs())
{
}

DeviceEmulator::~DeviceEmulator() = default;

// A repeated call replaces the socket. After a failure the new, unbound socket stays, so UdpPort
// gives 0.
bool DeviceEmulator::ListenUdp(quint16 port, const QHostAddress &address)
{
    delete udp;
    udp = new QUdpSocket(this);
    // Devices that take any password: never on a network.
    if (!address.isLoopback() || !udp->bind(address, port, QUdpSocket::DontShareAddress))
        return false;
    connect(udp, &QUdpSocket::readyRead, this, &DeviceEmulator::ReadDatagrams);
    return true;
}

quint16 DeviceEmulator::UdpPort() const
{
    return udp ? udp->localPort() : 0;
}

// Replaces an earlier terminal and drops its half-received bytes. program points here at once, so
// that SendToProgram has a destination before the program has sent anything.
QString DeviceEmulator::OpenPty()
{
    delete pty;
    pty = new EmulatorPty(this);
    ptyStream.clear();
    program = Peer{Transport::Pty, {}, 0};
    if (!pty->Open())
        return {};
    // ptyStream persists between arrivals, because a terminal delivers bytes without regard to
    // where a frame ends.
    connect(pty, &EmulatorPty::Received, this, [this](const QByteArray &bytes) {
        ptyStream.append(bytes);
        Take(ptyStream, Peer{Transport::Pty, {}, 0});
    });
    return pty->SlaveName();
}

void DeviceEmulator::ClosePty()
{
    if (pty)
        pty->Close();
}

// The emulator keeps the second end as its child and hands the first to the caller. An earlier
// pair's end is deleted, along with the bytes it had gathered.
ByteLink *DeviceEmulator::OpenPair(bool datagrams)
{
    delete pairEnd;
    const LinkPair pair(clock, datagrams);
    pairEnd = pair.second;
    pairEnd->setParent(this);
    pairStream.clear();
    program = Peer{Transport::Pair, {}, 0};
    connect(pairEnd, &ByteLink::BytesArrived, this, [this](const QByteArray &bytes) {
        pairStream.append(bytes);
        Take(pairStream, Peer{Transport::Pair, {}, 0});
    });
    return pair.first;
}

void DeviceEmulator::BreakPair()
{
    if (pairEnd)
        pairEnd->Break();
}

// Adding an address again returns the device as it stands: operator[] creates an entry just where
// there is none.
EmulatedDevice &DeviceEmulator::AddDevice(quint16 address)
{
    EmulatedDevice &device = devices[address];
    device.address = address;
    return device;
}

EmulatedDevice &DeviceEmulator::AddIdDevice(const QByteArray &id)
{
    EmulatedDevice &device = idDevices[id];
    device.address = allIdDevices;
    device.id = id;
    return device;
}

void DeviceEmulator::Clear()
{
    devices.clear();
    idDevices.clear();
    log.clear();
    badFrames = 0;
    dropCount = 0;
    silentUntilMs = 0;
    next = NextAnswer();
    random.seed(seed);
}

void DeviceEmulator::SetHandler(quint16 command, CommandHandler handler)
{
    handlers.insert(command, std::move(handler));
}

// Goes past Answer, so drops, silences and the faults in next neither touch this frame nor get
// used up by it.
void DeviceEmulator::SendToProgram(const EmulatorFrame &frame)
{
    Write({frame.Build(random)}, 0, program, {});
}

// Unlike a frame read from a link, this one is neither logged nor offered to frameTaker.
void DeviceEmulator::Overhear(const EmulatorFrame &request)
{
    Dispatch(request, program);
}

void DeviceEmulator::PatchNextAnswer(int offset, const QByteArray &bytes)
{
    next.patchOffset = offset;
    next.patch = bytes;
}

void DeviceEmulator::SplitNextAnswer(const QList<int> &cuts, int pauseMs)
{
    next.cuts = cuts;
    next.pauseMs = pauseMs;
}

void DeviceEmulator::GlueNextAnswer(int copies)
{
    next.copies = qMax(1, copies);
    next.glued = true;
}

void DeviceEmulator::RepeatNextAnswer(int copies)
{
    next.copies = qMax(1, copies);
    next.glued = false;
}

bool DeviceEmulator::AnswerNextFrom(const QHostAddress &address)
{
    if (!address.isLoopback())
        return false;
    next.foreignSender = address;
    return true;
}

void DeviceEmulator::Flood(int count, int pauseMs, const std::function<QByteArray(int index)> &piece, int perTurn)
{
    FloodFrom(0, count, pauseMs, piece, qMax(1, perTurn), clock.NowMs(), program);
}

void DeviceEmulator::FloodFrom(int index, int count, int pauseMs, const std::function<QByteArray(int index)> &piece, int perTurn,
                               qint64 fromMs, const Peer &to)
{
    // The pieces due follow from the time since the start, not from the turns taken. With pauseMs
    // 10 and perTurn 2, a turn at 35 ms gives (3 + 1) * 2 = 8, so one that has sent 2 pieces sends
    // 6 more.
    const qint64 scheduled = pauseMs > 0 ? ((clock.NowMs() - fromMs) / pauseMs + 1) * perTurn : index + perTurn;
    // At least one piece goes out per turn, so the flood advances even when the clock has not, and
    // never more than count.
    const int due = int(qMin<qint64>(count, qMax<qint64>(index + 1, scheduled)));
    for (; index < due; ++index)
        WriteChunk(piece(index), to, {});
    // Captured by value: piece and to must outlive this call, and a later change of program does
    // not redirect a running flood.
    if (index < count)
        clock.After(pauseMs, this, [=] { FloodFrom(index, count, pauseMs, piece, perTurn, fromMs, to); });
}

// Each datagram gets a stream of its own, so bytes left over from one never join the next.
void DeviceEmulator::ReadDatagrams()
{
    while (udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp->receiveDatagram();
        QByteArray stream = datagram.data();
        Take(stream, Peer{Transport::Udp, datagram.senderAddress(), quint16(datagram.senderPort())});
    }
}

void DeviceEmulator::Take(QByteArray &stream, const Peer &peer)
{
    for (const QByteArray &bytes : EmulatorFrame::Cut(stream)) {
        Request request;
        if (!EmulatorFrame::Parse(bytes, request.frame)) {
            ++badFrames;
            continue;
        }
        // Set after parsing, so a bad frame does not change where unrequested frames go.
        program = peer;
        request.transport = peer.transport;
        request.senderPort = peer.port;
        request.receivedMs = Elapsed();
        // Logged before frameTaker and the handlers run, so that both, and the listeners of
        // RequestLogged, find the request in the log.
        log << request;
        emit RequestLogged();
        if (!frameTaker || !frameTaker(request.frame))
            Dispatch(request.frame, peer);
    }
}

void DeviceEmulator::Dispatch(const EmulatorFrame &request, const Peer &peer)
{
    for (EmulatedDevice *device : Addressees(request)) {
        // A restarting device hears nothing.
        if (IsAway(*device))
            continue;
        const CommandHandler handler = handlers.value(request.command);
        // An empty optional means silence; an empty list still gives an answer, with item 2 alone.
        const AnswerItems items = handler ? handler(*device, request) : AnswerItems(QList<EmulatorItem>());
        // The handler just raises the flag. The absence starts here, on the emulator's clock, and
        // the answer below still leaves: a restart at 1000 ms with restartMs 300 mutes the device
        // until 1300.
        if (device->restarting) {
            device->restarting = false;
            device->awayUntilMs = Elapsed() + device->restartMs;
        }
        if (items)
            Answer(request, *device, *items, peer);
    }
}

// A bus address reaches one device at most. 0xFFFF reaches the ID devices: all of them without
// item 29, else the one whose ID matches, and nobody if none does.
QList<EmulatedDevice *> DeviceEmulator::Addressees(const EmulatorFrame &request)
{
    QList<EmulatedDevice *> addressees;
    if (request.address != allIdDevices) {
        const auto device = devices.find(request.address);
        if (device != devices.end())
            addressees << &*device;
        return addressees;
    }
    const QByteArray id = request.Item(idItem);
    for (EmulatedDevice &device : idDevices)
        if (!request.HasItem(idItem) || device.id == id)
            addressees << &device;
    return addressees;
}

void DeviceEmulator::Answer(const EmulatorFrame &request, EmulatedDevice &device, const QList<EmulatorItem> &items, const Peer &peer)
{
    // A dropped or silenced answer returns before next is read, so its faults wait for the first
    // answer that really leaves.
    if (dropCount > 0) {
        --dropCount;
        return;
    }
    if (Elapsed() < silentUntilMs)
        return;

    EmulatorFrame answer;
    answer.address = 0;
    answer.counter = request.counter + (next.wrongCounter ? 1 : 0);
    answer.valueByte = next.valueByte.value_or(request.valueByte);
    answer.command = next.foreignCommand.value_or(request.command);
    answer.items << EmulatorItem{deviceAddressItem, Le16(device.address)} << items;
    // A device known by its ID alone names itself by it in every answer.
    const bool named = std::any_of(items.begin(), items.end(), [](const EmulatorItem &item) { return item.type == idItem; });
    if (device.address == allIdDevices && !named)
        answer.items << EmulatorItem{idItem, device.id};

    // Pause and sender are copied, and Shape is run, before next is reset; the reset would wipe
    // all three.
    const int pauseMs = next.pauseMs;
    const QHostAddress from = next.foreignSender;
    const QList<QByteArray> chunks = Shape(answer);
    next = NextAnswer();
    Write(chunks, pauseMs, peer, from);
}

// Patch and corruption offsets count from the frame's start, the cuts from the start of the junk.
// They change the first copy alone, after Build has finished its bytes. Cuts apply to a single
// copy only.
QList<QByteArray> DeviceEmulator::Shape(const EmulatorFrame &answer)
{
    QList<QByteArray> frames;
    for (int i = 0; i < next.copies; ++i)
        frames << answer.Build(random);
    QByteArray &first = frames[0];
    if (!next.patch.isEmpty())
        first.replace(next.patchOffset, next.patch.size(), next.patch);
    // Inverting all bits guarantees a changed byte, whatever it held: 0x0F becomes 0xF0.
    if (next.corruptOffset >= 0 && next.corruptOffset < first.size())
        first[next.corruptOffset] = char(first[next.corruptOffset] ^ 0xFF);
    first.prepend(next.junk);
    if (next.copies > 1)
        return next.glued ? QList<QByteArray>{frames.join()} : frames;

    // Cuts must ascend. Cuts 3 and 7 in ten bytes give pieces of 3, 4 and 3.
    QList<QByteArray> chunks;
    int from = 0;
    for (const int cut : next.cuts) {
        chunks << first.mid(from, cut - from);
        from = cut;
    }
    chunks << first.mid(from);
    return chunks;
}

// A pause ends the call, and the timer resumes with the remaining chunks. Nothing blocks
// meanwhile, so other writes can fall between two pieces.
void DeviceEmulator::Write(QList<QByteArray> chunks, int pauseMs, const Peer &peer, const QHostAddress &from)
{
    while (!chunks.isEmpty()) {
        WriteChunk(chunks.takeFirst(), peer, from);
        if (pauseMs > 0 && !chunks.isEmpty()) {
            clock.After(pauseMs, this, [=] { Write(chunks, pauseMs, peer, from); });
            return;
        }
    }
}

void DeviceEmulator::WriteChunk(const QByteArray &chunk, const Peer &peer, const QHostAddress &from)
{
    if (peer.transport == Transport::Pty) {
        if (pty)
            pty->Write(chunk);
        return;
    }
    if (peer.transport == Transport::Pair) {
        if (pairEnd)
            pairEnd->Write(chunk);
        return;
    }
    if (!udp)
        return;
    if (from.isNull()) {
        udp->writeDatagram(chunk, peer.address, peer.port);
        return;
    }
    // A short-lived socket bound to the other address gives the datagram its foreign sender; the
    // port is the system's choice.
    QUdpSocket foreign;
    if (foreign.bind(from, 0))
        foreign.writeDatagram(chunk, peer.address, peer.port);
}

// Two clocks count here: silentUntil runs in real time, awayUntilMs on the time source. A default
// QDeadlineTimer has already expired, so a new device is present.
bool DeviceEmulator::IsAway(EmulatedDevice &device) const
{
    return !device.silentUntil.hasExpired() || Elapsed() < device.awayUntilMs;
}
