#pragma once

#include <QFontMetricsF>
#include <QHash>

class QString;
class QTableView;

// The width a table's column needs to paint a text on one line, as the view paints it: the text's
// unrounded width, the style's margins around it and the grid line the view takes from the column.
// A column even one pixel narrower wraps the text after its last space.
class CellWidth
{
public:
    explicit CellWidth(const QTableView& table);

    int Of(const QString& text) const;
    // The widest any text of the shape can be: each of its digits stands for any digit.
    int OfDigits(const QString& shape) const;
    // A text whose letters, each as wide as alone, leave a good margin within width: measuring it
    // whole, which shapes it, would find no more.
    bool ClearlyWithin(const QString& text, int width);

private:
    QFontMetricsF metrics;
    int padding = 0;
    // Kerning and joined letters move a shaped text's width by far less than a letter.
    qreal shapingMargin = 0;
    QHash<QChar, qreal> letterWidths;
};
