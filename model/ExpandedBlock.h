#pragma once

#include "model/ExpandedSettings.h"

#include <QByteArray>

// The extended block of device item 44 and file section 21. Older devices send shorter blocks,
// so reading takes whatever stages the block holds and never fails.
class ExpandedBlock
{
public:
    static constexpr int size = 118;

    static QByteArray Encode(const ExpandedSettings &settings);
    static void Decode(const QByteArray &block, ExpandedSettings &settings);
};
