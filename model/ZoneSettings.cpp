/*
 * Applies the rules that hold one loop's settings together. The parameter word means different
 * things by mode; the fire and control fields are cached copies, split out by SetParamWord and
 * written back into the word by their own setters. Set the kind before the mode and the mode
 * before the word, since each step is judged by the one before. Changing the mode alone re-reads
 * nothing, so cached fields keep their old values until the word is set again.
 */
#include "model/ZoneSettings.h"

namespace {
const int maxType = 3;
const int maxMode = 8;
const int firstSecurityMode = 3;
const int modeFire = 0;
const int modeControl = 2;
const int modeSecurity = 3;
const int minReactionMs = 60;
const int maxReactionMs = 750;
const int minResetS = 2;
const int maxResetS = 60;
const int minRequeryS = 2;
const int maxRequeryS = 250;
const int securityPanelType = 2;
const quint16 triggerBit = 0x0001;
const quint16 verificationBit = 0x0002;
const quint16 resetTimeBits = 0x00FC;
const int resetTimeShift = 2;
const quint16 lowByte = 0x00FF;
const quint16 launchConditionBits = 0x0700;
const quint16 keptBySuccessCond = 0x80FF;
const quint16 successCondBits = 0x7F00;
const quint8 maxAutoLaunchCond = 2;
const quint16 defaultFireWord = 0x0208; // reset time 2 s, re-query time 2 s
}

ZoneSettings::ZoneSettings(int deviceKind, quint16 loopIndex) : loopIndex(loopIndex), deviceKind(deviceKind)
{
}

void ZoneSettings::SetType(int v)
{
    // Too large a type is ignored, not clamped, and the loop keeps its earlier one.
    if (v <= maxType)
        type = v;
}

void ZoneSettings::SetMode(int v)
{
    if (v > maxMode)
        return;
    // A mode foreign to the kind is replaced: a fire loop turns 3 to 8 into 0, a security loop
    // turns 0 to 2 into 3. Other kinds take the mode as given.
    if (deviceKind == KindFire)
        mode = v >= firstSecurityMode ? modeFire : v;
    else if (deviceKind == KindSecurity)
        mode = v < firstSecurityMode ? modeSecurity : v;
    else
        mode = v;
}

void ZoneSettings::SetParamWord(quint16 w)
{
    paramWord = w;
    // In fire mode 0x0A0F gives trigger 1, verification 1, reset time 3 and re-query time 10.
    // Modes from 3 up only store the word and leave the cached fields as they were.
    if (mode == modeFire) {
        // Taken as they come: a device may hold values the field setters would clamp.
        trigger = paramWord & triggerBit;
        verification = (paramWord & verificationBit) >> 1;
        resetTime = quint8((paramWord & resetTimeBits) >> resetTimeShift);
        requeryTime = quint8(paramWord >> 8);
    } else if (mode == modeControl) {
        // Clears the low byte alone, so the upper one survives: 0x0105 becomes 0x0100.
        if ((paramWord & lowByte) > maxAutoLaunchCond)
            paramWord &= ~lowByte;
        // A value above 1 in bits 8 to 10 voids the whole word, the stop-launch flag included:
        // 0x8201 becomes 0.
        if (((paramWord & launchConditionBits) >> 8) > 1)
            paramWord = 0;
        // Both copies are taken after the corrections above, so they match the word that is kept.
        autoLaunchCond = quint8(paramWord & lowByte);
        launchSuccessCond = quint8((paramWord & successCondBits) >> 8);
    }
}

void ZoneSettings::SetReactionTime(int v)
{
    // Narrowed to 16 bits before bounding: -1 becomes 65535 and ends as 750, not 60.
    reactionTime = quint16(qBound(minReactionMs, int(quint16(v)), maxReactionMs));
}

void ZoneSettings::SetTrigger(quint8 v)
{
    trigger = v;
    paramWord = v ? (paramWord | triggerBit) : (paramWord & ~triggerBit);
}

void ZoneSettings::SetVerification(quint8 v)
{
    verification = v;
    paramWord = v ? (paramWord | verificationBit) : (paramWord & ~verificationBit);
}

void ZoneSettings::SetResetTime(quint8 v)
{
    resetTime = quint8(qBound(minResetS, int(v), maxResetS));
    // The upper limit fits the six bits, as 60 << 2 is 0xF0, so the shift never reaches the
    // re-query byte.
    paramWord = quint16((paramWord & ~resetTimeBits) | (resetTime << resetTimeShift));
}

void ZoneSettings::SetRequeryTime(quint8 v)
{
    requeryTime = quint8(qBound(minRequeryS, int(v), maxRequeryS));
    paramWord = quint16((paramWord & lowByte) | (requeryTime << 8));
}

void ZoneSettings::SetAutoLaunchCond(quint8 v)
{
    autoLaunchCond = v;
    paramWord = quint16((paramWord & ~lowByte) | v);
}

void ZoneSettings::SetLaunchSuccessCond(quint8 v)
{
    // A value of 128 or more reaches bit 15 and sets the stop-launch flag with it.
    launchSuccessCond = v;
    paramWord = quint16((v << 8) | (paramWord & keptBySuccessCond));
}

void ZoneSettings::SetStopLaunch(int v)
{
    // Only the lowest bit of v counts, so 2 clears the flag. There is no cached copy; the getter
    // reads the word.
    paramWord = (v & 1) ? (paramWord | stopLaunchBit) : (paramWord & ~stopLaunchBit);
}

void ZoneSettings::Reset(int deviceType)
{
    type = 0;
    // A security loop holds no fire mode: a file or the device would read it back as a security one.
    mode = deviceType == securityPanelType || deviceKind == KindSecurity ? modeSecurity : modeFire;
    paramWord = 0;
    entryTime = 0;
    exitTime = 0;
    // The shortest time a loop keeps: 0 would read back from a file or the device as this.
    reactionTime = minReactionMs;
    ClearCachedFields();
}

// Type, mode and reaction time stay as they are, unlike in Reset.
void ZoneSettings::ResetParams()
{
    paramWord = 0;
    entryTime = 0;
    exitTime = 0;
    ClearCachedFields();
    // Must follow the clearing, which would wipe these two times. They match the word: 0x0208 >> 8
    // is 2, and (0x0208 & 0xFC) >> 2 is 2.
    if (mode == modeFire) {
        paramWord = defaultFireWord;
        resetTime = minResetS;
        requeryTime = minRequeryS;
    }
}

void ZoneSettings::ClearCachedFields()
{
    trigger = 0;
    verification = 0;
    resetTime = 0;
    requeryTime = 0;
    autoLaunchCond = 0;
    launchSuccessCond = 0;
}

bool ZoneSettings::operator==(const ZoneSettings &other) const
{
    // Cached fields count too, so loops with equal words can still differ if one was filled under
    // another mode.
    return type == other.type && mode == other.mode && paramWord == other.paramWord && entryTime == other.entryTime
        && exitTime == other.exitTime && reactionTime == other.reactionTime && trigger == other.trigger
        && verification == other.verification && resetTime == other.resetTime && requeryTime == other.requeryTime
        && autoLaunchCond == other.autoLaunchCond && launchSuccessCond == other.launchSuccessCond
        && loopIndex == other.loopIndex && deviceKind == other.deviceKind;
}
