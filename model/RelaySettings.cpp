/*
 * Range rules for the settings of one relay. The setters defined here settle an unfit value before
 * storing it, so getters and comparison see only the settled one, while the mask, type and repeat
 * setters in the header store what they are given.
 */
#include "model/RelaySettings.h"

namespace {
const quint16 maxDuration = 3600;
const quint16 maxDelay = 600;
const quint16 maxPause = 600;
const quint8 modeCount = 5;
const quint16 minInterval = 125;
const quint16 maxInterval = 65000;
const uint maskBitCount = 32;

// A value over the limit is dropped, not clamped: 3601 against 3600 gives 0.
quint16 UpToOrZero(quint16 v, quint16 max)
{
    return v > max ? 0 : v;
}

// Too long an interval also becomes the minimum: 65001 gives 125, and so does 0.
quint16 IntervalOrMinimum(quint16 v)
{
    return (v < minInterval || v > maxInterval) ? minInterval : v;
}

// The number wraps modulo 32, which keeps the shift defined: n = 33 addresses bit 1.
quint32 MaskBit(uint n)
{
    return quint32(1) << (n % maskBitCount);
}
}

void RelaySettings::SetDuration(quint16 v)
{
    duration = UpToOrZero(v, maxDuration);
}

void RelaySettings::SetDelay(quint16 v)
{
    delay = UpToOrZero(v, maxDelay);
}

void RelaySettings::SetPause(quint16 v)
{
    pause = UpToOrZero(v, maxPause);
}

void RelaySettings::SetBit(uint n)
{
    mask |= MaskBit(n);
}

void RelaySettings::ClearBit(uint n)
{
    mask &= ~MaskBit(n);
}

bool RelaySettings::TestBit(uint n) const
{
    return mask & MaskBit(n);
}

void RelaySettings::SetMode(quint8 v)
{
    mode = v < modeCount ? v : 0;
}

void RelaySettings::SetDurOn(quint16 v)
{
    durOn = IntervalOrMinimum(v);
}

void RelaySettings::SetDurOff(quint16 v)
{
    durOff = IntervalOrMinimum(v);
}

bool RelaySettings::operator==(const RelaySettings &other) const
{
    return function == other.function && duration == other.duration && delay == other.delay && mask == other.mask
        && repeat == other.repeat && mode == other.mode && durOn == other.durOn && durOff == other.durOff
        && pause == other.pause && index == other.index;
}
