/*
 * Splits a journal read into part requests and moves positions around the ring. Make lays out the
 * record counts, PartItem encodes the current part, and NextPart moves on by that part's count, so
 * a part's request has to be built before NextPart is called.
 */
#include "protocol/JournalPlan.h"
#include "protocol/ItemTypes.h"

#include "model/ByteWriter.h"

namespace {

constexpr int panelPositionSize = 2;
constexpr int consolePositionSize = 4;
constexpr int countSize = 2;

}

// A count of 120 gives parts of 50, 50 and 20. Nothing here bounds the count; callers have to keep
// it within maxPlanRecords, as the part index has only 16 bits.
JournalRequestSettings JournalPlan::Make(quint32 position, int count, bool consoleForm)
{
    JournalRequestSettings plan;
    plan.startPointer = position;
    plan.wideHeader = consoleForm ? 1 : 0;
    plan.planReady = 1;
    // Even nothing to read is one part: the device answers it empty and the read ends as any other.
    int left = qMax(count, 0);
    do {
        plan.chunkSizes.append(char(qMin(left, maxPartRecords)));
        left -= maxPartRecords;
    } while (left > 0);
    return plan;
}

packetItem JournalPlan::PartItem(const JournalRequestSettings &plan)
{
    QByteArray data;
    ByteWriter out(data);
    out.Number(plan.startPointer, plan.wideHeader ? consolePositionSize : panelPositionSize);
    // The sign of the part's count fills the high byte.
    out.U16(quint16(qint16(PartCount(plan))));
    return packetItem(ItemTypes::journalInfo, data);
}

int JournalPlan::PartHeaderSize(bool consoleForm)
{
    return (consoleForm ? consolePositionSize : panelPositionSize) + countSize;
}

void JournalPlan::NextPart(JournalRequestSettings &plan, quint32 start, quint32 end)
{
    // With start 0, end 400, position 384 and 5 records, 424 is past the end and becomes 24;
    // exactly 400 would stay 400. The count must be read before the index moves on.
    const qint64 next = qint64(plan.startPointer) + qint64(recordSize) * PartCount(plan);
    plan.startPointer = quint32(next > qint64(end) ? qint64(start) + (next - qint64(end)) : next);
    ++plan.chunkIndex;
}

void JournalPlan::NextPart(JournalRequestSettings &plan, const JournalCommonSettings &panel, const JournalCommonVpuSettings &console)
{
    if (plan.wideHeader)
        NextPart(plan, console.firstAddr, console.endAddr);
    else
        NextPart(plan, panel.firstAddr, panel.endAddr);
}

quint32 JournalPlan::Step(quint32 position, qint64 records, quint32 start, quint32 end)
{
    const qint64 size = qint64(end) - qint64(start);
    if (size <= 0)
        return position;
    // The remainder keeps the sign of the dividend: in a ring from 0 to 400, 5 records back from
    // 16 give -24, which becomes 376.
    qint64 offset = (qint64(position) - qint64(start) + records * recordSize) % size;
    if (offset < 0)
        offset += size;
    return quint32(qint64(start) + offset);
}

int JournalPlan::PartCount(const JournalRequestSettings &plan)
{
    return HasPartsLeft(plan) ? qint8(plan.chunkSizes.at(plan.chunkIndex)) : 0;
}
