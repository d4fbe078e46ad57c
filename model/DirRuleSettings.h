#pragma once

#include "model/RuleSources.h"

#include <QBitArray>
#include <QByteArray>

// One inter-device direction rule: zones and loops of up to ten source devices join one direction
// of the target device. Device numbers are slot + 1, 0 for none; the record does not check them.
class DirRuleSettings
{
public:
    static constexpr int blockSize = 102;

    void Clear();

    void SetDevice(quint8 device) { targetDevice = device; }
    quint8 GetDevice() const { return targetDevice; }
    void SetDirection(quint8 direction) { targetDirection = direction; }
    quint8 GetDirection() const { return targetDirection; }

    // "Area" is a zone of the source device, "zone" one of its loops.
    void SetAreaSource(quint16 i, quint8 device) { areas.SetSource(i, device); }
    quint8 GetAreaSource(quint16 i) const { return areas.GetSource(i); }
    void SetZoneSource(quint16 i, quint8 device) { zones.SetSource(i, device); }
    quint8 GetZoneSource(quint16 i) const { return zones.GetSource(i); }

    void SetAreaMask(quint16 i, quint32 mask) { areas.SetMask(i, mask); }
    quint32 GetAreaMask(quint16 i) const { return areas.GetMask(i); }
    void SetZoneMask(quint16 i, quint32 mask) { zones.SetMask(i, mask); }
    quint32 GetZoneMask(quint16 i) const { return zones.GetMask(i); }

    void SetAreaBit(quint16 i, quint16 k, bool on) { areas.SetBit(i, k, on); }
    bool HasArea(quint16 i, quint16 k) const { return areas.HasBit(i, k); }
    void SetZoneBit(quint16 i, quint16 k, bool on) { zones.SetBit(i, k, on); }
    bool HasZone(quint16 i, quint16 k) const { return zones.HasBit(i, k); }

    QBitArray GetAreaBits(quint16 i) const { return areas.GetBits(i); }
    void SetAreaBits(quint16 i, const QBitArray &bits) { areas.SetBits(i, bits); }
    QBitArray GetZoneBits(quint16 i) const { return zones.GetBits(i); }
    void SetZoneBits(quint16 i, const QBitArray &bits) { zones.SetBits(i, bits); }

    // A deleted zone or device of the installation leaves the rule.
    void ForgetArea(quint8 device, quint16 k) { areas.ClearBitOf(device, k); }
    void ForgetLoop(quint8 device, quint16 k) { zones.ClearBitOf(device, k); }
    // Every source of the device becomes free; a rule aimed at it waits for a new target, its
    // sources kept.
    void ForgetDevice(quint8 device);

    bool IsSet() const { return targetDevice != 0 && targetDirection != 0; }

    QByteArray Encode() const;
    // Any length: a short block reads as zero-extended, bytes past the rule's size are not read.
    void Decode(const QByteArray &block);

private:
    quint8 targetDevice = 0;
    quint8 targetDirection = 0;
    RuleSources areas;
    RuleSources zones;
};
