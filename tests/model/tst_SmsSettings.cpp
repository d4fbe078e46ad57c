/*
 * Checks the phone and event table that is exchanged as a 290-byte block. The block holds sixteen
 * 16-byte phone fields, sixteen event words from offset 256 and, at 288, a mask word whose bit i
 * marks entry i as used. Setters accept numbers that are not yet valid; Encode then removes
 * unusable entries from the object itself as well as from the bytes, and Decode applies the same
 * validity rule to incoming fields. The tests therefore look at both the block and the object
 * after a conversion.
 */
#include "model/SmsSettings.h"

#include <QTest>

namespace {

// 16 * 16 phone bytes + 16 * 2 event bytes + 2 mask bytes = 290.
const int blockSize = 290;

// Pads with zeros to the field width. Takes at most 16 digits; a 16-digit number fills the field
// and leaves no terminating zero.
QByteArray PhoneField(const QByteArray &digits)
{
    return digits + QByteArray(16 - digits.size(), '\0');
}

QByteArray Word(quint16 word)
{
    return QByteArray(1, char(word & 0xFF)) + char(word >> 8);
}

// Entries 0..14 hold distinct valid numbers and event words; entry 15 is empty.
QByteArray Fixture()
{
    QByteArray phones;
    QByteArray events;
    for (int i = 0; i < 15; ++i) {
        // The base has 10 digits, too many for a 32-bit int, hence LL. The suffix adds 0 to 6
        // digits, so lengths run over the whole valid range 10 to 16: entry 13 is 7913131313
        // followed by six 3s.
        phones += PhoneField(QByteArray::number(7900000000LL + i * 1010101LL) + QByteArray(i % 7, char('0' + i % 10)));
        events += Word(quint16(0x0101 * (i + 1)));
    }
    phones += QByteArray(16, '\0');
    events += Word(0);
    // Bits 0 to 14 are set and bit 15 is clear, matching the empty entry 15.
    return phones + events + Word(0x7FFF);
}

} // namespace

class tst_SmsSettings : public QObject
{
    Q_OBJECT

private slots:
    void phoneValidity_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("9 digits") << "123456789" << false;
        QTest::newRow("10 digits") << "1234567890" << true;
        QTest::newRow("16 digits") << "1234567890123456" << true;
        QTest::newRow("10 with a letter") << "12345a7890" << false;
        QTest::newRow("leading plus") << "+79001234567" << false;
        QTest::newRow("space") << "7900 123456" << false;
        // These count as digits in Unicode, so a check built on QChar::isDigit would let them
        // through; ten of them rule out a rejection by length.
        QTest::newRow("arabic-indic digits") << QString(10, QChar(0x0661)) << false;
    }

    void phoneValidity()
    {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        QCOMPARE(SmsSettings::IsPhoneValid(phone), valid);
    }

    void setters_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("set");
        QTest::newRow("first entry") << "79001234567" << 0 << "79001234567" << true;
        QTest::newRow("last entry") << "79001234567" << 15 << "79001234567" << true;
        QTest::newRow("9 digits kept until encoding") << "123456789" << 3 << "123456789" << true;
        QTest::newRow("15 characters") << "123456789012345" << 3 << "123456789012345" << true;
        // The setter stores at most 15 characters, although validation and decoding both accept
        // 16.
        QTest::newRow("20 digits cut to 15") << "12345678901234567890" << 3 << "123456789012345" << true;
        QTest::newRow("empty clears the mask bit") << "" << 3 << "" << false;
        QTest::newRow("entry 16 ignored") << "79001234567" << 16 << "" << false;
        // 0xFFFF is what -1 becomes as a quint16 index.
        QTest::newRow("entry -1 ignored") << "79001234567" << 0xFFFF << "" << false;
    }

    void setters()
    {
        QFETCH(QString, phone);
        QFETCH(int, entry);
        QFETCH(QString, stored);
        QFETCH(bool, set);
        SmsSettings sms;
        const quint16 index = quint16(entry);
        // Gives the entry a number and a mask bit first, so that the row with an empty phone
        // proves the bit is cleared and not merely never set.
        sms.SetPhone("0000000000", index);
        sms.SetEventFlag(2, index, true);
        sms.SetEventFlag(15, index, true);
        sms.SetEventFlag(16, index, true);
        sms.SetPhone(phone, index);
        QCOMPARE(sms.GetPhone(index), stored);
        QCOMPARE(sms.IsPhoneSet(index), set);
        const bool inRange = entry < 16;
        // Event flags outlive a phone change, even to an empty one; clearing them along with the
        // number is what DeletePhone does.
        QCOMPARE(sms.GetEventFlag(2, index), inRange);
        QCOMPARE(sms.GetEventFlag(15, index), inRange);
        QVERIFY(!sms.GetEventFlag(1, index));
        QVERIFY(!sms.GetEventFlag(16, index));
        for (quint16 other = 0; other < 16; ++other) {
            if (other != index)
                QVERIFY(!sms.IsPhoneSet(other) && !sms.GetEventFlag(2, other));
        }
    }

    void deletePhoneClearsTheEntry()
    {
        SmsSettings sms;
        sms.SetPhone("79001234567", 4);
        sms.SetEventFlag(0, 4, true);
        // An index past the last entry is ignored, so entry 4 must still be there.
        sms.DeletePhone(16);
        QVERIFY(sms.IsPhoneSet(4));
        sms.DeletePhone(4);
        QCOMPARE(sms.GetPhone(4), QString());
        QVERIFY(!sms.IsPhoneSet(4));
        QVERIFY(!sms.GetEventFlag(0, 4));
    }

    void newObjectEncodesToZeros()
    {
        SmsSettings sms;
        QCOMPARE(sms.Encode(), QByteArray(blockSize, '\0'));
    }

    void encodingDropsUnusableEntriesFromTheObject_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("kept");
        QTest::newRow("9 digits") << "123456789" << "";
        QTest::newRow("10 digits") << "1234567890" << "1234567890";
        QTest::newRow("10 with a letter") << "12345a7890" << "";
        QTest::newRow("20 digits") << "12345678901234567890" << "123456789012345";
        QTest::newRow("empty") << "" << "";
    }

    void encodingDropsUnusableEntriesFromTheObject()
    {
        QFETCH(QString, phone);
        QFETCH(QString, kept);
        SmsSettings sms;
        sms.SetPhone(phone, 5);
        sms.SetEventFlag(3, 5, true);
        // Encode must come before the getter checks below, because it is the call that drops the
        // entry, its event flags and its mask bit from the object.
        const QByteArray block = sms.Encode();

        QCOMPARE(block.size(), blockSize);
        const bool isKept = !kept.isEmpty();
        QCOMPARE(sms.GetPhone(5), kept);
        QCOMPARE(sms.IsPhoneSet(5), isKept);
        QCOMPARE(sms.GetEventFlag(3, 5), isKept);
        // Entry 5 has its phone at 16 * 5 = 80, its event word at 256 + 2 * 5 = 266 and bit 5
        // (0x0020) in the mask; event flag 3 is 0x0008.
        QCOMPARE(block.mid(80, 16), PhoneField(kept.toLatin1()));
        QCOMPARE(block.mid(266, 2), isKept ? Word(0x0008) : Word(0));
        QCOMPARE(block.mid(288, 2), isKept ? Word(0x0020) : Word(0));
        // What remains after those 16 + 2 + 2 bytes is 270 bytes, and none may be touched.
        QCOMPARE(block.left(80) + block.mid(96, 170) + block.mid(268, 20), QByteArray(270, '\0'));
    }

    void fixtureDecodesEntryByEntry()
    {
        const QByteArray fixture = Fixture();
        QCOMPARE(fixture.size(), blockSize);
        SmsSettings sms;
        QVERIFY(sms.Decode(fixture));
        for (quint16 i = 0; i < 15; ++i) {
            // Going through constData() ends the text at the first zero byte, or at the array's
            // own terminator when all 16 bytes are digits.
            QCOMPARE(sms.GetPhone(i), QString::fromLatin1(fixture.mid(16 * i, 16).constData()));
            QVERIFY(sms.IsPhoneSet(i));
            for (quint16 bit = 0; bit < 16; ++bit)
                QCOMPARE(sms.GetEventFlag(bit, i), bool(((0x0101 * (i + 1)) >> bit) & 1));
        }
        QCOMPARE(sms.GetPhone(0), QString("7900000000"));
        QCOMPARE(sms.GetPhone(13), QString("7913131313333333"));
        QVERIFY(!sms.IsPhoneSet(15));
        QCOMPARE(sms.Encode(), fixture);
    }

    void decodingDropsUnusableEntries_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("maskBit");
        QTest::addColumn<QString>("phone");
        QTest::newRow("16 digits without a zero byte") << QByteArray("1234567890123456") << true
                                                       << "1234567890123456";
        QTest::newRow("10 digits") << PhoneField("1234567890") << true << "1234567890";
        // The explicit size 16 is needed, since the constructor would otherwise stop at the
        // embedded zero and lose the digits after it.
        QTest::newRow("digits after the zero byte ignored") << QByteArray("1234567890\0" "99999", 16) << true
                                                            << "1234567890";
        QTest::newRow("9 digits") << PhoneField("123456789") << true << "";
        QTest::newRow("10 with a letter") << PhoneField("12345a7890") << true << "";
        // The literal is split because a hex escape takes all hex digits that follow it, here 7890
        // too.
        QTest::newRow("byte above 127") << PhoneField("12345\xb5" "7890") << true << "";
        QTest::newRow("valid but mask bit clear") << PhoneField("1234567890") << false << "";
    }

    void decodingDropsUnusableEntries()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, maskBit);
        QFETCH(QString, phone);
        QByteArray block(blockSize, '\0');
        block.replace(16 * 9, 16, field);
        block.replace(256 + 2 * 9, 2, Word(0x0021));
        // Bit 9 belongs to the entry under test; with it clear, even a valid number is dropped
        // with its events.
        block.replace(288, 2, Word(maskBit ? 0x0200 : 0));

        SmsSettings sms;
        QVERIFY(sms.Decode(block));
        const bool kept = !phone.isEmpty();
        QCOMPARE(sms.GetPhone(9), phone);
        QCOMPARE(sms.IsPhoneSet(9), kept);
        QCOMPARE(sms.GetEventFlag(0, 9), kept);
        QCOMPARE(sms.GetEventFlag(5, 9), kept);
    }

    void acceptedSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("289") << 289 << false;
        QTest::newRow("290") << 290 << true;
        QTest::newRow("longer, tail ignored") << 400 << true;
    }

    void acceptedSizes()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        SmsSettings sms;
        sms.SetPhone("79001112233", 0);
        sms.SetEventFlag(1, 0, true);
        // The tail is made of '7' digits, so bytes wrongly read beyond 290 would not look like
        // empty data.
        const QByteArray block = (Fixture() + QByteArray(200, '7')).left(size);
        QCOMPARE(sms.Decode(block), accepted);
        // A refused block leaves the earlier entry: its number, 240 zeros up to offset 256, flag 1
        // as 0x0002, 30 more zero bytes of events and mask bit 0. An accepted block replaces it
        // entirely.
        QCOMPARE(sms.Encode(), accepted ? Fixture() : PhoneField("79001112233") + QByteArray(240, '\0')
                                                          + Word(0x0002) + QByteArray(30, '\0') + Word(0x0001));
    }
};

QTEST_APPLESS_MAIN(tst_SmsSettings)
#include "tst_SmsSettings.moc"
