#pragma once

#include "model/ColumnBlock.h"

#include <QByteArray>
#include <QVector>

// Masked form of a block: a device may answer with records only for the entries whose bit is set in
// a presence mask (bit i = entry i); absent entries take fixed values.
class MaskedBlock
{
public:
    enum Placement {
        Packed, // present records follow each other without gaps
        Fixed   // record i always sits at i × record size, present or not
    };

    // fieldWidths: the byte widths (1, 2 or 4) of one record's fields in order. minimumSize: the block
    // is refused below it. trailingBytes: a field that follows the present records.
    MaskedBlock(int entries, const QVector<int> &fieldWidths, Placement placement, int minimumSize = 0,
                int trailingBytes = 0);

    int Entries() const { return entries; }
    int RecordSize() const;
    // Where the records that mask names end (mask bits beyond the entries are ignored).
    int RecordsEnd(quint32 mask) const;

    // One row per entry: present entries from their records, absent ones a copy of absent. A block
    // too short for the minimum size or for the present records and the trailing field is refused
    // whole (false, rows untouched): the form carries no length of its own, so a short block cannot
    // be told apart from a foreign one.
    bool Decode(const QByteArray &block, quint32 mask, const BlockRow &absent, QVector<BlockRow> &rows) const;

private:
    bool IsPresent(quint32 mask, int entry) const { return (mask >> entry) & 1; }

    int entries;
    QVector<int> fieldWidths;
    Placement placement;
    int minimumSize;
    int trailingBytes;
};
