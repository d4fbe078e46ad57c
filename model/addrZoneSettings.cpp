/*
 * Keeps a sensor type per address, a 64-bit set of member addresses per area and a word of linked
 * areas, and converts them to and from a fixed block. The enabled flag governs how they are seen:
 * while it is off, sensor types read as NoSensor. The flag is not stored in the block; Decode
 * derives it from the types.
 */
#include "model/addrZoneSettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

#include <QtAlgorithms>

// Stores the type even while disabled, though GetSensorType does not show it until the flag is on.
void addrZoneSettings::SetSensorType(AddrSensorType type, quint16 address)
{
    if (address < addressCount)
        sensorTypes[address] = type;
}

addrZoneSettings::AddrSensorType addrZoneSettings::GetSensorType(quint16 address) const
{
    return enabled && address < addressCount ? AddrSensorType(sensorTypes[address]) : NoSensor;
}

void addrZoneSettings::SetEnabled(bool on)
{
    enabled = on ? 1 : 0;
    // Switching off replaces the whole object, so types, members and links are lost.
    if (!on)
        *this = addrZoneSettings();
}

bool addrZoneSettings::AreaSensor(int type)
{
    return type == SmokeSensor || type == HeatSensor || type == ManualCallPoint || type == SecurityTag;
}

void addrZoneSettings::SetMember(quint16 area, quint16 address, bool on)
{
    if (area >= areaCount || address >= addressCount)
        return;
    SetBit(members[area], address, on);
}

void addrZoneSettings::TakeMember(quint16 area, quint16 address)
{
    if (area >= areaCount || address >= addressCount)
        return;
    // The address leaves every area before joining one, so it ends in exactly one; SetMember
    // leaves the other areas alone.
    for (quint64 &zone : members)
        SetBit(zone, address, false);
    SetBit(members[area], address, true);
}

void addrZoneSettings::ClearArea(quint16 area)
{
    if (area < areaCount)
        members[area] = 0;
}

quint32 addrZoneSettings::GetUsedAreas() const
{
    quint32 used = 0;
    for (quint16 area = 0; area < areaCount; ++area)
        SetBit(used, area, AreaHasMembers(area));
    return used;
}

bool addrZoneSettings::MayLink(quint16 area) const
{
    constexpr int linkedMinimum = 2;
    // Counts the set bits: members 0 and 2 give the set 0b101, which is enough.
    return qPopulationCount(GetAreaMembers(area)) >= linkedMinimum;
}

void addrZoneSettings::SetLinked(quint16 area, bool on)
{
    if (area >= areaCount)
        return;
    SetBit(linked, area, on);
}

QByteArray addrZoneSettings::Encode() const
{
    if (!IsEnabled())
        return QByteArray(blockSize, '\0');
    QByteArray block;
    ByteWriter writer(block);
    for (const quint8 type : sensorTypes)
        writer.U8(type);
    for (const quint64 set : members)
        writer.U64(set);
    writer.U32(linked);
    return block;
}

bool addrZoneSettings::Decode(const QByteArray &block)
{
    if (block.size() < blockSize)
        return false;
    ByteReader reader(block);
    // Starts at off, and one non-zero type turns it on. Members and links are loaded even when all
    // types are 0.
    enabled = 0;
    for (quint8 &type : sensorTypes) {
        type = reader.U8();
        if (type != 0)
            enabled = 1;
    }
    for (quint64 &set : members)
        set = reader.U64();
    linked = reader.U32();
    return true;
}
