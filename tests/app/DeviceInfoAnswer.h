#pragma once

#include "protocol/Host.h"

// An information answer of one device as the engine hands it to the status line: built into a
// frame and parsed back, so that the status line reads it as it reads a real one.
inline Host DeviceInfoAnswer(quint16 address, quint16 type, quint16 version)
{
    const auto word = [](quint16 value) { return QByteArray(1, char(value & 0xFF)) + char(value >> 8); };
    constexpr quint16 addressZeroTypeItem = 7;
    constexpr quint16 slotTypeItem = 24;
    constexpr quint16 versionItem = 42;
    Host frame;
    frame.MakePacket({packetItem(address == 0 ? addressZeroTypeItem : slotTypeItem, word(type)),
                      packetItem(versionItem, word(version))},
                     1, 0, 0, 1);
    QByteArray raw = frame.GetRaw();
    Host answer;
    answer.ParsePacket(raw);
    return answer;
}
