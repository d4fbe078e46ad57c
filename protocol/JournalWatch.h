#pragma once

#include "protocol/JournalCommonSettings.h"
#include "protocol/JournalCommonVpuSettings.h"
#include "protocol/JournalRequestSettings.h"

#include <QBitArray>
#include <QVector>

// The journals that the bus scan watches for new events: per address the watch mark, the journal
// information last reported (panel or console form) and the read plan of the records new since.
class JournalWatch
{
public:
    static constexpr int addressCount = 255;

    // Addresses past the table are ignored.
    void SetWatched(uint address, bool state);
    bool IsWatched(quint16 address) const;
    void Reset();

    // A journal-data answer's item 17: eight bytes in the panel form, 24 in the console form,
    // anything else ignored. True when it plans a read of new records.
    bool TakeInfo(quint16 address, const QByteArray &info);
    // The current part has been received: on to the next one, or the read is done.
    void TakePart(quint16 address);
    void Finish(quint16 address);
    // The plan's read-pending mark goes once the scan has fetched every part.
    void Close(quint16 address);
    bool HasPartsLeft(quint16 address) const;
    JournalRequestSettings Plan(quint16 address) const;

private:
    // Where the records written since the last report are, as far as the report can be trusted.
    struct NewRecords
    {
        quint32 position = 0;
        int count = 0;
    };

    static bool Holds(quint16 address) { return address < addressCount; }
    static NewRecords Find(qint64 start, qint64 end, qint64 oldWrite, qint64 newWrite, qint64 recordCount, bool consoleForm);
    bool TakePanelInfo(quint16 address, const QByteArray &info);
    bool TakeConsoleInfo(quint16 address, const QByteArray &info);
    bool PlanRead(quint16 address, NewRecords records, bool consoleForm);

    QBitArray watched = QBitArray(addressCount);
    QVector<JournalRequestSettings> plans = QVector<JournalRequestSettings>(addressCount);
    QVector<JournalCommonSettings> panels = QVector<JournalCommonSettings>(addressCount);
    QVector<JournalCommonVpuSettings> consoles = QVector<JournalCommonVpuSettings>(addressCount);
};
