#include "protocol/JournalWatch.h"

#include "protocol/JournalPlan.h"

#include "model/ByteReader.h"

namespace {

constexpr int panelInfoSize = 8;
constexpr int consoleInfoSize = 24;

}

void JournalWatch::SetWatched(uint address, bool state)
{
    if (address < uint(addressCount))
        watched.setBit(int(address), state);
}

bool JournalWatch::IsWatched(quint16 address) const
{
    return Holds(address) && watched.testBit(address);
}

void JournalWatch::Reset()
{
    watched.fill(false);
    plans.fill(JournalRequestSettings());
    panels.fill(JournalCommonSettings());
    consoles.fill(JournalCommonVpuSettings());
}

bool JournalWatch::TakeInfo(quint16 address, const QByteArray &info)
{
    if (!Holds(address))
        return false;
    if (info.size() == panelInfoSize)
        return TakePanelInfo(address, info);
    if (info.size() == consoleInfoSize)
        return TakeConsoleInfo(address, info);
    return false;
}

bool JournalWatch::TakePanelInfo(quint16 address, const QByteArray &info)
{
    ByteReader in(info);
    const quint16 start = in.U16();
    const quint16 end = in.U16();
    const quint16 write = in.U16();
    const quint16 count = in.U16();
    JournalCommonSettings &known = panels[address];
    const bool first = !known.valid;
    NewRecords records;
    if (!first && count != 0 && write != known.writeAddr)
        records = Find(start, known.endAddr, known.writeAddr, write, count, false);
    // Every report is kept, also that of an emptied journal, so that the next event is counted from
    // where the device now writes.
    if (first) {
        known.capacity = 0;
        known.valid = 1;
    }
    known.firstAddr = start;
    known.endAddr = end;
    known.writeAddr = write;
    known.recordCount = count;
    return PlanRead(address, records, false);
}

bool JournalWatch::TakeConsoleInfo(quint16 address, const QByteArray &info)
{
    ByteReader in(info);
    const quint32 start = in.U32();
    const quint32 end = in.U32();
    const quint32 write = in.U32();
    const quint32 oldest = in.U32();
    const quint32 count = in.U32();
    const quint32 base = in.U32();
    JournalCommonVpuSettings &known = consoles[address];
    NewRecords records;
    if (known.valid && count != 0 && write != known.writeAddr)
        records = Find(start, end, known.writeAddr, write, count, true);
    known.firstAddr = start;
    known.endAddr = end;
    known.oldestAddr = oldest;
    known.writeAddr = write;
    known.recordCount = count;
    known.baseAddr = base;
    known.capacity = (end - base) / JournalPlan::recordSize;
    known.valid = 1;
    return PlanRead(address, records, true);
}

JournalWatch::NewRecords JournalWatch::Find(qint64 start, qint64 end, qint64 oldWrite, qint64 newWrite, qint64 recordCount,
                                            bool consoleForm)
{
    // Positions outside the ring say nothing about which records are new.
    if (end <= start || oldWrite < start || oldWrite > end || newWrite < start || newWrite > end)
        return {};
    const qint64 size = JournalPlan::recordSize;
    qint64 count = 0;
    if (oldWrite < newWrite)
        count = (newWrite - oldWrite) / size;
    else if (consoleForm)
        count = (end - oldWrite) / size + (newWrite - start) / size;
    else
        count = ((newWrite - start) + (end - oldWrite)) / size;
    // Both positions inside the ring keep the span within the ring's size. The device holds no more
    // than it reports: past that the span is stale memory (a journal cleared in between), and the
    // newest records are the ones to read. No plan spans more than the bound, whatever is reported.
    const qint64 readable = qMin(recordCount, qint64(JournalPlan::maxPlanRecords));
    if (count <= readable)
        return {quint32(oldWrite), int(count)};
    return {JournalPlan::Step(quint32(newWrite), -readable, quint32(start), quint32(end)), int(readable)};
}

bool JournalWatch::PlanRead(quint16 address, NewRecords records, bool consoleForm)
{
    if (records.count <= 0)
        return false;
    plans[address] = JournalPlan::Make(records.position, records.count, consoleForm);
    return true;
}

void JournalWatch::TakePart(quint16 address)
{
    if (!HasPartsLeft(address))
        return;
    JournalRequestSettings &plan = plans[address];
    if (JournalPlan::IsLastPart(plan)) {
        JournalPlan::Finish(plan);
        return;
    }
    // Each form wraps at its own ring's ends.
    JournalPlan::NextPart(plan, panels[address], consoles[address]);
}

void JournalWatch::Finish(quint16 address)
{
    if (Holds(address))
        JournalPlan::Finish(plans[address]);
}

void JournalWatch::Close(quint16 address)
{
    if (Holds(address))
        plans[address].planReady = 0;
}

bool JournalWatch::HasPartsLeft(quint16 address) const
{
    return Holds(address) && JournalPlan::HasPartsLeft(plans[address]);
}

JournalRequestSettings JournalWatch::Plan(quint16 address) const
{
    return Holds(address) ? plans[address] : JournalRequestSettings();
}
