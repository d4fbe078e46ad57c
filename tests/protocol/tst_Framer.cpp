#include "DeviceEmulator.h"
#include "EngineInThread.h"

#include "protocol/AnswerTimeout.h"

#include <QtTest>

namespace {

constexpr quint16 busAddress = 5;
constexpr quint16 timeCommand = 18;
// The plain answer of the emulator to the clock setting is one 48-byte frame.
constexpr int answerSize = 48;
// Long enough for every repeat the rows need, on the manual clock.
constexpr int settleMs = 3000;

enum Shape { Whole, EveryByte, TwoGlued, Junk, JunkWithStart, FalseLength, FalseStartInBody, CutOff };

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
    }
}

}

class tst_Framer : public QObject
{
    Q_OBJECT

private slots:
    void framer_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("lostPercent");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("answers");

        QTest::newRow("whole") << int(Whole) << 1 << 0 << 0 << 1 << 1;
        QTest::newRow("split at every byte") << int(EveryByte) << 1 << 0 << 0 << 1 << 1;
        QTest::newRow("two glued") << int(TwoGlued) << 2 << 0 << 0 << 1 << 1;
        QTest::newRow("junk before") << int(Junk) << 1 << 0 << 0 << 1 << 1;
        QTest::newRow("junk with start bytes before two frames") << int(JunkWithStart) << 3 << 1 << 25 << 2 << 1;
        QTest::newRow("false length") << int(FalseLength) << 1 << 1 << 50 << 1 << 1;
        QTest::newRow("false start inside a frame's body") << int(FalseStartInBody) << 3 << 2 << 66 << 1 << 1;
        QTest::newRow("cut off, then a good one") << int(CutOff) << 1 << 1 << 50 << 2 << 1;
    }

    // The clock setting is confirmed by the first sound answer and then neither sent nor reported
    // again (a glued copy of that answer counts as a packet only); every frame that the shaped answer
    // holds comes out, and every false start counts one error.
    void framer()
    {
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
        run.OpenPair(emulator.OpenPair());
        QCOMPARE(run.starts, QList<QVariantList>({QVariantList{int(QSerialPort::NoError), true, false}}));

        run.StartTask(SerialPortK70::SyncTime, busAddress);
        run.Pass(settleMs);
        QCOMPARE(run.answers.size(), answers);
        QCOMPARE(emulator.Log().size(), requests);
        QCOMPARE(run.events.filter(QRegularExpression("^P")).last(), QStringLiteral("P%1").arg(packets));
        QCOMPARE(run.events.filter(QRegularExpression("^E")).last(), QStringLiteral("E%1").arg(errors));
        QCOMPARE(run.events.filter(QRegularExpression("^L")).last(), QStringLiteral("L%1").arg(lostPercent));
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
