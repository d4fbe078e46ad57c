/*
 * Checks how DeviceResult reads the result item of an answer: whether it is there, its status,
 * flags and word, and whether it has the word form. Each row holds a ready answer and the expected
 * readings, and one test compares them all.
 */
#include "protocol/DeviceResult.h"
#include "protocol/ItemTypes.h"

#include <QTest>

namespace {

// The items are set directly, with no frame built or parsed, so a row can hold an item whose
// length field and bytes disagree.
Host Answer(const QList<packetItem> &items)
{
    Host answer;
    answer.SetItems(items);
    return answer;
}

}

class tst_DeviceResult : public QObject
{
    Q_OBJECT

private slots:
    // The status, flags and word read from whatever bytes the item holds; what it lacks is zero, and
    // only a length field of two makes the word form the writes answer in.
    void reads_data()
    {
        QTest::addColumn<Host>("answer");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("hasStatus");
        QTest::addColumn<bool>("word");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("wordValue");

        const packetItem other(ItemTypes::selector, QByteArray::fromHex("0403"));
        packetItem longField(ItemTypes::result, QByteArray::fromHex("01"));
        // Set after construction, so the field says two while one byte is there; the high byte
        // then reads as zero and the word as 1.
        longField.length = 2;

        QTest::newRow("absent") << Answer({other}) << false << false << false << 0 << 0 << 0;
        QTest::newRow("empty") << Answer({packetItem(ItemTypes::result, {})}) << true << false << false << 0 << 0 << 0;
        QTest::newRow("status only") << Answer({packetItem(ItemTypes::result, QByteArray::fromHex("81"))}) << true << true
                                     << false << 0x81 << 0 << 0x81;
        // Bytes 04 01: status 4, flags 1, and the word 0x0104, low byte first. The selector in
        // front shows that the item is found by type, not by position.
        QTest::newRow("word") << Answer({other, packetItem(ItemTypes::result, QByteArray::fromHex("0401"))}) << true << true
                              << true << 4 << 1 << 0x0104;
        // Three bytes are not the word form, yet status, flags and word are still read from the
        // first two.
        QTest::newRow("longer") << Answer({packetItem(ItemTypes::result, QByteArray::fromHex("020080"))}) << true << true
                                << false << 2 << 0 << 2;
        QTest::newRow("field says two, one byte there") << Answer({longField}) << true << true << true << 1 << 0 << 1;
        QTest::newRow("first of two") << Answer({packetItem(ItemTypes::result, QByteArray::fromHex("0100")),
                                                 packetItem(ItemTypes::result, QByteArray::fromHex("0200"))})
                                      << true << true << true << 1 << 0 << 1;
    }

    void reads()
    {
        QFETCH(Host, answer);
        const DeviceResult result(answer);
        // QTEST fetches the expected value from the named column itself, so only the answer needs
        // QFETCH.
        QTEST(result.IsPresent(), "present");
        QTEST(result.HasStatus(), "hasStatus");
        QTEST(result.IsWord(), "word");
        QTEST(int(result.Status()), "status");
        QTEST(int(result.Flags()), "flags");
        QTEST(int(result.Word()), "wordValue");
    }
};

QTEST_GUILESS_MAIN(tst_DeviceResult)
#include "tst_DeviceResult.moc"
