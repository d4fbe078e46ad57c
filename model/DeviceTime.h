#pragma once

#include <QDateTime>

// Seconds of local wall-clock time in the devices' own calendar: 2000-01-01 00:00:00 is 86400
// and every fourth year from 2000 is a leap year (2100 included).
using DeviceTime = quint32;

constexpr DeviceTime deviceTimeSecondsPerDay = 86400;
constexpr int deviceTimeFirstYear = 2000;

enum DeviceTimePart { dayOfMonthPart = 1, monthPart = 2, yearPart = 3 };

// Dates before 2000-01-01 give 86400 and moments past the last representable second give
// 4294967295, so a date outside the format never wraps into an unrelated one.
DeviceTime DateTimeToDeviceTime(const QDateTime &dateTime);

// Day of month, month or year - 2000 of a device time in the format's calendar; 0 for another part.
int DeviceTimeDatePart(DeviceTime value, int part);
