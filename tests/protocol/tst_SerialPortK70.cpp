/*
 * Runs the engine behind EngineInThread against a DeviceEmulator, over a pseudo-terminal or over
 * UDP, and checks what comes back. A test adds a device and opens the emulator's end first, opens
 * the engine on that port, arms a fault where one is wanted, then sends a request. Results gather
 * in run.starts, one entry per attempt to open, in run.serialErrors, and in run.events, as strings
 * made of P for packets, E for errors or L for lost percentage and a number. Answers arrive
 * asynchronously, so events are polled with QTRY_COMPARE. Two smaller tests call IsDeviceDatagram
 * and SerialLink::Breaks directly.
 */
#include "protocol/DeviceDatagram.h"
#include "protocol/SerialLink.h"

#include "DeviceEmulator.h"
#include "EngineInThread.h"

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

namespace {

// The plain answer of the emulator is one 48-byte frame.
constexpr int answerSize = 48;
constexpr quint16 busAddress = 5;

// Builds the entry run.starts is expected to hold for one attempt: the error as an int, whether
// the link opened, and whether it is Ethernet. framer reads the open flag back by its index, 1, so
// the order matters.
QVariantList Started(QSerialPort::SerialPortError error, bool state, bool asEthernet)
{
    return {int(error), state, asEthernet};
}

// Passed through an int column of framer_data and cast back in framer, since an int column needs
// no metatype declaration.
enum AnswerShape { Whole, Junk, ThreeWrites, SplitInLengthField, TwoGlued, TwoBackToBack, Length520ThenGood, CorruptCrc };

// Arms the emulator for its next answer, so it has to run before the request that draws that
// answer. Whole arms nothing and leaves the plain 48-byte frame.
void ShapeNextAnswer(DeviceEmulator &emulator, AnswerShape shape)
{
    switch (shape) {
    case Whole:
        break;
    case Junk:
        emulator.JunkBeforeNextAnswer(QByteArray::fromHex("5501"));
        break;
    case ThreeWrites:
        // Cuts at offsets 16 and 32 make three pieces of 16 bytes; over UDP they become three
        // datagrams, which is why that row expects E3.
        emulator.SplitNextAnswer({16, 32}, 20);
        break;
    case SplitInLengthField:
        // The length is the two bytes at offsets 2 and 3, so a cut after 3 bytes parts its low
        // byte from its high byte: pieces of 3 and 45 bytes.
        emulator.SplitNextAnswer({3}, 20);
        break;
    case TwoGlued:
        emulator.GlueNextAnswer(2);
        break;
    case TwoBackToBack:
        emulator.RepeatNextAnswer(2);
        break;
    case Length520ThenGood:
        emulator.GlueNextAnswer(2);
        // The bytes 08 02, low byte first, are 0x0208 = 520 in the length field. One of the two
        // glued frames keeps its true length, so the serial row expects one packet and one error.
        emulator.PatchNextAnswer(2, QByteArray::fromHex("0802"));
        break;
    case CorruptCrc:
        // Offset 47, the last byte: the length stays right, so the frame is taken as complete and
        // then fails on its CRC.
        emulator.CorruptNextAnswer(answerSize - 1);
        break;
    }
}

}

class tst_SerialPortK70 : public QObject
{
    Q_OBJECT

private slots:
    void serialLinkOpensAndCloses()
    {
        DeviceEmulator emulator;
        emulator.AddDevice(busAddress);
        const QString slave = emulator.OpenPty();
        QVERIFY(!slave.isEmpty());
        EngineInThread run;

        run.OpenSerial(slave);
        QCOMPARE(run.starts, QList<QVariantList>{Started(QSerialPort::NoError, true, false)});
        run.Request(busAddress, 7);
        // The three reports of one good answer, in this order. The exact comparison also catches a
        // report too many.
        QTRY_COMPARE(run.events, QStringList({"P1", "E0", "L0"}));
        QCOMPARE(emulator.Log().size(), 1);
        const EmulatorFrame &request = emulator.Log().first().frame;
        QCOMPARE(request.address, busAddress);
        QCOMPARE(request.command, quint16(2));
        QCOMPARE(request.counter, quint32(7));
        QCOMPARE(request.Item(2), QByteArray(2, '\0'));

        run.Close();
        // Closing is not an attempt to open, so it adds no entry.
        QCOMPARE(run.starts.size(), 1);
        QCOMPARE(run.serialErrors, 0);
        // The port was released: it opens again.
        run.OpenSerial(slave);
        QCOMPARE(run.starts.last(), Started(QSerialPort::NoError, true, false));
    }

    // A path that does not exist must give exactly one failed start with DeviceNotFoundError, not
    // silence.
    void serialPortMissing()
    {
        EngineInThread run;
        run.OpenSerial(QStringLiteral("/dev/k70-no-such-port"));
        QCOMPARE(run.starts, QList<QVariantList>{Started(QSerialPort::DeviceNotFoundError, false, false)});
    }

    void udpBindsTheFirstFreePort_data()
    {
        QTest::addColumn<int>("held");
        QTest::newRow("device's port taken by the device") << 0;
        QTest::newRow("next port held too") << 1;
        // Twenty ports are tried, P to P + 19. The device has P and the holders take the other 19,
        // so none is left.
        QTest::newRow("all twenty held") << 19;
    }

    // The emulator holds the device port P itself, so the engine sends from P + 1 + held to P.
    void udpBindsTheFirstFreePort()
    {
        QFETCH(int, held);
        DeviceEmulator emulator;
        emulator.AddDevice(busAddress);
        QVERIFY(emulator.ListenUdp());
        const quint16 port = emulator.UdpPort();
        // Declared before run, so the sockets outlive the engine and keep their ports to the end
        // of the test.
        QList<QSharedPointer<QUdpSocket>> holders;
        for (int i = 1; i <= held; ++i) {
            holders << QSharedPointer<QUdpSocket>::create();
            // DontShareAddress makes a second bind to the port fail; with sharing, the engine
            // could get a held port and the expected sender port would be wrong.
            QVERIFY(holders.last()->bind(QHostAddress::LocalHost, quint16(port + i), QUdpSocket::DontShareAddress));
        }
        EngineInThread run;

        run.OpenUdp(port);
        if (held == 19) {
            QCOMPARE(run.starts, QList<QVariantList>{Started(QSerialPort::OpenError, false, true)});
            return;
        }
        QCOMPARE(run.starts, QList<QVariantList>{Started(QSerialPort::NoError, true, true)});
        run.Request(busAddress, 1);
        QTRY_COMPARE(run.events, QStringList({"P1", "E0", "L0"}));
        QCOMPARE(emulator.Log().size(), 1);
        // With held = 1 the ports P and P + 1 are taken and the request comes from P + 2. The sum
        // is an int, hence the cast.
        QCOMPARE(int(emulator.Log().first().senderPort), port + 1 + held);

        run.Close();
        QCOMPARE(run.starts.size(), 1);
        run.OpenUdp(port);
        QCOMPARE(run.starts.last(), Started(QSerialPort::NoError, true, true));
    }

    // Each row gives the last P, E and L reports for one answer shape over one transport. The same
    // bytes can count differently: a serial line is one stream in which frames are searched for,
    // while a datagram stands alone.
    void framer_data()
    {
        QTest::addColumn<bool>("udp");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("counts");

        const QStringList one = {"P1", "E0", "L0"};
        const QStringList two = {"P2", "E0", "L0"};
        // A frame with a wrong CRC counts as a packet and as an error: 1 error for 1 frame started
        // is 100 percent.
        const QStringList corrupt = {"P1", "E1", "L100"};
        // A datagram is framed on its own: one that is not one whole frame is one error.
        const QStringList notOneFrame = {"P0", "E1", "L100"};
        QTest::newRow("serial: whole") << false << int(Whole) << one;
        // On the stream the two junk bytes are skipped without an error or a started frame.
        QTest::newRow("serial: junk before") << false << int(Junk) << one;
        QTest::newRow("serial: split in three") << false << int(ThreeWrites) << one;
        QTest::newRow("serial: split in the length field") << false << int(SplitInLengthField) << one;
        QTest::newRow("serial: two glued") << false << int(TwoGlued) << two;
        QTest::newRow("serial: two back to back") << false << int(TwoBackToBack) << two;
        // Two frames are started, one is dropped for its length and one is good: 1 error of 2 is
        // L50, and the dropped one is not in P.
        QTest::newRow("serial: length 520, then a good frame") << false << int(Length520ThenGood) << QStringList{"P1", "E1", "L50"};
        QTest::newRow("serial: corrupt CRC") << false << int(CorruptCrc) << corrupt;
        QTest::newRow("udp: whole") << true << int(Whole) << one;
        QTest::newRow("udp: junk before") << true << int(Junk) << notOneFrame;
        QTest::newRow("udp: split in three") << true << int(ThreeWrites) << QStringList{"P0", "E3", "L100"};
        // Two datagrams, neither of them a whole frame, give two errors.
        QTest::newRow("udp: split in the length field") << true << int(SplitInLengthField) << QStringList{"P0", "E2", "L100"};
        QTest::newRow("udp: two glued") << true << int(TwoGlued) << notOneFrame;
        // Two answers in datagrams of their own, unlike the glued pair that shares one.
        QTest::newRow("udp: two back to back") << true << int(TwoBackToBack) << two;
        QTest::newRow("udp: length 520, then a good frame") << true << int(Length520ThenGood) << notOneFrame;
        QTest::newRow("udp: corrupt CRC") << true << int(CorruptCrc) << corrupt;
    }

    // What the line-state panel shows in the end; the first error comes with a packet count.
    void framer()
    {
        QFETCH(bool, udp);
        QFETCH(int, shape);
        QFETCH(QStringList, counts);
        DeviceEmulator emulator;
        emulator.AddDevice(busAddress);
        EngineInThread run;
        if (udp) {
            QVERIFY(emulator.ListenUdp());
            run.OpenUdp(emulator.UdpPort());
        } else {
            run.OpenSerial(emulator.OpenPty());
        }
        QCOMPARE(run.starts.size(), 1);
        // Stops here if the link did not open, as no answer could come.
        QVERIFY(run.starts.first().at(1).toBool());

        ShapeNextAnswer(emulator, AnswerShape(shape));
        run.Request(busAddress, 3);
        // Picks the latest report of each kind, as two frames can report twice, for instance P1
        // and then P2.
        const auto shown = [&run] {
            QStringList last;
            for (const char *kind : {"^P", "^E", "^L"}) {
                const QStringList reports = run.events.filter(QRegularExpression(kind));
                // With no report yet the index is -1, for which value gives an empty string
                // instead of failing an assertion, so the polling can go on.
                last << reports.value(reports.size() - 1);
            }
            return last;
        };
        QTRY_COMPARE(shown(), counts);
        // The counts could match for a moment and then go on rising. An empty call goes through
        // the engine before the second look, to give later reports the chance to show up.
        run.Call([] {});
        QCOMPARE(shown(), counts);
        QVERIFY(run.events.first().startsWith('P'));
    }

    // The first answer comes from a second loopback address and must leave no trace; the second
    // request shows that the link still works.
    void foreignSenderIgnored()
    {
        DeviceEmulator emulator;
        emulator.AddDevice(busAddress);
        QVERIFY(emulator.ListenUdp());
        EngineInThread run;
        run.OpenUdp(emulator.UdpPort());

        QVERIFY(emulator.AnswerNextFrom(QHostAddress(QStringLiteral("127.0.0.2"))));
        run.Request(busAddress, 1);
        // The ignored answer yields no event to wait for, so the emulator's log tells that the
        // first request arrived.
        QTRY_COMPARE(emulator.Log().size(), 1);
        run.Request(busAddress, 2);
        // P1 and not P2, with E0: the foreign datagram was counted neither as a packet nor as an
        // error.
        QTRY_COMPARE(run.events, QStringList({"P1", "E0", "L0"}));
        QCOMPARE(emulator.Log().size(), 2);
    }

    void deviceDatagram_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("destinationPort");
        QTest::addColumn<bool>("taken");
        QTest::newRow("device to the bound port") << "127.0.0.1" << 708 << true;
        QTest::newRow("foreign sender") << "127.0.0.2" << 708 << false;
        QTest::newRow("foreign local port") << "127.0.0.1" << 709 << false;
        // -1 is what QNetworkDatagram gives when no destination is set; the sender alone then
        // decides.
        QTest::newRow("local port not reported") << "127.0.0.1" << -1 << true;
        // Plain equality of QHostAddress holds a mapped IPv6 address to differ from its IPv4 form,
        // so the check has to convert before it compares.
        QTest::newRow("device as a mapped IPv6 address") << "::ffff:127.0.0.1" << 708 << true;
    }

    void deviceDatagram()
    {
        QFETCH(QString, sender);
        QFETCH(int, destinationPort);
        QFETCH(bool, taken);
        QNetworkDatagram datagram;
        datagram.setSender(QHostAddress(sender), 703);
        if (destinationPort >= 0)
            datagram.setDestination(QHostAddress::LocalHost, quint16(destinationPort));
        // Checks the row's own setup: an unset destination must read back as -1.
        QCOMPARE(datagram.destinationPort(), destinationPort);
        QCOMPARE(IsDeviceDatagram(datagram, QHostAddress(QStringLiteral("127.0.0.1")), 708), taken);
    }

    // Losing the other end while open must be reported once and must close the link by itself; no
    // Close is called here.
    void serialErrorClosesTheLink()
    {
        DeviceEmulator emulator;
        EngineInThread run;
        run.OpenSerial(emulator.OpenPty());
        QCOMPARE(run.starts.size(), 1);

        emulator.ClosePty();
        QTRY_COMPARE(run.serialErrors, 1);
        // The failure goes to serialErrors and not into starts as a failed open.
        QCOMPARE(run.starts.size(), 1);
        // The port object is free again: had the link stayed open, this would be refused.
        run.OpenSerial(emulator.OpenPty());
        QCOMPARE(run.starts.last(), Started(QSerialPort::NoError, true, false));
        QCOMPARE(run.serialErrors, 1);
    }

    // A write that ran out of time does not mean the port is gone, so it must not close the link
    // as a read failure does.
    void serialReportsThatBreakTheLink_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("no error") << int(QSerialPort::NoError) << false;
        QTest::newRow("write wait ran out") << int(QSerialPort::TimeoutError) << false;
        QTest::newRow("resource gone") << int(QSerialPort::ResourceError) << true;
        QTest::newRow("read failed") << int(QSerialPort::ReadError) << true;
        QTest::newRow("unknown") << int(QSerialPort::UnknownError) << true;
    }

    void serialReportsThatBreakTheLink()
    {
        QFETCH(int, error);
        QFETCH(bool, breaks);
        QCOMPARE(SerialLink::Breaks(QSerialPort::SerialPortError(error)), breaks);
    }

    // Counts run on across frames until SetDefault; the lost percentage is errors per frame started.
    void countersAndLostPercent()
    {
        DeviceEmulator emulator;
        emulator.AddDevice(busAddress);
        EngineInThread run;
        run.OpenSerial(emulator.OpenPty());

        run.Request(busAddress, 1);
        QTRY_COMPARE(run.events, QStringList({"P1", "E0", "L0"}));
        // The length 520 gets this frame dropped before it counts as a packet: no P report
        // follows, and 1 error of 2 frames started gives L50.
        emulator.PatchNextAnswer(2, QByteArray::fromHex("0802"));
        run.Request(busAddress, 2);
        QTRY_COMPARE(run.events.mid(3), QStringList({"E1", "L50"}));
        emulator.CorruptNextAnswer(answerSize - 1);
        run.Request(busAddress, 3);
        // 2 errors of 3 frames is 66.67 percent, cut down to 66. The corrupt frame still raises P
        // from 1 to 2.
        QTRY_COMPARE(run.events.mid(5), QStringList({"P2", "E2", "L66"}));

        // The reset itself sends no report: the next event, at index 3 + 2 + 3 = 8, is already the
        // P1 of request 4.
        run.Call([&run] { run.engine->SetDefault(); });
        run.Request(busAddress, 4);
        QTRY_COMPARE(run.events.mid(8), QStringList({"P1", "E0", "L0"}));
    }
};

QTEST_MAIN(tst_SerialPortK70)
#include "tst_SerialPortK70.moc"
