#include "model/BitMask.h"

namespace {
const int maskBits = 64;
}

QBitArray BitMask::ToBits(quint64 mask, int size)
{
    QBitArray bits(qMax(0, size));
    for (int k = 0; k < qMin(bits.size(), maskBits); ++k)
        bits.setBit(k, (mask >> k) & 1);
    return bits;
}

quint64 BitMask::FromBits(const QBitArray &bits)
{
    quint64 mask = 0;
    for (int k = 0; k < qMin(bits.size(), maskBits); ++k) {
        if (bits.testBit(k))
            mask |= quint64(1) << k;
    }
    return mask;
}

void BitMask::SetBit(QBitArray &bits, int k, bool on)
{
    if (k >= 0 && k < bits.size())
        bits.setBit(k, on);
}

bool BitMask::TestBit(const QBitArray &bits, int k)
{
    return k >= 0 && k < bits.size() && bits.testBit(k);
}
