/*
 * Works out how wide a table column must be for a text. The constructor takes the margins from the
 * style once, by sizing a cell with a known text; Of then adds them to each text's width, and
 * OfDigits passes Of a text made of the widest digits. ClearlyWithin is a cheaper test from stored
 * letter widths.
 */
#include "journal/CellWidth.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QtMath>

CellWidth::CellWidth(const QTableView& table)
    : metrics(table.font())
{
    // The style sizes a cell as its text's width rounded up and its margins, the focus frame's
    // and any the sheet adds: what it gives beyond the text is the margins.
    const QString sample = QStringLiteral("0");
    QStyleOptionViewItem option;
    option.initFrom(table.viewport());
    option.font = table.font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = sample;
    const int cell = table.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &table).width();
    const int gridLine = table.showGrid() ? 1 : 0;
    padding = cell - qCeil(metrics.horizontalAdvance(sample)) + gridLine;
    shapingMargin = metrics.averageCharWidth();
}

int CellWidth::Of(const QString& text) const
{
    // Rounded up, since a column has whole pixels: 40.2 needs 41.
    return qCeil(metrics.horizontalAdvance(text)) + padding;
}

int CellWidth::OfDigits(const QString& shape) const
{
    QChar widest('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString text = shape;
    for (QChar& c : text) {
        if (c.isDigit())
            c = widest;
    }
    return Of(text);
}

// Adds up single letter widths, measuring a letter once and keeping it. False does not mean that
// the text is too wide, only that Of must be asked.
bool CellWidth::ClearlyWithin(const QString& text, int width)
{
    qreal letters = shapingMargin;
    for (const QChar c : text) {
        auto known = letterWidths.constFind(c);
        if (known == letterWidths.cend())
            known = letterWidths.insert(c, metrics.horizontalAdvance(c));
        letters += *known;
    }
    return letters + padding <= width;
}
