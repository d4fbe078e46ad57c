#pragma once

#include <QBitArray>

// Bit sets travel in blocks as little-endian masks: bit k of the mask is entry k of the set.
class BitMask
{
public:
    // The low size bits of mask as a set; bits beyond 64 stay clear.
    static QBitArray ToBits(quint64 mask, int size);
    // The set as a mask; entries beyond 64 are dropped.
    static quint64 FromBits(const QBitArray &bits);
    // Bit k of the set; an index outside the set changes nothing and reads as clear.
    static void SetBit(QBitArray &bits, int k, bool on);
    static bool TestBit(const QBitArray &bits, int k);
};
