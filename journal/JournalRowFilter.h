#pragma once

#include <QBitArray>
#include <QSortFilterProxyModel>

// Shows a journal row only while none of the three hide masks holds its bit. Rows added to the
// table are judged as they come; a changed filter re-judges every row with Refilter.
class JournalRowFilter : public QSortFilterProxyModel
{
public:
    JournalRowFilter(const QBitArray& kind, const QBitArray& text, const QBitArray& date, QObject* parent)
        : QSortFilterProxyModel(parent), masks{&kind, &text, &date}
    {
    }

    // One layout change for the whole table: removing hidden rows range by range costs the view far more.
    void Refilter() { invalidate(); }
    bool Hidden(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const QBitArray* masks[3];
};
