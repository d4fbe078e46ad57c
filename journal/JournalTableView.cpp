#include "journal/JournalTableView.h"

#include "journal/JournalRowHeader.h"

JournalTableView::JournalTableView(QWidget* parent)
    : QTableView(parent)
{
    setVerticalHeader(new JournalRowHeader(this));
    // The base connects the header by the slot's name; this view answers the count in its place.
    disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int,int)), this, SLOT(rowCountChanged(int,int)));
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &JournalTableView::RowsCounted);
}

void JournalTableView::setModel(QAbstractItemModel* model)
{
    if (this->model())
        disconnect(this->model(), &QAbstractItemModel::rowsAboutToBeInserted, this, &JournalTableView::RowsJoining);
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &JournalTableView::RowsJoining);
}

void JournalTableView::RowsJoining(const QModelIndex& parent, int first)
{
    // A table not yet filled down to its bottom shows the rows that join.
    const int lastShown = rowAt(viewport()->height() - 1);
    joiningOutOfSight = !parent.isValid() && lastShown >= 0 && first > lastShown;
}

void JournalTableView::RowsCounted(int oldCount, int newCount)
{
    const bool outOfSight = joiningOutOfSight && newCount > oldCount;
    joiningOutOfSight = false;
    if (outOfSight)
        updateGeometries();
    else
        rowCountChanged(oldCount, newCount);
}
