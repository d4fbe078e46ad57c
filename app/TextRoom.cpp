#include "app/TextRoom.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QVector>
#include <QWidget>

namespace {

// The root's widgets by depth below it, each depth in the order of a depth-first walk. Windows
// among them (a combo's popup, a dialog) are not part of the root's layout and are left out with
// all they hold: a popup alone is half a dozen widgets, and there is one per combo.
void Collect(const QWidget* parent, int depth, QVector<QVector<QWidget*>>& byDepth)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (byDepth.size() <= depth)
            byDepth.resize(depth + 1);
        byDepth[depth].append(widget);
        Collect(widget, depth + 1, byDepth);
    }
}

// The width the widget's text or layout needs; 0 where it has neither.
int NeededWidth(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->minimumSizeHint().width();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->sizeHint().width();
    if (QLayout* layout = widget->layout()) {
        layout->invalidate();
        return layout->totalMinimumSize().width();
    }
    return 0;
}

void FitOne(QWidget* widget)
{
    // Free to take any width and holding none of its own, it already takes what its hint asks:
    // measuring its text would change nothing.
    if (widget->maximumWidth() == QWIDGETSIZE_MAX && widget->minimumWidth() == 0) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            // The parent's layout keeps the sizes it last asked of this one until told.
            widget->updateGeometry();
        }
        return;
    }
    const int needed = NeededWidth(widget);
    if (widget->maximumWidth() < needed)
        widget->setMaximumWidth(needed);
    // Without a width of its own a widget already takes what its hint asks.
    if (widget->minimumWidth() == 0 || widget->minimumWidth() >= needed)
        return;
    // A container's layout follows what its children show and hide; a fixed width would not.
    if (widget->layout())
        widget->setMinimumWidth(0);
    else
        widget->setMinimumWidth(needed);
}

}

void TextRoom::Fit(QWidget* root)
{
    root->ensurePolished();
    QVector<QVector<QWidget*>> byDepth;
    Collect(root, 0, byDepth);
    // Deepest first: a container's needs are known only once its children have theirs.
    for (auto depth = byDepth.crbegin(); depth != byDepth.crend(); ++depth) {
        for (QWidget* widget : *depth)
            FitOne(widget);
    }
    // The root keeps its own least size: it is what the program's frame allows the window.
    root->setMaximumWidth(qMax(root->maximumWidth(), NeededWidth(root)));
}

void TextRoom::Reserve(const QList<QLabel*>& labels, const QStringList& texts)
{
    for (QLabel* label : labels) {
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString& text : texts)
            widest = qMax(widest, metrics.size(Qt::TextSingleLine, text).width());
        label->setMinimumWidth(widest);
    }
}

namespace {

// A wrapped text may break between its words, never inside one: its widest word and the label's
// own margins.
int WidestWord(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.size(Qt::TextShowMnemonic, word).width());
    const QMargins margins = label->contentsMargins();
    return widest + margins.left() + margins.right() + 2 * (label->frameWidth() + label->margin()) + qMax(0, label->indent());
}

bool Wraps(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && label->wordWrap() && !label->text().isEmpty();
}

// The width a cell of a row's grid asks for: a wrapped caption only its widest word, since it
// takes the lines the column's width leaves it.
int CellWidth(QLayoutItem* item)
{
    if (Wraps(item->widget()))
        return WidestWord(qobject_cast<QLabel*>(item->widget()));
    return item->sizeHint().width();
}

// Calls step(column, item) for every widget of the grid that stands in one column.
template<typename Step>
void ForEachCell(QGridLayout* grid, Step step)
{
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        QLayoutItem* item = grid->itemAt(i);
        if (columnSpan == 1 && item->widget())
            step(column, item);
    }
}

}

void TextRoom::AlignColumns(const QList<QWidget*>& rows)
{
    QHash<int, int> widest;
    for (QWidget* row : rows) {
        if (auto* grid = qobject_cast<QGridLayout*>(row->layout()))
            ForEachCell(grid, [&widest](int column, QLayoutItem* item) { widest[column] = qMax(widest.value(column), CellWidth(item)); });
    }
    for (QWidget* row : rows) {
        auto* grid = qobject_cast<QGridLayout*>(row->layout());
        if (!grid)
            continue;
        for (auto column = widest.cbegin(); column != widest.cend(); ++column)
            grid->setColumnMinimumWidth(column.key(), column.value());
        // A wrapped caption asks for its column's width in every row, or its hint would be a
        // width of its own.
        ForEachCell(grid, [&widest](int column, QLayoutItem* item) {
            if (Wraps(item->widget()))
                item->widget()->setMinimumWidth(widest.value(column));
        });
    }
}
