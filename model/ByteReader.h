#pragma once

#include <QByteArray>
#include <QString>

// Bounded little-endian reader over device and file bytes: every read past the end yields zero,
// so a decoder can never run off a short block.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes, int offset = 0);

    int Size() const { return data.size(); }
    int Position() const { return position; }
    int Remaining() const { return qMax(0, data.size() - position); }
    bool AtEnd() const { return position >= data.size(); }
    void Seek(int offset) { position = qMax(0, offset); }
    void Skip(int count) { position = qMax(0, position + count); }

    quint8 U8();
    quint16 U16();
    quint16 U16BE();
    quint32 U32();
    quint64 U64();
    // An unsigned number of width 1, 2 or 4 bytes.
    quint32 Number(int width);
    // Exactly count bytes, zero past the end.
    QByteArray Bytes(int count);
    // A zero-padded UTF-8 field of the given width, read up to its first zero byte.
    QString Text(int width);

    quint8 U8At(int offset) const;
    quint16 U16At(int offset) const;
    quint32 U32At(int offset) const;

private:
    QByteArray data;
    int position;
};
