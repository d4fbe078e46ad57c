/*
 * Keeps a bit set of loops for each zone and an existence flag derived from it. SetZones, SetZone
 * and TakeZone refresh that flag through UpdateExists, and DeleteArea clears it with the loops, so
 * new code that changes zones must do the same or the flag goes stale. The Encode methods turn the
 * sets into the bytes a device block is built from.
 */
#include "model/AreaSettings.h"

#include "model/BitMask.h"
#include "model/ByteWriter.h"

namespace {
const int defaultAckTimeS = 10;
const int fireMode = 0;
const int linkedMinimum = 2;

// Gives four bytes however short the set is: loops 0 and 9 make 0x201, stored as 01 02 00 00.
QByteArray MaskBytes(const QBitArray &bits)
{
    QByteArray bytes;
    ByteWriter(bytes).U32(quint32(BitMask::FromBits(bits)));
    return bytes;
}
}

AreaSettings::AreaSettings()
    : zones(areaCount, QBitArray(loopCount)), linked(areaCount), disarmConfirm(disarmConfirmCount),
      ackTime(defaultAckTimeS), exists(areaCount)
{
}

void AreaSettings::SetZones(quint32 mask, quint16 a)
{
    if (a >= areaCount)
        return;
    zones[a] = BitMask::ToBits(mask, loopCount);
    UpdateExists(a);
}

void AreaSettings::SetZone(quint16 a, quint16 k, bool on)
{
    if (a >= areaCount || k >= loopCount)
        return;
    zones[a].setBit(k, on);
    UpdateExists(a);
}

void AreaSettings::TakeZone(quint16 a, quint16 k)
{
    if (a >= areaCount || k >= loopCount)
        return;
    // Removal goes through SetZone, so a zone that loses its last loop stops existing.
    for (quint16 other = 0; other < areaCount; ++other) {
        if (other != a && zones[other].testBit(k))
            SetZone(other, k, false);
    }
    SetZone(a, k, true);
}

bool AreaSettings::MayLink(quint16 a, const QVector<ZoneSettings> &loops) const
{
    if (a >= areaCount)
        return false;
    int fireLoops = 0;
    // A loop without an entry in the list is not counted. Modes 0, 1 and 0 on a zone's three loops
    // give two fire loops, just enough.
    for (int k = 0; k < loopCount && k < loops.size(); ++k) {
        if (zones[a].testBit(k) && loops.at(k).GetMode() == fireMode)
            ++fireLoops;
    }
    return fireLoops >= linkedMinimum;
}

QBitArray AreaSettings::GetZones(quint16 a) const
{
    // An index past the table yields zone 0's set, not an empty one.
    return zones[a < areaCount ? a : 0];
}

void AreaSettings::DeleteArea(quint16 a)
{
    if (a >= areaCount)
        return;
    zones[a].fill(false);
    exists.clearBit(a);
    linked.clearBit(a);
}

void AreaSettings::UpdateExists(quint16 a)
{
    exists.setBit(a, zones[a].count(true) > 0);
}

QByteArray AreaSettings::EncodeZones(quint16 a) const
{
    // An index past the table still encodes, as four zero bytes, so the record width holds.
    return MaskBytes(a < areaCount ? zones[a] : QBitArray());
}

QByteArray AreaSettings::EncodeLinked() const
{
    return MaskBytes(linked);
}

QByteArray AreaSettings::EncodeDisarmConfirm() const
{
    return MaskBytes(disarmConfirm);
}

QByteArray AreaSettings::EncodeAckTime() const
{
    QByteArray bytes;
    // Two bytes, low one first: the default 10 becomes 0A 00.
    ByteWriter(bytes).U16(quint16(ackTime));
    return bytes;
}

bool AreaSettings::operator==(const AreaSettings &other) const
{
    return zones == other.zones && linked == other.linked && disarmConfirm == other.disarmConfirm
        && ackTime == other.ackTime && exists == other.exists;
}
