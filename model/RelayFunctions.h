#pragma once

#include <QVector>
#include <QtGlobal>

class AreaSettings;
class RelaySettings;
class ZoneSettings;
class addrZoneSettings;

// What a relay's function lets the rest of a configuration name it by, what its activation mask
// bits 0..23 name, and what its own record keeps when the function changes.
namespace RelayFunctions {

constexpr int off = 0;
constexpr int fire = 1;
constexpr int control = 2;
constexpr int automation = 3;
constexpr int fault = 4;
constexpr int alarmOutput = 5;
constexpr int accessControl = 6;
constexpr int reset = 8;

// A reset relay stays on for at least this long.
constexpr quint16 resetDurationMinS = 10;

// What bits 0..23 of a relay's activation mask stand for under its function.
enum class Source { None, Zones, FireLoops, SecurityLoops, AccessLoops };

Source SourceOf(int function);
// Whether bits 0..23 of the activation mask name loops.
inline bool NamesLoops(Source source)
{
    return source == Source::FireLoops || source == Source::SecurityLoops || source == Source::AccessLoops;
}
// Whether a loop of the given type and mode can activate a relay whose mask names such loops.
bool LoopFits(Source source, int loopType, int loopMode);
// Only control and automation relays belong to directions.
inline bool ServesDirection(int function) { return function == control || function == automation; }

// The activation bits (bit k = loop or zone k) a relay of the function can hold on a device: the
// zones that exist or have addressable sensors, or the loops offered (bit k = loop k) that are
// switched on in a mode the function takes.
quint32 Usable(int function, const QVector<ZoneSettings> &loops, const AreaSettings &zones,
               const addrZoneSettings &addressZones, quint32 offeredLoops);

// The relay takes another function and drops what its page no longer offers under it, as a user
// clearing each control would: activation bits outside usable (all of them unless both functions
// have activation bits), options, factors (kept with every function of a security device) and the
// pulse pattern.
void Change(RelaySettings &relay, int function, quint32 usable, bool securityDevice);

} // namespace RelayFunctions
