/*
 * Times building and loading a configuration file in memory, then the cipher and CRC alone over
 * the bytes the build produced. The save comes first because the load and both bare passes work on
 * its result. The exit code is 0 only when every load succeeded and both ratios are within the
 * target.
 */
#include "BuildSettings.h"
#include "model/ConfigStorage.h"
#include "model/Crc16.h"
#include "model/FileLoadCheck.h"
#include "model/QAESEncryption.h"
#include "tests/model/FilledInstallation.h"

#include <QElapsedTimer>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>

// Saves and loads the largest configuration file there is, a combined console with every slot,
// panel, key and rule in use, and sets the times against bare AES-256-CBC and CRC passes over the
// same bytes.
namespace {

const int runs = 21;
const double targetRatio = 3.0;
const double nsPerMs = 1e6;

double MedianMs(const std::function<void()> &work)
{
    QVector<qint64> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed());
    }
    // With 21 runs the sorted middle is index 10, so a few runs slowed by other work don't move
    // the figure.
    std::sort(times.begin(), times.end());
    return double(times.at(runs / 2)) / nsPerMs;
}

bool Report(const char *what, double ms, double bareMs)
{
    const double ratio = ms / bareMs;
    std::printf("%-5s %8.3f ms   bare cipher and CRC %8.3f ms   ratio %5.2f (target %.1f)\n", what, ms, bareMs, ratio,
                targetRatio);
    // The limit itself passes: 6 ms against 2 ms bare gives 3.0.
    return ratio <= targetRatio;
}

}

int main()
{
    const int type = deviceConfiguration::CombinedConsole;
    systemConfiguration configuration;
    if (!FillConsole(configuration, type)) {
        std::printf("fixture refused a block\n");
        return 1;
    }

    QByteArray file;
    const double saveMs = MedianMs([&] { file = ConfigStorage().BuildConfigFile(configuration, type); });
    bool loaded = true;
    const double loadMs = MedianMs([&] {
        ConfigStorage storage;
        // Run stands left of && so that every timed run really loads; with loaded first, one
        // failure would skip the later loads and falsify the median.
        loaded = FileLoadCheck::Run(storage, file, ConfigStorage::ConfigurationFile, type) == FileLoadCheck::Success
            && loaded;
    });

    const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
    const QByteArray salt = file.mid(ConfigStorage::saltOffset, ConfigStorage::saltSize);
    // Derived once, outside the timed passes, so the bare figures hold no key derivation.
    const QByteArray key = ConfigStorage::FileKey(salt);
    const QByteArray iv = QByteArray(reinterpret_cast<const char *>(BuildSettings::fileIv), QAESEncryption::blockSize);
    const int bodySize = file.size() - ConfigStorage::bodyOffset - ConfigStorage::trailerSize;
    const QByteArray body = file.mid(ConfigStorage::bodyOffset, bodySize);
    // Storing each result in a volatile keeps the compiler from treating the passes as unused
    // work.
    volatile quint16 sink = 0;
    const double bareEncipherMs = MedianMs([&] {
        sink = quint16(aes.encode(body, key, iv).size()) ^ Crc16Modbus(file, ConfigStorage::typeOffset, file.size());
    });
    const double bareDecipherMs = MedianMs([&] {
        sink = quint16(aes.decode(body, key, iv).size()) ^ Crc16Modbus(file, ConfigStorage::typeOffset, file.size());
    });

    std::printf("file of %d bytes, median of %d runs\n", int(file.size()), runs);
    const bool saveOk = Report("save", saveMs, bareEncipherMs);
    const bool loadOk = Report("load", loadMs, bareDecipherMs);
    if (!loaded)
        std::printf("the file did not load\n");
    return loaded && saveOk && loadOk ? 0 : 1;
}
