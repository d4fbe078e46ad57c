#pragma once

#include <QBitArray>
#include <QComboBox>
#include <QString>

// The list combos of the tabs keep a placeholder as item 0 and entry k as a fixed word followed by
// k + 1 ("Направление 3", "Правило 12"), at position k + 1 so that the entries stay in order.
namespace ListItems {

// The words before an entry's number and the placeholders the lists share.
inline const QString devicePrefix = QStringLiteral("Прибор ");
inline const QString zonePrefix = QStringLiteral("Зона ");
inline const QString directionPrefix = QStringLiteral("Направление ");
inline const QString noDevices = QStringLiteral("Нет приборов");
inline const QString notChosen = QStringLiteral("Не выбран");
inline const QString nothingChosen = QStringLiteral("Не выбрано");
inline const QString deviceNotChosen = QStringLiteral("Прибор не выбран");

// The entry that shows number itself, where a list counts from 1.
inline QString Numbered(const QString& prefix, int number)
{
    return prefix + QString::number(number);
}

inline QString Item(const QString& prefix, int index)
{
    return Numbered(prefix, index + 1);
}

// 0 for a text that is no numbered entry of that prefix, a placeholder among them.
inline int Number(const QString& prefix, const QString& text)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()).toInt() : 0;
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
