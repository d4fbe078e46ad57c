#pragma once

#include <QByteArray>

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
// Covers bytes [from, to) of the array, bounded by its size; 0xFFFF when the range is empty.
quint16 Crc16Modbus(const QByteArray &bytes, qint64 from, qint64 to);
