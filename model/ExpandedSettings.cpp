/*
 * Replaces out-of-range values: a buzzer time above 65000 by 0, an LED level outside 25..100 by
 * 100, a repeat count by its nearest limit.
 */
#include "model/ExpandedSettings.h"

void ExpandedSettings::SetSzuTime(quint16 seconds)
{
    szuTimeS = seconds <= maxSzuTimeS ? seconds : 0;
}

void ExpandedSettings::SetCidRepeatCount(quint16 count)
{
    cidRepeatCount = qBound(minCidRepeatCount, count, maxCidRepeatCount);
}

quint16 ExpandedSettings::LedPercent(quint16 percent)
{
    return (percent >= minLedPercent && percent <= maxLedPercent) ? percent : maxLedPercent;
}
