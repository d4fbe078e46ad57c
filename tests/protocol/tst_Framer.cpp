#include "DeviceEmulator.h"
#include "EngineInThread.h"
#include "FrameLikeJunk.h"

#include "protocol/AnswerTimeout.h"
#include "protocol/FrameAssembler.h"

#include <QRegularExpression>
#include <QTest>

namespace {

constexpr quint16 busAddress = 5;
constexpr quint16 timeCommand = 18;
// The plain answer of the emulator to the clock setting is one 48-byte frame.
constexpr int answerSize = 48;
// Long enough for every repeat the rows need, on the manual clock.
constexpr int settleMs = 3000;
constexpr int floodBytes = 10 * 1024 * 1024;
// The serial line brings the flood in pieces, one a millisecond: faster than the line itself, and
// still short of the lost-device time in all.
constexpr int floodPieceSize = 1024;

enum Shape { Whole, EveryByte, TwoGlued, Junk, JunkWithStart, FalseLength, FalseStartInBody, CutOff, HalfFrameDatagram };

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

void ShapeNextAnswer(DeviceEmulator &emulator, Shape shape)
{
    switch (shape) {
    case Whole:
        break;
    case EveryByte: {
        QList<int> cuts;
        for (int i = 1; i < answerSize; ++i)
            cuts << i;
        emulator.SplitNextAnswer(cuts, 1);
        break;
    }
    case TwoGlued:
        emulator.GlueNextAnswer(2);
        break;
    case Junk:
        emulator.JunkBeforeNextAnswer(QByteArray::fromHex("55aa0100ff80"));
        break;
    case JunkWithStart:
        // Its length field takes the first byte of the frame behind it: 272 bytes, which never come.
        emulator.JunkBeforeNextAnswer(QByteArray::fromHex("018010"));
        emulator.GlueNextAnswer(2);
        break;
    case FalseLength:
        emulator.JunkBeforeNextAnswer(QByteArray::fromHex("01800802"));
        break;
    case FalseStartInBody:
        // The first copy fails its check; a start inside its body takes in the head of the second.
        emulator.GlueNextAnswer(2);
        emulator.PatchNextAnswer(10, QByteArray::fromHex("01803000"));
        break;
    case CutOff:
        emulator.SplitNextAnswer({20}, 60000);
        break;
    case HalfFrameDatagram: {
        // The head of a frame of the largest size, alone in its datagram; the answer follows in its own.
        const QByteArray half = QByteArray::fromHex("01800002") + QByteArray(Host::maxReceivedFrameSize / 2 - 4, '\0');
        emulator.JunkBeforeNextAnswer(half);
        emulator.SplitNextAnswer({half.size()}, 0);
        break;
    }
    }
}

}

class tst_Framer : public QObject
{
    Q_OBJECT

private slots:
    void framer_data()
    {
        QTest::addColumn<bool>("datagrams");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("lostPercent");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("answers");

        QTest::newRow("whole") << false << int(Whole) << 1 << 0 << 0 << 1 << 1;
        QTest::newRow("split at every byte") << false << int(EveryByte) << 1 << 0 << 0 << 1 << 1;
        QTest::newRow("two glued") << false << int(TwoGlued) << 2 << 0 << 0 << 1 << 1;
        QTest::newRow("junk before") << false << int(Junk) << 1 << 0 << 0 << 1 << 1;
        QTest::newRow("junk with start bytes before two frames") << false << int(JunkWithStart) << 3 << 1 << 25 << 2 << 1;
        QTest::newRow("false length") << false << int(FalseLength) << 1 << 1 << 50 << 1 << 1;
        QTest::newRow("false start inside a frame's body") << false << int(FalseStartInBody) << 3 << 2 << 66 << 1 << 1;
        QTest::newRow("cut off, then a good one") << false << int(CutOff) << 1 << 1 << 50 << 2 << 1;
        QTest::newRow("datagrams: half a frame, then a whole one") << true << int(HalfFrameDatagram) << 1 << 1 << 50 << 1 << 1;
    }

    // The clock setting is confirmed by the first sound answer and then neither sent nor reported
    // again (a glued copy of that answer counts as a packet only); every frame that the shaped answer
    // holds comes out, and every false start counts one error.
    void framer()
    {
        QFETCH(bool, datagrams);
        QFETCH(int, shape);
        QFETCH(int, packets);
        QFETCH(int, errors);
        QFETCH(int, lostPercent);
        QFETCH(int, requests);
        QFETCH(int, answers);
        ManualClock clock;
        DeviceEmulator emulator(nullptr, clock);
        emulator.AddDevice(busAddress);
        bool shaped = false;
        emulator.SetHandler(timeCommand, [&](EmulatedDevice &, const EmulatorFrame &) -> DeviceEmulator::AnswerItems {
            if (!shaped)
                ShapeNextAnswer(emulator, Shape(shape));
            shaped = true;
            return QList<EmulatorItem>{{13, Le16(1)}};
        });
        EngineInThread run(&clock);
        run.OpenPair(emulator.OpenPair(datagrams));
        QCOMPARE(run.starts, QList<QVariantList>({QVariantList{int(QSerialPort::NoError), true, datagrams}}));

        run.StartTask(SerialPortK70::SyncTime, busAddress);
        run.Pass(settleMs);
        QCOMPARE(run.answers.size(), answers);
        QCOMPARE(emulator.Log().size(), requests);
        QCOMPARE(run.events.filter(QRegularExpression("^P")).last(), QStringLiteral("P%1").arg(packets));
        QCOMPARE(run.events.filter(QRegularExpression("^E")).last(), QStringLiteral("E%1").arg(errors));
        QCOMPARE(run.events.filter(QRegularExpression("^L")).last(), QStringLiteral("L%1").arg(lostPercent));
    }

    void floodOfFrameLikeJunk_data()
    {
        QTest::addColumn<bool>("datagrams");
        QTest::newRow("serial") << false;
        QTest::newRow("udp") << true;
    }

    // 10 MB of frames in shape only while the device is silent: the framer never holds more than its
    // bound, counts every one as an error, and the device's first answer after the flood is taken
    // within one answer wait.
    void floodOfFrameLikeJunk()
    {
        QFETCH(bool, datagrams);
        ManualClock clock;
        DeviceEmulator emulator(nullptr, clock);
        emulator.AddDevice(busAddress);
        emulator.SetHandler(timeCommand, [](EmulatedDevice &, const EmulatorFrame &) {
            return DeviceEmulator::AnswerItems(QList<EmulatorItem>{{13, Le16(1)}});
        });
        EngineInThread run(&clock);
        run.OpenPair(emulator.OpenPair(datagrams));
        run.StartTask(SerialPortK70::SyncTime, busAddress);
        run.Pass(0);

        FrameLikeJunk junk(10);
        int pieces = 0;
        for (int bytes = 0; bytes < floodBytes; bytes += datagrams ? Host::maxReceivedFrameSize : floodPieceSize)
            ++pieces;
        emulator.Flood(pieces, 1, [&](int) { return datagrams ? junk.Frame() : junk.Piece(floodPieceSize); });
        emulator.SilenceFor(pieces);
        int largestBacklog = 0;
        run.Within(pieces, [&] {
            largestBacklog = qMax(largestBacklog, run.engine->ReceiveBacklog());
            return false;
        });
        const qint64 junkEnded = run.NowMs();
        QVERIFY(run.answers.isEmpty());
        QVERIFY(run.Within(AnswerTimeout::minimumMs, [&] { return !run.answers.isEmpty(); }));
        QVERIFY2(run.NowMs() - junkEnded <= AnswerTimeout::minimumMs, qPrintable(QString::number(run.NowMs() - junkEnded)));
        QVERIFY2(largestBacklog <= FrameAssembler::backlogLimit, qPrintable(QString::number(largestBacklog)));
        run.Pass(settleMs);
        const int errors = run.events.filter(QRegularExpression("^E")).last().mid(1).toInt();
        QVERIFY2(errors >= junk.frames, qPrintable(QStringLiteral("%1 errors for %2 frames").arg(errors).arg(junk.frames)));
    }

    // However fast sound frames come, no more than the bound waits: the oldest bytes go as errors,
    // a frame's worth at least each time, and the frames still held are taken one a run.
    void backlogIsBounded()
    {
        Host answer;
        answer.MakePacket({packetItem(2, QByteArray(2, '\0'))}, 2, busAddress, 1, 1);
        const QByteArray frames = answer.GetRaw().repeated(8);
        FrameAssembler framer;
        int fed = 0;
        int taken = 0;
        for (; fed < floodBytes; fed += frames.size()) {
            framer.Append(frames);
            QVERIFY(framer.Backlog() <= FrameAssembler::backlogLimit);
            QCOMPARE(framer.Run(answer), FrameAssembler::Complete);
            ++taken;
        }
        while (framer.Run(answer) == FrameAssembler::Complete)
            ++taken;
        QCOMPARE(framer.Backlog(), 0);
        const FrameAssembler::Counts counts = framer.GetCounts();
        QCOMPARE(counts.packets, taken);
        QVERIFY(counts.errors > 0);
        QVERIFY(taken * answer.GetRaw().size() + counts.errors * Host::maxReceivedFrameSize >= fed);
    }

    // Requests repeat at the answer wait to the millisecond, measured where the engine writes.
    void silenceRepeatsAtTheAnswerWait()
    {
        ManualClock clock;
        DeviceEmulator emulator(nullptr, clock);
        emulator.AddDevice(busAddress);
        emulator.SilenceFor(1000);
        emulator.SetHandler(timeCommand, [](EmulatedDevice &, const EmulatorFrame &) {
            return DeviceEmulator::AnswerItems(QList<EmulatorItem>{{13, Le16(1)}});
        });
        EngineInThread run(&clock);
        run.OpenPair(emulator.OpenPair());
        run.StartTask(SerialPortK70::SyncTime, busAddress);
        run.Pass(settleMs);
        const QList<qint64> sent = run.engine->SentMs();
        QVERIFY(sent.size() > 3);
        QCOMPARE(sent.at(1) - sent.at(0), qint64(AnswerTimeout::minimumMs));
        QCOMPARE(sent.at(2) - sent.at(1), qint64(AnswerTimeout::minimumMs));
        QCOMPARE(run.answers.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Framer)
#include "tst_Framer.moc"
