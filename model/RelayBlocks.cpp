/*
 * Moves relay settings in and out of blocks by way of rows, one per relay with one number per
 * field. Encoding turns relays into rows and hands them to a layout; decoding lets the layout fill
 * the rows first and copies them to the relays only on success. Plain and masked decoding share
 * the same store functions, so the field order must be the same in the layouts, the row builders
 * and the store functions.
 */
#include "model/RelayBlocks.h"

#include "model/ColumnBlock.h"
#include "model/MaskedBlock.h"

namespace {
// The short main block ends in a reserved byte.
const int shortReservedBytes = 1;
// Byte widths in row order: type, delay, duration and mask, 9 bytes per relay.
const QVector<int> mainFields = {1, 2, 2, 4};
// Repeat, mode, on time, off time and pause, 8 bytes per relay. The masked form uses this flat
// list, while ModeLayout groups the same widths into columns.
const QVector<int> modeFields = {1, 1, 2, 2, 2};

ColumnBlock MainLayout(int relays, bool shortForm)
{
    return ColumnBlock::OfFields(relays, mainFields, shortForm ? shortReservedBytes : 0);
}

ColumnBlock ModeLayout(int relays)
{
    // Repeat count and pulse mode travel as a pair per relay ahead of the interval columns.
    return ColumnBlock(relays, {{1, 1}, {2}, {2}, {2}});
}

BlockRow MainRow(const RelaySettings &relay)
{
    // A negative type is sign-extended by the cast, so -2 becomes 0xFFFFFFFE; its field is one
    // byte wide, and StoreMainRow restores the sign from 0xFE.
    return {quint32(relay.GetType()), relay.GetDelay(), relay.GetDuration(), relay.GetMask()};
}

void StoreMainRow(RelaySettings &relay, const BlockRow &row)
{
    // The function byte is signed: 0x80..0xFF are negative codes.
    relay.SetType(qint8(row[0]));
    relay.SetDelay(quint16(row[1]));
    relay.SetDuration(quint16(row[2]));
    relay.SetMask(row[3]);
}

BlockRow ModeRow(const RelaySettings &relay)
{
    return {relay.GetRepeat(), relay.GetMode(), relay.GetDurOn(), relay.GetDurOff(), relay.GetPause()};
}

void StoreModeRow(RelaySettings &relay, const BlockRow &row)
{
    relay.SetRepeat(quint8(row[0]));
    relay.SetMode(quint8(row[1]));
    relay.SetDurOn(quint16(row[2]));
    relay.SetDurOff(quint16(row[3]));
    relay.SetPause(quint16(row[4]));
}

QByteArray EncodeRows(const ColumnBlock &layout, const QVector<RelaySettings> &relays,
                      BlockRow (*toRow)(const RelaySettings &))
{
    QVector<BlockRow> rows;
    // Only relays that fit the form get a row: ten relays in the short form give three rows.
    for (int r = 0; r < qMin(layout.Entries(), relays.size()); ++r)
        rows.append(toRow(relays[r]));
    return layout.Encode(rows);
}

void StoreRows(QVector<RelaySettings> &relays, const QVector<BlockRow> &rows,
               void (*store)(RelaySettings &, const BlockRow &))
{
    // Relays beyond the decoded rows keep their settings, so a short block changes at most the
    // first three.
    for (int r = 0; r < qMin(rows.size(), relays.size()); ++r)
        store(relays[r], rows[r]);
}
}

int RelayBlocks::RelaysSize(bool shortForm)
{
    return MainLayout(RelayCount(shortForm), shortForm).Size();
}

int RelayBlocks::ModesSize(bool shortForm)
{
    return ModeLayout(RelayCount(shortForm)).Size();
}

QByteArray RelayBlocks::EncodeRelays(const QVector<RelaySettings> &relays, bool shortForm)
{
    return EncodeRows(MainLayout(RelayCount(shortForm), shortForm), relays, MainRow);
}

bool RelayBlocks::DecodeRelays(const QByteArray &block, bool shortForm, QVector<RelaySettings> &relays)
{
    QVector<BlockRow> rows;
    if (!MainLayout(RelayCount(shortForm), shortForm).Decode(block, rows))
        return false;
    StoreRows(relays, rows, StoreMainRow);
    return true;
}

bool RelayBlocks::DecodeRelaysMasked(const QByteArray &block, quint32 mask, QVector<RelaySettings> &relays)
{
    QVector<BlockRow> rows;
    // The zero row has one value per main field and stands in for each absent relay, which is
    // therefore overwritten rather than left alone.
    if (!MaskedBlock(fullRelays, mainFields, MaskedBlock::Packed).Decode(block, mask, BlockRow{0, 0, 0, 0}, rows))
        return false;
    StoreRows(relays, rows, StoreMainRow);
    return true;
}

QByteArray RelayBlocks::EncodeModes(const QVector<RelaySettings> &relays, bool shortForm)
{
    return EncodeRows(ModeLayout(RelayCount(shortForm)), relays, ModeRow);
}

bool RelayBlocks::DecodeModes(const QByteArray &block, bool shortForm, QVector<RelaySettings> &relays)
{
    QVector<BlockRow> rows;
    if (!ModeLayout(RelayCount(shortForm)).Decode(block, rows))
        return false;
    StoreRows(relays, rows, StoreModeRow);
    return true;
}

bool RelayBlocks::DecodeModesMasked(const QByteArray &block, quint32 mask, bool shortForm,
                                    QVector<RelaySettings> &relays)
{
    QVector<BlockRow> rows;
    // Unlike the main masked block, this one depends on the form, so the relay count is 3 or 10.
    const MaskedBlock layout(RelayCount(shortForm), modeFields, MaskedBlock::Packed);
    // The fill row needs five zeros, as StoreModeRow reads indexes 0 to 4.
    if (!layout.Decode(block, mask, BlockRow{0, 0, 0, 0, 0}, rows))
        return false;
    StoreRows(relays, rows, StoreModeRow);
    return true;
}
