#include "FrameLikeJunk.h"
#include "ScenarioExchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

// The engine in its own thread on a UDP link on the loopback address to the emulated panel, as the
// program runs it: a read, then the panel polled while its own address and port flood the engine
// with frames in shape only, 512 bytes each at 20,000 a second, then a read again. The process's
// memory is to stay within 20 MB of where it stood before the flood, however long the flood; the
// read after it is to be answered within one answer wait of its first request.
// Usage: bench_Flood [seconds], 60 by default.
namespace {

constexpr int datagramSize = 512;
constexpr int datagramsPerSecond = 20000;
constexpr int turnMs = 1;
constexpr int sampleMs = 50;
constexpr double targetGrowthMb = 20.0;
constexpr int junkKinds = 1024;

double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// Frames in shape only of the flood's size, made before it so that making them costs it no time.
QList<QByteArray> Junk()
{
    FrameLikeJunk junk(37);
    QList<QByteArray> frames;
    while (frames.size() < junkKinds) {
        const QByteArray frame = junk.Frame();
        if (frame.size() == datagramSize)
            frames << frame;
    }
    return frames;
}

struct Read
{
    int outcome = -1;
    qint64 firstAnswerMs = -1;
    qint64 totalMs = 0;
};

class FloodBench
{
public:
    FloodBench()
    {
        EmulatorCommands::Install(emulator);
        AddFilledPanel(emulator, panelAddress);
        emulator.ListenUdp();
        run.OpenUdp(emulator.UdpPort());
        QObject::connect(&emulator, &DeviceEmulator::RequestLogged, &emulator, [this] {
            if (!firstRequest.isValid())
                firstRequest.start();
        });
        QObject::connect(&driver, &ScenarioDriver::RequestUpdateScenario, &emulator, [this] {
            if (firstAnswerMs < 0 && !driver.results.isEmpty() && firstRequest.isValid())
                firstAnswerMs = firstRequest.elapsed();
        });
    }

    // A whole configuration read of the panel, then the panel polled as the window leaves it.
    Read ReadPanel()
    {
        firstRequest.invalidate();
        firstAnswerMs = -1;
        QEventLoop loop;
        QObject::connect(&driver, &ScenarioDriver::Finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(jobTimeoutMs, &loop, &QEventLoop::quit);
        Scenario job = Job(deviceConfiguration::FirePanel, filledPanelVersion, false);
        job.SetAddress(panelAddress);
        driver.Hand(job);
        QElapsedTimer total;
        total.start();
        run.StartTask(SerialPortK70::ReadConfiguration, panelAddress);
        loop.exec();
        Read read{driver.outcome, firstAnswerMs, total.elapsed()};
        run.StartTask(SerialPortK70::ScanPort, panelAddress);
        return read;
    }

    // Floods for the given time, sampling memory; the peak.
    double Flood(int seconds, double &datagramsSent, double &floodSeconds)
    {
        const QList<QByteArray> junk = Junk();
        const int count = seconds * datagramsPerSecond;
        int sent = 0;
        double peakMb = ResidentMb();
        QEventLoop loop;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, &loop, [&] {
            peakMb = qMax(peakMb, ResidentMb());
            if (sent == count)
                loop.quit();
        });
        sampler.start(sampleMs);
        QElapsedTimer clock;
        clock.start();
        emulator.Flood(
            count, turnMs,
            [&](int index) {
                sent = index + 1;
                return junk.at(index % junk.size());
            },
            datagramsPerSecond / 1000 * turnMs);
        loop.exec();
        floodSeconds = clock.nsecsElapsed() / 1e9;
        datagramsSent = sent;
        return qMax(peakMb, ResidentMb());
    }

    int Errors() const
    {
        const QStringList errors = run.events.filter(QRegularExpression(QStringLiteral("^E")));
        return errors.isEmpty() ? 0 : errors.last().mid(1).toInt();
    }

private:
    DeviceEmulator emulator;
    EngineInThread run;
    ScenarioDriver driver{run.engine};
    QElapsedTimer firstRequest;
    qint64 firstAnswerMs = -1;
};

}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_Flood [seconds]\n");
        return 2;
    }

    FloodBench bench;
    const Read before = bench.ReadPanel();
    if (before.outcome != Scenario::ScenarioComplete) {
        std::printf("read before the flood failed (%d)\n", before.outcome);
        return 1;
    }
    const double startMb = ResidentMb();
    double sent = 0;
    double floodSeconds = 0;
    const double peakMb = bench.Flood(seconds, sent, floodSeconds);
    const int errors = bench.Errors();
    const Read after = bench.ReadPanel();

    const bool memoryMet = peakMb - startMb <= targetGrowthMb;
    const bool readMet = after.outcome == Scenario::ScenarioComplete && after.firstAnswerMs >= 0 &&
                         after.firstAnswerMs <= AnswerTimeout::minimumMs;
    std::printf("flood: %.0f datagrams of %d bytes in %.1f s = %.0f a second, %d errors counted\n", sent, datagramSize,
                floodSeconds, sent / floodSeconds, errors);
    std::printf("rss start %.1f MB, peak %.1f MB, +%.1f MB (target: within %.0f MB)\n", startMb, peakMb, peakMb - startMb,
                targetGrowthMb);
    std::printf("read before flood answered in %lld ms, whole read %lld ms\n", static_cast<long long>(before.firstAnswerMs),
                static_cast<long long>(before.totalMs));
    std::printf("read after flood answered in %lld ms (target: within one answer wait, %d ms), whole read %lld ms%s\n",
                static_cast<long long>(after.firstAnswerMs), AnswerTimeout::minimumMs, static_cast<long long>(after.totalMs),
                after.outcome == Scenario::ScenarioComplete ? "" : ", failed");
    std::printf("rss after the read %.1f MB\n", ResidentMb());
    std::printf("targets: %s\n", memoryMet && readMet ? "met" : "missed");
    return memoryMet && readMet ? 0 : 1;
}
