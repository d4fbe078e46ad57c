#pragma once

#include "app/PortLists.h"

#include <QComboBox>
#include <QStringList>

// Pieces the window tests share: no serial ports or host addresses, and a combo's entries.
inline PortLists NoPorts()
{
    PortLists lists;
    lists.portNames = [] { return QStringList(); };
    lists.hostAddresses = [] { return QStringList(); };
    return lists;
}

inline QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}
