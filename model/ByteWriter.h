#pragma once

#include <QByteArray>
#include <QString>

// Appends little-endian numbers and fixed-width fields, so every block keeps its exact size.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray &target) : out(target) {}

    void U8(quint8 value);
    void U16(quint16 value);
    void U16BE(quint16 value);
    void U32(quint32 value);
    void U64(quint64 value);
    // The low bytes of value in a field of width 1, 2 or 4.
    void Number(quint32 value, int width);
    void Zeros(int count);
    // Cut or zero-padded to width.
    void Bytes(const QByteArray &bytes, int width);
    // UTF-8, cut at a character boundary to fit width, zero-padded.
    void Text(const QString &text, int width);

    // The longest prefix of text whose UTF-8 form fits in width bytes.
    static QByteArray FitUtf8(const QString &text, int width);

private:
    QByteArray &out;
};
