/*
 * Converts between a QDateTime and a count of seconds in which day 1 is 2000-01-01, so midnight of
 * that date is one full day and not zero. Invalid and earlier dates also give that value. Every
 * fourth year counts as leap in both directions, which makes all cycles of 1461 days alike.
 */
#include "model/DeviceTime.h"

#include <limits>

namespace {

const int daysPerCycle = 1461;
const int daysInLeapYear = 366;
const int daysInYear = 365;
const int yearsPerLeapYear = 4;
const qint64 secondsPerHour = 3600;
const qint64 secondsPerMinute = 60;

const int monthOffsetDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(qint64 yearsSince2000)
{
    return yearsSince2000 % yearsPerLeapYear == 0;
}

}

DeviceTime DateTimeToDeviceTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    if (!date.isValid() || date < QDate(deviceTimeFirstYear, 1, 1))
        return deviceTimeSecondsPerDay;

    const qint64 y = date.year() - deviceTimeFirstYear;
    const int month = date.month();
    // The offset table is that of a common year, so the leap day is added from March on:
    // 2000-03-01 is day 1 + 59 + 1 = 61.
    const int leapDay = (month > 2 && IsLeapYear(y)) ? 1 : 0;
    const qint64 dayOfYear = date.day() + monthOffsetDays[month - 1] + leapDay;
    // The middle terms count the leap days of the years before y; 2000 itself is one.
    const qint64 dayNumber = y * daysInYear + y / yearsPerLeapYear + (IsLeapYear(y) ? 0 : 1) + dayOfYear;

    const QTime time = dateTime.time();
    const qint64 value = dayNumber * deviceTimeSecondsPerDay + time.hour() * secondsPerHour
                         + time.minute() * secondsPerMinute + time.second();
    return DeviceTime(qMin<qint64>(value, std::numeric_limits<DeviceTime>::max()));
}

int DeviceTimeDatePart(DeviceTime value, int part)
{
    // Day 0 lies before the format's first day and reads as 2000-01-01.
    const int n = qMax(1, int(value / deviceTimeSecondsPerDay)) - 1;
    const int cycle = n / daysPerCycle;
    const int r = n % daysPerCycle;
    // The leap year opens each cycle and takes remainders 0 to 365; 2001-01-01 is day 367, so n
    // and r are 366 and the year in the cycle is 1.
    const int yearInCycle = r < daysInLeapYear ? 0 : 1 + (r - daysInLeapYear) / daysInYear;
    const int y = yearsPerLeapYear * cycle + yearInCycle;
    int dayIndex = r < daysInLeapYear ? r : (r - daysInLeapYear) % daysInYear;

    int month = 0;
    // The day index is below the length of its year, so the loop stops at December at the latest.
    for (;; ++month) {
        const int length = monthDays[month] + ((month == 1 && IsLeapYear(y)) ? 1 : 0);
        if (dayIndex < length)
            break;
        dayIndex -= length;
    }

    switch (part) {
    case dayOfMonthPart:
        return dayIndex + 1;
    case monthPart:
        return month + 1;
    case yearPart:
        // Years are counted from 2000, so 2024 is returned as 24.
        return y;
    default:
        return 0;
    }
}
