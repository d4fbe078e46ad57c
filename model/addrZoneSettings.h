#pragma once

#include "model/Bits.h"

#include <QByteArray>

// A panel's addressable loop: the sensor kind at each of its 64 addresses and, for each of the
// 24 zones, the addresses that form it, with a linked-loops flag per zone.
class addrZoneSettings
{
public:
    // One bit per sensor kind.
    enum AddrSensorType : quint8 {
        NoSensor = 0,
        SmokeSensor = 1,
        HeatSensor = 2,
        ManualCallPoint = 4,
        LinearSensor = 8,
        FlameSensor = 16,
        LoopModule = 32,
        SecurityTag = 128
    };

    static constexpr quint16 addressCount = 64;
    static constexpr quint16 areaCount = 24;
    static constexpr int blockSize = 260;

    void SetSensorType(AddrSensorType type, quint16 address);
    AddrSensorType GetSensorType(quint16 address) const;
    // Switching the loop off also forgets every sensor type, member and linked flag.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled != 0; }
    // The device's own switch decides whether the map counts. What the block brought is kept aside
    // either way, so a switch that comes after the block still finds it.
    void FollowSwitch(bool on) { enabled = on ? 1 : 0; }
    // The kinds a zone takes: smoke, heat, manual call point and security tag.
    static bool AreaSensor(int type);
    void SetMember(quint16 area, quint16 address, bool on);
    // The address joins the zone and leaves every other: a sensor belongs to one zone at most.
    void TakeMember(quint16 area, quint16 address);
    void ClearArea(quint16 area);
    bool AreaHasMembers(quint16 area) const { return GetAreaMembers(area) != 0; }
    // What a map that is off holds is not held: the map goes out as zeros.
    quint64 GetAreaMembers(quint16 area) const { return enabled && area < areaCount ? members[area] : 0; }
    quint32 GetUsedAreas() const;
    void SetLinked(quint16 area, bool on);
    bool IsLinked(quint16 area) const { return area < areaCount && TestBit(linked, area); }
    // A zone of two sensors or more can fire only from two of them.
    bool MayLink(quint16 area) const;

    // 260 zero bytes while the loop is off.
    QByteArray Encode() const;
    // Reads a block of at least 260 bytes; a shorter one changes nothing.
    bool Decode(const QByteArray &block);

private:
    quint8 sensorTypes[addressCount] = {};
    quint64 members[areaCount] = {};
    quint32 linked = 0;
    quint8 enabled = 0;
};
