#pragma once

#include <QLayout>
#include <QList>
#include <QVector>

class QBoxLayout;

// Items side by side while the width gives each at least its least width; where it does not, the
// last items stand one above the other in one column, as few of them as that needs. The least
// width is the most folded one's: a narrow page reflows instead of running past its edge.
class FoldingRowLayout : public QLayout
{
public:
    FoldingRowLayout() = default;
    ~FoldingRowLayout() override;

    // Takes the row's items, margins and spacing and stands in for it on its widget.
    static FoldingRowLayout* Replace(QBoxLayout* row);

    // How many of the last items share one column at the layout's width: 1 where none do.
    int Folded(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    // A column: items from first on, and its place across the inside of the layout.
    struct Column
    {
        int first;
        int count;
        int x;
        int width;
    };

    int Gap() const;
    // The columns at the inside width, each given its share of it.
    QVector<Column> Columns(int insideWidth) const;
    int ColumnMinimum(int first, int count) const;
    int ColumnHint(int first, int count) const;
    static int ItemHeight(QLayoutItem* item, int width, bool least);
    int ColumnHeight(const Column& column) const;
    int InsideHeight(int insideWidth) const;
    int HorizontalMargins() const;

    QList<QLayoutItem*> items;
    mutable int cachedWidth = -1;
    mutable int cachedHeight = 0;
};
