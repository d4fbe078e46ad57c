#pragma once

#include <QBitArray>
#include <QVector>

// How the scenario builder splits one command into steps: one step per selected slot, or one step
// per key kind with its portion sizes.
struct ScenarioBuildItem
{
    quint8 perDevice = 0;
    quint8 perKeyKind = 0;
    QVector<quint16> partSizes;
    QVector<quint16> partTotals;
    QVector<quint16> partCounts;
    QVector<int> itemTypes;
    // Subordinate device slots (30 bits), indication-panel slots (21 bits) or ID lists (2 bits).
    QBitArray selection;
};
