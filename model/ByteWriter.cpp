/*
 * Numbers are split down to single bytes appended through U8, low half first except in U16BE,
 * while fixed-width fields are cut first and then filled up by Zeros.
 */
#include "model/ByteWriter.h"

void ByteWriter::U8(quint8 value)
{
    out.append(char(value));
}

void ByteWriter::U16(quint16 value)
{
    U8(quint8(value));
    U8(quint8(value >> 8));
}

void ByteWriter::U16BE(quint16 value)
{
    U8(quint8(value >> 8));
    U8(quint8(value));
}

void ByteWriter::U32(quint32 value)
{
    U16(quint16(value));
    U16(quint16(value >> 16));
}

void ByteWriter::U64(quint64 value)
{
    U32(quint32(value));
    U32(quint32(value >> 32));
}

void ByteWriter::Number(quint32 value, int width)
{
    switch (width) {
    case 1:
        U8(quint8(value));
        break;
    case 2:
        U16(quint16(value));
        break;
    // A width other than 1 or 2 takes four bytes, 3 included.
    default:
        U32(value);
    }
}

void ByteWriter::Zeros(int count)
{
    if (count > 0)
        out.append(QByteArray(count, '\0'));
}

void ByteWriter::Bytes(const QByteArray &bytes, int width)
{
    const QByteArray field = bytes.left(qMax(0, width));
    out.append(field);
    Zeros(width - field.size());
}

QByteArray ByteWriter::FitUtf8(const QString &text, int width)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= width)
        return utf8;
    // The text is longer than width here, so utf8[cut] exists. With width 4 and a two-byte letter
    // at bytes 3 and 4, cut steps back to 3 and the letter is dropped whole.
    int cut = qMax(0, width);
    // Step back over continuation bytes (10xxxxxx) so no character is split.
    while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

void ByteWriter::Text(const QString &text, int width)
{
    Bytes(FitUtf8(text, width), width);
}
