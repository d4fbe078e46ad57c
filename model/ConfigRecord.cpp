/*
 * Writes a record head through ByteWriter and then the whole payload; length keeps the payload
 * size modulo 65536, so 70000 bytes are announced as 4464.
 */
#include "model/ConfigRecord.h"

#include "model/ByteWriter.h"

ConfigRecord::ConfigRecord(ConfigSection recordSection, quint16 recordIndex, const QByteArray &recordPayload)
    : section(int(recordSection)), index(recordIndex), length(quint16(recordPayload.size())), payload(recordPayload)
{
}

void ConfigRecord::AppendTo(QByteArray &body) const
{
    ByteWriter writer(body);
    writer.U8(quint8(section));
    writer.U16(index);
    writer.U16(length);
    body.append(payload);
}
