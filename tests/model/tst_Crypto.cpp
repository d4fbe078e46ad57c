/*
 * Checks AES-256 in CBC mode and the Modbus CRC-16 against published values, then at the edges of
 * their input. The AES tests share one key, IV, plaintext and ciphertext, held as constant
 * members, and cut shorter inputs from them.
 */
#include "model/Crc16.h"
#include "model/QAESEncryption.h"

#include <QTest>

class tst_Crypto : public QObject
{
    Q_OBJECT

private:
    const QByteArray key = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a" "ae2d8a571e03ac9c9eb76fac45af8e51"
                                                 "30c81c46a35ce411e5fbc1191a0a52ef" "f69f2445df4f9b17ad2b417be66c3710");
    const QByteArray cipher = QByteArray::fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6" "9cfc4e967edb808d679f777bc6702c7d"
                                                  "39f23369a9d9bacfa530e26304231461" "b2eb05e2c39be9fcda6c19078c6a9d1b");

private slots:
    // NIST SP 800-38A F.2.5 and F.2.6 (CBC-AES256).
    void aesMatchesNistVectors()
    {
        const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
        // Four blocks in give exactly four blocks out: encode adds no padding, so callers must
        // supply whole blocks.
        QCOMPARE(aes.encode(plain, key, iv), cipher);
        QCOMPARE(aes.decode(cipher, key, iv), plain);
    }

    void aesStartsEveryCallFromTheIv()
    {
        const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
        QCOMPARE(aes.encode(plain.left(16), key, iv), cipher.left(16));
        // If the object kept the last cipher block as its chaining value, this second call would
        // give a different result.
        QCOMPARE(aes.encode(plain.left(16), key, iv), cipher.left(16));
    }

    void aesRefusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("k");
        QTest::addColumn<QByteArray>("v");
        QTest::newRow("partial block") << plain.left(17) << key << iv;
        QTest::newRow("empty") << QByteArray() << key << iv;
        // Sixteen bytes would be a valid AES-128 key, but the mode chosen here needs 32. Refusal
        // shows as an empty result from both directions.
        QTest::newRow("short key") << plain << key.left(16) << iv;
        QTest::newRow("long iv") << plain << key << iv + "x";
    }

    void aesRefusesBadInput()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, k);
        QFETCH(QByteArray, v);
        const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
        QVERIFY(aes.encode(data, k, v).isEmpty());
        QVERIFY(aes.decode(data, k, v).isEmpty());
    }

    void crcCheckValue()
    {
        const QByteArray digits("123456789");
        QCOMPARE(Crc16Modbus(digits, 0, digits.size()), quint16(0x4B37));
        // The last argument is an end position, not a length: 2 to 11 covers the nine digits
        // between the letters.
        QCOMPARE(Crc16Modbus("xx123456789yy", 2, 11), quint16(0x4B37));
    }

    void crcEmptyOrReversedRangeIsInitialValue()
    {
        QCOMPARE(Crc16Modbus("abc", 2, 2), quint16(0xFFFF));
        QCOMPARE(Crc16Modbus("abc", 3, 1), quint16(0xFFFF));
        // An end beyond the data is cut to its size, so the result equals that of the full string.
        QCOMPARE(Crc16Modbus("123456789", 0, 1000), quint16(0x4B37));
    }
};

QTEST_APPLESS_MAIN(tst_Crypto)
#include "tst_Crypto.moc"
