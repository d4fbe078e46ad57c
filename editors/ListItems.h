#pragma once

#include <QBitArray>
#include <QComboBox>
#include <QString>

// The list combos of the tabs keep a placeholder as item 0 and entry k as a fixed word followed by
// k + 1 ("Направление 3", "Правило 12"), at position k + 1 so that the entries stay in order.
namespace ListItems {

inline QString Item(const QString& prefix, int index)
{
    return prefix + QString::number(index + 1);
}

inline int Number(const QString& prefix, const QString& text)
{
    return text.mid(prefix.size()).toInt();
}

// Qt appends an item whose position lies beyond the end of a shorter list.
inline void Insert(QComboBox* box, const QString& prefix, int index)
{
    box->insertItem(index + 1, Item(prefix, index));
}

// The lowest clear bit below the bound, or -1 when all are set.
inline int FirstClearBit(const QBitArray& mask, int below)
{
    for (int i = 0; i < below; ++i) {
        if (!mask.testBit(i))
            return i;
    }
    return -1;
}

}
