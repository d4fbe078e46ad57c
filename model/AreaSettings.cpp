#include "model/AreaSettings.h"

#include "model/BitMask.h"
#include "model/ByteWriter.h"

namespace {
const int defaultAckTimeS = 10;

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

QBitArray AreaSettings::GetZones(quint16 a) const
{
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
    ByteWriter(bytes).U16(quint16(ackTime));
    return bytes;
}

bool AreaSettings::operator==(const AreaSettings &other) const
{
    return zones == other.zones && linked == other.linked && disarmConfirm == other.disarmConfirm
        && ackTime == other.ackTime && exists == other.exists;
}
