/*
 * Holds one direction as plain numbers, words of single bits, and bit sets for relays, loops and
 * zones. A set can be reached bit by bit, as a whole mask, or by exchanging a QBitArray, and all
 * three ways act on the same member. Key, mode, flags and options are stored as given, without a
 * range check.
 */
#pragma once

#include "model/BitMask.h"

#include <QBitArray>

// One direction ("направление"): the relays, control loops, technological loops and zones launched
// as one, with its mode, reader channel, key and interlocks with the other directions.
class DirSettings
{
public:
    // Other values can occur: a mode byte of 0xFF is decoded as -1 and kept.
    enum Mode { ModeAutomatic = 0, ModeManual = 1, ModeNone = 2 };

    // Size of the relay set; the mask functions pass only its low 10 bits.
    static constexpr int relayBits = 16;
    // Shared size of the loop and zone sets, so their masks use bits 0..23 of the 32.
    static constexpr int loopBits = 24;

    DirSettings();

    void Reset();

    void SetKey(quint8 v) { key = v; }
    quint8 GetKey() const { return key; }
    void SetMode(int v) { mode = v; }
    int GetMode() const { return mode; }
    void SetFlags(quint16 v) { flags = v; }
    quint16 GetFlags() const { return flags; }
    void SetFlag(uint n, bool on);
    bool GetFlag(uint n) const;
    // Replaces the channel and reserve direction as well, unchecked: options of 0x0F make
    // GetChannel return 15.
    void SetOptions(quint32 v) { options = v; }
    quint32 GetOptions() const { return options; }
    void SetOption(uint n, bool on);
    bool GetOption(uint n) const;
    void SetChannel(quint8 v);
    quint8 GetChannel() const;
    void SetReserveDir(quint8 v);
    quint8 GetReserveDir() const;

    void SetRelay(quint16 i, bool on) { BitMask::SetBit(relays, i, on); }
    bool HasRelay(quint16 i) const { return BitMask::TestBit(relays, i); }
    void SetRelayMask(quint16 mask);
    quint16 GetRelayMask() const;
    void SetControlZone(quint16 i, bool on) { BitMask::SetBit(controlZones, i, on); }
    bool HasControlZone(quint16 i) const { return BitMask::TestBit(controlZones, i); }
    void SetControlZoneMask(quint32 mask);
    quint32 GetControlZoneMask() const;
    void SetTechZone(quint16 i, bool on) { BitMask::SetBit(techZones, i, on); }
    bool HasTechZone(quint16 i) const { return BitMask::TestBit(techZones, i); }
    void SetTechZoneMask(quint32 mask);
    quint32 GetTechZoneMask() const;
    void SetArea(quint16 i, bool on) { BitMask::SetBit(areas, i, on); }
    bool HasArea(quint16 i) const { return BitMask::TestBit(areas, i); }
    void SetAreaMask(quint32 mask);
    quint32 GetAreaMask() const;

    // The getters return copies, so changing a returned set leaves the direction as it is.
    QBitArray GetRelays() const { return relays; }
    QBitArray GetControlZones() const { return controlZones; }
    QBitArray GetTechZones() const { return techZones; }
    QBitArray GetAreas() const { return areas; }
    // Exchange a whole set with bits of the same size; bits of another size are left as they are.
    void SwapRelays(QBitArray &bits) { SwapSet(relays, bits); }
    void SwapControlZones(QBitArray &bits) { SwapSet(controlZones, bits); }
    void SwapTechZones(QBitArray &bits) { SwapSet(techZones, bits); }
    void SwapAreas(QBitArray &bits) { SwapSet(areas, bits); }

    bool operator==(const DirSettings &other) const;
    bool operator!=(const DirSettings &other) const { return !(*this == other); }

private:
    static void SwapSet(QBitArray &set, QBitArray &bits);

    quint8 key;
    int mode;
    quint16 flags;
    // Bits 0..3 hold the channel, bit 6 the reserve switch and bits 8..15 the reserve direction.
    quint32 options;
    QBitArray relays;
    QBitArray controlZones;
    QBitArray techZones;
    QBitArray areas;
};
