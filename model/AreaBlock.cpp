/*
 * Packs a zone table and two board indexes into a device block and reads them back, in a full, a
 * short and a masked layout. Encode gets its layout purely from the order of the appends, while
 * Decode reads at fixed offsets, so the two must change together. Both decoders finish their
 * checks before the first write, so a refused block leaves the outputs as they were.
 */
#include "model/AreaBlock.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/MaskedBlock.h"

namespace {
const int shortAreas = 12;
const int recordBytes = 4;
const int variantsOffset = 3; // the otherwise unused top byte of zone 0's loop set
const int linkedOffset = 96;
const int shortReservedBytes = 8;
const int shortMainBoardOffset = 56;
const int shortAckTimeOffset = 58;
const int shortDisarmConfirmOffset = 60;
const int maskedMinimumSize = 8;
const int nibbleBits = 4;
const quint8 lowNibble = 0x0F;

// Both indexes share one byte, the main board in the low half: 0x21 gives mainBoard 1 and expBoard
// 2.
void DecodeVariants(quint8 variants, int &mainBoard, int &expBoard)
{
    mainBoard = variants & lowNibble;
    expBoard = variants >> nibbleBits;
}
}

QByteArray AreaBlock::Encode(const AreaSettings &areas, int mainBoard, int expBoard, bool shortForm)
{
    QByteArray block;
    ByteWriter writer(block);
    if (shortForm) {
        for (int a = 0; a < shortAreas; ++a)
            block.append(areas.EncodeZones(quint16(a)));
        writer.Zeros(shortReservedBytes);
        writer.U16(quint16(mainBoard));
        block.append(areas.EncodeAckTime());
        // The flags take four bytes, so 12 * 4 + 8 + 2 + 2 + 4 makes the 64 that Decode demands.
        block.append(areas.EncodeDisarmConfirm());
        return block;
    }
    for (int a = 0; a < AreaSettings::areaCount; ++a)
        block.append(areas.EncodeZones(quint16(a)));
    // Must follow the loop above, as it overwrites a byte that EncodeZones wrote as zero. Each
    // index has to fit in 0 to 15.
    block[variantsOffset] = char(quint32(mainBoard) | (quint32(expBoard) << nibbleBits));
    block.append(areas.EncodeLinked());
    return block;
}

bool AreaBlock::Decode(const QByteArray &block, bool shortForm, AreaSettings &areas, int &mainBoard, int &expBoard)
{
    if (block.size() != (shortForm ? shortSize : fullSize))
        return false;
    ByteReader reader(block);
    if (shortForm) {
        mainBoard = reader.U16At(shortMainBoardOffset);
        for (int a = 0; a < shortAreas; ++a)
            areas.SetZones(reader.U32At(a * recordBytes), quint16(a));
        areas.SetAckTime(reader.U16At(shortAckTimeOffset));
        areas.SetDisarmConfirmMask(reader.U16At(shortDisarmConfirmOffset));
        return true;
    }
    DecodeVariants(reader.U8At(variantsOffset), mainBoard, expBoard);
    // Zone 0's word still carries the board indexes in its top byte; SetZones keeps 24 bits and so
    // drops them.
    for (int a = 0; a < AreaSettings::areaCount; ++a)
        areas.SetZones(reader.U32At(a * recordBytes), quint16(a));
    areas.SetLinkedMask(reader.U32At(linkedOffset));
    return true;
}

bool AreaBlock::DecodeMasked(const QByteArray &block, quint32 mask, AreaSettings &areas, int &mainBoard,
                             int &expBoard)
{
    const MaskedBlock layout(AreaSettings::areaCount, {recordBytes}, MaskedBlock::Packed, maskedMinimumSize,
                             recordBytes);
    QVector<BlockRow> rows;
    if (!layout.Decode(block, mask, BlockRow{0}, rows))
        return false;
    ByteReader reader(block);
    // Records are packed, so this byte belongs to the first zone present, which need not be zone
    // 0.
    DecodeVariants(reader.U8At(variantsOffset), mainBoard, expBoard);
    for (int a = 0; a < rows.size(); ++a) {
        areas.SetZones(rows[a][0], quint16(a));
        if (!((mask >> a) & 1))
            areas.SetLinked(quint16(a), false);
    }
    // The offset moves with the mask: three present zones put the linked set at byte 12.
    areas.SetLinkedMask(reader.U32At(layout.RecordsEnd(mask)));
    return true;
}
