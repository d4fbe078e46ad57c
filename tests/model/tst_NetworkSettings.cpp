/*
 * Pins down what NetworkSettings does with values when they are stored and when they are read back
 * as bytes. The option setters are driven by a table whose rows give the 16-bit word before and
 * after a single call, so damage to neighbouring bits is caught as well. The other tests cover
 * padding and cutting of keys, addresses and text, indexes past the arrays, and the byte order of
 * numbers. Each test builds its own settings object, so the slots do not depend on their order.
 */
#include "model/NetworkSettings.h"

#include <QTest>

#include <functional>

class tst_NetworkSettings : public QObject
{
    Q_OBJECT

private:
    using OptionSetter = std::function<void(NetworkSettings &, int)>;

    // Turns the setter name of a test row into a callable with a common int argument, narrowed to
    // the type the setter takes. The map is built on the first call and reused. An unknown name
    // yields an empty std::function, and calling that throws std::bad_function_call, so a new row
    // must spell its name exactly as a key here.
    static OptionSetter Setter(const QString &name)
    {
        static const QMap<QString, OptionSetter> setters{
            {"SetMode", [](NetworkSettings &s, int v) { s.SetMode(quint8(v)); }},
            {"SetFlag on", [](NetworkSettings &s, int v) { s.SetFlag(quint16(v), true); }},
            {"SetFlag off", [](NetworkSettings &s, int v) { s.SetFlag(quint16(v), false); }},
            {"SetDhcp", [](NetworkSettings &s, int v) { s.SetDhcp(v != 0); }},
            {"SetRestore", [](NetworkSettings &s, int v) { s.SetRestore(v != 0); }},
            {"SetBit14", [](NetworkSettings &s, int v) { s.SetBit14(v != 0); }},
            {"SetGsmControl", [](NetworkSettings &s, int v) { s.SetGsmControl(v != 0); }},
            {"SetDevResistor", [](NetworkSettings &s, int v) { s.SetDevResistor(quint8(v)); }},
            {"SetModuleResistor", [](NetworkSettings &s, int v) { s.SetModuleResistor(quint8(v)); }},
        };
        return setters.value(name);
    }

private slots:
    void optionSetters_data()
    {
        // Bits the rows rely on: 0-7 mode, 8 DHCP, 9 restore, 10-11 device resistor, 12-13 module
        // resistor, 14 SetBit14, 15 GSM control. A row starting from 0xFFFF exposes bits cleared
        // by mistake, one starting from 0 exposes bits set by mistake.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("mode keeps the flags") << "SetMode" << 5 << 0x8300 << 0x8305;
        // The largest mode fills the low byte and must not carry into bit 8: 0x8305 becomes
        // 0x83FF.
        QTest::newRow("mode 255") << "SetMode" << 255 << 0x8305 << 0x83FF;
        QTest::newRow("mode 0") << "SetMode" << 0 << 0xFFFF << 0xFF00;
        QTest::newRow("flag 0") << "SetFlag on" << 0 << 0x0000 << 0x0001;
        QTest::newRow("flag 15") << "SetFlag on" << 15 << 0x0000 << 0x8000;
        // Bit numbers above 15 leave the word alone. Taken modulo 16, this one would set bit 0 and
        // give 0x1235.
        QTest::newRow("flag 16 ignored") << "SetFlag on" << 16 << 0x1234 << 0x1234;
        // As a quint16, -1 is 65535. Wrapped to 15 it would clear the top bit and leave 0x7FFF.
        QTest::newRow("flag -1 ignored") << "SetFlag off" << 0xFFFF << 0xFFFF << 0xFFFF;
        QTest::newRow("flag 3 off") << "SetFlag off" << 3 << 0xFFFF << 0xFFF7;
        QTest::newRow("dhcp off") << "SetDhcp" << 0 << 0xFFFF << 0xFEFF;
        QTest::newRow("restore on") << "SetRestore" << 1 << 0x0000 << 0x0200;
        QTest::newRow("bit 14 on") << "SetBit14" << 1 << 0x0000 << 0x4000;
        QTest::newRow("gsm control on") << "SetGsmControl" << 1 << 0x0000 << 0x8000;
        QTest::newRow("device resistor 0") << "SetDevResistor" << 0 << 0xFFFF << 0xF3FF;
        // Both bits of the field are cleared before the new value goes in: 0xFFFF becomes 0xF3FF,
        // and 1 << 10 brings it to 0xF7FF.
        QTest::newRow("device resistor 1") << "SetDevResistor" << 1 << 0xFFFF << 0xF7FF;
        // A value the setter does not accept writes 0 instead of keeping the old one: the field
        // held 3 before.
        QTest::newRow("device resistor 2 falls back to 0") << "SetDevResistor" << 2 << 0xFFFF << 0xF3FF;
        QTest::newRow("device resistor 255 falls back to 0") << "SetDevResistor" << 255 << 0x0400 << 0x0000;
        QTest::newRow("module resistor 1") << "SetModuleResistor" << 1 << 0x0000 << 0x1000;
        QTest::newRow("module resistor 2 falls back to 0") << "SetModuleResistor" << 2 << 0xFFFF << 0xCFFF;
    }

    void optionSetters()
    {
        QFETCH(QString, setter);
        QFETCH(int, value);
        QFETCH(int, before);
        QFETCH(int, after);
        NetworkSettings settings;
        // The whole word is loaded in one step, without the checks of the single setters, so a row
        // can start from any bit pattern.
        settings.SetOptions(quint16(before));
        Setter(setter)(settings, value);
        QCOMPARE(settings.GetOptions(), quint16(after));
    }

    void optionWordReadsBackBitByBit()
    {
        NetworkSettings settings;
        // 0xAB is 1010 1011 in binary: bits 8, 9, 11, 13 and 15 are set, so both resistor fields
        // read 2. The resistor setters turn 2 into 0, but SetOptions and the getters pass it on as
        // it is.
        settings.SetOptions(0xAB05);
        QCOMPARE(settings.GetOptions() & NetworkSettings::modeMask, 5);
        QVERIFY(settings.GetDhcp());
        QVERIFY(settings.GetRestore());
        QCOMPARE(settings.GetDevResistor(), quint8(2));
        QCOMPARE(settings.GetModuleResistor(), quint8(2));
        QVERIFY(settings.GetGsmControl());
        QCOMPARE(settings.GetOptionBytes(), QByteArray::fromHex("05ab"));

        // With 0x83 in the high byte, bits 10 to 13 are clear while their neighbours 8, 9 and 15
        // are set, so a getter with too wide a mask would not read 0.
        settings.SetOptions(0x8305);
        QCOMPARE(settings.GetDevResistor(), quint8(0));
        QCOMPARE(settings.GetModuleResistor(), quint8(0));
    }

    void baseKeyIsSixCharacters_data()
    {
        // Short keys are filled up with spaces, not zeros, and long keys lose their tail.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("empty") << QByteArray() << QByteArray("      ");
        QTest::newRow("four") << QByteArray("1234") << QByteArray("1234  ");
        QTest::newRow("six") << QByteArray("123456") << QByteArray("123456");
        QTest::newRow("eight") << QByteArray("12345678") << QByteArray("123456");
    }

    void baseKeyIsSixCharacters()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        NetworkSettings settings;
        settings.SetBaseKey(key);
        QCOMPARE(settings.GetBaseKey(), stored);
        // The padded form has to survive copying, not just the characters that were passed in.
        const NetworkSettings copy = settings;
        QCOMPARE(copy.GetBaseKey(), stored);
    }

    void addressesAreAlwaysFourBytes_data()
    {
        // Missing bytes are added as zeros at the end, so c0a801 becomes c0a80100; a fifth byte is
        // dropped.
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("four") << QByteArray::fromHex("c0a80101") << QByteArray::fromHex("c0a80101");
        QTest::newRow("three") << QByteArray::fromHex("c0a801") << QByteArray::fromHex("c0a80100");
        QTest::newRow("empty") << QByteArray() << QByteArray(4, '\0');
        QTest::newRow("five") << QByteArray::fromHex("c0a8010203") << QByteArray::fromHex("c0a80102");
    }

    void addressesAreAlwaysFourBytes()
    {
        QFETCH(QByteArray, ip);
        QFETCH(QByteArray, stored);
        NetworkSettings settings;
        settings.SetPcnIp(ip);
        settings.SetDevIp(ip);
        settings.SetGateIp(ip);
        // Index 3 is the last of the four GSM addresses, so the row also covers the upper end of
        // that array.
        settings.SetGsmIp(3, ip);
        QCOMPARE(settings.GetPcnIp(), stored);
        QCOMPARE(settings.GetDevIp(), stored);
        QCOMPARE(settings.GetGateIp(), stored);
        QCOMPARE(settings.GetGsmIp(3), stored);
    }

    void indexesOutOfRange()
    {
        // Past the end of an array, writing and reading differ: a write is dropped, while a read
        // returns entry 0. The limit is 4 for the GSM addresses and 2 for APN, login and password.
        NetworkSettings settings;
        settings.SetGsmIp(0, QByteArray::fromHex("01020304"));
        settings.SetGsmIp(4, QByteArray::fromHex("05060708"));
        settings.SetGsmIp(0xFFFF, QByteArray::fromHex("05060708"));
        for (quint16 i = 1; i < 4; ++i)
            QCOMPARE(settings.GetGsmIp(i), QByteArray(4, '\0'));
        // Covers two rules at once: the getter falls back to entry 0, and entry 0 still holds
        // 01020304, so neither write past the end landed there.
        QCOMPARE(settings.GetGsmIp(5), QByteArray::fromHex("01020304"));

        settings.SetGsmApn(0, "apn0");
        settings.SetGsmLogin(0, "login0");
        settings.SetGsmPassword(0, "password0");
        settings.SetGsmApn(2, "apn2");
        settings.SetGsmLogin(2, "login2");
        settings.SetGsmPassword(0xFFFF, "password2");
        QCOMPARE(settings.GetGsmApn(1), QString());
        QCOMPARE(settings.GetGsmLogin(1), QString());
        QCOMPARE(settings.GetGsmPassword(1), QString());
        QCOMPARE(settings.GetGsmApn(2), QString("apn0"));
        QCOMPARE(settings.GetGsmLogin(0xFFFF), QString("login0"));
        // The length is given because the constructor would otherwise stop at the zero: nine
        // characters and the first padding byte make 10.
        QCOMPARE(settings.GetGsmPasswordBytes(7).left(10), QByteArray("password0\0", 10));
    }

    void textBytesFitTheirField_data()
    {
        // In the mixed row, one ASCII letter and 20 Cyrillic ones make 41 bytes. The 30-byte field
        // takes 1 + 14 * 2 = 29 of them and a zero, the 20-byte field 1 + 9 * 2 = 19 and a zero.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("apnBytes");
        QTest::addColumn<QByteArray>("loginBytes");
        // Two UTF-8 bytes per letter make 20 bytes, an exact fit for login and password with no
        // zero behind it.
        const QString cyrillic10 = QStringLiteral("абвгдежзий");
        QTest::newRow("40 ascii") << QString(40, 'x') << QByteArray(30, 'x') << QByteArray(20, 'x');
        QTest::newRow("10 cyrillic") << cyrillic10 << cyrillic10.toUtf8() + QByteArray(10, '\0')
                                     << cyrillic10.toUtf8();
        // A two-byte character that would straddle the field's end is dropped whole.
        QTest::newRow("odd ascii before cyrillic") << "a" + cyrillic10 + cyrillic10
                                                   << "a" + (cyrillic10 + QStringLiteral("абвг")).toUtf8() + '\0'
                                                   << "a" + cyrillic10.left(9).toUtf8() + '\0';
    }

    void textBytesFitTheirField()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, apnBytes);
        QFETCH(QByteArray, loginBytes);
        NetworkSettings settings;
        settings.SetGsmApn(1, text);
        settings.SetGsmLogin(1, text);
        settings.SetGsmPassword(1, text);
        // The setter keeps the text whole, even at 40 characters; the width applies when the bytes
        // are requested.
        QCOMPARE(settings.GetGsmApn(1), text);
        QCOMPARE(settings.GetGsmApnBytes(1), apnBytes);
        QCOMPARE(settings.GetGsmLoginBytes(1), loginBytes);
        QCOMPARE(settings.GetGsmPasswordBytes(1), loginBytes);
    }

    void numbersAsBytesAreLittleEndian()
    {
        NetworkSettings settings;
        // The two halves of the number differ, so swapped bytes would show.
        settings.SetGsmPort(0x1F90);
        settings.SetEthPort(0x0BB8);
        settings.SetDevNum(0xFFFF);
        QCOMPARE(settings.GetGsmPortBytes(), QByteArray::fromHex("901f"));
        QCOMPARE(settings.GetEthPortBytes(), QByteArray::fromHex("b80b"));
        QCOMPARE(settings.GetDevNumBytes(), QByteArray::fromHex("ffff"));
    }
};

QTEST_APPLESS_MAIN(tst_NetworkSettings)
#include "tst_NetworkSettings.moc"
