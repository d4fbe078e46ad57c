/*
 * Converts a device's loops to and from two column-wise blocks, one with type, mode and parameter
 * word, the other with the times. The layout helpers name the field widths, ColumnBlock and
 * MaskedBlock handle the bytes, and the methods here move values between rows and ZoneSettings. In
 * the short form, encoding first overwrites the two fixed loops in the caller's own vector.
 * Decoding goes through the ZoneSettings setters, so their limits apply and their order matters.
 */
#include "model/ZoneBlocks.h"

#include "model/ColumnBlock.h"
#include "model/MaskedBlock.h"

namespace {
const int tamperLoop = 12;
const int confirmButtonLoop = 13;
const int typeNormallyClosed = 1;
const int typeNormallyOpen = 2;
const int modeConfirmButton = 6;
const int modeTamper = 7;
const quint16 fixedLoopReactionMs = 200;
const int typeShift = 4;
const quint32 nibbleBits = 0x0F;

// Widths in bytes, one per column; the rows built in EncodeTypes and read in StoreTypeRow must
// keep this order.
const QVector<int> typeFields = {1, 2}; // type and mode byte, parameter word
const QVector<int> paramFields = {1, 1, 2}; // entry time, exit time, reaction time

ColumnBlock TypeLayout(int loops)
{
    return ColumnBlock::OfFields(loops, typeFields);
}

ColumnBlock ParamLayout(int loops)
{
    return ColumnBlock::OfFields(loops, paramFields);
}

MaskedBlock MaskedTypeLayout(int loops)
{
    return MaskedBlock(loops, typeFields, MaskedBlock::Packed);
}

void ForceFixedLoopTypes(QVector<ZoneSettings> &loops)
{
    const struct {
        int loop;
        int mode;
    } fixedLoops[] = {{tamperLoop, modeTamper}, {confirmButtonLoop, modeConfirmButton}};
    for (const auto &fixed : fixedLoops) {
        // Indexes count from 0, so a vector of 13 loops has the tamper loop but no
        // confirmation-button loop.
        if (fixed.loop >= loops.size())
            continue;
        ZoneSettings &loop = loops[fixed.loop];
        // A loop never bound to a page still has the default fire kind, which would turn these
        // security modes into the fire mode.
        loop.SetDevType(ZoneSettings::KindSecurity);
        loop.SetType(typeNormallyClosed);
        loop.SetMode(fixed.mode);
        // Follows SetMode because the word is split by the current mode; in modes 6 and 7 it is
        // only stored.
        loop.SetParamWord(0);
    }
}

void ForceFixedLoopParams(QVector<ZoneSettings> &loops)
{
    for (int i : {tamperLoop, confirmButtonLoop}) {
        if (i >= loops.size())
            continue;
        loops[i].SetEntryTime(0);
        loops[i].SetExitTime(0);
        // 200 lies within the setter's limits of 60 and 750, so it is kept unchanged.
        loops[i].SetReactionTime(fixedLoopReactionMs);
    }
}
}

void ZoneBlocks::FixShortFormLoops(QVector<ZoneSettings> &loops)
{
    ForceFixedLoopTypes(loops);
    ForceFixedLoopParams(loops);
}

int ZoneBlocks::TypesSize(bool shortForm)
{
    return TypeLayout(LoopCount(shortForm)).Size();
}

int ZoneBlocks::ParamsSize(bool shortForm)
{
    return ParamLayout(LoopCount(shortForm)).Size();
}

QByteArray ZoneBlocks::EncodeTypes(QVector<ZoneSettings> &loops, bool shortForm)
{
    if (shortForm)
        ForceFixedLoopTypes(loops);
    const ColumnBlock layout = TypeLayout(LoopCount(shortForm));
    QVector<BlockRow> rows;
    // A longer vector is cut to the form: of 24 loops, the short form writes the first 14.
    for (int i = 0; i < qMin(layout.Entries(), loops.size()); ++i) {
        const ZoneSettings &loop = loops[i];
        // Type goes into the high nibble and mode into the low one: type 1 with mode 7 gives 0x17.
        // ZoneSettings takes no mode above 8, so the mode cannot spill into the type.
        rows.append({(quint32(loop.GetType()) << typeShift) | quint32(loop.GetMode()), loop.GetParamWord()});
    }
    return layout.Encode(rows);
}

void ZoneBlocks::StoreTypeRow(ZoneSettings &loop, const BlockRow &row, int deviceKind, bool remapNormallyOpen)
{
    // The kind must be set first, because SetMode corrects the mode by it; the mode in turn must
    // precede the word, which SetParamWord splits by mode.
    loop.SetDevType(deviceKind);
    int type = int((row[0] >> typeShift) & nibbleBits);
    // With the remap on, byte 0x23 of a security device is stored as type 1, mode 3;
    // DecodeTypesMasked turns it off and keeps type 2.
    if (remapNormallyOpen && deviceKind == ZoneSettings::KindSecurity && type == typeNormallyOpen)
        type = typeNormallyClosed;
    loop.SetType(type);
    // A nibble above 8 is ignored by the setter, so the loop keeps the mode it had.
    loop.SetMode(int(row[0] & nibbleBits));
    loop.SetParamWord(quint16(row[1]));
}

bool ZoneBlocks::DecodeTypes(const QByteArray &block, int deviceKind, bool shortForm, QVector<ZoneSettings> &loops)
{
    QVector<BlockRow> rows;
    if (!TypeLayout(LoopCount(shortForm)).Decode(block, rows))
        return false;
    for (int i = 0; i < qMin(rows.size(), loops.size()); ++i)
        StoreTypeRow(loops[i], rows[i], deviceKind, true);
    return true;
}

bool ZoneBlocks::DecodeTypesMasked(const QByteArray &block, quint32 mask, int deviceKind, bool shortForm,
                                   QVector<ZoneSettings> &loops)
{
    QVector<BlockRow> rows;
    // The zero row stands in for absent loops. For a security device the setter lifts its mode 0
    // to 3, so such a loop does not end up in mode 0.
    if (!MaskedTypeLayout(LoopCount(shortForm)).Decode(block, mask, BlockRow{0, 0}, rows))
        return false;
    for (int i = 0; i < qMin(rows.size(), loops.size()); ++i)
        StoreTypeRow(loops[i], rows[i], deviceKind, false);
    return true;
}

QByteArray ZoneBlocks::EncodeParams(QVector<ZoneSettings> &loops, bool shortForm)
{
    if (shortForm)
        ForceFixedLoopParams(loops);
    const ColumnBlock layout = ParamLayout(LoopCount(shortForm));
    QVector<BlockRow> rows;
    for (int i = 0; i < qMin(layout.Entries(), loops.size()); ++i)
        rows.append({loops[i].GetEntryTime(), loops[i].GetExitTime(), loops[i].GetReactionTime()});
    return layout.Encode(rows);
}

bool ZoneBlocks::DecodeParams(const QByteArray &block, int deviceKind, bool shortForm, QVector<ZoneSettings> &loops)
{
    QVector<BlockRow> rows;
    if (!ParamLayout(LoopCount(shortForm)).Decode(block, rows))
        return false;
    for (int i = 0; i < qMin(rows.size(), loops.size()); ++i) {
        ZoneSettings &loop = loops[i];
        // Changes the kind only; the mode already stored is not checked against it until the next
        // SetMode.
        loop.SetDevType(deviceKind);
        loop.SetEntryTime(quint8(rows[i][0]));
        loop.SetExitTime(quint8(rows[i][1]));
        // The setter bounds the time, so a 0 in the block is stored as 60.
        loop.SetReactionTime(int(rows[i][2]));
    }
    return true;
}
