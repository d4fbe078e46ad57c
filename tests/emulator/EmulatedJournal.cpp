/*
 * Keeps a device's event journal as a ring of bytes. Positions are the device's own addresses from
 * start on, and Offset folds them into the memory, so reading and writing wrap in the same way.
 * Place has to come first: until then the memory is empty, Add does nothing and Read returns no
 * bytes.
 */
#include "EmulatedJournal.h"

#include "model/ByteWriter.h"

void EmulatedJournal::Place(quint32 ringStart, quint32 ringEnd)
{
    start = ringStart;
    end = qMax(ringStart, ringEnd);
    memory = QByteArray(int(end - start), '\xFF');
    Clear();
}

void EmulatedJournal::Add(quint16 code, quint32 time, quint16 parameter)
{
    if (memory.size() < recordSize)
        return;
    const int at = Offset(write);
    memory.replace(at, recordSize, Record(code, time, parameter));
    // In a ring from 100 to 124, a record written at 116 moves the position to offset 24 % 24 = 0,
    // back to 100. count stops at the 3 records that fit.
    write = start + quint32(Offset(qint64(write) + recordSize));
    count = qMin(count + 1, quint32(memory.size() / recordSize));
    ++written;
}

void EmulatedJournal::Clear()
{
    write = start;
    count = 0;
}

// Steps back count records from the write position; in a full ring this is the write position
// itself.
quint32 EmulatedJournal::OldestPosition() const
{
    return memory.isEmpty() ? start : start + quint32(Offset(qint64(write) - qint64(count) * recordSize));
}

QByteArray EmulatedJournal::Info(bool wide) const
{
    QByteArray info;
    ByteWriter out(info);
    if (!wide) {
        for (const quint32 value : {start, end, write, count})
            out.U16(quint16(value));
        return info;
    }
    for (const quint32 value : {start, end, write, OldestPosition(), count, start})
        out.U32(value);
    return info;
}

// Does not look at count: places never written come back as 0xFF bytes.
QByteArray EmulatedJournal::Read(quint32 position, int records) const
{
    QByteArray bytes;
    if (memory.size() < recordSize)
        return bytes;
    for (int i = 0; i < records; ++i) {
        const int at = Offset(qint64(position) + qint64(i) * recordSize);
        // A record that runs over the end continues at the start.
        for (int b = 0; b < recordSize; ++b)
            bytes.append(memory.at((at + b) % memory.size()));
    }
    return bytes;
}

QByteArray EmulatedJournal::Newest(int records) const
{
    if (memory.size() < recordSize)
        return {};
    return Read(start + quint32(Offset(qint64(write) - qint64(records) * recordSize)), records);
}

QByteArray EmulatedJournal::Record(quint16 code, quint32 time, quint16 parameter)
{
    QByteArray record;
    ByteWriter out(record);
    out.U16(code);
    out.U32(time);
    out.U16(parameter);
    return record;
}

// The remainder of a negative number is negative in C++, so one ring size is added: position 84 in
// a ring of 24 from 100 gives -16, then 8. The memory must not be empty.
int EmulatedJournal::Offset(qint64 position) const
{
    const qint64 size = memory.size();
    const qint64 offset = (position - qint64(start)) % size;
    return int(offset < 0 ? offset + size : offset);
}
