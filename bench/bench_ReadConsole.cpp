#include "DeviceContent.h"
#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"
#include "ScenarioDriver.h"
#include "tests/model/FilledInstallation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

// Reads the whole configuration of an (О) console with every device, panel and key in use from the
// device emulator, over UDP and over a pseudo-terminal, and sets the time against the floor that the
// protocol's own waits give those frames: 10 ms from each answer to the next request, and on the
// serial link 10 ms more for the end of the answer's burst (a pseudo-terminal has no baud rate).
// Everything above the floor is the program's own: the two hand-overs of the scenario between the
// threads for every frame among it.
namespace {

const int consoleType = deviceConfiguration::SecurityConsole;
const quint16 consoleVersion = 201;
const QString password = QStringLiteral("123456");
const int answerRearmMs = 10;
const int burstEndMs = 10;
const double targetRatio = 1.1;
const int jobTimeoutMs = 120000;

struct Reading
{
    int frames = 0;
    qint64 wallMs = 0;
    int outcome = -1;
};

Reading ReadConsole(const DeviceContent &content, bool serial)
{
    DeviceEmulator emulator;
    EmulatorCommands::Install(emulator);
    EmulatedDevice &device = emulator.AddDevice(0);
    device.type = consoleType;
    device.version = consoleVersion;
    device.password = password.toLatin1();
    content.LoadInto(device);

    EngineInThread run;
    ScenarioDriver driver(run.engine);
    if (serial) {
        run.OpenSerial(emulator.OpenPty());
    } else {
        emulator.ListenUdp();
        run.OpenUdp(emulator.UdpPort());
    }
    Scenario job;
    job.SetPassword(password);
    job.Build(consoleType, consoleVersion, 0);
    job.SetAddress(0);

    // The clock runs from the first request, so the wait for the first command tick is left out.
    QElapsedTimer clock;
    QObject::connect(&emulator, &DeviceEmulator::RequestLogged, &emulator, [&clock] {
        if (!clock.isValid())
            clock.start();
    });
    QEventLoop loop;
    QObject::connect(&driver, &ScenarioDriver::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(jobTimeoutMs, &loop, &QEventLoop::quit);
    driver.Hand(job);
    run.StartTask(SerialPortK70::ReadConfiguration, 0);
    loop.exec();
    Reading reading;
    reading.wallMs = clock.elapsed();
    reading.outcome = driver.outcome;
    reading.frames = emulator.Log().size();
    run.StartTask(SerialPortK70::Idle, 0);
    return reading;
}

}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    systemConfiguration console;
    FillConsole(console, consoleType);
    const DeviceContent content = DeviceContent::OfConsole(console, consoleType, consoleVersion);

    bool withinTarget = true;
    std::printf("%-6s %7s %9s %9s %7s\n", "link", "frames", "wall ms", "floor ms", "ratio");
    for (const bool serial : {false, true}) {
        const Reading reading = ReadConsole(content, serial);
        const qint64 floorMs = qint64(reading.frames) * (answerRearmMs + (serial ? burstEndMs : 0));
        const double ratio = floorMs > 0 ? double(reading.wallMs) / double(floorMs) : 0.0;
        std::printf("%-6s %7d %9lld %9lld %7.2f%s\n", serial ? "pty" : "udp", reading.frames, static_cast<long long>(reading.wallMs),
                    static_cast<long long>(floorMs), ratio, reading.outcome == Scenario::ScenarioComplete ? "" : "  (read failed)");
        withinTarget = withinTarget && reading.outcome == Scenario::ScenarioComplete && ratio <= targetRatio;
    }
    std::printf("target: within %.1f x the floor on each link: %s\n", targetRatio, withinTarget ? "met" : "missed");
    return withinTarget ? 0 : 1;
}
