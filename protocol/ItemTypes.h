#pragma once

#include "protocol/packetItem.h"

#include "model/ByteWriter.h"
#include "model/systemConfiguration.h"

// The frame items that the engine itself reads and writes, by type.
namespace ItemTypes {

// The target address of a request; in an answer, where the device puts it.
constexpr quint16 requestAddress = 1;
// Two zero bytes in a request; the answering device's address in an answer.
constexpr quint16 deviceAddress = 2;
constexpr quint16 command = 3;
// One byte per loop: loop type in the high nibble, loop mode in the low one.
constexpr quint16 loopConfig = 5;
constexpr quint16 deviceType = 7;
// One function byte per relay.
constexpr quint16 relayConfig = 10;
constexpr quint16 masterKey = 11;
constexpr quint16 infoScope = 12;
constexpr quint16 result = 13;
constexpr quint16 keyCode = 15;
constexpr quint16 journalInfo = 17;
constexpr quint16 deviceTime = 19;
constexpr quint16 journalPart = 18;
// A slot or portion selector; the type of a device under a console; the connection password.
constexpr quint16 selector = 24;
constexpr quint16 deviceId = 29;
constexpr quint16 serviceState = 39;
constexpr quint16 calibration = 40;
constexpr quint16 guard = 41;
constexpr quint16 version = 42;
constexpr quint16 keyProtection = 43;
constexpr quint16 tamper = 46;
constexpr quint16 moduleInfo = 67;
constexpr quint16 confMode = 71;
constexpr quint16 confData = 72;
constexpr quint16 build = 78;

// The items of a state answer besides the guard masks; an answer to another command may use the same
// numbers for other items.
constexpr quint16 loopStates = 8;
constexpr quint16 stateTlv9 = 9;
constexpr quint16 stateBlock = 21;
constexpr quint16 stateTlv28 = 28;
constexpr quint16 callMasks = 45;
constexpr quint16 sensorMasks = 72;
constexpr quint16 sensorStates = 73;
constexpr quint16 sensorMasksExt = 79;

constexpr int deviceIdSize = systemConfiguration::idBytes;

// An item holding one 16-bit value.
inline packetItem Word(quint16 type, quint16 value)
{
    QByteArray data;
    ByteWriter(data).U16(value);
    return packetItem(type, data);
}

}
