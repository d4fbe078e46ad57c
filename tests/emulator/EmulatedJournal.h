#pragma once

#include <QByteArray>

// A device's journal: a ring of 8-byte records in its memory between a start and an end position,
// with the position the next record goes to. Panels report it with 16-bit positions, consoles and
// the K35 with 32-bit ones.
class EmulatedJournal
{
public:
    static constexpr int recordSize = 8;

    // An empty ring from start up to (not including) end.
    void Place(quint32 start, quint32 end);
    // One event at the write position; past the end it goes on at the start, over the oldest.
    void Add(quint16 code, quint32 time, quint16 parameter);
    // Emptied: nothing held, written from the start again.
    void Clear();
    // A device that reports a position that makes no sense.
    void SetWritePosition(quint32 position) { write = position; }

    quint32 Start() const { return start; }
    quint32 End() const { return end; }
    quint32 WritePosition() const { return write; }
    quint32 Count() const { return count; }
    // Every record ever added, also those overwritten or cleared since.
    quint64 Written() const { return written; }
    quint32 OldestPosition() const;

    // The journal information: start, end, write position and count (u16 each) in the 8-byte form;
    // start, end, write position, oldest record, count and the ring's base (u32 each) in the 24-byte one.
    QByteArray Info(bool wide) const;
    // count records from position on, wrapping at the end to the start.
    QByteArray Read(quint32 position, int count) const;
    // The newest records, the oldest of them first.
    QByteArray Newest(int records) const;

    static QByteArray Record(quint16 code, quint32 time, quint16 parameter);

private:
    // Where a position lies in the ring's memory.
    int Offset(qint64 position) const;

    quint32 start = 0;
    quint32 end = 0;
    quint32 write = 0;
    quint32 count = 0;
    quint64 written = 0;
    QByteArray memory;
};
