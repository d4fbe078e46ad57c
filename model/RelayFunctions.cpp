#include "model/RelayFunctions.h"

namespace RelayFunctions {

namespace {

constexpr int fireLoopMode = 0;
constexpr int firstSecurityMode = 3;
constexpr int lastSecurityMode = 7;
constexpr int accessButtonMode = 8;

struct FunctionSource
{
    int function;
    Source source;
};

const FunctionSource functionSources[] = {
    {fire, Source::Zones},           {5, Source::SecurityLoops}, {accessControl, Source::AccessLoops},
    {8, Source::FireLoops},          {9, Source::Zones},         {10, Source::Zones},
    {11, Source::SecurityLoops},     {12, Source::Zones},        {13, Source::Zones},
};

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
    if (loopType == 0)
        return false;
    switch (source) {
    case Source::FireLoops:
        return loopMode == fireLoopMode;
    case Source::SecurityLoops:
        return loopMode >= firstSecurityMode && loopMode <= lastSecurityMode;
    case Source::AccessLoops:
        return loopMode == accessButtonMode;
    default:
        return false;
    }
}

} // namespace RelayFunctions
