#include "model/BoardLoops.h"

#include "model/deviceConfiguration.h"

namespace {

constexpr int firstExpansionLoop = 8;
// Loops 1 and 2 carry the address loop while it is on.
constexpr quint32 addressLoopLoops = 0x3;

quint32 Run(int count, int first = 0)
{
    return count <= 0 ? 0 : ((count >= 32 ? ~0u : (1u << count) - 1) << first);
}

// The loops of the expansion list the loops tab's form holds: "ЗВ-К70/16", "ЗВ-К70/8",
// "Не используется".
const QVector<int> expansionLoops{16, 8, 0};

int LoopsOf(const QVector<int>& list, int index)
{
    return list.value(index, list.first());
}

}

const QVector<BoardLoops::Variant>& BoardLoops::MainBoards(int type)
{
    static const QVector<Variant> k70{{"К70/8", 8}, {"К70/6", 6}, {"К70/4", 4}, {"К70/2", 2}};
    static const QVector<Variant> k35{{"К35/12", 12}, {"К35/10", 10}, {"К35/8", 8}, {"К35/6", 6}, {"К35/4", 4}};
    return type == deviceConfiguration::K35Panel ? k35 : k70;
}

quint32 BoardLoops::Given(const deviceConfiguration& dev, int type)
{
    QVector<int> mainLoops;
    for (const Variant& board : MainBoards(type))
        mainLoops << board.loops;
    const quint32 main = Run(LoopsOf(mainLoops, dev.GetMainBoardRealiz()));
    // The K35 has no expansion.
    if (type == deviceConfiguration::K35Panel)
        return main;
    const quint32 expansion = Run(LoopsOf(expansionLoops, dev.GetExpBoardRealiz()), firstExpansionLoop);
    return main | expansion;
}

quint32 BoardLoops::Offered(const deviceConfiguration& dev, int type)
{
    const quint32 given = Given(dev, type);
    return deviceConfiguration::HasAddressLoop(type) && dev.IsAddressLoopOn() ? given & ~addressLoopLoops : given;
}
