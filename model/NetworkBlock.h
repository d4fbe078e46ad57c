#pragma once

#include "model/NetworkSettings.h"

#include <QByteArray>

// The 182-byte network block of device item 38 and file section 7.
class NetworkBlock
{
public:
    static constexpr int size = 182;

    static QByteArray Encode(const NetworkSettings &settings);
    // Refuses a block of any other size and then leaves the settings as they were.
    static bool Decode(const QByteArray &block, NetworkSettings &settings);
};
