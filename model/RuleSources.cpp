/*
 * Keeps the devices and bit masks of a rule's sources in two parallel columns, where one index
 * means the same source in both. Setters ignore an index past the end, and getters answer with
 * zero or clear bits. The columns are encoded and decoded by separate calls, so the caller fixes
 * their order in the block and must read them in the order they were written.
 */
#include "model/RuleSources.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

RuleSources::RuleSources() : sources(sourceCount, '\0'), masks(sourceCount, 0)
{
}

void RuleSources::SetSource(quint16 i, quint8 device)
{
    if (i < sourceCount)
        sources[i] = char(device);
}

quint8 RuleSources::GetSource(quint16 i) const
{
    return i < sourceCount ? quint8(sources.at(i)) : 0;
}

void RuleSources::SetMask(quint16 i, quint32 mask)
{
    if (i < sourceCount)
        masks[i] = mask;
}

quint32 RuleSources::GetMask(quint16 i) const
{
    return i < sourceCount ? masks.at(i) : 0;
}

void RuleSources::SetBit(quint16 i, quint16 k, bool on)
{
    if (i >= sourceCount || k >= usedBits)
        return;
    const quint32 bit = quint32(1) << k;
    masks[i] = on ? (masks.at(i) | bit) : (masks.at(i) & ~bit);
}

void RuleSources::ClearBitOf(quint8 device, quint16 k)
{
    for (quint16 i = 0; i < sourceCount; ++i) {
        if (GetSource(i) != device || !HasBit(i, k))
            continue;
        SetBit(i, k, false);
        // The whole word is tested, so a bit from 24 up, which SetMask or DecodeMasks can store,
        // keeps the device bound.
        if (GetMask(i) == 0)
            SetSource(i, 0);
    }
}

void RuleSources::ClearDevice(quint8 device)
{
    for (quint16 i = 0; i < sourceCount; ++i) {
        if (GetSource(i) == device) {
            SetSource(i, 0);
            SetMask(i, 0);
        }
    }
}

bool RuleSources::HasBit(quint16 i, quint16 k) const
{
    // The range tests come first, as masks.at must not be given an index past the end.
    return i < sourceCount && k < usedBits && (masks.at(i) >> k) & 1u;
}

QBitArray RuleSources::GetBits(quint16 i) const
{
    QBitArray bits(usedBits);
    for (int k = 0; k < usedBits; ++k)
        bits.setBit(k, HasBit(i, quint16(k)));
    return bits;
}

void RuleSources::SetBits(quint16 i, const QBitArray &bits)
{
    if (i >= sourceCount || bits.size() < usedBits)
        return;
    quint32 mask = 0;
    for (int k = 0; k < usedBits; ++k)
        if (bits.testBit(k))
            mask |= quint32(1) << k;
    // Replaces the whole word, so bits 24 to 31 end up clear.
    masks[i] = mask;
}

void RuleSources::EncodeSources(ByteWriter &writer) const
{
    writer.Bytes(sources, sourceCount);
}

void RuleSources::EncodeMasks(ByteWriter &writer) const
{
    for (quint32 mask : masks)
        writer.U32(mask);
}

void RuleSources::DecodeSources(ByteReader &reader)
{
    // The accessors check an index against sourceCount, not the array's size, so they rely on ten
    // bytes here.
    sources = reader.Bytes(sourceCount);
}

void RuleSources::DecodeMasks(ByteReader &reader)
{
    for (quint32 &mask : masks)
        mask = reader.U32();
}
