#pragma once

#include <QtGlobal>

// Settings of one loop ("Шлейф"): type, mode, the mode-dependent parameter word with cached copies of
// its fields for the loop page, and the entry, exit and reaction times.
class ZoneSettings
{
public:
    enum Kind { KindNone = 0, KindFire = 1, KindSecurity = 2, KindCombined = 3 };

    ZoneSettings() = default;
    ZoneSettings(int deviceKind, quint16 loopIndex);

    void SetType(int v);
    void SetMode(int v);
    void SetParamWord(quint16 w);
    void SetEntryTime(quint8 v) { entryTime = v; }
    void SetExitTime(quint8 v) { exitTime = v; }
    void SetReactionTime(int v);
    void SetTrigger(quint8 v);
    void SetVerification(quint8 v);
    void SetResetTime(quint8 v);
    void SetRequeryTime(quint8 v);
    void SetAutoLaunchCond(quint8 v);
    void SetLaunchSuccessCond(quint8 v);
    void SetIndependentLaunch(quint8 v) { paramWord = v; }
    void SetStopLaunch(int v);
    void SetDevType(int v) { deviceKind = v; }
    // Back to a loop out of use; deviceType is the device's type, not its kind.
    void Reset(int deviceType);
    void ResetParams();

    int GetType() const { return type; }
    int GetMode() const { return mode; }
    quint16 GetParamWord() const { return paramWord; }
    quint16 GetIndependentLaunch() const { return paramWord; }
    quint8 GetEntryTime() const { return entryTime; }
    quint8 GetExitTime() const { return exitTime; }
    quint16 GetReactionTime() const { return reactionTime; }
    quint8 GetTrigger() const { return trigger; }
    quint8 GetVerification() const { return verification; }
    quint8 GetResetTime() const { return resetTime; }
    quint8 GetRequeryTime() const { return requeryTime; }
    quint8 GetAutoLaunchCond() const { return autoLaunchCond; }
    quint8 GetLaunchSuccessCond() const { return launchSuccessCond; }
    bool GetStopLaunch() const { return paramWord & stopLaunchBit; }

    bool operator==(const ZoneSettings &other) const;
    bool operator!=(const ZoneSettings &other) const { return !(*this == other); }

private:
    static constexpr quint16 stopLaunchBit = 0x8000;

    void ClearCachedFields();

    int type = 0;
    int mode = 0;
    quint16 paramWord = 0;
    quint8 entryTime = 0;   // seconds
    quint8 exitTime = 0;    // seconds
    quint16 reactionTime = 0; // milliseconds
    quint8 trigger = 0;
    quint8 verification = 0;
    quint8 resetTime = 0;   // seconds
    quint8 requeryTime = 0; // seconds
    quint8 autoLaunchCond = 0;
    quint8 launchSuccessCond = 0;
    quint16 loopIndex = 0;
    int deviceKind = KindFire;
};
