#pragma once

#include <QTableView>

// The journal's table, with its row numbers. The toolkit's table lays out and repaints its whole
// area whenever the row count changes; a read in parts adds rows below the last one shown many
// times a second, which changes only the scroll bar, so then only the scroll range follows.
class JournalTableView : public QTableView
{
    Q_OBJECT

public:
    explicit JournalTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

private:
    void RowsJoining(const QModelIndex& parent, int first);
    void RowsCounted(int oldCount, int newCount);

    // The rows about to join go below the last row shown.
    bool joiningOutOfSight = false;
};
