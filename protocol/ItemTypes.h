#pragma once

#include "protocol/packetItem.h"

#include "model/ByteWriter.h"
#include "model/systemConfiguration.h"

// Every frame item by type. The number alone does not tell an item: an answer to one command may use
// a number for another item than the answer to another command, and then each has its own name here.
namespace ItemTypes {

// No item: the zero fill that ends a frame's item list, and what a search finds when there is none.
constexpr quint16 none = 0;
// The target address of a request; in an answer, where the device puts it.
constexpr quint16 requestAddress = 1;
// Two zero bytes in a request, closing every step of a scenario command; the answering device's
// address in an answer.
constexpr quint16 deviceAddress = 2;
constexpr quint16 command = 3;
// Closes every frame; not enciphered.
constexpr quint16 crc = 4;
// One byte per loop: loop type in the high nibble, loop mode in the low one; the loop-type block.
constexpr quint16 loopConfig = 5;
constexpr quint16 areas = 6;
constexpr quint16 deviceType = 7;
// One function byte per relay; the relay block.
constexpr quint16 relayConfig = 10;
constexpr quint16 masterKey = 11;
constexpr quint16 infoScope = 12;
constexpr quint16 result = 13;
constexpr quint16 directions = 14;
constexpr quint16 keyCode = 15;
constexpr quint16 keyTable = 16;
constexpr quint16 journalInfo = 17;
constexpr quint16 journalPart = 18;
constexpr quint16 deviceTime = 19;
// A console's ID lists and masks.
constexpr quint16 idList = 21;
// A slot or portion selector; the type of a device under a console; the connection password.
constexpr quint16 selector = 24;
constexpr quint16 piuLines = 26;
constexpr quint16 deviceId = 29;
constexpr quint16 dirRule = 31;
constexpr quint16 relayRule = 32;
constexpr quint16 loopParams = 33;
constexpr quint16 ownerKeys = 34;
constexpr quint16 gzKeys = 35;
constexpr quint16 installerKeys = 36;
constexpr quint16 relayModes = 37;
constexpr quint16 network = 38;
constexpr quint16 serviceState = 39;
constexpr quint16 calibration = 40;
constexpr quint16 guard = 41;
constexpr quint16 version = 42;
constexpr quint16 keyProtection = 43;
constexpr quint16 expanded = 44;
constexpr quint16 tamper = 46;
constexpr quint16 identity = 59;
constexpr quint16 mac = 60;
constexpr quint16 serialNumber = 61;
constexpr quint16 manufacturingDate = 62;
constexpr quint16 sms = 63;
constexpr quint16 moduleInfo = 67;
// Also the block number of a firmware step and the version record of a service answer.
constexpr quint16 firmwareInfo = 69;
constexpr quint16 firmwareBlock = 70;
// The address-setting mode of a presence request and answer.
constexpr quint16 confMode = 71;
// The address-zone block of a relay read or write.
constexpr quint16 addrZones = 71;
constexpr quint16 confData = 72;
constexpr quint16 build = 78;

// The items of a console's monitoring poll: its answer to the command word, the number of its events,
// and its state, whose item carries the command word in the reply.
constexpr quint16 consoleAnswerWord = 12;
constexpr quint16 eventCount = 17;
constexpr quint16 consoleWord = 24;

// The items of a state answer besides the guard masks.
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
