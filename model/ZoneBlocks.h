#pragma once

#include "model/ColumnBlock.h"
#include "model/ZoneSettings.h"

#include <QByteArray>
#include <QVector>

// The loop-type block (type and mode byte, parameter word) and the loop-parameter block (entry, exit
// and reaction times) of a device's loops, column-wise. The short form is that of the K35 panel.
class ZoneBlocks
{
public:
    static constexpr int fullLoops = 24;
    static constexpr int shortLoops = 14;

    // Byte sizes of the two blocks in their form.
    static int TypesSize(bool shortForm);
    static int ParamsSize(bool shortForm);

    // Loop 12 becomes the K35 panel's tamper loop and loop 13 its confirmation-button loop, as the
    // device holds them.
    static void FixShortFormLoops(QVector<ZoneSettings> &loops);

    // The short form first makes loop 12 the tamper loop and loop 13 the confirmation-button loop of
    // the K35 panel, in the loops themselves, so what is written is what the device will hold.
    static QByteArray EncodeTypes(QVector<ZoneSettings> &loops, bool shortForm);
    // Refuses (false, loops untouched) a block that is not exactly of its form's size.
    static bool DecodeTypes(const QByteArray &block, int deviceKind, bool shortForm, QVector<ZoneSettings> &loops);
    // 3-byte records of the present loops; absent loops get type 0, mode 0 and word 0 through the
    // setters. Refuses a block too short for its present records.
    static bool DecodeTypesMasked(const QByteArray &block, quint32 mask, int deviceKind, bool shortForm,
                                  QVector<ZoneSettings> &loops);

    // The short form first gives loops 12 and 13 entry and exit time 0 and reaction time 200 ms.
    static QByteArray EncodeParams(QVector<ZoneSettings> &loops, bool shortForm);
    static bool DecodeParams(const QByteArray &block, int deviceKind, bool shortForm, QVector<ZoneSettings> &loops);

private:
    static int LoopCount(bool shortForm) { return shortForm ? shortLoops : fullLoops; }
    static void StoreTypeRow(ZoneSettings &loop, const BlockRow &row, int deviceKind, bool remapNormallyOpen);
};
