#pragma once

#include "model/AreaSettings.h"

#include <QByteArray>

// The zone block of a device: the zone table with the board variant indexes, 100 bytes, or 64 in
// the short form of the K35 panel (12 zones, confirmation time and disarm-confirmation flags).
class AreaBlock
{
public:
    static constexpr int fullSize = 100;
    static constexpr int shortSize = 64;

    static QByteArray Encode(const AreaSettings &areas, int mainBoard, int expBoard, bool shortForm);
    // Refuses (false, nothing changed) a block that is not exactly of its form's size. The short form
    // leaves zones 12..23, the linked-loops flags and expBoard as they are.
    static bool Decode(const QByteArray &block, bool shortForm, AreaSettings &areas, int &mainBoard, int &expBoard);
    // u32 loop sets of the present zones, then the linked-loops set; absent zones lose their loops and
    // linked flag. Refuses a block shorter than 8 bytes or than its present records and linked set.
    static bool DecodeMasked(const QByteArray &block, quint32 mask, AreaSettings &areas, int &mainBoard,
                             int &expBoard);
};
