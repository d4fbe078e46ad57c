/*
 * Turns command-line options into a running set of emulated devices. The options are checked
 * first, then the emulator, its command handlers, the devices and the objects that drive the
 * console are built on main's stack, and the UDP port is opened last. From there the Qt event loop
 * does the work until a signal, passed on as a byte through a socket pair, makes it quit. A
 * rejected address, port or pace exits with 2, a failure to catch signals or to listen with 1.
 */
#include "ConsoleMaster.h"
#include "ConsoleState.h"
#include "EmulatorCommands.h"
#include "EmulatorInstallation.h"
#include "EventPace.h"

#include "BuildSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <climits>
#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

// Two fire panels, a K35 panel and a console with the configurations of an installation and journals
// that go on filling, answering on a loopback address, for trying the program without hardware.
// Released by the program, the console takes the bus and monitors through it, polling every panel
// on the line so that the program goes on hearing each. Stops on SIGTERM or
// SIGINT.

namespace {

constexpr quint16 defaultPort = 703;
constexpr int defaultEventPaceMs = 3000;

// Written from the signal handler, read by a socket notifier in the event loop.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed; write() is async-signal-safe.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Needs the application to exist, since the notifier works through its event loop. The socket pair
// comes before the handlers: a signal caught earlier would write to descriptor -1 and be lost.
bool QuitOnSignals(QCoreApplication& application)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    // Owned by the application. The byte stays unread, as the first activation already quits; one
    // written before exec() starts waits in the socket and ends the loop as soon as it runs.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

// What to do in the program's window to reach the devices at address:port.
QString TryOutSteps(const QHostAddress& address, quint16 port)
{
    QString steps = QStringLiteral(
        "\nIn the program's window (bash scripts/run.sh in another terminal, as root: the program's UDP\n"
        "link, like the devices, uses port 703 and up; the window always calls port 703):\n");
    // Given the port really bound, so a start with port 0 also gets this note, unless the system
    // happened to pick 703.
    if (port != defaultPort)
        steps += QStringLiteral("  (these devices answer on port %1, where the window does not call: only tests reach them)\n").arg(port);
    steps += QStringLiteral(
        "  1. In the list above the address field choose 127.0.0.1; type %1 into the address field.\n"
        "  2. Press the network button (tip \"Подключиться по ethernet\"); after a few seconds the four\n"
        "     devices are listed under \"Найдены устройства на линии:\".\n"
        "  3. Press \"Подключиться\" on a row and give the password above, or tick \"Автоввод пароля\" and\n"
        "     type it there first.\n"
        "  4. The device's configuration is read into the window: on \"Шлейфы\" its board, its loops in\n"
        "     their modes and its zones; then its relays, directions and keys; on the console, choose\n"
        "     device 3 or 4 and the panels of its address table; its keys page shows the console's\n"
        "     own key table, three keys with the reset and sound-off functions. Save it to a file, load\n"
        "     one, write it back, or connect to another device.\n"
        "  5. \"Журнал\": read the journal (fires and their restores, loop faults, zones armed and\n"
        "     disarmed, keys used); read it again later for only the new events.\n"
        "  6. \"Мониторинг\": on a panel, its new events as they come; on the console, press the start\n"
        "     button: the console takes the bus and polls every panel on the line, its events arrive\n"
        "     and it acknowledges the manual, auto and test commands; on \"Статус связи\" its state counts\n"
        "     its 2 devices and 3 panels and follows its events (a fire until the reset); press the\n"
        "     button again to take the bus back.\n")
                 .arg(address.toString());
    return steps;
}

// A number of the given option's, or nothing when it is none or above max.
std::optional<uint> Number(const QCommandLineParser& parser, const QCommandLineOption& option, uint max)
{
    // Zero is a valid value, so failure needs the empty optional. With max 65535, "65535" passes,
    // "65536" exceeds max, and "-1", "abc" or an empty text leave valid false.
    bool valid = false;
    const uint value = parser.value(option).toUInt(&valid);
    if (!valid || value > max)
        return std::nullopt;
    return value;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Emulated K70/K35 devices on a loopback address for trying the program without hardware.");
    parser.addHelpOption();
    const QString localHost = QHostAddress(QHostAddress::LocalHost).toString();
    const QCommandLineOption addressOption(
        "address", QString("Loopback address to answer on (127.0.0.1, 127.0.0.2, ...; %1 by default).").arg(localHost), "address", localHost);
    const QCommandLineOption portOption("port", QString("UDP port to answer on (0: any free one; %1 by default).").arg(defaultPort), "port",
                                        QString::number(defaultPort));
    const QCommandLineOption paceOption("event-pace-ms",
                                        QString("Each device adds an event to its journal this often (0: never; %1 by default).")
                                            .arg(defaultEventPaceMs),
                                        "ms", QString::number(defaultEventPaceMs));
    parser.addOptions({addressOption, portOption, paceOption});
    // Exits the process by itself on --help or an unknown option.
    parser.process(application);

    QTextStream out(stdout);
    // The device descriptions and steps contain Cyrillic, which the locale's codec might not be
    // able to write.
    out.setCodec("UTF-8");
    // Text that is no IP address, a host name included, gives a null address, which the loopback
    // check rejects too.
    const QHostAddress address(parser.value(addressOption));
    if (!address.isLoopback()) {
        QTextStream(stderr) << "device_emulator: not a loopback address: " << parser.value(addressOption) << '\n';
        return 2;
    }
    // This bound keeps the later cast to quint16 lossless, as INT_MAX does for the pace's cast to
    // int.
    const std::optional<uint> port = Number(parser, portOption, 0xFFFF);
    if (!port) {
        QTextStream(stderr) << "device_emulator: not a UDP port: " << parser.value(portOption) << '\n';
        return 2;
    }
    const std::optional<uint> paceMs = Number(parser, paceOption, INT_MAX);
    if (!paceMs) {
        QTextStream(stderr) << "device_emulator: not a pace in milliseconds: " << parser.value(paceOption) << '\n';
        return 2;
    }
    if (!QuitOnSignals(application)) {
        QTextStream(stderr) << "device_emulator: cannot catch signals\n";
        return 1;
    }

    DeviceEmulator emulator;
    // Comes before the ConsoleMaster, which saves the handler of command 27 found on the bus and
    // puts its own in front; installing one for that command later would displace it.
    EmulatorCommands::Install(emulator);
    using namespace EmulatorInstallation;
    // The first entry serves as the console below, so the order of this list matters.
    const QList<Device> devices = AddTo(emulator, QByteArray(BuildSettings::defaultPassword), journalRecords);
    // Holds one state record per story event and repeats them in a cycle: with 5 events in the
    // story and 7 written, After(7) picks index (7 - 1) % 5 = 1, the record after the second
    // event.
    const ConsoleState consoleState(Console(), devices.first().story);
    // Keeps references to the emulator, the device and, through the lambda, consoleState, so it
    // must be declared after them: its destructor still restores the emulator's handlers. Rounds
    // alternate between the program and a panel; with three panels at 100 ms a round, each panel's
    // turn comes every 600 ms or so.
    const ConsoleMaster console(emulator, *devices.first().device, linePanels, ConsoleMaster::defaultPollMs,
                                [&consoleState](quint64 written) { return consoleState.After(written); });
    const EventPace pace(TimeSource::Real(), devices, int(*paceMs));
    if (!emulator.ListenUdp(quint16(*port), address)) {
        QTextStream(stderr) << "device_emulator: cannot listen on " << address.toString() << ':' << *port
                            << (*port < 1024 ? " (a port below 1024 needs root)" : "") << '\n';
        return 1;
    }
    // Port 0 asks for any free port, so the text takes the number from the emulator, not from the
    // option.
    out << "listening on " << address.toString() << ':' << emulator.UdpPort() << '\n'
        << "address " << consoleAddress
        << QStringLiteral(": fire console (ВПУ-К70/700), version 2.01: devices 3 and 4, panels 1Б, 2Б and 1А\n")
        << "address " << firePanelAddress
        << QStringLiteral(": fire panel (ППКПиУ), version 2.03: К70/6 and ЗВ-К70/8, 4 zones, 2 directions\n")
        << "address " << smallFirePanelAddress
        << QStringLiteral(": fire panel (ППКПиУ), version 2.02: К70/8 alone, 2 zones, 1 direction\n")
        << "address " << k35Address << QStringLiteral(": K35 panel (ППКО-К35), version 2.01: К35/10, 3 zones, not in the console's table\n")
        << "password of all four: " << BuildSettings::defaultPassword << '\n'
        << (*paceMs == 0 ? QString("no new events") : QString("a new event in each journal every %1 ms").arg(*paceMs)) << '\n'
        << TryOutSteps(address, emulator.UdpPort());
    // exec() blocks until the program is told to stop; without the flush the text could sit in the
    // stream's buffer until then.
    out.flush();
    return application.exec();
}
