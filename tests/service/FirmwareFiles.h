#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Firmware files built here, field by field, with a CRC computed bit by bit (independent of the
// program's table-driven one).
namespace FirmwareFiles {

inline quint16 BitwiseCrc16Modbus(const QByteArray& bytes, int from)
{
    quint16 crc = 0xFFFF;
    for (int i = from; i < bytes.size(); ++i) {
        crc ^= quint8(bytes.at(i));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

inline void PutU16(QByteArray& bytes, int offset, quint16 value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

inline void PutU32(QByteArray& bytes, int offset, quint32 value)
{
    PutU16(bytes, offset, quint16(value & 0xFFFF));
    PutU16(bytes, offset + 2, quint16(value >> 16));
}

// Writes the CRC of bytes 2..end, low byte first.
inline void Seal(QByteArray& bytes)
{
    PutU16(bytes, 0, BitwiseCrc16Modbus(bytes, 2));
}

// A valid file: header, extra bytes, then blocks of patterned bytes; the total size set to its own.
inline QByteArray Build(quint16 targetType, quint16 version, int blocks, int extra = 0)
{
    QByteArray bytes(4024 + extra + blocks * 1024, '\0');
    PutU16(bytes, 2, 0x1984);
    PutU16(bytes, 4, version);
    PutU16(bytes, 8, targetType);
    PutU16(bytes, 14, quint16(blocks));
    for (int i = 16; i < 4016; ++i)
        bytes[i] = char(i * 7);
    PutU32(bytes, 4016, quint32(extra));
    PutU32(bytes, 4020, quint32(bytes.size()));
    for (int i = 4024 + extra; i < bytes.size(); ++i)
        bytes[i] = char((i - 4024 - extra) / 1024 + i);
    Seal(bytes);
    return bytes;
}

inline QString Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace FirmwareFiles
