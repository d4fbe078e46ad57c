/*
 * Rejects a source row once one mask has its bit; the masks are held by pointer and must outlive
 * the filter.
 */
#include "journal/JournalRowFilter.h"

#include "model/BitMask.h"

bool JournalRowFilter::Hidden(int row) const
{
    for (const QBitArray* mask : masks) {
        if (BitMask::TestBit(*mask, row))
            return true;
    }
    return false;
}

bool JournalRowFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return !Hidden(sourceRow);
}
