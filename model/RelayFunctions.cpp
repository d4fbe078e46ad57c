/*
 * Decides from tables what a relay's function allows. SourceOf tells what the activation bits
 * name, Usable works out which of them a given device can offer, and Change applies a new function
 * and strips what does not go with it. A caller passes Change a mask of usable bits for the new
 * function, since Change does not work it out itself. Functions missing from a table get a default
 * instead of an error.
 */
#include "model/RelayFunctions.h"

#include "model/AreaSettings.h"
#include "model/RelaySettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"

namespace RelayFunctions {

namespace {

constexpr int fireLoopMode = 0;
constexpr int firstSecurityMode = 3;
constexpr int lastSecurityMode = 7;
constexpr int accessButtonMode = 8;
// Bits 0 to 23 name loops or zones; the factors and options start right above them, so loops over
// activation bits must stop here.
constexpr int activationBits = 24;

// Activation mask bits beyond the loops and zones.
constexpr uint firstFactorBit = 24;
constexpr uint lastFactorBit = 28;
constexpr uint permanentOnBit = 29;
constexpr uint launchHoldBit = 30;
constexpr uint circuitControlBit = 31;

constexpr quint8 continuousMode = 0;
constexpr quint16 intervalMinMs = 125;

struct FunctionSource
{
    int function;
    Source source;
};

// Functions without a row, such as control, automation and fault, resolve to Source::None and hold
// no activation bits.
const FunctionSource functionSources[] = {
    {fire, Source::Zones},           {alarmOutput, Source::SecurityLoops}, {accessControl, Source::AccessLoops},
    {reset, Source::FireLoops},      {9, Source::Zones},                   {10, Source::Zones},
    {11, Source::SecurityLoops},     {12, Source::Zones},        {13, Source::Zones},
};

// What a relay keeps of its options when it takes the function; a function without a row keeps
// them all and drops its pulse pattern.
struct FunctionKeeps
{
    int function;
    bool permanentOn;
    bool launchHold;
    bool circuitControl;
    bool pulse;
};

// Function 1, for example, keeps permanent-on and circuit control and its pulse pattern, but loses
// launch hold.
const FunctionKeeps functionKeeps[] = {
    {0, false, false, false, false},  {1, true, false, true, true},    {2, true, true, true, false},
    {3, false, false, false, false},  {4, false, false, false, false}, {5, true, true, true, true},
    {6, false, true, true, false},    {8, false, false, false, false}, {9, true, false, true, true},
    {10, true, false, true, true},    {11, true, true, true, false},   {12, false, false, true, false},
    {13, true, true, true, false},
};

FunctionKeeps KeepsOf(int function)
{
    for (const FunctionKeeps &row : functionKeeps) {
        if (row.function == function)
            return row;
    }
    return {function, true, true, true, false};
}

void Keep(RelaySettings &relay, uint bit, bool kept)
{
    if (!kept)
        relay.ClearBit(bit);
}

} // namespace

Source SourceOf(int function)
{
    for (const FunctionSource &row : functionSources) {
        if (row.function == function)
            return row.source;
    }
    return Source::None;
}

bool LoopFits(Source source, int loopType, int loopMode)
{
    // A loop of type 0 fits no source, whatever its mode.
    if (loopType == 0)
        return false;
    switch (source) {
    case Source::FireLoops:
        return loopMode == fireLoopMode;
    case Source::SecurityLoops:
        return loopMode >= firstSecurityMode && loopMode <= lastSecurityMode;
    case Source::AccessLoops:
        return loopMode == accessButtonMode;
    // Zones and None end here, so Usable yields 0 for a function without a source.
    default:
        return false;
    }
}

quint32 Usable(int function, const QVector<ZoneSettings> &loops, const AreaSettings &zones,
               const addrZoneSettings &addressZones, quint32 offeredLoops)
{
    const Source source = SourceOf(function);
    quint32 usable = 0;
    if (source == Source::Zones) {
        for (int i = 0; i < activationBits; ++i) {
            if (zones.Exists(quint16(i)))
                usable |= 1u << i;
        }
        // Zones known only through addressable sensors are added to those that exist.
        return usable | addressZones.GetUsedAreas();
    }
    for (int i = 0; i < activationBits && i < loops.size(); ++i) {
        // A loop must both fit and be offered: if loops 0 and 2 fit and the offered mask is 6
        // (loops 1 and 2), the result is 4.
        if (LoopFits(source, loops[i].GetType(), loops[i].GetMode()) && (offeredLoops >> i) & 1u)
            usable |= 1u << i;
    }
    return usable;
}

void Change(RelaySettings &relay, int function, quint32 usable, bool securityDevice)
{
    // Read before SetType, which overwrites the old function. Going from fire to 9 keeps the
    // usable bits, while going from fire to fault clears all 24.
    const bool keepsActivation = SourceOf(relay.GetType()) != Source::None && SourceOf(function) != Source::None;
    relay.SetType(function);
    for (int i = 0; i < activationBits; ++i) {
        if (!keepsActivation || !((usable >> i) & 1u))
            relay.ClearBit(uint(i));
    }
    const FunctionKeeps keeps = KeepsOf(function);
    Keep(relay, permanentOnBit, keeps.permanentOn);
    Keep(relay, launchHoldBit, keeps.launchHold);
    Keep(relay, circuitControlBit, keeps.circuitControl);
    // Factors depend on the device and the function, not on the table: fault loses all three
    // options but keeps bits 24 to 28.
    const bool factors = securityDevice || function == fault || function == alarmOutput;
    for (uint bit = firstFactorBit; bit <= lastFactorBit; ++bit)
        Keep(relay, bit, factors);
    if (function == accessControl)
        relay.SetDelay(0);
    // Only raises the duration: 4 becomes 10, while 60 stays.
    if (function == reset && relay.GetDuration() < resetDurationMinS)
        relay.SetDuration(resetDurationMinS);
    // The whole pattern is reset together, with on and off times set to the minimum interval
    // rather than zero.
    if (!keeps.pulse) {
        relay.SetMode(continuousMode);
        relay.SetDurOn(intervalMinMs);
        relay.SetDurOff(intervalMinMs);
        relay.SetPause(0);
        relay.SetRepeat(0);
    }
}

} // namespace RelayFunctions
