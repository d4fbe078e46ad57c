#pragma once

#include "model/ConfigStorage.h"

#include <QByteArray>
#include <QString>

// The loading checks that configuration and journal files share, in their fixed order, and the
// message the user gets for each outcome. Opening the file is the caller's step; it reports a
// failure there as Open.
class FileLoadCheck
{
public:
    enum Step { Success, Open, Size, Remainder, Magic, Checksum, DeviceType, Marker, Records };

    // Runs the checks from the size on; when they pass, the storage holds the file's records.
    static Step Run(ConfigStorage &storage, const QByteArray &file, ConfigStorage::FileKind kind, int deviceType);

    // The device-type message names the type that byte 4 of the file holds.
    static QString Message(Step step, ConfigStorage::FileKind kind, const QByteArray &file);
    static QString Header(Step step);
};
