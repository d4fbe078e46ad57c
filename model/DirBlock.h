#pragma once

#include "model/DirSettings.h"

#include <QByteArray>
#include <QVector>

// The direction block of a device's eight directions, 176 bytes column-wise, and its masked form of
// 22-byte records in which direction d always sits at 22 × d.
class DirBlock
{
public:
    static constexpr int directions = 8;
    static constexpr int size = 176;

    static QByteArray Encode(const QVector<DirSettings> &dirs);
    // Refuses (false, directions untouched) a block that is not exactly 176 bytes.
    static bool Decode(const QByteArray &block, QVector<DirSettings> &dirs);
    // Absent directions are reset (key 0, mode 2, everything else 0). Refuses a block shorter than one
    // record or than the record of the highest present direction.
    static bool DecodeMasked(const QByteArray &block, quint32 mask, QVector<DirSettings> &dirs);
};
