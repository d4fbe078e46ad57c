/*
 * Checks how JournalRecordList parses eight-byte journal records, derives a kind from each code,
 * appends further input and writes the records back as bytes. Most tests feed generated records
 * through a parser and compare the serialized list with the same generator's output, so parsing
 * and writing are checked against each other. One hand-written record pins the byte layout on its
 * own, and a table of digits pins the kinds.
 */
#include "model/JournalRecordList.h"

#include <QTest>

class tst_JournalRecordList : public QObject
{
    Q_OBJECT

private:
    // Builds records as code, time and parameter, each low byte first, in 2 + 4 + 2 bytes. Record
    // 150 has code 150, time 86550 and parameter 150 >> 3 = 18. Codes repeat after 159, so long
    // runs cover codes with and without a kind, while the time differs in each record and shows
    // which one was read.
    static QByteArray Records(int count)
    {
        QByteArray bytes;
        for (int k = 0; k < count; ++k) {
            const quint16 code = quint16(k % 160);
            const quint32 time = 86400u + quint32(k);
            const quint16 parameter = quint16(k >> 3);
            const char record[] = {char(code), char(code >> 8),
                                   char(time), char(time >> 8), char(time >> 16), char(time >> 24),
                                   char(parameter), char(parameter >> 8)};
            bytes.append(record, sizeof record);
        }
        return bytes;
    }

private slots:
    void parsesOneRecord()
    {
        JournalRecordList list;
        // Splits into 0100, 80510100 and 0200: code 1, time 0x00015180 = 86400 and parameter 2.
        list.ParseRecords(QByteArray::fromHex("0100805101000200"));
        QCOMPARE(list.GetRecords().size(), 1);
        const JournalRecord record = list.At(0);
        QCOMPARE(record.code, quint16(1));
        QCOMPARE(record.time, quint32(86400));
        QCOMPARE(record.parameter, quint16(2));
        QCOMPARE(record.kind, quint8(0));
    }

    // Every code checked one by one against the kinds the journal shows for it.
    void kindOfEveryCode()
    {
        // The literals join into one string with a digit per code, so code c is found at index c -
        // 4. A digit added or lost shifts every later code, which the size check catches: 156 - 4
        // + 1 = 153.
        const QByteArray kinds = "111111111"                          // 4-12
                                 "222222222222222222"                 // 13-30
                                 "0101"                               // 31-34
                                 "2222222222222222"                   // 35-50
                                 "012"                                // 51-53
                                 "00" "22222" "1"                     // 54-61
                                 "22222222222222222222"               // 62-81
                                 "111" "000"                          // 82-87
                                 "22222222222222222"                  // 88-104
                                 "111111" "222" "11" "222" "111" "0"  // 105-122
                                 "2222" "00000000" "1"                // 123-135
                                 "2222222222222"                      // 136-148
                                 "0" "111" "0" "111";                 // 149-156
        QCOMPARE(kinds.size(), 153);
        // The counter is an int because a quint16 could never pass 0xFFFF and the loop would not
        // end.
        for (int code = 0; code <= 0xFFFF; ++code) {
            const int expected = (code >= 4 && code <= 156) ? kinds.at(code - 4) - '0' : 0;
            if (JournalRecordList::GetKind(quint16(code)) != expected)
                QFAIL(qPrintable(QString::number(code)));
        }
    }

    // header -1 parses plain records; otherwise a journal part with a header of that length.
    void takesOnlyWholeRecords_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("recordBytes");
        QTest::addColumn<int>("count");
        QTest::newRow("7 bytes") << -1 << 7 << 0;
        QTest::newRow("15 bytes") << -1 << 15 << 1;
        QTest::newRow("part of 11 bytes") << 4 << 7 << 0;
        QTest::newRow("part of 12 bytes") << 4 << 8 << 1;
        QTest::newRow("wide part of 13 bytes") << 6 << 7 << 0;
        QTest::newRow("wide part of 22 bytes") << 6 << 16 << 2;
        QTest::newRow("header only") << 4 << 0 << 0;
    }

    void takesOnlyWholeRecords()
    {
        QFETCH(int, header);
        QFETCH(int, recordBytes);
        QFETCH(int, count);
        JournalRecordList list;
        // Two records are 16 bytes, so a cut to 15 leaves one whole record and a tail of 7 bytes
        // that must be dropped.
        const QByteArray records = Records(2).left(recordBytes);
        if (header < 0)
            list.ParseRecords(records);
        else
            list.ParsePart(QByteArray(header, '\xAA') + records, header);
        QCOMPARE(list.Serialize(), Records(count));
    }

    // A record count of 65536 or more must not wrap to a small number.
    void largePartKeepsEveryRecord()
    {
        JournalRecordList list;
        // 65537 is one past the 16-bit range; a count kept in 16 bits would wrap to 1.
        const QByteArray bytes = Records(65537);
        list.ParseRecords(bytes);
        QCOMPARE(list.GetRecords().size(), 65537);
        QCOMPARE(list.At(65536).time, 86400u + 65536u);
        QCOMPARE(list.Serialize(), bytes);
    }

    void appendsAndRoundTrips()
    {
        JournalRecordList list;
        list.ParseRecords(Records(3));
        // Skipping 150 records leaves records 150 to 199. These 50 join the 3 already held, giving
        // 53, and record 150 lands at index 3.
        list.ParseRecords(Records(200).mid(8 * 150));
        const QByteArray bytes = list.Serialize();
        QCOMPARE(bytes.size(), 8 * 53);

        JournalRecordList copy;
        copy.ParseRecords(bytes);
        const QVector<JournalRecord> a = list.GetRecords();
        const QVector<JournalRecord> b = copy.GetRecords();
        // Must come before the loop: a failed QCOMPARE leaves the test, so b is never indexed past
        // its end.
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].code, a[i].code);
            QCOMPARE(b[i].time, a[i].time);
            QCOMPARE(b[i].parameter, a[i].parameter);
            QCOMPARE(b[i].kind, a[i].kind);
        }
        QCOMPARE(a[3].code, quint16(150));
        QCOMPARE(a[3].kind, quint8(1));
        QCOMPARE(JournalRecordList().Serialize(), QByteArray());
    }

    void outOfRangeIndexGivesZeroRecord_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("count") << 2;
        QTest::newRow("negative") << -1;
    }

    void outOfRangeIndexGivesZeroRecord()
    {
        QFETCH(int, index);
        JournalRecordList list;
        // Codes 4 and 13 have kinds 1 and 2, so an answer taken from either record would differ
        // from the expected zeros.
        list.ParseRecords(QByteArray::fromHex("0400805101000200") + QByteArray::fromHex("0d00805101000300"));
        const JournalRecord record = list.At(index);
        QCOMPARE(record.code, quint16(0));
        QCOMPARE(record.time, quint32(0));
        QCOMPARE(record.parameter, quint16(0));
        QCOMPARE(record.kind, quint8(0));
    }
};

QTEST_APPLESS_MAIN(tst_JournalRecordList)
#include "tst_JournalRecordList.moc"

