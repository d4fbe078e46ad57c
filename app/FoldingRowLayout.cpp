/*
 * Lays out a row in three steps: Folded decides how many trailing items to stack, Columns shares
 * the width among the resulting columns, and setGeometry shares the height. heightForWidth goes
 * through the same Columns, so the height it promises for a width fits the placing made at that
 * width. The layout owns its items, and a change to them drops the cached height.
 */
#include "app/FoldingRowLayout.h"

#include <QBoxLayout>
#include <QWidget>

FoldingRowLayout::~FoldingRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

// Needs a row that is already set on a widget.
FoldingRowLayout* FoldingRowLayout::Replace(QBoxLayout* row)
{
    auto* folding = new FoldingRowLayout;
    folding->setContentsMargins(row->contentsMargins());
    folding->setSpacing(row->spacing());
    while (QLayoutItem* item = row->takeAt(0))
        folding->addItem(item);
    QWidget* owner = row->parentWidget();
    // The old row goes before setLayout, because a widget that still has a layout refuses another.
    // It is empty by now, so its items survive it.
    delete row;
    owner->setLayout(folding);
    return folding;
}

void FoldingRowLayout::addItem(QLayoutItem* item)
{
    // A nested layout also has to become a child of this one, so that its widgets get the right
    // parent and its changes reach this layout.
    if (QLayout* nested = item->layout())
        addChildLayout(nested);
    items.append(item);
    invalidate();
}

int FoldingRowLayout::count() const { return items.size(); }

// An index out of range gives null, which Qt relies on to end its walk over a layout.
QLayoutItem* FoldingRowLayout::itemAt(int index) const { return items.value(index); }

QLayoutItem* FoldingRowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    invalidate();
    return items.takeAt(index);
}

Qt::Orientations FoldingRowLayout::expandingDirections() const { return Qt::Horizontal; }

bool FoldingRowLayout::hasHeightForWidth() const { return true; }

// The spacing set, else the style's; none while the layout has no widget.
int FoldingRowLayout::Gap() const { return qMax(0, spacing()); }

int FoldingRowLayout::HorizontalMargins() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int FoldingRowLayout::ColumnMinimum(int first, int count) const
{
    int widest = 0;
    for (int i = first; i < first + count; ++i)
        widest = qMax(widest, items[i]->minimumSize().width());
    return widest;
}

int FoldingRowLayout::ColumnHint(int first, int count) const
{
    int widest = 0;
    for (int i = first; i < first + count; ++i)
        widest = qMax(widest, items[i]->sizeHint().width());
    return widest;
}

// Tries the smallest fold first. Least widths of 100, 80 and 60 with a gap of 10 and no margins,
// at width 200: unfolded needs 100 + 80 + 60 + 20 = 260, two folded need 100 + 10 + 80 = 190, so
// the answer is 2. Where nothing fits, all items are folded; an empty layout gives 1.
int FoldingRowLayout::Folded(int width) const
{
    const int inside = width - HorizontalMargins();
    const int n = items.size();
    for (int folded = 1; folded < n; ++folded) {
        int needed = ColumnMinimum(n - folded, folded);
        for (int i = 0; i < n - folded; ++i)
            needed += ColumnMinimum(i, 1) + Gap();
        if (needed <= inside)
            return folded;
    }
    return qMax(n, 1);
}

QVector<FoldingRowLayout::Column> FoldingRowLayout::Columns(int insideWidth) const
{
    const int n = items.size();
    const int folded = Folded(insideWidth + HorizontalMargins());
    QVector<Column> columns;
    for (int i = 0; i < n - folded; ++i)
        columns.append({i, 1, 0, 0});
    if (n > 0)
        columns.append({n - folded, folded, 0, 0});
    const int room = insideWidth - Gap() * (columns.size() - 1);
    int hints = 0;
    int minimums = 0;
    for (Column& column : columns) {
        hints += ColumnHint(column.first, column.count);
        minimums += ColumnMinimum(column.first, column.count);
    }
    // As a box row shares it: the room past the hints equally, a shortfall from what each can give.
    int x = 0;
    // With 8 pixels to spare, three columns get 3, 3 and 2 more than their hints. With least
    // widths 50 and 100, hints 100 and 120 and a room of 185, the 35 past the minimums split 25 to
    // 10, giving 75 and 110. The product is taken in 64 bits so that it cannot overflow.
    for (int i = 0; i < columns.size(); ++i) {
        Column& column = columns[i];
        const int least = ColumnMinimum(column.first, column.count);
        const int hint = qMax(least, ColumnHint(column.first, column.count));
        int width = least;
        if (room >= hints)
            width = hint + (room - hints) / columns.size() + (i < (room - hints) % columns.size() ? 1 : 0);
        else if (hints > minimums)
            width = least + int(qint64(qMax(0, room - minimums)) * (hint - least) / (hints - minimums));
        column.x = x;
        column.width = width;
        x += width + Gap();
    }
    return columns;
}

// An item whose height follows its width ignores least: it takes what it needs at that width, and
// not less than its minimum.
int FoldingRowLayout::ItemHeight(QLayoutItem* item, int width, bool least)
{
    if (item->hasHeightForWidth())
        return qMax(item->minimumSize().height(), item->heightForWidth(width));
    return least ? item->minimumSize().height() : qMax(item->minimumSize().height(), item->sizeHint().height());
}

// Items stacked take their least height, so that the fold costs no more height than it must; the
// row's spare height is shared among them.
int FoldingRowLayout::ColumnHeight(const Column& column) const
{
    const bool stacked = column.count > 1;
    int height = 0;
    for (int i = column.first; i < column.first + column.count; ++i)
        height += ItemHeight(items[i], column.width, stacked) + (i > column.first ? Gap() : 0);
    return height;
}

int FoldingRowLayout::InsideHeight(int insideWidth) const
{
    int height = 0;
    for (const Column& column : Columns(insideWidth))
        height = qMax(height, ColumnHeight(column));
    return height;
}

int FoldingRowLayout::heightForWidth(int width) const
{
    // Remembers one width only; -1 means nothing is cached.
    if (width != cachedWidth) {
        const QMargins margins = contentsMargins();
        cachedHeight = InsideHeight(width - HorizontalMargins()) + margins.top() + margins.bottom();
        cachedWidth = width;
    }
    return cachedHeight;
}

QSize FoldingRowLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    int height = 0;
    for (QLayoutItem* item : items)
        height = qMax(height, item->minimumSize().height());
    // The width is that of the widest single item, which is the fully folded row. The height is
    // that of the tallest item alone; what a stack needs comes from heightForWidth.
    return QSize(ColumnMinimum(0, items.size()) + HorizontalMargins(), height + margins.top() + margins.bottom());
}

QSize FoldingRowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items) {
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    width += Gap() * qMax(0, int(items.size()) - 1);
    return QSize(width + HorizontalMargins(), height + margins.top() + margins.bottom());
}

void FoldingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inside = rect.marginsRemoved(contentsMargins());
    for (const Column& column : Columns(inside.width())) {
        // A column alone takes the row's height; stacked items share it, the extra equally.
        int spare = inside.height() - ColumnHeight(column);
        int y = inside.y();
        for (int i = column.first; i < column.first + column.count; ++i) {
            // Dividing what is left by the items left loses no pixel to rounding: 10 over three
            // items gives 3, 3 and 4. A negative spare adds nothing.
            const int left = column.first + column.count - i;
            const int extra = qMax(0, spare) / left;
            spare -= extra;
            const int height = column.count == 1 ? inside.height() : ItemHeight(items[i], column.width, true) + extra;
            items[i]->setGeometry(QRect(inside.x() + column.x, y, column.width, height));
            y += height + Gap();
        }
    }
}

void FoldingRowLayout::invalidate()
{
    // Qt calls this when an item's hints change, so a height worked out from the old hints is not
    // given again.
    cachedWidth = -1;
    QLayout::invalidate();
}
