#pragma once

#include "protocol/JournalCommonSettings.h"
#include "protocol/JournalCommonVpuSettings.h"
#include "protocol/JournalRequestSettings.h"
#include "protocol/packetItem.h"

// A journal read in parts. A journal is a ring of 8-byte records in device memory between a start
// and an end position; a plan holds one signed record count per part and the position of the next
// part.
class JournalPlan
{
public:
    static constexpr int recordSize = 8;
    // Records one part request asks for at most.
    static constexpr int maxPartRecords = 50;
    // Far above any real ring: a device reporting nonsense positions and counts cannot make the
    // engine plan half a billion requests.
    static constexpr int maxPlanRecords = 1 << 20;

    // count records from position, in parts of at most maxPartRecords; a count of 0 is one empty part.
    static JournalRequestSettings Make(quint32 position, int count, bool consoleForm);
    // Item 17 of the current part's request: the position (two bytes, four in the console form) and
    // the part's record count as a 16-bit number.
    static packetItem PartItem(const JournalRequestSettings &plan);
    // The device answers a part with the position and count it was asked for in front of the records.
    static int PartHeaderSize(bool consoleForm);
    static int Parts(const JournalRequestSettings &plan) { return plan.chunkSizes.size(); }
    static bool HasPartsLeft(const JournalRequestSettings &plan) { return plan.chunkIndex < Parts(plan); }
    static bool IsLastPart(const JournalRequestSettings &plan) { return plan.chunkIndex + 1 >= Parts(plan); }
    // On past the current part's records; beyond the end the position wraps to the start.
    static void NextPart(JournalRequestSettings &plan, quint32 start, quint32 end);
    // The same at the ends of the ring of the plan's form.
    static void NextPart(JournalRequestSettings &plan, const JournalCommonSettings &panel, const JournalCommonVpuSettings &console);
    static void Finish(JournalRequestSettings &plan) { plan.chunkIndex = quint16(Parts(plan)); }
    // position moved by records records (back for a negative number), wrapping around the ring.
    static quint32 Step(quint32 position, qint64 records, quint32 start, quint32 end);

private:
    static int PartCount(const JournalRequestSettings &plan);
};
