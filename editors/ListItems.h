#pragma once

#include <QBitArray>
#include <QComboBox>
#include <QString>
#include <QStringList>

// The list combos of the tabs keep a placeholder as item 0 and entry k as a fixed word followed by
// k + 1 ("Направление 3", "Правило 12"), the entries in order of their numbers.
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

// Behind the placeholder, the wanted entries in their order, whatever the box listed before: an
// entry inserted at its number's position drifts once the box lists another device, or a set with
// gaps. Entries that stay are not touched, so the chosen one stays chosen; where it goes, the
// placeholder is chosen before it does, so that no neighbour is shown in passing.
inline void Show(QComboBox* box, const QStringList& wanted)
{
    if (box->currentIndex() > 0 && !wanted.contains(box->currentText()))
        box->setCurrentIndex(0);
    int item = 1;
    int next = 0;
    while (item < box->count()) {
        const QString text = box->itemText(item);
        if (next < wanted.size() && text == wanted[next]) {
            ++item;
            ++next;
        } else if (wanted.indexOf(text, next + 1) > next) {
            box->insertItem(item++, wanted[next++]);
        } else {
            box->removeItem(item);
        }
    }
    for (; next < wanted.size(); ++next)
        box->addItem(wanted[next]);
}

// Entry k for every set bit k of the mask.
inline void Show(QComboBox* box, const QString& prefix, const QBitArray& mask)
{
    QStringList wanted;
    for (int k = 0; k < mask.size(); ++k) {
        if (mask.testBit(k))
            wanted << Item(prefix, k);
    }
    Show(box, wanted);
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
