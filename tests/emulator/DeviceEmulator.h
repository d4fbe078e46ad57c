#pragma once

#include "EmulatedDevice.h"
#include "EmulatorFrame.h"

#include "protocol/LinkPair.h"
#include "protocol/TimeSource.h"

#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QRandomGenerator>

#include <functional>
#include <optional>

class ByteLink;
class EmulatorPty;
class QUdpSocket;

// Devices on a bus at the far end of the link, for the tests: they take requests over UDP on the
// loopback address, over a pseudo-terminal or over an in-process pair, log them, and answer through
// a handler per command code, with faults injected on demand. Its waits (restarts, silences, pauses
// between pieces) run on a time source, the engine's manual clock in tests that run on one.
class DeviceEmulator : public QObject
{
    Q_OBJECT

public:
    enum class Transport { Udp, Pty, Pair };

    // The emulator stamps a request when its thread gets to it, which a loaded machine delays; a
    // wait measured between two requests may look this much shorter than it was (none on a manual
    // clock).
    static constexpr int receiptJitterMs = 30;

    struct Request
    {
        Transport transport = Transport::Udp;
        quint16 senderPort = 0;
        // Since the emulator was made.
        qint64 receivedMs = 0;
        EmulatorFrame frame;
    };

    // The items of the answer behind item 2, or nothing for a device that stays silent.
    using AnswerItems = std::optional<QList<EmulatorItem>>;
    using CommandHandler = std::function<AnswerItems(EmulatedDevice &device, const EmulatorFrame &request)>;
    // Sees each frame from the program first; a frame it takes reaches no device.
    using FrameTaker = std::function<bool(const EmulatorFrame &frame)>;

    explicit DeviceEmulator(QObject *parent = nullptr, TimeSource &clock = TimeSource::Real());
    ~DeviceEmulator() override;

    // A loopback address only; port 0 lets the system choose. Answers go to each request's sender.
    bool ListenUdp(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 UdpPort() const;
    // The slave's name for the program to open, empty on failure.
    QString OpenPty();
    void ClosePty();
    // The engine's end of an in-process pair to the emulator, for the engine to take over; as
    // datagrams the engine takes it for a UDP link.
    ByteLink *OpenPair(bool datagrams = false);
    // The pair breaks as a pulled cable would.
    void BreakPair();

    EmulatedDevice &AddDevice(quint16 address);
    // A device that answers only by its twelve-byte ID: requests to 0xFFFF with that ID in item 29,
    // and the call to all such devices (0xFFFF without an ID), which every one of them answers.
    EmulatedDevice &AddIdDevice(const QByteArray &id);
    // The devices go, with what was logged and the faults still to come, and the answers' bytes start
    // over: the emulator as new, but for its links, handlers and clock.
    void Clear();
    // Commands without a handler get the plain answer: item 2 alone.
    void SetHandler(quint16 command, CommandHandler handler);
    CommandHandler Handler(quint16 command) const { return handlers.value(command); }
    void SetFrameTaker(FrameTaker taker) { frameTaker = std::move(taker); }

    // Console master mode: a frame of the emulated bus master to the program, sent where the
    // program's last frame came from, or over the pseudo-terminal.
    void SendToProgram(const EmulatorFrame &frame);
    // A request of the emulated bus master to its devices: those it reaches answer it, and the
    // program hears their answers as on a shared line.
    void Overhear(const EmulatorFrame &request);

    TimeSource &Clock() const { return clock; }

    const QList<Request> &Log() const { return log; }
    // On the clock of the log's receipt times.
    qint64 Elapsed() const { return clock.NowMs() - startMs; }
    int BadFrames() const { return badFrames; }

    // Faults, each for the answers that follow.
    void DropAnswers(int count) { dropCount = count; }
    void SilenceFor(int ms) { silentUntilMs = Elapsed() + ms; }
    void PatchNextAnswer(int offset, const QByteArray &bytes);
    void CorruptNextAnswer(int offset) { next.corruptOffset = offset; }
    void WrongCounterNext() { next.wrongCounter = true; }
    // A value byte other than the requests' own tells the program not to check the counter.
    void ValueByteNext(quint8 value) { next.valueByte = value; }
    void ForeignCommandNext(quint16 command) { next.foreignCommand = command; }
    // Cut before each of the given offsets, written with a pause between the pieces.
    void SplitNextAnswer(const QList<int> &cuts, int pauseMs);
    // Copies of the next answer, each a frame of its own, in one write or in writes back to back.
    void GlueNextAnswer(int copies);
    void RepeatNextAnswer(int copies);
    void JunkBeforeNextAnswer(const QByteArray &junk) { next.junk = junk; }
    // UDP: the next answer leaves from another loopback address; false for any other address.
    bool AnswerNextFrom(const QHostAddress &address);
    // A line that does not fall quiet: the given count of pieces to the program, perTurn of them
    // back to back every pauseMs, each made when its turn comes (so that megabytes need not be held
    // at once). A turn that comes late catches up, so that the rate holds on a busy machine.
    void Flood(int count, int pauseMs, const std::function<QByteArray(int index)> &piece, int perTurn = 1);

signals:
    void RequestLogged();

private:
    struct Peer
    {
        Transport transport = Transport::Udp;
        QHostAddress address;
        quint16 port = 0;
    };

    // How the next answer leaves; back to plain after each answer.
    struct NextAnswer
    {
        QByteArray patch;
        int patchOffset = 0;
        int corruptOffset = -1;
        bool wrongCounter = false;
        std::optional<quint8> valueByte;
        std::optional<quint16> foreignCommand;
        QList<int> cuts;
        int pauseMs = 0;
        int copies = 1;
        bool glued = true;
        QByteArray junk;
        QHostAddress foreignSender;
    };

    void ReadDatagrams();
    void Take(QByteArray &stream, const Peer &peer);
    void Dispatch(const EmulatorFrame &request, const Peer &peer);
    // The devices that a request reaches.
    QList<EmulatedDevice *> Addressees(const EmulatorFrame &request);
    void Answer(const EmulatorFrame &request, EmulatedDevice &device, const QList<EmulatorItem> &items, const Peer &peer);
    QList<QByteArray> Shape(const EmulatorFrame &answer);
    void Write(QList<QByteArray> chunks, int pauseMs, const Peer &peer, const QHostAddress &from);
    void WriteChunk(const QByteArray &chunk, const Peer &peer, const QHostAddress &from);
    void FloodFrom(int index, int count, int pauseMs, const std::function<QByteArray(int index)> &piece, int perTurn, qint64 fromMs,
                   const Peer &to);
    bool IsAway(EmulatedDevice &device) const;

    QUdpSocket *udp = nullptr;
    EmulatorPty *pty = nullptr;
    QByteArray ptyStream;
    LinkPair::End *pairEnd = nullptr;
    QByteArray pairStream;
    Peer program;
    QMap<quint16, EmulatedDevice> devices;
    QMap<QByteArray, EmulatedDevice> idDevices;
    QHash<quint16, CommandHandler> handlers;
    FrameTaker frameTaker;
    QList<Request> log;
    TimeSource &clock;
    const qint64 startMs;
    int badFrames = 0;
    int dropCount = 0;
    qint64 silentUntilMs = 0;
    NextAnswer next;
    // Seeded, so that every run sends the same answer bytes.
    static constexpr quint32 seed = 0x4B37;
    QRandomGenerator random{seed};
};
