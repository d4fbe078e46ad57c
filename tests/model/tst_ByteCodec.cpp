/*
 * Checks byte order, limits and text widths of ByteReader and ByteWriter on short blocks.
 * Sequential reads move through the block and give zeros past its end instead of failing, while
 * the writer appends to the array it was given.
 */
#include "model/ByteReader.h"
#include "model/ByteWriter.h"

#include <QTest>

class tst_ByteCodec : public QObject
{
    Q_OBJECT

private slots:
    void readsLittleEndianAndZeroPastTheEnd()
    {
        ByteReader reader(QByteArray::fromHex("0102030405"));
        QCOMPARE(reader.U16(), quint16(0x0201));
        // Only 03 04 05 are left for this 4-byte read, so the missing high byte counts as zero.
        QCOMPARE(reader.U32(), quint32(0x00050403));
        QCOMPARE(reader.U8(), quint8(0));
        QVERIFY(reader.AtEnd());
        QCOMPARE(reader.Bytes(3), QByteArray(3, '\0'));
        // Position -1 lies before the block and reads as zero; the byte at 0, 0x01, becomes the
        // high byte.
        QCOMPARE(reader.U16At(-1), quint16(0x0100));
        QCOMPARE(ByteReader(QByteArray::fromHex("1234")).U16BE(), quint16(0x1234));
    }

    void textFieldsStopAtZeroAndKeepTheirWidth()
    {
        QByteArray block;
        ByteWriter writer(block);
        // Each of these letters takes two bytes in UTF-8, so six bytes hold three of the four. No
        // zero byte separates the text from the 0x7F after it, and the reader must stop by width
        // alone.
        writer.Text(QStringLiteral("Зона"), 6);
        writer.U8(0x7F);
        QCOMPARE(block.size(), 7);
        QCOMPARE(block.toHex(), QByteArray("d097d0bed0bd7f"));
        ByteReader reader(block);
        QCOMPARE(reader.Text(6), QStringLiteral("Зон"));
        QCOMPARE(reader.U8(), quint8(0x7F));
    }

    void utf8IsCutAtCharacterBoundary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("fitted");
        QTest::newRow("fits") << "abc" << 3 << QByteArray("abc");
        QTest::newRow("ascii cut") << "abcd" << 2 << QByteArray("ab");
        // Ж takes bytes 1 and 2, so a width of 2 would split it and only the "a" is kept.
        QTest::newRow("inside a two-byte char") << QStringLiteral("aЖ") << 2 << QByteArray("a");
        QTest::newRow("after a two-byte char") << QStringLiteral("aЖb") << 3 << QStringLiteral("aЖ").toUtf8();
        QTest::newRow("inside a four-byte char") << QString::fromUtf8("\xF0\x9F\x94\xA5z") << 3 << QByteArray();
        QTest::newRow("zero width") << "a" << 0 << QByteArray();
    }

    void utf8IsCutAtCharacterBoundary()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, fitted);
        QCOMPARE(ByteWriter::FitUtf8(text, width), fitted);
    }
};

QTEST_APPLESS_MAIN(tst_ByteCodec)
#include "tst_ByteCodec.moc"
