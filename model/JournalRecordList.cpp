/*
 * Keeps a list of journal events and converts it to and from packed records of code, time and
 * parameter. The kind is not in the bytes: each parsed record gets it from its code through
 * kindTable. Parsing appends to the list, so parts parsed one after another add up in that order.
 */
#include "model/JournalRecordList.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

namespace {

enum Kind : quint8 { information = 0, fault = 1, state = 2 };

// Both ends belong to the range: code 40 falls in 35..50 and is a state, while 200 is in no row
// and is information.
struct KindRange
{
    quint16 first;
    quint16 last;
    quint8 kind;
};

// Codes outside these ranges are information.
const KindRange kindTable[] = {
    {4, 12, fault},
    {13, 30, state},
    {31, 31, information},
    {32, 32, fault},
    {33, 33, information},
    {34, 34, fault},
    {35, 50, state},
    {51, 51, information},
    {52, 52, fault},
    {53, 53, state},
    {54, 55, information},
    {56, 60, state},
    {61, 61, fault},
    {62, 81, state},
    {82, 84, fault},
    {85, 87, information},
    {88, 104, state},
    {105, 110, fault},
    {111, 113, state},
    {114, 115, fault},
    {116, 118, state},
    {119, 121, fault},
    {122, 122, information},
    {123, 126, state},
    {127, 134, information},
    {135, 135, fault},
    {136, 148, state},
    {149, 149, information},
    {150, 152, fault},
    {153, 153, information},
    {154, 156, fault},
};

}

JournalRecord JournalRecordList::At(int i) const
{
    // An index outside the list gives a default record, with code 0, instead of failing.
    return (i >= 0 && i < records.size()) ? records.at(i) : JournalRecord();
}

QByteArray JournalRecordList::Serialize() const
{
    QByteArray bytes;
    bytes.reserve(records.size() * recordSize);
    ByteWriter writer(bytes);
    for (const JournalRecord &record : records) {
        writer.U16(record.code);
        writer.U32(record.time);
        writer.U16(record.parameter);
    }
    return bytes;
}

void JournalRecordList::ParseRecords(const QByteArray &bytes)
{
    // The count is not narrowed to 16 bits: a large part must not wrap and lose every record.
    const int count = bytes.size() / recordSize;
    ByteReader reader(bytes);
    // A tail shorter than a record is left out: 20 bytes give two records and 4 bytes stay unused.
    for (int k = 0; k < count; ++k) {
        JournalRecord record;
        record.code = reader.U16();
        record.time = reader.U32();
        record.parameter = reader.U16();
        record.kind = GetKind(record.code);
        records.append(record);
    }
}

void JournalRecordList::ParsePart(const QByteArray &bytes, int headerLength)
{
    // A part with a 4-byte header needs at least 12 bytes; a shorter one adds nothing.
    if (headerLength < 0 || bytes.size() - headerLength < recordSize)
        return;
    ParseRecords(bytes.mid(headerLength));
}

quint8 JournalRecordList::GetKind(quint16 code)
{
    for (const KindRange &range : kindTable) {
        if (code >= range.first && code <= range.last)
            return range.kind;
    }
    return information;
}
