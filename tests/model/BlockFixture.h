#pragma once

#include <QByteArray>

// Puts value little-endian into block at offset, so fixtures are written straight from the layout
// tables rather than through the codec under test.
inline void Put(QByteArray &block, int offset, quint32 value, int width)
{
    for (int b = 0; b < width; ++b)
        block[offset + b] = char(value >> (8 * b));
}
