#pragma once

#include "model/RuleSources.h"

#include <QBitArray>
#include <QByteArray>

// One fire-relay rule: zones of up to ten source devices activate one relay of the target device.
// Device numbers are slot + 1, 0 for none; the record does not check them.
class RelayRuleSettings
{
public:
    static constexpr int blockSize = 52;

    void Clear();

    void SetDevice(quint8 device) { targetDevice = device; }
    quint8 GetDevice() const { return targetDevice; }
    void SetRelay(quint8 relay) { targetRelay = relay; }
    quint8 GetRelay() const { return targetRelay; }

    void SetAreaSource(quint16 i, quint8 device) { areas.SetSource(i, device); }
    quint8 GetAreaSource(quint16 i) const { return areas.GetSource(i); }
    QByteArray GetAreaSources() const { return areas.GetSources(); }

    void SetAreaMask(quint16 i, quint32 mask) { areas.SetMask(i, mask); }
    quint32 GetAreaMask(quint16 i) const { return areas.GetMask(i); }

    void SetAreaBit(quint16 i, quint16 k, bool on) { areas.SetBit(i, k, on); }
    bool HasArea(quint16 i, quint16 k) const { return areas.HasBit(i, k); }

    QBitArray GetAreaBits(quint16 i) const { return areas.GetBits(i); }
    void SetAreaBits(quint16 i, const QBitArray &bits) { areas.SetBits(i, bits); }

    // A deleted zone or device of the installation leaves the rule.
    void ForgetArea(quint8 device, quint16 k) { areas.ClearBitOf(device, k); }
    // Every source of the device becomes free; a rule aimed at it waits for a new target, its
    // sources kept.
    void ForgetDevice(quint8 device);

    bool IsSet() const { return targetDevice != 0 && targetRelay != 0; }

    QByteArray Encode() const;
    // Any length: a short block reads as zero-extended, bytes past the rule's size are not read.
    void Decode(const QByteArray &block);

private:
    quint8 targetDevice = 0;
    quint8 targetRelay = 0;
    RuleSources areas;
};
