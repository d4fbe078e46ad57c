#pragma once

#include <QtGlobal>

// Settings of one relay output: function, switch-on delay and duration, activation mask and the
// pulse pattern. Out-of-range times fall back to a fixed value instead of being clamped.
class RelaySettings
{
public:
    RelaySettings() = default;
    explicit RelaySettings(quint16 index) : index(index) {}

    void SetType(int v) { function = v; }
    int GetType() const { return function; }
    void SetDuration(quint16 v);
    quint16 GetDuration() const { return duration; }
    void SetDelay(quint16 v);
    quint16 GetDelay() const { return delay; }
    void SetMask(quint32 v) { mask = v; }
    quint32 GetMask() const { return mask; }
    void SetBit(uint n);
    void ClearBit(uint n);
    bool TestBit(uint n) const;
    void SetRepeat(quint8 v) { repeat = v; }
    quint8 GetRepeat() const { return repeat; }
    void SetMode(quint8 v);
    quint8 GetMode() const { return mode; }
    void SetDurOn(quint16 v);
    quint16 GetDurOn() const { return durOn; }
    void SetDurOff(quint16 v);
    quint16 GetDurOff() const { return durOff; }
    void SetPause(quint16 v);
    quint16 GetPause() const { return pause; }

    bool operator==(const RelaySettings &other) const;
    bool operator!=(const RelaySettings &other) const { return !(*this == other); }

private:
    int function = 0;
    quint16 duration = 0;
    quint16 delay = 0;
    quint32 mask = 0;
    quint8 repeat = 0;
    quint8 mode = 0;
    quint16 durOn = 0;
    quint16 durOff = 0;
    quint16 pause = 0;
    quint16 index = 0;
};
