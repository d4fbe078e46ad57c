#include "model/BoardLoops.h"

#include "model/deviceConfiguration.h"

namespace {

quint32 Run(int count, int first = 0)
{
    return count <= 0 ? 0 : ((count >= 32 ? ~0u : (1u << count) - 1) << first);
}

int LoopsOf(const QVector<BoardLoops::Variant>& list, int index)
{
    return index < list.size() ? list.at(index).loops : list.first().loops;
}

}

const QVector<BoardLoops::Variant>& BoardLoops::MainBoards(int type)
{
    static const QVector<Variant> k70{{"К70/8", 8}, {"К70/6", 6}, {"К70/4", 4}, {"К70/2", 2}};
    static const QVector<Variant> k35{{"К35/12", 12}, {"К35/10", 10}, {"К35/8", 8}, {"К35/6", 6}, {"К35/4", 4}};
    return type == deviceConfiguration::K35Panel ? k35 : k70;
}

const QVector<BoardLoops::Variant>& BoardLoops::ExpansionBoards()
{
    static const QVector<Variant> boards{{"ЗВ-К70/16", 16}, {"ЗВ-К70/8", 8}, {"Не используется", 0}};
    return boards;
}

int BoardLoops::MainLoops(const deviceConfiguration& dev, int type)
{
    return LoopsOf(MainBoards(type), dev.GetMainBoardRealiz());
}

// The K35 has no expansion.
int BoardLoops::ExpansionLoops(const deviceConfiguration& dev, int type)
{
    return type == deviceConfiguration::K35Panel ? 0 : LoopsOf(ExpansionBoards(), dev.GetExpBoardRealiz());
}

quint32 BoardLoops::Given(const deviceConfiguration& dev, int type)
{
    const quint32 main = Run(MainLoops(dev, type));
    const quint32 expansion = Run(ExpansionLoops(dev, type), firstExpansionLoop);
    return main | expansion;
}
