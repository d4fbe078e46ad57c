#pragma once

// What a relay's function lets the rest of a configuration name it by, and what its activation
// mask bits 0..23 name.
namespace RelayFunctions {

constexpr int off = 0;
constexpr int fire = 1;
constexpr int control = 2;
constexpr int automation = 3;
constexpr int accessControl = 6;

// What bits 0..23 of a relay's activation mask stand for under its function.
enum class Source { None, Zones, FireLoops, SecurityLoops, AccessLoops };

Source SourceOf(int function);
// Whether a loop of the given type and mode can activate a relay whose mask names such loops.
bool LoopFits(Source source, int loopType, int loopMode);
// Only control and automation relays belong to directions.
inline bool ServesDirection(int function) { return function == control || function == automation; }

} // namespace RelayFunctions
