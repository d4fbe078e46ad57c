#include "EmulatedBus.h"
#include "ScenarioExchange.h"

#include "protocol/AnswerTimeout.h"

#include <QTest>

namespace {

using Bus = EmulatedBus;

constexpr quint16 deviceAddress = 5;
constexpr int faultyAnswers = 4;
constexpr int onlineTimeMs = 25000;
constexpr int presenceTickMs = 1000;
// What a loaded machine may add to a wait before the engine or the emulator gets to run.
constexpr int slackMs = 3000;
// A call into the engine's thread returns within this while the link is faulty.
constexpr int responsiveMs = 1000;

// The serial line's byte rate at 57600 baud, 8N1: 5760 bytes a second, in pieces as a port reads them.
constexpr int linePieceMs = 5;
constexpr int lineBytesPerPiece = 28;
constexpr int busyMs = 30000;
constexpr int strayEveryPieces = 100;

enum Fault { Silence, CorruptFrames, WrongCounters };

// The answer wait after that many answers with a wrong counter.
int WaitAfter(int wrongCounters)
{
    return qMin(AnswerTimeout::minimumMs + wrongCounters * AnswerTimeout::stepMs, AnswerTimeout::maximumMs);
}

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

}

Q_DECLARE_METATYPE(EmulatedBus::Link)

class tst_EngineFaults : public QObject
{
    Q_OBJECT

private slots:
    void faultsPassAndTheExchangeRecovers_data()
    {
        QTest::addColumn<Bus::Link>("link");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QList<int>>("waits");

        const int wait = AnswerTimeout::minimumMs;
        const int step = AnswerTimeout::stepMs;
        const QList<int> plain{wait, wait, wait, wait};
        // Each unexpected counter lengthens the wait for the answer.
        const QList<int> growing{wait, wait + step, wait + 2 * step, wait + 3 * step};
        QTest::addRow("pair: silence") << Bus::Link::Pair << int(Silence) << plain;
        QTest::addRow("pair: corrupt frames") << Bus::Link::Pair << int(CorruptFrames) << plain;
        QTest::addRow("pair: wrong counters") << Bus::Link::Pair << int(WrongCounters) << growing;
        // Real sockets and a real clock, on a machine that may be loaded.
        QTest::addRow("udp: wrong counters") << Bus::Link::Udp << int(WrongCounters) << growing;
        QTest::addRow("serial: wrong counters") << Bus::Link::Pty << int(WrongCounters) << growing;
    }

    // While the device does not answer soundly the request is repeated at its answer wait, without
    // end, and the engine's thread stays at hand; the first sound answer completes the task.
    void faultsPassAndTheExchangeRecovers()
    {
        QFETCH(Bus::Link, link);
        QFETCH(int, fault);
        QFETCH(QList<int>, waits);
        Bus bus(link);
        bus.emulator.AddDevice(deviceAddress);
        int calls = 0;
        DeviceEmulator &emulator = bus.emulator;
        emulator.SetHandler(18, [&](EmulatedDevice &, const EmulatorFrame &) -> DeviceEmulator::AnswerItems {
            if (++calls <= faultyAnswers) {
                if (fault == Silence)
                    return {};
                if (fault == CorruptFrames)
                    emulator.CorruptNextAnswer(20);
                else
                    emulator.WrongCounterNext();
            }
            return QList<EmulatorItem>{{13, Le16(1)}};
        });

        bus.run.StartTask(SerialPortK70::SyncTime, deviceAddress);
        ENGINE_TRY_VERIFY(bus.run, bus.emulator.Log().size() >= 2);
        QElapsedTimer call;
        call.start();
        bus.run.Call([] {});
        QVERIFY2(call.elapsed() < responsiveMs, qPrintable(QString::number(call.elapsed())));
        ENGINE_TRY_VERIFY_WITH_TIMEOUT(bus.run, !bus.run.answers.isEmpty(), slackMs + 2000);

        // The value was written once it was taken; it is not written again.
        bus.run.Pass(2 * AnswerTimeout::maximumMs);
        QCOMPARE(bus.run.answers.size(), 1);
        QCOMPARE(bus.run.answers.first().frame.FindItem(3).value, quint16(18));
        const QList<DeviceEmulator::Request> &log = bus.emulator.Log();
        QCOMPARE(log.last().frame.counter, bus.run.answers.first().frame.GetCounter());
        // On a loaded machine an answer may come after its wait, and the request goes once more.
        if (link == Bus::Link::Pair)
            QCOMPARE(log.size(), faultyAnswers + 1);
        QVERIFY2(log.size() >= faultyAnswers + 1, qPrintable(QString::number(log.size())));
        // Measured where the engine writes; on the manual clock exact. Each wait is the one the
        // answers taken before its request call for: on real sockets an answer that came too late
        // lengthens only the waits after it.
        const QList<qint64> sent = bus.run.engine->SentMs();
        const QList<int> takenBefore = bus.run.engine->TakenBeforeSent();
        QCOMPARE(sent.size(), log.size());
        for (int i = 1; i < sent.size(); ++i) {
            const qint64 interval = sent.at(i) - sent.at(i - 1);
            const int wait = link == Bus::Link::Pair ? waits[i - 1] : WaitAfter(takenBefore.at(i - 1));
            if (link == Bus::Link::Pair)
                QCOMPARE(interval, qint64(wait));
            // A millisecond clock may round a precise timer's interval down by one.
            QVERIFY2(interval >= wait - 1 && interval < wait + slackMs,
                     qPrintable(QStringLiteral("request %1 came %2 ms after the one before").arg(i).arg(interval)));
            QCOMPARE(log.at(i).frame.counter, log.at(i - 1).frame.counter + 1);
        }
        if (fault == CorruptFrames)
            QCOMPARE(bus.run.events.filter("E").last(), QStringLiteral("E%1").arg(faultyAnswers));
    }

    // A device that falls silent is reported lost once, 24 to 25 s after its last answer, the
    // connected one also as such; the others stay. It is found again when it answers again.
    void silentDeviceIsLostAndFoundAgain()
    {
        Bus bus(Bus::Link::Pair);
        EmulatedDevice &silent = bus.emulator.AddDevice(deviceAddress);
        bus.emulator.AddDevice(deviceAddress + 1);
        bus.Scan();
        QVERIFY(bus.Found(deviceAddress));
        QVERIFY(bus.Found(deviceAddress + 1));
        bus.Connect(deviceAddress);

        // Every request it got so far it answered.
        silent.silentUntil = QDeadlineTimer(QDeadlineTimer::Forever);
        const qint64 silencedAt = bus.run.NowMs();
        int last = bus.emulator.Log().size() - 1;
        while (bus.emulator.Log().at(last).frame.address != deviceAddress)
            --last;
        const qint64 sinceAnswer = bus.emulator.Elapsed() - bus.emulator.Log().at(last).receivedMs;

        ENGINE_TRY_VERIFY_WITH_TIMEOUT(bus.run, !bus.reports.lostAtMs.isEmpty(), onlineTimeMs + slackMs);
        const qint64 lostAfter = bus.reports.lostAtMs.first() - silencedAt + sinceAnswer;
        // The presence tick is a coarse timer: a tick may come a little early.
        QVERIFY2(lostAfter >= onlineTimeMs - presenceTickMs - DeviceEmulator::receiptJitterMs - 50 && lostAfter < onlineTimeMs + slackMs,
                 qPrintable(QString::number(lostAfter)));
        const QStringList lost{"connected lost", QStringLiteral("lost %1").arg(deviceAddress)};
        QCOMPARE(bus.reports.presence.mid(bus.reports.presence.indexOf(lost.first()), 2), lost);

        silent.silentUntil = QDeadlineTimer();
        ENGINE_TRY_COMPARE(bus.run, bus.reports.Count(QStringLiteral("found %1").arg(deviceAddress)), 2);
        QVERIFY(bus.reports.presence.contains("connected back"));
        QCOMPARE(bus.reports.Count(lost.last()), 1);
        QCOMPARE(bus.reports.lostAtMs.size(), 1);
    }

    void busyLineEndsTheRead_data()
    {
        QTest::addColumn<bool>("chatter");
        QTest::newRow("random bytes") << false;
        // The device's own stray frames keep it from falling silent; only the request's wait ends it.
        QTest::newRow("random bytes and the device's stray frames") << true;
    }

    // Bytes at the serial line's own rate during a read: the engine keeps off the busy line, and
    // the read ends as with a silent device, by the device's loss; what arrived counts as errors.
    void busyLineEndsTheRead()
    {
        QFETCH(bool, chatter);
        Bus bus(Bus::Link::Pair);
        AddFilledPanel(bus.emulator, panelAddress);
        bus.Scan();
        QVERIFY(bus.Found(panelAddress));
        bus.Connect(panelAddress);
        ScenarioDriver driver(bus.run.engine);
        Scenario job = Job(deviceConfiguration::FirePanel, filledPanelVersion, false);
        job.SetAddress(panelAddress);
        driver.Hand(job);
        bus.run.StartTask(SerialPortK70::ReadConfiguration, panelAddress);
        ENGINE_TRY_VERIFY(bus.run, driver.results.size() >= 3);

        QRandomGenerator random(57600);
        EmulatorFrame stray;
        stray.counter = 0xFFFFFF00;
        stray.command = ScenarioCommand::PresenceCheck;
        stray.items << EmulatorItem{2, Le16(panelAddress)};
        bus.emulator.Flood(busyMs / linePieceMs, linePieceMs, [&](int index) {
            if (chatter && index % strayEveryPieces == 0)
                return stray.Build(random);
            QByteArray piece(lineBytesPerPiece, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(piece.data()), lineBytesPerPiece / 4);
            return piece;
        });
        const qint64 busyFrom = bus.run.NowMs();
        const int sentBefore = bus.emulator.Log().size();
        ENGINE_TRY_VERIFY_WITH_TIMEOUT(bus.run, !bus.reports.lostAtMs.isEmpty(), busyMs);
        const qint64 lostAfter = bus.reports.lostAtMs.first() - busyFrom;
        QVERIFY2(lostAfter <= onlineTimeMs + presenceTickMs, qPrintable(QString::number(lostAfter)));
        QCOMPARE(bus.reports.presence.mid(bus.reports.presence.indexOf("connected lost")),
                 QStringList({"connected lost", QStringLiteral("lost %1").arg(panelAddress)}));
        QCOMPARE(driver.outcome, -1);
        QCOMPARE(bus.emulator.Log().size(), sentBefore);
        // A frame's worth of junk is one error; the stray frames make none.
        bus.run.Pass(presenceTickMs);
        const int errors = bus.run.events.filter("E").last().mid(1).toInt();
        const int junkFrames = int(lostAfter * lineBytesPerPiece / linePieceMs / Host::maxReceivedFrameSize);
        QVERIFY2(errors >= junkFrames * 9 / 10, qPrintable(QStringLiteral("%1 errors for %2 frames' worth of junk").arg(errors).arg(junkFrames)));
    }
};

QTEST_MAIN(tst_EngineFaults)
#include "tst_EngineFaults.moc"
