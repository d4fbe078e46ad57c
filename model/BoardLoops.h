#pragma once

#include <QString>
#include <QVector>

class deviceConfiguration;

// The board variants of the K70 and K35 families and the loops they give a device: the lists the
// loops page offers and the one rule every page follows for the loops a device offers.
class BoardLoops
{
public:
    struct Variant
    {
        QString caption;
        int loops;
    };

    // The main boards of the type's family, the two-loop K70 board included.
    static const QVector<Variant>& MainBoards(int type);

    // The loops the device's board variants give it: bit k stands for loop k, the expansion's from
    // loop 9 on. An index that no list has counts as the largest board of its list, as nothing tells
    // which loops it lacks.
    static quint32 Given(const deviceConfiguration& dev, int type);
    // The loops the device's pages offer: those its boards give it, less loops 1 and 2 while its
    // address loop is on and takes their place. A loop held beyond them is kept, never offered.
    static quint32 Offered(const deviceConfiguration& dev, int type);
    static bool Offers(const deviceConfiguration& dev, int type, int loop) { return (Offered(dev, type) >> loop) & 1u; }
};
