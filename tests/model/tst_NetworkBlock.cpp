/*
 * Checks NetworkBlock::Encode and Decode against a 182-byte block assembled by hand, so that a
 * wrong offset or byte order shared by both directions still shows. Fixture joins fields padded by
 * Field; one test decodes that block and encodes it back, another starts from the setters, and a
 * third fills a record from it before offering blocks of the wrong length. QTest runs the private
 * slots as tests and repeats a slot for each row that its _data companion adds.
 */
#include "model/NetworkBlock.h"

#include <QTest>

namespace {

// Pads with zero bytes up to width. The text must already fit: for a longer one the count is
// negative, QByteArray adds nothing and the fields behind it shift, which the size check on the
// fixture reveals.
QByteArray Field(const QByteArray &bytes, int width)
{
    return bytes + QByteArray(width - bytes.size(), '\0');
}

// Every field distinct, laid out by hand in block order.
QByteArray Fixture()
{
    // Offsets follow from the widths: key at 0, three addresses from 6, APNs at 18 and 48, logins
    // at 78 and 98, passwords at 118 and 138, GSM addresses from 158, four numbers from 174.
    return QByteArray("K1b2C3")
           + QByteArray::fromHex("01020304") + QByteArray::fromHex("05060708") + QByteArray::fromHex("090a0b0c")
           + Field("internet.one", 30) + Field(QStringLiteral("точка.два").toUtf8(), 30)
           + Field("login-1", 20) + Field("login-2", 20)
           + Field("secret-1", 20) + Field(QByteArray(20, 'p'), 20)
           + QByteArray::fromHex("11121314" "21222324" "31323334" "41424344")
           + QByteArray::fromHex("901f" "b80b" "5b5a" "0583");
}

} // namespace

class tst_NetworkBlock : public QObject
{
    Q_OBJECT

private slots:
    void newSettingsEncodeToSpacesAndZeros()
    {
        const QByteArray block = NetworkBlock::Encode(NetworkSettings());
        // An unset key is written as spaces, unlike the other fields, which are zero.
        QCOMPARE(block, QByteArray(6, ' ') + QByteArray(176, '\0'));
    }

    void fixtureDecodesFieldByField()
    {
        const QByteArray fixture = Fixture();
        QCOMPARE(fixture.size(), NetworkBlock::size);
        // The second APN starts at 18 + 30 = 48; its first two letters take two UTF-8 bytes each.
        QCOMPARE(fixture.mid(48, 4), QByteArray("\xd1\x82\xd0\xbe", 4));
        QCOMPARE(fixture.mid(138, 2), QByteArray("pp"));
        QCOMPARE(fixture.mid(158, 1), QByteArray("\x11", 1));
        QCOMPARE(fixture.mid(180, 2), QByteArray::fromHex("0583"));

        NetworkSettings settings;
        QVERIFY(NetworkBlock::Decode(fixture, settings));
        QCOMPARE(settings.GetBaseKey(), QByteArray("K1b2C3"));
        QCOMPARE(settings.GetPcnIp(), QByteArray::fromHex("01020304"));
        QCOMPARE(settings.GetDevIp(), QByteArray::fromHex("05060708"));
        QCOMPARE(settings.GetGateIp(), QByteArray::fromHex("090a0b0c"));
        QCOMPARE(settings.GetGsmApn(0), QString("internet.one"));
        QCOMPARE(settings.GetGsmApn(1), QStringLiteral("точка.два"));
        QCOMPARE(settings.GetGsmLogin(0), QString("login-1"));
        QCOMPARE(settings.GetGsmLogin(1), QString("login-2"));
        QCOMPARE(settings.GetGsmPassword(0), QString("secret-1"));
        // All 20 bytes are text with no closing zero, so decoding has to stop at the field's
        // width; running on would take in the address bytes behind it.
        QCOMPARE(settings.GetGsmPassword(1), QString(20, 'p'));
        QCOMPARE(settings.GetGsmIp(0), QByteArray::fromHex("11121314"));
        QCOMPARE(settings.GetGsmIp(1), QByteArray::fromHex("21222324"));
        QCOMPARE(settings.GetGsmIp(2), QByteArray::fromHex("31323334"));
        QCOMPARE(settings.GetGsmIp(3), QByteArray::fromHex("41424344"));
        // Numbers are stored low byte first: 90 1f reads as 0x1F90, which is 8080.
        QCOMPARE(settings.GetGsmPort(), quint16(8080));
        QCOMPARE(settings.GetEthPort(), quint16(3000));
        QCOMPARE(settings.GetDevNum(), quint16(0x5A5B));
        QCOMPARE(settings.GetOptions(), quint16(0x8305));

        QCOMPARE(NetworkBlock::Encode(settings), fixture);
    }

    void roundTripKeepsEveryField()
    {
        NetworkSettings settings;
        settings.SetBaseKey("1234");
        settings.SetPcnIp(QByteArray::fromHex("c0a801"));
        settings.SetDevIp(QByteArray::fromHex("0a000001"));
        settings.SetGateIp(QByteArray::fromHex("0a0000fe"));
        settings.SetGsmApn(0, QString(40, 'a'));
        settings.SetGsmApn(1, QStringLiteral("абвгдежзий"));
        // Twelve letters need 24 bytes in UTF-8; the 20-byte field keeps the first ten.
        settings.SetGsmLogin(0, QStringLiteral("пользователь"));
        settings.SetGsmLogin(1, "user");
        settings.SetGsmPassword(0, "pass");
        settings.SetGsmPassword(1, QStringLiteral("пароль"));
        for (quint16 i = 0; i < 4; ++i)
            settings.SetGsmIp(i, QByteArray(4, char(0x80 + i)));
        settings.SetGsmPort(1);
        settings.SetEthPort(2);
        settings.SetDevNum(3);
        // Bits 10 and 11 hold 2, a value SetDevResistor replaces with 0; the word as a whole must
        // pass through unaltered.
        settings.SetOptions(0x4A02);

        const QByteArray block = NetworkBlock::Encode(settings);
        QCOMPARE(block.size(), NetworkBlock::size);
        NetworkSettings decoded;
        QVERIFY(NetworkBlock::Decode(block, decoded));
        // Cutting and padding happen once: the decoded record already fits, so encoding it again
        // gives the same bytes.
        QCOMPARE(NetworkBlock::Encode(decoded), block);
        QCOMPARE(decoded.GetBaseKey(), QByteArray("1234  "));
        QCOMPARE(decoded.GetPcnIp(), QByteArray::fromHex("c0a80100"));
        QCOMPARE(decoded.GetGsmApn(0), QString(30, 'a'));
        QCOMPARE(decoded.GetGsmApn(1), QStringLiteral("абвгдежзий"));
        QCOMPARE(decoded.GetGsmLogin(0), QStringLiteral("пользовате"));
        QCOMPARE(decoded.GetGsmPassword(1), QStringLiteral("пароль"));
        QCOMPARE(decoded.GetGsmIp(3), QByteArray(4, char(0x83)));
        QCOMPARE(decoded.GetOptions(), quint16(0x4A02));
    }

    void wrongSizeChangesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("181") << 181;
        QTest::newRow("183") << 183;
    }

    void wrongSizeChangesNothing()
    {
        QFETCH(int, size);
        NetworkSettings settings;
        // The record is filled first, so a refused block that cleared or partly wrote it would
        // show in the last comparison.
        QVERIFY(NetworkBlock::Decode(Fixture(), settings));
        const QByteArray other = QByteArray(size, '\x37');
        QVERIFY(!NetworkBlock::Decode(other, settings));
        QCOMPARE(NetworkBlock::Encode(settings), Fixture());
    }
};

QTEST_APPLESS_MAIN(tst_NetworkBlock)
#include "tst_NetworkBlock.moc"
