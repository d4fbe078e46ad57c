#include "EmulatedJournal.h"
#include "EngineInThread.h"
#include "EngineReports.h"
#include "EventPace.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DeviceTime.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <csignal>

namespace {

// Not the usual 127.0.0.1, so that the address option is what puts the devices there.
const QString emulatorAddress = QStringLiteral("127.0.0.2");
const QString programAddress = QStringLiteral("127.0.0.1");
constexpr int eventPaceMs = 150;
constexpr quint16 consoleAddress = 0;
constexpr quint16 firePanelAddress = 3;
constexpr quint16 k35Address = 5;
// Where the main window puts the connected address while a console is monitored.
constexpr ushort monitoringAddress = 1000;
constexpr quint16 dirToManualBit = 0x0001;
constexpr int fillerSize = 4;
// Events a few seconds of the pace bring.
constexpr int eventsWanted = 12;
// The events' own clock against the test's: seconds apart at most.
constexpr qint64 clockSlackS = 120;

struct Event
{
    int code = 0;
    DeviceTime time = 0;
};

QList<Event> Events(const QByteArray &part, int headerSize)
{
    QList<Event> events;
    const QByteArray records = part.mid(headerSize);
    const ByteReader in(records);
    for (int at = 0; at + EmulatedJournal::recordSize <= records.size(); at += EmulatedJournal::recordSize)
        events << Event{in.U16At(at), in.U32At(at + 2)};
    return events;
}

// The events came in the order the devices wrote them, none left out, each stamped now.
void CheckInOrderAndNow(const QList<Event> &events)
{
    const qint64 now = DateTimeToDeviceTime(QDateTime::currentDateTime());
    for (int i = 0; i < events.size(); ++i) {
        const QString stamp = QString("event %1 at %2, now %3").arg(i).arg(events[i].time).arg(now);
        QVERIFY2(qAbs(qint64(events[i].time) - now) <= clockSlackS, qPrintable(stamp));
        if (i > 0)
            QCOMPARE(events[i].code, int(EventPace::NextCode(quint64(events[i - 1].code))));
    }
}

QByteArray Word(quint16 value)
{
    QByteArray bytes;
    ByteWriter(bytes).U16(value);
    return bytes;
}

// What the engine hands on of events and of the console it monitors.
struct EventReports : QObject
{
    explicit EventReports(EngineInThread &run)
    {
        qRegisterMetaType<deviceConfiguration::Type>();
        connect(run.engine, &SerialPortK70::MonitoringPartRecieved, this, [this](const QByteArray &data, ushort, ushort) { parts << data; });
        connect(run.engine, &SerialPortK70::VpuMonitoringState, this, [this](bool state) { monitoring << state; });
        connect(run.engine, &SerialPortK70::VpuAnswerRecieved, this, [this](const QByteArray &data) { answers << data; });
    }

    QList<Event> All(int headerSize) const
    {
        QList<Event> events;
        for (const QByteArray &part : parts)
            events << Events(part, headerSize);
        return events;
    }

    QList<QByteArray> parts;
    QList<bool> monitoring;
    QList<QByteArray> answers;
};

}

// The emulated devices as a program of their own, started as scripts/emulator.sh starts it: found
// by the engine's bus scan, their journals growing, the console monitoring through the program once
// released; stopped by its pid with the port left free.
class tst_EmulatorProgram : public QObject
{
    Q_OBJECT

    static constexpr int startMs = 10000;
    static constexpr int scanMs = 15000;
    static constexpr int eventsMs = 30000;

    QProcess emulator;
    quint16 port = 0;

    void Open(EngineInThread &run)
    {
        run.Call([&run, this] { run.engine->LaunchExchange(emulatorAddress, programAddress, port); });
    }

    void Scan(EngineInThread &run)
    {
        Open(run);
        run.Call([&run] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::ScanPort, 0);
    }

private slots:
    void initTestCase()
    {
        emulator.start(DEVICE_EMULATOR, {"--address", emulatorAddress, "--port", "0", "--event-pace-ms", QString::number(eventPaceMs)});
        QVERIFY(emulator.waitForStarted(startMs));
        const QRegularExpression listening("listening on 127\\.0\\.0\\.2:(\\d+)");
        QString output;
        QVERIFY(QTest::qWaitFor([&] {
            output += QString::fromUtf8(emulator.readAllStandardOutput());
            return listening.match(output).hasMatch();
        }, startMs));
        port = quint16(listening.match(output).captured(1).toUInt());
        QVERIFY(port != 0);
        QVERIFY2(output.contains("password of all three: "), qPrintable(output));
    }

    void busScanFindsTheConsoleAndBothPanels()
    {
        EngineInThread run;
        EngineReports reports(run.engine);
        Scan(run);
        for (const char* line : {"found 0", "found 3", "found 5"})
            QTRY_VERIFY2_WITH_TIMEOUT(reports.presence.contains(line), line, scanMs);
    }

    // Released as the monitoring page releases it, the console polls the program, acknowledges its
    // command and hands on its new events; its devices' answers to its polls reach the program too,
    // and the program's next scan takes the bus back.
    void consoleMonitorsThroughTheProgram()
    {
        EngineInThread run;
        EngineReports reports(run.engine);
        EventReports events(run);
        Open(run);
        run.Call([&run] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::UnlockVpu, consoleAddress);
        QTRY_VERIFY_WITH_TIMEOUT(!run.answers.isEmpty(), scanMs);
        run.Call([&run] {
            run.engine->ChangeConnectedAddr(monitoringAddress);
            run.engine->ChangeConnectedType(deviceConfiguration::FireConsole);
        });
        run.StartTask(SerialPortK70::MonitorVpu, consoleAddress);

        QTRY_VERIFY_WITH_TIMEOUT(events.monitoring.contains(true), scanMs);
        // Heard only while the console holds the bus: the engine itself has polled nobody.
        for (const char* line : {"found 0", "found 3", "found 5"})
            QTRY_VERIFY2_WITH_TIMEOUT(reports.presence.contains(line), line, scanMs);
        QTRY_VERIFY_WITH_TIMEOUT(events.All(fillerSize).size() >= eventsWanted, eventsMs);
        for (const QByteArray &part : events.parts)
            QCOMPARE(part.left(fillerSize), QByteArray(fillerSize, '\x30'));
        CheckInOrderAndNow(events.All(fillerSize));
        if (QTest::currentTestFailed())
            return;

        run.Call([&run] { run.engine->VpuDirToManualReq(true); });
        QTRY_VERIFY_WITH_TIMEOUT(events.answers.contains(Word(dirToManualBit)), scanMs);

        // Monitoring off, as the main window does it: the scan polls the console, which answers.
        const int infosBefore = reports.infos.size();
        Scan(run);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(reports.infos.begin() + infosBefore, reports.infos.end(),
                                             [](const EngineReports::Info &info) { return info.address == consoleAddress; }),
                                 scanMs);
        QVERIFY(!reports.presence.join(' ').contains("lost"));
    }

    void journalWatching_data()
    {
        QTest::addColumn<quint16>("address");
        QTest::addColumn<int>("headerSize");
        QTest::newRow("fire panel") << firePanelAddress << 4;
        QTest::newRow("K35, 32-bit positions") << k35Address << 6;
    }

    // The connected panel's journal is watched while the bus is scanned: its new events arrive.
    void journalWatching()
    {
        QFETCH(quint16, address);
        QFETCH(int, headerSize);
        EngineInThread run;
        EngineReports reports(run.engine);
        EventReports events(run);
        Scan(run);
        QTRY_VERIFY_WITH_TIMEOUT(reports.presence.contains(QString("found %1").arg(address)), scanMs);
        run.Call([&run, address] {
            run.engine->ChangeConfig(SerialPortK70::ConfigStruct(), address);
            run.engine->ChangeConnectedAddr(address);
            run.engine->MonitoringState(address, true);
        });
        QTRY_VERIFY_WITH_TIMEOUT(events.All(headerSize).size() >= eventsWanted, eventsMs);
        CheckInOrderAndNow(events.All(headerSize));
    }

    void stopsCleanlyByItsPid()
    {
        QCOMPARE(::kill(pid_t(emulator.processId()), SIGTERM), 0);
        QVERIFY(emulator.waitForFinished(startMs));
        QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
        QCOMPARE(emulator.exitCode(), 0);
        QUdpSocket socket;
        QVERIFY(socket.bind(QHostAddress(emulatorAddress), port, QUdpSocket::DontShareAddress));
    }

    void refusesWrongOptions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("port out of range") << QStringList{"--port", "70000"};
        QTest::newRow("not a loopback address") << QStringList{"--address", "192.0.2.1"};
        QTest::newRow("not an address") << QStringList{"--address", "localhost.example"};
        QTest::newRow("negative pace") << QStringList{"--event-pace-ms", "-1"};
    }

    void refusesWrongOptions()
    {
        QFETCH(QStringList, options);
        QProcess wrong;
        wrong.start(DEVICE_EMULATOR, options);
        QVERIFY(wrong.waitForFinished(startMs));
        QCOMPARE(wrong.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_EmulatorProgram)
#include "tst_EmulatorProgram.moc"
