/*
 * Reads little-endian numbers, raw bytes and text from a byte array, either at a given offset or
 * at a position that moves on. The numeric reads all end in U8At, which gives 0 outside the data,
 * so a short block yields zeros instead of failing; callers that care must check the size first.
 */
#include "model/ByteReader.h"

ByteReader::ByteReader(const QByteArray &bytes, int offset) : data(bytes), position(qMax(0, offset))
{
}

quint8 ByteReader::U8At(int offset) const
{
    return (offset >= 0 && offset < data.size()) ? quint8(data[offset]) : 0;
}

quint16 ByteReader::U16At(int offset) const
{
    return quint16(U8At(offset) | (U8At(offset + 1) << 8));
}

quint32 ByteReader::U32At(int offset) const
{
    return quint32(U16At(offset)) | (quint32(U16At(offset + 2)) << 16);
}

quint8 ByteReader::U8()
{
    // The position advances even past the end.
    return U8At(position++);
}

quint16 ByteReader::U16()
{
    const quint16 value = U16At(position);
    position += 2;
    return value;
}

quint16 ByteReader::U16BE()
{
    // High byte first: 12 34 reads as 0x1234, where U16 gives 0x3412.
    const quint16 value = quint16((U8At(position) << 8) | U8At(position + 1));
    position += 2;
    return value;
}

quint32 ByteReader::U32()
{
    const quint32 value = U32At(position);
    position += 4;
    return value;
}

quint64 ByteReader::U64()
{
    // The low half needs its own statement, because the order of two U32 calls within one
    // expression is not fixed.
    const quint64 low = U32();
    return low | (quint64(U32()) << 32);
}

quint32 ByteReader::Number(int width)
{
    switch (width) {
    case 1:
        return U8();
    case 2:
        return U16();
    // Any width other than 1 or 2 reads four bytes.
    default:
        return U32();
    }
}

QByteArray ByteReader::Bytes(int count)
{
    QByteArray result(qMax(0, count), '\0');
    // With 5 bytes of data and position 3, a count of 4 copies two bytes, leaves two zeros and
    // moves to 7.
    const int available = qBound(0, data.size() - position, result.size());
    if (available > 0)
        memcpy(result.data(), data.constData() + position, size_t(available));
    position += result.size();
    return result;
}

QString ByteReader::Text(int width)
{
    // The whole field is consumed, though the text stops at its first zero byte.
    const QByteArray field = Bytes(width);
    const int end = field.indexOf('\0');
    return QString::fromUtf8(field.constData(), end < 0 ? field.size() : end);
}
