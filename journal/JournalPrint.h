#pragma once

#include <QString>

class QSortFilterProxyModel;

// The printed journal: the rows that the view shows, as one HTML table, each numbered by its
// position in the whole table.
namespace JournalPrint {

QString Html(const QSortFilterProxyModel& shown);

}
