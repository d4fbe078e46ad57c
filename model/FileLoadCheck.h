#pragma once

#include "model/ConfigStorage.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The loading checks that configuration and journal files share, in their fixed order, and the
// message the user gets for each outcome.
class FileLoadCheck
{
public:
    enum Step { Success, Open, TooLarge, Size, Remainder, Magic, Checksum, DeviceType, Marker, Records };

    // Far above the largest valid file (a full type-6 console, about 1.1 MB): nothing larger is
    // read into memory.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

    struct Result
    {
        Step step;
        QString header;
        QString text;
    };

    // Opens and reads the file, runs every check and gives the box the user gets. On success the
    // storage holds the file's records and, for a configuration file, the configuration built
    // from them.
    static Result Load(ConfigStorage &storage, const QString &path, ConfigStorage::FileKind kind, int deviceType);
    // The same for a device open for reading; the size is checked before anything is read.
    static Result Load(ConfigStorage &storage, QIODevice &device, ConfigStorage::FileKind kind, int deviceType);

    // The checks from the size on, over the bytes of a whole file.
    static Step Run(ConfigStorage &storage, const QByteArray &file, ConfigStorage::FileKind kind, int deviceType);

    // The device-type message names the type that byte 4 of the file holds.
    static QString Message(Step step, ConfigStorage::FileKind kind, const QByteArray &file);
    static QString Header(Step step);
};
