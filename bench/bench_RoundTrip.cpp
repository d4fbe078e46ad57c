#include "RoundTrip.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// Round trips of drawn device contents through the window as the program starts it, seeds 1 to
// COUNT for every type a user connects: per type, how many blocks came back otherwise than drawn
// beyond the cases the device could never hold, and each such block with its seed to replay.
// Usage: bench_RoundTrip [COUNT] [FIRST SEED]
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Program::PrepareToolkit();
    QApplication application(argc, argv);
    Program::LoadToolkitTranslations();
    Program::UseOwnStyle();
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const quint32 count = argc > 1 ? quint32(std::strtoul(argv[1], nullptr, 10)) : 10;
    const quint32 first = argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10)) : 1;
    int total = 0;
    for (const int type : {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel, deviceConfiguration::K35Panel,
                           deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole}) {
        int blocks = 0, beyond = 0, within = 0, failed = 0;
        for (quint32 seed = first; seed < first + count; ++seed) {
            const RoundTrip trip(type, seed);
            blocks += trip.blocks;
            beyond += trip.beyondTable.size();
            within += trip.withinTable.size();
            if (!trip.failure.isEmpty()) {
                ++failed;
                std::printf("type %d seed %u: %s\n", type, seed, qPrintable(trip.failure));
            }
            for (const QString& block : trip.beyondTable)
                std::printf("type %d seed %u: %s\n", type, seed, qPrintable(block));
            std::fflush(stdout);
        }
        std::printf("type %d: %u seeds, %d blocks, %d differed beyond the table, %d as the table says, %d round trips failed\n",
                    type, count, blocks, beyond, within, failed);
        total += beyond + failed;
    }
    return total == 0 ? 0 : 1;
}
