#include "ProgramStart.h"
#include "RoundTrip.h"

#include <cstdio>
#include <cstdlib>

// Round trips of drawn device contents through the window as the program starts it, seeds 1 to
// COUNT for every type a user connects: per type, how many blocks came back otherwise than drawn
// beyond the cases the device could never hold, and each such block with its seed to replay.
// Usage: bench_RoundTrip [COUNT] [FIRST SEED] [TYPE]; with a type, each such block is shown whole.
int main(int argc, char* argv[])
{
    ProgramStart::BeforeApplication();
    QApplication application(argc, argv);
    ProgramStart::AfterApplication();
    const quint32 count = argc > 1 ? quint32(std::strtoul(argv[1], nullptr, 10)) : 10;
    const quint32 first = argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10)) : 1;
    QList<int> types{deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel, deviceConfiguration::K35Panel,
                     deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole};
    const bool one = argc > 3;
    if (one)
        types = {std::atoi(argv[3])};
    int total = 0;
    for (const int type : types) {
        int blocks = 0, beyond = 0, within = 0, failed = 0, read = 0;
        for (quint32 seed = first; seed < first + count; ++seed) {
            const RoundTrip trip(type, seed);
            blocks += trip.written.blocks;
            beyond += trip.written.beyondTable.size();
            within += trip.written.withinTable.size();
            read += trip.read.beyondTable.size();
            if (!trip.failure.isEmpty()) {
                ++failed;
                std::printf("type %d seed %u: %s\n", type, seed, qPrintable(trip.failure));
            }
            for (const QString& block : trip.read.beyondTable)
                std::printf("type %d seed %u: read %s\n", type, seed, qPrintable(block));
            for (const QString& block : one ? trip.written.shown : trip.written.beyondTable)
                std::printf("type %d seed %u: %s\n", type, seed, qPrintable(block));
            std::fflush(stdout);
        }
        std::printf("type %d: %u seeds, %d blocks, %d differed beyond the table (%d already as read), %d as the table says, "
                    "%d round trips failed\n",
                    type, count, blocks, beyond, read, within, failed);
        total += beyond + failed;
    }
    return total == 0 ? 0 : 1;
}
