#pragma once

#include "model/BitMask.h"
#include "model/ZoneSettings.h"

#include <QBitArray>
#include <QByteArray>
#include <QVector>

// Zone table of one device ("Зона"): the loops of each of 24 zones, which zones exist, their
// linked-loops flags and, for the K35 panel, the disarm-confirmation flags and confirmation time.
class AreaSettings
{
public:
    static constexpr int areaCount = 24;
    static constexpr int loopCount = 24;
    static constexpr int disarmConfirmCount = 12;

    AreaSettings();

    void SetZones(quint32 mask, quint16 a);
    void SetZone(quint16 a, quint16 k, bool on);
    // Loop k joins zone a and leaves every other: a loop belongs to one zone at most.
    void TakeZone(quint16 a, quint16 k);
    QBitArray GetZones(quint16 a) const;
    QBitArray GetExisting() const { return exists; }
    bool Exists(quint16 a) const { return BitMask::TestBit(exists, a); }
    void SetLinked(quint16 a, bool on) { BitMask::SetBit(linked, a, on); }
    void SetLinkedMask(quint32 mask) { linked = BitMask::ToBits(mask, areaCount); }
    bool IsLinked(quint16 a) const { return BitMask::TestBit(linked, a); }
    // Zone a's loops can be linked while two of them are fire loops (mode 0, whatever their type).
    bool MayLink(quint16 a, const QVector<ZoneSettings> &loops) const;
    void SetDisarmConfirm(quint16 a, bool on) { BitMask::SetBit(disarmConfirm, a, on); }
    void SetDisarmConfirmMask(quint32 mask) { disarmConfirm = BitMask::ToBits(mask, disarmConfirmCount); }
    bool IsDisarmConfirm(quint16 a) const { return BitMask::TestBit(disarmConfirm, a); }
    void SetAckTime(int seconds) { ackTime = seconds; }
    int GetAckTime() const { return ackTime; }
    void DeleteArea(quint16 a);

    // Block pieces, little-endian: loop k of zone a is bit k mod 8 of byte k div 8.
    QByteArray EncodeZones(quint16 a) const;
    QByteArray EncodeLinked() const;
    QByteArray EncodeDisarmConfirm() const;
    QByteArray EncodeAckTime() const;

    bool operator==(const AreaSettings &other) const;
    bool operator!=(const AreaSettings &other) const { return !(*this == other); }

private:
    void UpdateExists(quint16 a);

    QVector<QBitArray> zones;
    QBitArray linked;
    QBitArray disarmConfirm;
    int ackTime; // seconds
    QBitArray exists;
};
