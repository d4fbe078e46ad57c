#pragma once

#include "model/JournalRecord.h"

#include <QByteArray>
#include <QVector>

// Journal events in arrival order, with the 8-byte little-endian form that devices and journal
// files use: code, time, parameter.
class JournalRecordList
{
public:
    static const int recordSize = 8;

    JournalRecordList() = default;
    explicit JournalRecordList(const QVector<JournalRecord> &list) : records(list) {}

    // A zero record when i is not below the record count.
    JournalRecord At(int i) const;
    QVector<JournalRecord> GetRecords() const { return records; }
    // Room for count records in all, so that appending them never copies the list.
    void Reserve(int count) { records.reserve(count); }

    QByteArray Serialize() const;
    // Appends one record per whole 8 bytes; a shorter tail is ignored.
    void ParseRecords(const QByteArray &bytes);
    // Drops a journal part's header of headerLength bytes; a part without one whole record adds nothing.
    void ParsePart(const QByteArray &bytes, int headerLength);

    static quint8 GetKind(quint16 code);

private:
    QVector<JournalRecord> records;
};
