#pragma once

#include <QByteArray>
#include <QVector>

// Field values of one block entry (a loop, a relay, a direction) in block order.
using BlockRow = QVector<quint32>;

// Column-wise block layout: a column carries one group of fields for every entry before the next
// column begins. A group is mostly one number; the relay-mode block opens with a byte pair per relay.
class ColumnBlock
{
public:
    // columns: the byte widths (1, 2 or 4) of the fields of each column's group; reservedBytes close
    // the block (written as zero, ignored on reading).
    ColumnBlock(int entries, const QVector<QVector<int>> &columns, int reservedBytes = 0);

    // The common case: every field is a column of its own.
    static ColumnBlock OfFields(int entries, const QVector<int> &fieldWidths, int reservedBytes = 0);

    int Entries() const { return entries; }
    int Size() const;

    // One row per entry, fields in column order; a missing row or field is written as 0.
    QByteArray Encode(const QVector<BlockRow> &rows) const;
    // Refuses (false, rows untouched) any block that is not exactly Size() bytes.
    bool Decode(const QByteArray &block, QVector<BlockRow> &rows) const;

private:
    int entries;
    QVector<QVector<int>> columns;
    int reservedBytes;
    int fieldCount;
};
