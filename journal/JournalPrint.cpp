/*
 * Builds the journal's HTML table from a proxy model, in the proxy's current row order and with
 * its filter applied. Headers and cells are escaped, and a number column is put before the model's
 * own columns.
 */
#include "journal/JournalPrint.h"

#include <QSortFilterProxyModel>

namespace {

const char wideCell[] = "<td  style=\"padding-left:15px\">";
const char narrowCell[] = "<td style=\"padding-left:15px\">";
const char headerCell[] = "<th  style=\"padding-left:15px\">";
const char emptyCell[] = "Пусто";

}

namespace JournalPrint {

QString Html(const QSortFilterProxyModel& shown)
{
    QString html = "<table><thead><tr>";
    html += headerCell + QString("№") + "</th>";
    for (int column = 0; column < shown.columnCount(); ++column)
        html += headerCell + shown.headerData(column, Qt::Horizontal).toString().toHtmlEscaped() + "</th>";
    html += "</tr></thead><tbody>";
    for (int row = 0; row < shown.rowCount(); ++row) {
        // The number comes from the source row, so when the filter leaves source rows 0 and 4 they
        // print as 1 and 5.
        const int position = shown.mapToSource(shown.index(row, 0)).row() + 1;
        html += "<tr>" + QString(wideCell) + QString::number(position) + "</td>";
        for (int column = 0; column < shown.columnCount(); ++column) {
            // Event texts can carry a device's raw byte, which must not turn into markup.
            const QString text = shown.index(row, column).data().toString();
            // An empty cell prints the placeholder instead of staying blank.
            html += (column < 2 ? wideCell : narrowCell) + (text.isEmpty() ? QString(emptyCell) : text.toHtmlEscaped())
                    + "</td>";
        }
        html += "</tr>";
    }
    html += "</tbody></table>";
    return html;
}

}
