/*
 * Checks how PiuSettings packs its two tables, 144 line entries and 16 autonomous lines, into
 * blocks of 288 and 32 bytes and reads them back. Both tables use two bytes per entry but follow
 * different rules: a line entry packs type and number into one byte with the device behind it, and
 * an autonomous line is a 16-bit value sent high byte first. The tests also fix where values are
 * checked: the autonomous decoder drops parts that are too large, while the setters store what
 * they are given.
 */
#include "model/PiuSettings.h"

#include <QTest>

class tst_PiuSettings : public QObject
{
    Q_OBJECT

private slots:
    void newRecordEncodesZeros()
    {
        const PiuSettings piu;
        QCOMPARE(piu.EncodeLines(), QByteArray(288, '\0'));
        QCOMPARE(piu.EncodeAutLines(), QByteArray(32, '\0'));
    }

    void lineEntriesPackTypeAboveNumber()
    {
        PiuSettings piu;
        // The braces hold number, type and device. The first byte is type << 5 | number, here 0x60
        // | 5 = 0x65, and the second is the device, 12 = 0x0c.
        piu.SetLine({5, 3, 12}, 0);
        // The same three fields in one word: number in bits 0-7, type in bits 8-15, device in bits
        // 16-23. The largest number and type fill the byte: 7 << 5 | 31 = 0xff.
        piu.SetLine(quint32(31 | 7 << 8 | 30 << 16), 143);
        QByteArray block = piu.EncodeLines();
        QCOMPARE(block.left(2), QByteArray::fromHex("650c"));
        QCOMPARE(block.right(2), QByteArray::fromHex("ff1e"));
        // Four bytes are set, two per entry, so nothing else in the block was touched.
        QCOMPARE(block.count('\0'), 288 - 4);

        PiuSettings back;
        QVERIFY(back.DecodeLines(block));
        QCOMPARE(back.GetLine(0).number, quint8(5));
        QCOMPARE(back.GetLine(0).type, quint8(3));
        QCOMPARE(back.GetLine(0).device, quint8(12));
        QCOMPARE(back.GetLine(143).number, quint8(31));
        QCOMPARE(back.GetLine(143).type, quint8(7));
        QCOMPARE(back.EncodeLines(), block);
    }

    // Stored as given; the block keeps each field to its own bits.
    void oversizedNumberCannotChangeTheType()
    {
        // The number has 5 bits and the type 3. Number 40 is cut to 40 & 31 = 8, and with type 2
        // gives 0x40 | 8 = 0x48; type 9 is cut to 9 & 7 = 1 and gives 0x21.
        PiuSettings piu;
        piu.SetLine({40, 2, 1}, 1);
        QCOMPARE(piu.GetLine(1).number, quint8(40));
        QCOMPARE(piu.EncodeLines().mid(2, 2), QByteArray::fromHex("4801"));
        piu.SetLine({1, 9, 1}, 1);
        QCOMPARE(piu.EncodeLines().mid(2, 2), QByteArray::fromHex("2101"));
    }

    void autonomousLinesTravelHighByteFirst_data()
    {
        // The direction may be at most 8 and the device at most 30. Each byte is judged alone: 03
        // 1f loses its device but keeps direction 3.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("reencoded");
        QTest::newRow("direction 8, device 30") << QByteArray::fromHex("081e") << 0x081E << QByteArray::fromHex("081e");
        QTest::newRow("direction 9, device 31") << QByteArray::fromHex("091f") << 0 << QByteArray::fromHex("0000");
        QTest::newRow("only the device too large") << QByteArray::fromHex("031f") << 0x0300 << QByteArray::fromHex("0300");
        QTest::newRow("only the direction too large") << QByteArray::fromHex("ff01") << 0x0001 << QByteArray::fromHex("0001");
        QTest::newRow("none") << QByteArray::fromHex("0000") << 0 << QByteArray::fromHex("0000");
    }

    void autonomousLinesTravelHighByteFirst()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QByteArray, reencoded);
        PiuSettings piu;
        // Entry 15 starts out non-zero, so a zero read later comes from the decoder and not from a
        // fresh record.
        piu.SetAutLine(0xFFFF, 15);
        QVERIFY(piu.DecodeAutLines(QByteArray(30, '\0') + bytes));
        QCOMPARE(int(piu.GetAutLine(15)), line);
        QCOMPARE(piu.EncodeAutLines().right(2), reencoded);
    }

    void setAutLineIsUncheckedAndEncodedHighByteFirst()
    {
        PiuSettings piu;
        // Direction 9 would be dropped by DecodeAutLines, yet the setter keeps it and the encoder
        // writes it out.
        piu.SetAutLine(0x0912, 3);
        QCOMPARE(piu.GetAutLine(3), quint16(0x0912));
        QCOMPARE(piu.EncodeAutLines().mid(6, 2), QByteArray::fromHex("0912"));
    }

    void onlyExactBlocksAreTaken_data()
    {
        QTest::addColumn<bool>("autonomous");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("lines 287") << false << 287 << false;
        QTest::newRow("lines 288") << false << 288 << true;
        QTest::newRow("lines 289") << false << 289 << false;
        QTest::newRow("lines empty") << false << 0 << false;
        QTest::newRow("autonomous 31") << true << 31 << false;
        QTest::newRow("autonomous 32") << true << 32 << true;
        QTest::newRow("autonomous 33") << true << 33 << false;
    }

    void onlyExactBlocksAreTaken()
    {
        QFETCH(bool, autonomous);
        QFETCH(int, size);
        QFETCH(bool, taken);
        PiuSettings piu;
        piu.SetLine({1, 1, 1}, 0);
        piu.SetAutLine(0x0101, 0);
        const QByteArray before = piu.EncodeLines() + piu.EncodeAutLines();
        // The fill differs from the entries stored above, so accepting the block must change the
        // encoded bytes and refusing it must leave them equal.
        const QByteArray block(size, '\x02');
        QCOMPARE(autonomous ? piu.DecodeAutLines(block) : piu.DecodeLines(block), taken);
        QCOMPARE(piu.EncodeLines() + piu.EncodeAutLines() == before, !taken);
    }

    void indexesPastTheTables_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("autLine");
        QTest::addColumn<bool>("stored");
        QTest::newRow("below") << 0 << 0 << true;
        QTest::newRow("last") << 143 << 15 << true;
        QTest::newRow("past") << 144 << 16 << false;
        QTest::newRow("u16 -1") << 0xFFFF << 0xFFFF << false;
    }

    void indexesPastTheTables()
    {
        QFETCH(int, line);
        QFETCH(int, autLine);
        QFETCH(bool, stored);
        PiuSettings piu;
        piu.SetLine({2, 1, 4}, quint16(line));
        piu.SetAutLine(0x0204, quint16(autLine));
        // Both whole blocks are searched, so a write diverted to another entry, such as 0, would
        // count as stored.
        const bool anyStored = piu.EncodeLines() != QByteArray(288, '\0') || piu.EncodeAutLines() != QByteArray(32, '\0');
        QCOMPARE(anyStored, stored);
        // A getter past the table reads entry 0.
        piu.SetLine({3, 2, 5}, 0);
        piu.SetAutLine(0x0305, 0);
        QCOMPARE(piu.GetLine(144).device, quint8(5));
        QCOMPARE(piu.GetAutLine(16), quint16(0x0305));
    }

    void clearAndCopies()
    {
        PiuSettings piu;
        piu.SetLine({3, 2, 5}, 9);
        piu.SetAutLine(0x0305, 9);
        PiuSettings copy = piu;
        // Clearing the copy must empty both tables, 288 + 32 = 320 bytes, and leave the source as
        // it was.
        copy.Clear();
        QCOMPARE(copy.EncodeLines() + copy.EncodeAutLines(), QByteArray(320, '\0'));
        QCOMPARE(piu.GetLine(9).device, quint8(5));
        QCOMPARE(piu.GetAutLine(9), quint16(0x0305));
    }
};

QTEST_APPLESS_MAIN(tst_PiuSettings)
#include "tst_PiuSettings.moc"
