/*
 * Drives the emulator as a program would, over loopback UDP, with Host building the requests and
 * parsing the answers. Each row of the answers test arms one fault or handler, sends a request
 * with counter 1, waits until the emulator has logged it, then sends a plain request with counter
 * 2. The first answer back is checked field by field, and its counter helps tell which request got
 * through. Two smaller tests need no socket: which sender addresses are accepted, and how frames
 * are cut out of a byte stream.
 */
#include "protocol/Host.h"

#include "DeviceEmulator.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

namespace {

constexpr quint16 busAddress = 5;
constexpr quint16 absentAddress = 9;
constexpr quint16 stateCommand = 22;
constexpr quint16 silentCommand = 27;

// Kept in the table as int and cast back in the switch. AbsentDevice, Handler and SilentHandler
// arm nothing there: they change the address or the command of the first request instead.
enum Setup { Plain, WrongCounter, ForeignCommand, DropOne, Silence, AbsentDevice, Handler, SilentHandler };

// Stands where the program would: sends requests built by Host and parses the answers with it.
class Requester
{
public:
    explicit Requester(quint16 devicePort) : port(devicePort)
    {
        // Port 0 lets the system pick a free port, which the test later compares with the sender
        // port in the log.
        socket.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress);
    }

    void Send(quint16 address, quint32 counter, int command = 2)
    {
        Host request;
        request.MakePacket({packetItem(2, QByteArray(2, '\0'))}, command, address, 1, counter);
        socket.writeDatagram(request.GetRaw(), QHostAddress::LocalHost, port);
    }

    // The first answer to arrive, parsed.
    bool Receive(Host &answer)
    {
        // A datagram that came while QTRY_COMPARE ran the event loop is already pending, and
        // waitForReadyRead would wait for a further one, so the pending check goes first.
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(5000))
            return false;
        QByteArray frame = socket.receiveDatagram().data();
        return answer.ParsePacket(frame) == Host::Parsed;
    }

    QUdpSocket socket;
    quint16 port;
};

}

class tst_DeviceEmulator : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<quint32>("counter");
        QTest::addColumn<quint16>("command");
        QTest::addColumn<QByteArray>("item8");

        QTest::newRow("plain answer") << int(Plain) << quint32(1) << quint16(2) << QByteArray();
        QTest::newRow("wrong counter") << int(WrongCounter) << quint32(2) << quint16(2) << QByteArray();
        QTest::newRow("foreign command") << int(ForeignCommand) << quint32(1) << quint16(17) << QByteArray();
        // Here and in the silent and absent rows request 1 gets no answer, so the first one back
        // carries counter 2.
        QTest::newRow("first answer dropped") << int(DropOne) << quint32(2) << quint16(2) << QByteArray();
        QTest::newRow("silent, then speaking again") << int(Silence) << quint32(2) << quint16(2) << QByteArray();
        QTest::newRow("nobody at the first address") << int(AbsentDevice) << quint32(2) << quint16(2) << QByteArray();
        QTest::newRow("command handler") << int(Handler) << quint32(1) << stateCommand << QByteArray("state");
        QTest::newRow("handler that stays silent") << int(SilentHandler) << quint32(2) << quint16(2) << QByteArray();
    }

    // Two requests go out; the first answer that comes back shows what the faults did.
    void answers()
    {
        QFETCH(int, setup);
        QFETCH(quint32, counter);
        QFETCH(quint16, command);
        QFETCH(QByteArray, item8);
        DeviceEmulator emulator;
        emulator.AddDevice(busAddress);
        QVERIFY(emulator.ListenUdp());
        emulator.SetHandler(stateCommand, [](EmulatedDevice &, const EmulatorFrame &) {
            return std::optional<QList<EmulatorItem>>(QList<EmulatorItem>{{8, "state"}});
        });
        // An empty optional means no answer, so the first to arrive is the one to request 2.
        emulator.SetHandler(silentCommand, [](EmulatedDevice &, const EmulatorFrame &) { return std::optional<QList<EmulatorItem>>(); });
        Requester requester(emulator.UdpPort());

        switch (Setup(setup)) {
        case WrongCounter:
            emulator.WrongCounterNext();
            break;
        case ForeignCommand:
            emulator.ForeignCommandNext(17);
            break;
        case DropOne:
            emulator.DropAnswers(1);
            break;
        case Silence:
            emulator.SilenceFor(60000);
            break;
        default:
            break;
        }
        requester.Send(setup == AbsentDevice ? absentAddress : busAddress, 1,
                       setup == Handler ? stateCommand : setup == SilentHandler ? silentCommand : 2);
        // Requests are logged even when they go unanswered, so the log shows that request 1 was
        // handled; lifting the silence before that could let it be answered.
        QTRY_COMPARE(emulator.Log().size(), 1);
        if (setup == Silence)
            emulator.SilenceFor(0);
        requester.Send(busAddress, 2);
        QTRY_COMPARE(emulator.Log().size(), 2);

        Host answer;
        QVERIFY(requester.Receive(answer));
        QCOMPARE(answer.GetCounter(), counter);
        QCOMPARE(answer.GetValueByte(), quint8(1));
        QCOMPARE(answer.FindItem(1).value, quint16(0));
        QCOMPARE(answer.FindItem(3).value, command);
        // Address 5, low byte first.
        QCOMPARE(answer.FindItem(2).data, QByteArray::fromHex("0500"));
        QCOMPARE(answer.FindItem(8).data, item8);

        const DeviceEmulator::Request &first = emulator.Log().first();
        QCOMPARE(first.transport, DeviceEmulator::Transport::Udp);
        QCOMPARE(first.senderPort, requester.socket.localPort());
        QCOMPARE(first.frame.counter, quint32(1));
        QCOMPARE(first.frame.valueByte, quint8(1));
        QVERIFY(first.frame.markerMatched);
        QCOMPARE(first.frame.Item(2), QByteArray(2, '\0'));
    }

    void foreignAddressesRefused()
    {
        DeviceEmulator emulator;
        QVERIFY(!emulator.AnswerNextFrom(QHostAddress(QStringLiteral("10.0.0.1"))));
        QVERIFY(emulator.AnswerNextFrom(QHostAddress(QStringLiteral("127.0.0.2"))));
    }

    void streamCutting()
    {
        QRandomGenerator random(1);
        EmulatorFrame frame;
        frame.command = 2;
        frame.items << EmulatorItem{2, QByteArray(2, '\0')};
        const QByteArray bytes = frame.Build(random);
        // Four stray bytes, two whole frames and the start of a third. The frame must be longer
        // than 20 bytes, or the tail would already be complete.
        QByteArray stream = QByteArray::fromHex("550180ff") + bytes + bytes + bytes.left(20);
        // Cut removes the whole frames from the stream it is given and leaves the unfinished tail
        // there for the next call.
        const QList<QByteArray> frames = EmulatorFrame::Cut(stream);
        QCOMPARE(frames, QList<QByteArray>({bytes, bytes}));
        QCOMPARE(stream, bytes.left(20));
        stream += bytes.mid(20);
        QCOMPARE(EmulatorFrame::Cut(stream), QList<QByteArray>({bytes}));
        QVERIFY(stream.isEmpty());
    }
};

QTEST_MAIN(tst_DeviceEmulator)
#include "tst_DeviceEmulator.moc"
