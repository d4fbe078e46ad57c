#include "FuzzItems.h"

#include "journal/JournalMessages.h"
#include "journal/JournalTableModel.h"
#include "model/ByteReader.h"
#include "model/DeviceTime.h"
#include "model/JournalRecordList.h"
#include "model/serviceSettings.h"
#include "protocol/JournalPlan.h"
#include "protocol/JournalWatch.h"

#include <cstdlib>

namespace {

enum Selector { PanelPart, ConsolePart, JournalInfo, selectorCount };

constexpr quint16 watchedAddress = 1;
// A plan's first parts are walked; the rest only counted, so one input stays quick.
constexpr int partsWalked = 64;

// A record's date and kind within the calendar's and the table's own bounds.
void CheckCells(const JournalRecord &record)
{
    const int day = DeviceTimeDatePart(record.time, dayOfMonthPart);
    const int month = DeviceTimeDatePart(record.time, monthPart);
    const int year = DeviceTimeDatePart(record.time, yearPart);
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0)
        std::abort();
    serviceSettings::DeviceTimeToDateTime(record.time);
    if (record.kind > 2 || JournalMessages::KindText(record.kind).isEmpty())
        std::abort();
}

// A journal information answer as the bus scan's watch takes it, and the read it plans.
void Watch(JournalWatch &watch, const QByteArray &info)
{
    if (!watch.TakeInfo(watchedAddress, info))
        return;
    const JournalRequestSettings plan = watch.Plan(watchedAddress);
    const int mostParts = (JournalPlan::maxPlanRecords + JournalPlan::maxPartRecords - 1) / JournalPlan::maxPartRecords;
    if (JournalPlan::Parts(plan) > mostParts)
        std::abort();
    for (int part = 0; part < partsWalked && watch.HasPartsLeft(watchedAddress); ++part) {
        const packetItem item = JournalPlan::PartItem(watch.Plan(watchedAddress));
        if (item.data.size() != JournalPlan::PartHeaderSize(plan.wideHeader))
            std::abort();
        watch.TakePart(watchedAddress);
    }
}

// The page moves a position round the ring the answer describes; it never leaves the ring.
void Step(const QByteArray &info)
{
    if (info.size() < 16)
        return;
    const ByteReader in(info);
    const quint32 start = in.U32At(0);
    const quint32 end = in.U32At(4);
    const quint32 position = in.U32At(8);
    const qint32 records = qint32(in.U32At(12));
    const quint32 moved = JournalPlan::Step(position, records, start, end);
    if (end > start && (moved < start || moved >= end))
        std::abort();
}

}

// The page's device type from the first byte, then journal parts in the panel and the console form (a
// monitored console's events come in the panel form, behind a filler), decoded into the journal
// table's cells, and journal information answers planned into part reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int deviceType = data[0];
    JournalRecordList records;
    // One watch for every input, reset each time: building a fresh one costs more than the decoding.
    static JournalWatch watch;
    watch.Reset();
    watch.SetWatched(watchedAddress, true);
    for (const FuzzItem &item : SplitItems(data + 1, size - 1)) {
        switch (item.selector % selectorCount) {
        case PanelPart: records.ParsePart(item.data, JournalPlan::PartHeaderSize(false)); break;
        case ConsolePart: records.ParsePart(item.data, JournalPlan::PartHeaderSize(true)); break;
        default:
            Watch(watch, item.data);
            Step(item.data);
            break;
        }
    }
    for (const JournalRecord &record : records.GetRecords())
        CheckCells(record);
    JournalTableModel table;
    table.Append(records.GetRecords(), deviceType);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            table.Text(row, column);
    }
    return 0;
}
