#include "EngineInThread.h"
#include "EngineReports.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

#include <csignal>

// The emulated devices as a program of their own: started once, found by the engine's bus scan,
// stopped by its pid with the port left free.
class tst_EmulatorProgram : public QObject
{
    Q_OBJECT

    static constexpr int startMs = 10000;
    static constexpr int scanMs = 15000;

    QProcess emulator;
    quint16 port = 0;

private slots:
    void initTestCase()
    {
        emulator.start(DEVICE_EMULATOR, {"--port", "0"});
        QVERIFY(emulator.waitForStarted(startMs));
        const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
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
        run.OpenUdp(port);
        run.Call([&run] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::ScanPort, 0);
        for (const char* line : {"found 0", "found 3", "found 5"})
            QTRY_VERIFY2_WITH_TIMEOUT(reports.presence.contains(line), line, scanMs);
    }

    void stopsCleanlyByItsPid()
    {
        QCOMPARE(::kill(pid_t(emulator.processId()), SIGTERM), 0);
        QVERIFY(emulator.waitForFinished(startMs));
        QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
        QCOMPARE(emulator.exitCode(), 0);
        QUdpSocket socket;
        QVERIFY(socket.bind(QHostAddress::LocalHost, port, QUdpSocket::DontShareAddress));
    }

    void refusesAPortOutOfRange()
    {
        QProcess wrong;
        wrong.start(DEVICE_EMULATOR, {"--port", "70000"});
        QVERIFY(wrong.waitForFinished(startMs));
        QCOMPARE(wrong.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_EmulatorProgram)
#include "tst_EmulatorProgram.moc"
