/*
 * Expands a block holding records for the entries named in a presence mask into one row per entry.
 * RecordsEnd measures how far the present records reach, and Decode checks the length against it
 * before reading. The rows are built aside and handed over only at the end.
 */
#include "model/MaskedBlock.h"

#include "model/ByteReader.h"

namespace {
// Entries are capped at the mask's width, because shifting a 32-bit value by 32 is undefined.
const int maskBits = 32;
}

MaskedBlock::MaskedBlock(int entries, const QVector<int> &fieldWidths, Placement placement, int minimumSize,
                         int trailingBytes)
    : entries(qBound(0, entries, maskBits)), fieldWidths(fieldWidths), placement(placement),
      minimumSize(qMax(0, minimumSize)), trailingBytes(qMax(0, trailingBytes))
{
}

int MaskedBlock::RecordSize() const
{
    int size = 0;
    for (int width : fieldWidths)
        size += width;
    return size;
}

int MaskedBlock::RecordsEnd(quint32 mask) const
{
    int present = 0;
    int highest = -1;
    for (int entry = 0; entry < entries; ++entry) {
        if (IsPresent(mask, entry)) {
            ++present;
            highest = entry;
        }
    }
    // Mask 0b101 with 4-byte records ends at 8 when packed and at 12 when fixed.
    return (placement == Packed ? present : highest + 1) * RecordSize();
}

bool MaskedBlock::Decode(const QByteArray &block, quint32 mask, const BlockRow &absent,
                         QVector<BlockRow> &rows) const
{
    if (block.size() < qMax(minimumSize, RecordsEnd(mask) + trailingBytes))
        return false;
    QVector<BlockRow> decoded(entries, absent);
    ByteReader reader(block);
    int present = 0;
    for (int entry = 0; entry < entries; ++entry) {
        if (!IsPresent(mask, entry))
            continue;
        reader.Seek((placement == Packed ? present : entry) * RecordSize());
        BlockRow row(fieldWidths.size());
        for (int f = 0; f < fieldWidths.size(); ++f)
            row[f] = reader.Number(fieldWidths[f]);
        decoded[entry] = row;
        ++present;
    }
    rows = decoded;
    return true;
}
