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

// A set keeps entry k at bit k mod 8 of byte k div 8, as a little-endian mask does: its bytes are the
// mask's. The pages ask for every zone's set at each show.
quint64 BitMask::FromBits(const QBitArray &bits)
{
    const int size = qMin(bits.size(), maskBits);
    const auto *bytes = reinterpret_cast<const uchar *>(bits.bits());
    quint64 mask = 0;
    for (int i = 0; i < (size + 7) / 8; ++i)
        mask |= quint64(bytes[i]) << (8 * i);
    return size < maskBits ? mask & ((quint64(1) << size) - 1) : mask;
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
