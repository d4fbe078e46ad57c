#pragma once

#include <QString>

// How a device's type and firmware version read wherever the program names a device.
namespace DeviceInfoText {

// Firmware versions are sent as major * 100 + minor.
constexpr int versionDivisor = 100;
// 1.00: below it the device reported no usable version.
constexpr int firstVersion = 100;

// "Тип: ППКО. ", with "Тип: Неопределен. " for type 0; empty for a type outside the known ones.
QString TypeText(int type);
// "2.5" for 205, but "2.05" on the K35; empty below 1.00.
QString VersionNumber(int type, int version);

}
