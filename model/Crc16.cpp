/*
 * Computes the checksum one byte per step from a 256-entry table built at compile time, each entry
 * holding the result of eight single-bit steps.
 */
#include "model/Crc16.h"

#include <array>

namespace {

constexpr std::array<quint16, 256> MakeTable()
{
    std::array<quint16, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
        table[size_t(i)] = crc;
    }
    return table;
}

constexpr auto crcTable = MakeTable();

}

quint16 Crc16Modbus(const QByteArray &bytes, qint64 from, qint64 to)
{
    quint16 crc = 0xFFFF;
    // A range reaching past either end of the array is clipped, so the indexing below stays in
    // bounds.
    const qint64 end = qMin<qint64>(to, bytes.size());
    for (qint64 i = qMax<qint64>(from, 0); i < end; ++i)
        crc = quint16((crc >> 8) ^ crcTable[(crc ^ quint8(bytes[int(i)])) & 0xFF]);
    return crc;
}
