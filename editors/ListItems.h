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

// The text of a list's first entry: one while the list offers nothing, another once it offers entries.
struct Placeholder
{
    Placeholder(const QString& text) : none(text), unchosen(text) {}
    Placeholder(const QString& noEntries, const QString& withEntries) : none(noEntries), unchosen(withEntries) {}

    QString none;
    QString unchosen;
};

// Items from `from` up to `end` made to read the wanted texts, no item outside them touched; returns
// the item after them. Where the caller keeps the texts of the items behind the first (`listed`),
// they are read from there and kept in step, not read back from the box.
inline int Sync(QComboBox* box, int from, int end, const QStringList& wanted, QStringList* listed = nullptr)
{
    int item = from;
    int next = 0;
    while (item < end) {
        const QString text = listed ? listed->at(item - 1) : box->itemText(item);
        if (next < wanted.size() && text == wanted[next]) {
            ++item;
            ++next;
        } else if (wanted.indexOf(text, next + 1) > next) {
            if (listed)
                listed->insert(item - 1, wanted[next]);
            box->insertItem(item++, wanted[next++]);
            ++end;
        } else {
            if (listed)
                listed->removeAt(item - 1);
            box->removeItem(item);
            --end;
        }
    }
    for (; next < wanted.size(); ++next) {
        if (listed)
            listed->insert(item - 1, wanted[next]);
        box->insertItem(item++, wanted[next]);
    }
    return item;
}

// Behind the placeholder, the wanted entries in their order, whatever the box listed before: an
// entry inserted at its number's position drifts once the box lists another device, or a set with
// gaps. The chosen entry is never removed and put back, so it stays chosen while the others fall in
// around it; where it goes, the placeholder is chosen before it does, so that no neighbour is shown
// in passing. An empty box gets its placeholder first, so that no entry stands in its place.
inline void Show(QComboBox* box, const Placeholder& first, const QStringList& wanted)
{
    if (box->count() == 0)
        box->addItem(first.none);
    if (box->currentIndex() > 0 && !wanted.contains(box->currentText()))
        box->setCurrentIndex(0);
    const int chosen = box->currentIndex();
    if (chosen > 0) {
        const int at = wanted.indexOf(box->currentText());
        const int after = Sync(box, 1, chosen, wanted.mid(0, at)) + 1;
        Sync(box, after, box->count(), wanted.mid(at + 1));
    } else {
        Sync(box, 1, box->count(), wanted);
    }
    box->setItemText(0, wanted.isEmpty() ? first.none : first.unchosen);
}

// For boxes shown far more often than their entries change: behind the placeholder the wanted
// entries, worked out on `listed`, what the caller keeps of the box's entries, as reading them back
// would cost more than the change itself. An entry both hold stays where it is. Afterwards `listed`
// shares `wanted`, so that comparing it with an unchanged list of the next show is comparing handles.
inline void ShowListed(QComboBox* box, QStringList& listed, const QStringList& wanted)
{
    if (listed == wanted)
        return;
    Sync(box, 1, box->count(), wanted, &listed);
    listed = wanted;
}

// The first entry keeps the text it has.
inline void Show(QComboBox* box, const QStringList& wanted)
{
    Show(box, Placeholder(box->itemText(0)), wanted);
}

// Entry k for every set bit k of the mask.
inline QStringList Items(const QString& prefix, const QBitArray& mask)
{
    QStringList wanted;
    for (int k = 0; k < mask.size(); ++k) {
        if (mask.testBit(k))
            wanted << Item(prefix, k);
    }
    return wanted;
}

inline void Show(QComboBox* box, const QString& prefix, const QBitArray& mask)
{
    Show(box, Items(prefix, mask));
}

inline void Show(QComboBox* box, const Placeholder& first, const QString& prefix, const QBitArray& mask)
{
    Show(box, first, Items(prefix, mask));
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
