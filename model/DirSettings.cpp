/*
 * Packs a direction's settings into plain integers for the block code and unpacks them into bit
 * sets for editing. Channel and reserve direction have no members of their own: they are bit
 * ranges inside options, so SetOptions and SetOption can change them too.
 */
#include "model/DirSettings.h"

#include "model/BitMask.h"

namespace {
const uint flagBitCount = 16;
const uint optionBitCount = 32;
const int usedRelays = 10;
const quint32 channelBits = 0x0000000F;
const quint8 channelCount = 5;
const quint32 reserveOnBit = 0x00000040;
const quint32 reserveDirBits = 0x0000FF00;
const int reserveDirShift = 8;
const quint8 maxDirection = 8;
}

DirSettings::DirSettings()
{
    // The scalar members have no initialisers, so Reset gives them their first values.
    Reset();
}

void DirSettings::Reset()
{
    key = 0;
    mode = ModeNone;
    flags = 0;
    options = 0;
    relays = QBitArray(relayBits);
    controlZones = QBitArray(loopBits);
    techZones = QBitArray(loopBits);
    areas = QBitArray(loopBits);
}

void DirSettings::SetFlag(uint n, bool on)
{
    if (n < flagBitCount)
        flags = on ? quint16(flags | (1u << n)) : quint16(flags & ~(1u << n));
}

bool DirSettings::GetFlag(uint n) const
{
    return n < flagBitCount && (flags >> n) & 1;
}

void DirSettings::SetOption(uint n, bool on)
{
    // An n of 32 or more is ignored, since shifting a 32-bit value that far is undefined.
    if (n < optionBitCount)
        options = on ? (options | (1u << n)) : (options & ~(1u << n));
}

bool DirSettings::GetOption(uint n) const
{
    return n < optionBitCount && (options >> n) & 1;
}

void DirSettings::SetChannel(quint8 v)
{
    // Only bits 0..3 are replaced, and a channel above 4 is stored as 0.
    options = (options & ~channelBits) | (v < channelCount ? v : 0);
}

quint8 DirSettings::GetChannel() const
{
    return quint8(options & channelBits);
}

void DirSettings::SetReserveDir(quint8 v)
{
    // The old number and its on bit go first, so 0 or a number above 8 switches the reserve off.
    // Direction 3 gives 0x40 | 0x300 = 0x340.
    options &= ~(reserveOnBit | reserveDirBits);
    if (v >= 1 && v <= maxDirection)
        options |= reserveOnBit | (quint32(v) << reserveDirShift);
}

quint8 DirSettings::GetReserveDir() const
{
    return quint8((options & reserveDirBits) >> reserveDirShift);
}

void DirSettings::SetRelayMask(quint16 mask)
{
    // Only bits 0..9 survive, so 0xFFFF is stored as 0x03FF.
    relays = BitMask::ToBits(mask & ((1u << usedRelays) - 1), relayBits);
}

quint16 DirSettings::GetRelayMask() const
{
    // SwapRelays can bring in bits 10..15; they are left out of the mask.
    return quint16(BitMask::FromBits(relays) & ((1u << usedRelays) - 1));
}

void DirSettings::SetControlZoneMask(quint32 mask)
{
    controlZones = BitMask::ToBits(mask, loopBits);
}

quint32 DirSettings::GetControlZoneMask() const
{
    return quint32(BitMask::FromBits(controlZones));
}

void DirSettings::SetTechZoneMask(quint32 mask)
{
    techZones = BitMask::ToBits(mask, loopBits);
}

quint32 DirSettings::GetTechZoneMask() const
{
    return quint32(BitMask::FromBits(techZones));
}

void DirSettings::SetAreaMask(quint32 mask)
{
    areas = BitMask::ToBits(mask, loopBits);
}

quint32 DirSettings::GetAreaMask() const
{
    return quint32(BitMask::FromBits(areas));
}

void DirSettings::SwapSet(QBitArray &set, QBitArray &bits)
{
    if (bits.size() == set.size())
        set.swap(bits);
}

bool DirSettings::operator==(const DirSettings &other) const
{
    return key == other.key && mode == other.mode && flags == other.flags && options == other.options
        && relays == other.relays && controlZones == other.controlZones && techZones == other.techZones
        && areas == other.areas;
}
