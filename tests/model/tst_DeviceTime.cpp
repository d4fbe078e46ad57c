/*
 * Checks the conversion between QDateTime and a 32-bit count of seconds in which 1 January 2000 is
 * day 1, so its midnight is 86400 and not 0. Fixed rows and a walk through a whole century run the
 * conversion in both directions and compare the day, month and year parts read straight from the
 * value. The remaining slots cover the edges: day zero, dates that do not fit, the year 2100 and
 * the local time zone. One slot changes the TZ variable of the whole process and has to put it
 * back before it compares anything.
 */
#include "model/DeviceTime.h"
#include "model/serviceSettings.h"

#include <QTest>

#include <ctime>

class tst_DeviceTime : public QObject
{
    Q_OBJECT

private:
    static QDateTime Local(const QDate &date, const QTime &time)
    {
        return QDateTime(date, time, Qt::LocalTime);
    }

    // The year part counts from 2000, so 2136 reads as 136. A failed QCOMPARE here returns from
    // this helper only; the failure is recorded, but the calling slot runs on.
    static void CompareParts(DeviceTime value, const QDate &date)
    {
        QCOMPARE(DeviceTimeDatePart(value, dayOfMonthPart), date.day());
        QCOMPARE(DeviceTimeDatePart(value, monthPart), date.month());
        QCOMPARE(DeviceTimeDatePart(value, yearPart), date.year() - 2000);
    }

private slots:
    void convertsBothWays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<quint32>("value");
        // Typed as quint32 because the value column is declared so, and a row must stream exactly
        // the type of its column.
        const quint32 day = 86400;
        QTest::newRow("first day") << QDate(2000, 1, 1) << QTime(0, 0) << day;
        // 31 days of January plus 29 make day 60, as day 1 is 1 January.
        QTest::newRow("29 Feb 2000") << QDate(2000, 2, 29) << QTime(0, 0) << 60 * day;
        QTest::newRow("1 Mar 2000") << QDate(2000, 3, 1) << QTime(0, 0) << 61 * day;
        QTest::newRow("end of 2000") << QDate(2000, 12, 31) << QTime(0, 0) << 366 * day;
        QTest::newRow("start of 2001") << QDate(2001, 1, 1) << QTime(0, 0) << 367 * day;
        QTest::newRow("1 Mar 2001") << QDate(2001, 3, 1) << QTime(0, 0) << 426 * day;
        // One cycle is 366 + 3 * 365 = 1461 days with the leap year first, so 1 January 2004 opens
        // the next one as day 1462.
        QTest::newRow("end of first cycle") << QDate(2003, 12, 31) << QTime(0, 0) << 1461 * day;
        QTest::newRow("start of second cycle") << QDate(2004, 1, 1) << QTime(0, 0) << 1462 * day;
        QTest::newRow("29 Feb 2004") << QDate(2004, 2, 29) << QTime(0, 0) << 1521 * day;
        QTest::newRow("1 Mar 2004") << QDate(2004, 3, 1) << QTime(0, 0) << 1522 * day;
        QTest::newRow("time of day") << QDate(2000, 1, 2) << QTime(13, 45, 59) << 2 * day + 13 * 3600 + 45 * 60 + 59;
        // 4294967295 is 49710 full days and 23295 seconds, which is 06:28:15. Day 49710 falls on 5
        // February 2136 because the format counts a 29 February in 2100; the civil count would be
        // 49709.
        QTest::newRow("largest value") << QDate(2136, 2, 5) << QTime(6, 28, 15) << quint32(4294967295u);
    }

    void convertsBothWays()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(quint32, value);
        QCOMPARE(DateTimeToDeviceTime(Local(date, time)), value);
        QCOMPARE(serviceSettings::DeviceTimeToDateTime(value), Local(date, time));
        CompareParts(value, date);
    }

    // Within 2000..2099 the format is the civil calendar counted from 1999-12-31.
    void everyDayOfTheCenturyMatchesTheCalendar()
    {
        const qint64 dayZero = QDate(1999, 12, 31).toJulianDay();
        for (QDate date(2000, 1, 1); date.year() < 2100; date = date.addDays(1)) {
            const qint64 dayNumber = date.toJulianDay() - dayZero;
            // Gives the days different times without a second loop: day 1 gets 7919 seconds, or
            // 02:11:59. 7919 shares no factor with 86400, so no time of day repeats within the
            // century.
            const QTime time = QTime(0, 0).addSecs(int(dayNumber * 7919 % 86400));
            // The sum is made in 64 bits and narrowed last. Late in the century it passes the
            // range of a signed int, about 3.16 billion at the end of 2099, but still fits
            // quint32.
            const quint32 expected = quint32(dayNumber * 86400 + QTime(0, 0).secsTo(time));
            // Compared by hand so that the failure message names the date, which QCOMPARE inside a
            // loop would not show.
            if (DateTimeToDeviceTime(Local(date, time)) != expected
                || serviceSettings::DeviceTimeToDateTime(expected) != Local(date, time))
                QFAIL(qPrintable(date.toString(Qt::ISODate)));
            if (DeviceTimeDatePart(expected, dayOfMonthPart) != date.day()
                || DeviceTimeDatePart(expected, monthPart) != date.month()
                || DeviceTimeDatePart(expected, yearPart) != date.year() - 2000)
                QFAIL(qPrintable(date.toString(Qt::ISODate)));
        }
    }

    // Values below 86400 have day number 0, before the first day of the format, and read as 1
    // January 2000 too. Reading is therefore not one to one: 3661 and 90061 both mean 01:01:01 on
    // that day, and writing gives 90061.
    void dayZeroReadsAsFirstDay_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::newRow("zero") << quint32(0);
        QTest::newRow("one hour one minute one second") << quint32(3661);
        QTest::newRow("last second") << quint32(86399);
    }

    void dayZeroReadsAsFirstDay()
    {
        QFETCH(quint32, value);
        QCOMPARE(serviceSettings::DeviceTimeToDateTime(value), Local(QDate(2000, 1, 1), QTime(0, 0).addSecs(int(value))));
        CompareParts(value, QDate(2000, 1, 1));
    }

    void datesOutsideTheFormatClamp_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<quint32>("value");
        QTest::newRow("last second of 1999") << Local(QDate(1999, 12, 31), QTime(23, 59, 59)) << quint32(86400);
        QTest::newRow("1970") << Local(QDate(1970, 1, 1), QTime(12, 0)) << quint32(86400);
        // An invalid QDateTime is written as the first day, the same value as a date that is too
        // early.
        QTest::newRow("invalid") << QDateTime() << quint32(86400);
        // One more second would wrap a 32-bit count round to 0, so the value has to stop at the
        // largest.
        QTest::newRow("one second past the largest")
            << Local(QDate(2136, 2, 5), QTime(6, 28, 16)) << quint32(4294967295u);
        QTest::newRow("far future") << Local(QDate(9999, 12, 31), QTime(23, 59, 59)) << quint32(4294967295u);
    }

    void datesOutsideTheFormatClamp()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(quint32, value);
        QCOMPARE(DateTimeToDeviceTime(dateTime), value);
    }

    void millisecondsAreDropped()
    {
        // 1.999 seconds count as 1: the fraction is cut, not rounded up to 86402.
        QCOMPARE(DateTimeToDeviceTime(Local(QDate(2000, 1, 1), QTime(0, 0, 1, 999))), quint32(86401));
    }

    // The format counts 2100 as a leap year; its 29 February has no calendar date, and later
    // days keep their labels.
    void leapDayOf2100HasNoCalendarDate()
    {
        const quint32 feb28 = DateTimeToDeviceTime(Local(QDate(2100, 2, 28), QTime(0, 0)));
        const quint32 feb29 = feb28 + 86400;
        QCOMPARE(DeviceTimeDatePart(feb29, dayOfMonthPart), 29);
        QCOMPARE(DeviceTimeDatePart(feb29, monthPart), 2);
        QCOMPARE(DeviceTimeDatePart(feb29, yearPart), 100);
        QVERIFY(!serviceSettings::DeviceTimeToDateTime(feb29).isValid());
        const QDateTime march1 = Local(QDate(2100, 3, 1), QTime(0, 0));
        // From this day on the value runs one day ahead of the civil count, which is why the walk
        // through the century stops at the end of 2099.
        QCOMPARE(DateTimeToDeviceTime(march1), feb29 + 86400);
        QCOMPARE(serviceSettings::DeviceTimeToDateTime(feb29 + 86400), march1);
    }

    // Device times carry no zone: a zone with summer time changes no value, and a wall time in
    // its spring gap still converts to its own label.
    void valuesIgnoreTheLocalZone()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Changing TZ alone is not enough; tzset makes the C library read it again, here and after
        // the restore.
        tzset();
        const QDateTime first = Local(QDate(2000, 1, 1), QTime(0, 0));
        const QDateTime summer = Local(QDate(2021, 7, 1), QTime(12, 0));
        const QDateTime gap = Local(QDate(2021, 3, 28), QTime(2, 30));
        // 9000 seconds after midnight is the label 02:30, an hour that Berlin clocks skip on that
        // day.
        const quint32 gapValue = DateTimeToDeviceTime(Local(QDate(2021, 3, 28), QTime(0, 0))) + 9000;
        const quint32 firstValue = DateTimeToDeviceTime(first);
        const QDateTime summerBack = serviceSettings::DeviceTimeToDateTime(DateTimeToDeviceTime(summer));
        const quint32 gapConverted = DateTimeToDeviceTime(gap);
        // A null array means TZ was not set at all, which differs from set but empty, so it is
        // removed in that case. The restore comes before the first QCOMPARE, because a failed one
        // leaves the slot at once and later slots would run in the Berlin zone.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(firstValue, 86400u);
        QCOMPARE(summerBack.time(), QTime(12, 0));
        QCOMPARE(summerBack.date(), QDate(2021, 7, 1));
        QCOMPARE(gapConverted, gapValue);
    }
};

QTEST_APPLESS_MAIN(tst_DeviceTime)
#include "tst_DeviceTime.moc"
