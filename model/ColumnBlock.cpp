/*
 * Turns a table of rows into a column-ordered block and back. Encode and Decode walk the same
 * nested loops, group, then entry, then field, and must stay in step. Size gives the length that
 * Encode reserves and Decode demands.
 */
#include "model/ColumnBlock.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

ColumnBlock::ColumnBlock(int entries, const QVector<QVector<int>> &columns, int reservedBytes)
    : entries(qMax(0, entries)), columns(columns), reservedBytes(qMax(0, reservedBytes)), fieldCount(0)
{
    for (const QVector<int> &group : columns)
        fieldCount += group.size();
}

ColumnBlock ColumnBlock::OfFields(int entries, const QVector<int> &fieldWidths, int reservedBytes)
{
    QVector<QVector<int>> columns;
    for (int width : fieldWidths)
        columns.append(QVector<int>{width});
    return ColumnBlock(entries, columns, reservedBytes);
}

int ColumnBlock::Size() const
{
    int groupBytes = 0;
    for (const QVector<int> &group : columns) {
        for (int width : group)
            groupBytes += width;
    }
    // Two entries with groups {1, 1} and {2} and 3 reserved bytes take 2 * 4 + 3 = 11 bytes.
    return entries * groupBytes + reservedBytes;
}

QByteArray ColumnBlock::Encode(const QVector<BlockRow> &rows) const
{
    QByteArray block;
    block.reserve(Size());
    ByteWriter writer(block);
    int firstField = 0;
    for (const QVector<int> &group : columns) {
        for (int entry = 0; entry < entries; ++entry) {
            // value() yields an empty row past the end and 0 for a missing field, so short input
            // still fills the whole block.
            const BlockRow row = rows.value(entry);
            for (int f = 0; f < group.size(); ++f)
                writer.Number(row.value(firstField + f), group[f]);
        }
        // Rows are flat: after a group {1, 1} the next group starts at row field 2.
        firstField += group.size();
    }
    writer.Zeros(reservedBytes);
    return block;
}

bool ColumnBlock::Decode(const QByteArray &block, QVector<BlockRow> &rows) const
{
    if (block.size() != Size())
        return false;
    QVector<BlockRow> decoded(entries, BlockRow(fieldCount));
    ByteReader reader(block);
    int firstField = 0;
    for (const QVector<int> &group : columns) {
        for (int entry = 0; entry < entries; ++entry) {
            for (int f = 0; f < group.size(); ++f)
                decoded[entry][firstField + f] = reader.Number(group[f]);
        }
        firstField += group.size();
    }
    rows = decoded;
    return true;
}
