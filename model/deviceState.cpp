/*
 * Unpacks a device's status answers into byte arrays, bit sets and flags, which the getters hand
 * out by value. The layouts sit in the constants and the table of block forms. The set decoders
 * share ReadSet, which takes the number of bits from the set it fills, so the constructor sizes
 * the sets before anything is parsed. State, guard and call items of an unsuitable size leave the
 * state as it was, whereas sensor mask items are taken at whatever length they come.
 */
#include "model/deviceState.h"

#include "model/ByteReader.h"

namespace {

const int bitsPerByte = 8;
const int setStride = 4;              // a 3-byte set and one unread byte
const int statusExtensionOffset = 16;
const int statusExtensionSize = 8;
const int highFlagFirst = 8;
const int highFlagCount = 3;
const int guardMasksMinSize = 8;
const int guardAreasOffset = 4;
const int callMasksMinSize = 4;
const int callMasksBothSize = 8;
const int callMask2Offset = 4;
const int sensorMasksSets = 7;
const int sensorMasksExtFirstSet = 7;
const int sensorMasksExtSets = 2;
const int sensorSetBytes = 8;
// Has to be negative, because 0 is a real offset: the 26-byte form starts with the triggered
// loops.
const int absent = -1;

// The three accepted sizes of the state block: the short form and the long form without and
// with the triggered loops at its end.
struct StateBlockForm
{
    int size;
    int triggeredOffset;
    int firstLoopSetOffset;
    int flagByteOffset;      // low flags from this byte, flags 8..10 from the next
    int lowFlagCount;
    bool hasStatusExtension;
};

// Offsets count bytes from the block's start. In the 40-byte form the loop sets begin at 0, 4, 8
// and 12, flags 0..7 come from byte 32, flags 8..10 from byte 33 and the triggered loops from
// bytes 36..38. The 26-byte form brings only flags 0..4 in its low byte, so flags 5..7 keep their
// earlier values.
const StateBlockForm stateBlockForms[] = {
    {26, 0, 4, 22, 5, false},
    {36, absent, 0, 32, 8, true},
    {40, 36, 0, 32, 8, true},
};

// Writes every bit of the set, clearing as well as setting: bit k is bit k mod 8 of byte k div 8.
void ReadSet(QBitArray &set, const ByteReader &reader, int offset)
{
    // For example, bit 10 is bit 2 of the byte at offset + 1. A 24-bit set takes three bytes, a
    // 64-bit set eight.
    for (int k = 0; k < set.size(); ++k)
        set.setBit(k, (reader.U8At(offset + k / bitsPerByte) >> (k % bitsPerByte)) & 1);
}

void ReadFlags(quint8 *flags, int first, int count, quint8 bits)
{
    for (int b = 0; b < count; ++b)
        flags[first + b] = (bits >> b) & 1;
}

quint8 ByteOrZero(const QByteArray &bytes, int i)
{
    return ByteReader(bytes).U8At(i);
}

}

deviceState::deviceState()
    : sensorStates(sensorCount, '\0'),
      triggeredLoops(loopSetBits),
      guardLoops(loopSetBits),
      guardAreas(loopSetBits),
      callMask(loopSetBits),
      callMask2(loopSetBits)
{
    for (QBitArray &set : loopSets)
        set.resize(loopSetBits);
    for (QBitArray &set : sensorSets)
        set.resize(sensorSetBits);
}

void deviceState::SetLoopStates(const QByteArray &data)
{
    loopStates = data;
}

void deviceState::SetTlv28Data(const QByteArray &data)
{
    tlv28Data = data;
}

void deviceState::SetTlv9Data(const QByteArray &data)
{
    tlv9Data = data;
}

void deviceState::SetSensorStates(const QByteArray &data)
{
    sensorStates = data;
}

void deviceState::ParseStateBlock(const QByteArray &data)
{
    for (const StateBlockForm &form : stateBlockForms) {
        if (data.size() != form.size)
            continue;
        const ByteReader reader(data);
        if (form.triggeredOffset != absent)
            ReadSet(triggeredLoops, reader, form.triggeredOffset);
        for (int s = 0; s < loopSetCount; ++s)
            ReadSet(loopSets[s], reader, form.firstLoopSetOffset + s * setStride);
        if (form.hasStatusExtension)
            statusExtension = data.mid(statusExtensionOffset, statusExtensionSize);
        ReadFlags(flags, 0, form.lowFlagCount, reader.U8At(form.flagByteOffset));
        ReadFlags(flags, highFlagFirst, highFlagCount, reader.U8At(form.flagByteOffset + 1));
        return;
    }
}

void deviceState::ParseGuardMasks(const QByteArray &data)
{
    if (data.size() < guardMasksMinSize)
        return;
    const ByteReader reader(data);
    ReadSet(guardLoops, reader, 0);
    ReadSet(guardAreas, reader, guardAreasOffset);
}

void deviceState::ParseCallMasks(const QByteArray &data)
{
    if (data.size() < callMasksMinSize)
        return;
    const ByteReader reader(data);
    ReadSet(callMask, reader, 0);
    // Only an item of exactly 8 bytes brings the second mask; at other accepted sizes it keeps its
    // earlier content.
    if (data.size() == callMasksBothSize)
        ReadSet(callMask2, reader, callMask2Offset);
}

void deviceState::ParseSensorMasks(const QByteArray &data)
{
    // A short item reads as zero-padded, so it clears the sets it does not reach.
    const ByteReader reader(data);
    for (int s = 0; s < sensorMasksSets; ++s)
        ReadSet(sensorSets[s], reader, s * sensorSetBytes);
}

// Fills the last two of the nine sensor sets and leaves the seven of ParseSensorMasks alone. A
// short item clears here as well.
void deviceState::ParseSensorMasksExt(const QByteArray &data)
{
    const ByteReader reader(data);
    for (int s = 0; s < sensorMasksExtSets; ++s)
        ReadSet(sensorSets[sensorMasksExtFirstSet + s], reader, s * sensorSetBytes);
}

quint8 deviceState::GetLoopState(int i) const
{
    return ByteOrZero(loopStates, i);
}

quint8 deviceState::GetSensorState(int i) const
{
    return ByteOrZero(sensorStates, i);
}

QBitArray deviceState::GetLoopSetsUnion() const
{
    QBitArray loopUnion(loopSetBits);
    for (const QBitArray &set : loopSets)
        loopUnion |= set;
    return loopUnion;
}

quint8 deviceState::GetFlag(int i) const
{
    return (i >= 0 && i < flagCount) ? flags[i] : 0;
}
