#pragma once

#include <QtGlobal>

// The journal events the emulated devices write: codes and what their parameter carries. A panel
// numbers its own loop, zone, relay or direction (from 1) in the whole parameter; a console puts
// the device (its slot + 1) in the low byte and the device's object in the high one.
namespace DeviceEvents {

enum Code : quint16 {
    powerOn = 1,
    selfTest = 3,         // 1: passed
    mains = 4,            // panel 0 lost, 1 back; console low byte so, high byte the device
    housing = 10,         // panel 0 opened, 1 closed; console 0 opened, 1 closed (its own)
    loopBreak = 14,
    loopNormal = 15,
    loopFire = 16,
    relayStarted = 20,
    relayStopped = 21,
    dirToManual = 22,
    dirToAuto = 23,
    dirLaunched = 25,
    dirStopped = 28,
    deviceLinkBack = 33,  // console: the device
    deviceLinkLost = 34,
    zoneNormal = 37,
    zoneFire = 38,
    zoneAttention = 39,
    loopOff = 40,
    loopOn = 41,
    panelLinkBack = 51,   // console: base panels 1..6, automatic panels from 7 on
    panelLinkLost = 52,
    monitoringOn = 54,
    loopAlarmOneSensor = 58,
    zoneAlarm = 60,
    zoneArmed = 64,
    zoneDisarmed = 65,
    stateReset = 68,
    ownerKeyUsed = 69,    // panel: the key's number; console: low byte the device, high byte the key
    loopAlarmNormal = 78,
    alarmState = 88,      // 0 alarm, 1 alarm reset
    fireState = 90,       // 0 fire, 1 fire reset
};

constexpr quint16 restored = 1;
constexpr quint16 passed = 1;

// The parameter of a console's event about object number of its device number.
inline quint16 OnDevice(int device, int object)
{
    return quint16(object << 8 | device);
}

}
