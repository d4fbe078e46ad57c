/*
 * Turns directions into table rows and back, one row per direction with its fields in a fixed
 * order, and leaves the byte layout to ColumnBlock and MaskedBlock. Both decoders fill a local row
 * list first and store it only after the block was accepted, so a refused block changes nothing.
 */
#include "model/DirBlock.h"

#include "model/ColumnBlock.h"
#include "model/MaskedBlock.h"

namespace {
// Byte widths in row order, key to areas: 1 + 1 + 2 + 2 + 4 × 4 = 22. Encode and StoreRows rely on
// the same order.
const QVector<int> fieldWidths = {1, 1, 2, 2, 4, 4, 4, 4};
const int maskedMinimumSize = 22; // one record

void StoreRows(QVector<DirSettings> &dirs, const QVector<BlockRow> &rows)
{
    // Directions beyond the rows keep their values.
    for (int d = 0; d < qMin(rows.size(), dirs.size()); ++d) {
        const BlockRow &row = rows[d];
        DirSettings &dir = dirs[d];
        dir.SetKey(quint8(row[0]));
        // The mode byte is signed: 0xFF is -1.
        dir.SetMode(qint8(row[1]));
        dir.SetRelayMask(quint16(row[2]));
        dir.SetFlags(quint16(row[3]));
        dir.SetOptions(row[4]);
        dir.SetControlZoneMask(row[5]);
        dir.SetTechZoneMask(row[6]);
        dir.SetAreaMask(row[7]);
    }
}

ColumnBlock Layout()
{
    return ColumnBlock::OfFields(DirBlock::directions, fieldWidths);
}
}

QByteArray DirBlock::Encode(const QVector<DirSettings> &dirs)
{
    QVector<BlockRow> rows;
    for (int d = 0; d < qMin(directions, dirs.size()); ++d) {
        const DirSettings &dir = dirs[d];
        // A mode of -1 widens to 0xFFFFFFFF; its low byte 0xFF is read back as -1 in StoreRows.
        rows.append({dir.GetKey(), quint32(dir.GetMode()), dir.GetRelayMask(), dir.GetFlags(), dir.GetOptions(),
                     dir.GetControlZoneMask(), dir.GetTechZoneMask(), dir.GetAreaMask()});
    }
    return Layout().Encode(rows);
}

bool DirBlock::Decode(const QByteArray &block, QVector<DirSettings> &dirs)
{
    QVector<BlockRow> rows;
    if (!Layout().Decode(block, rows))
        return false;
    StoreRows(dirs, rows);
    return true;
}

bool DirBlock::DecodeMasked(const QByteArray &block, quint32 mask, QVector<DirSettings> &dirs)
{
    const BlockRow absent = {0, DirSettings::ModeNone, 0, 0, 0, 0, 0, 0};
    QVector<BlockRow> rows;
    if (!MaskedBlock(directions, fieldWidths, MaskedBlock::Fixed, maskedMinimumSize).Decode(block, mask, absent, rows))
        return false;
    StoreRows(dirs, rows);
    return true;
}
