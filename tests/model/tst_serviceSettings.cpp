/*
 * Checks how serviceSettings decodes state, calibration, identity and version items, scales the
 * raw readings and builds the items to write. The tests see raw words through the Scale functions
 * with a factor of 1. ScaleState() turns the decoded words into stored values, so it has to follow
 * both DecodeState() and the coefficient setters. The last accepted state form also decides which
 * coefficient applies, and refused items and CopyState() must leave that form alone.
 */
#include "model/serviceSettings.h"

#include "model/ByteWriter.h"

#include <QTest>

#include <limits>

class tst_serviceSettings : public QObject
{
    Q_OBJECT

private:
    // A state item whose word w (at byte 2w) is base + w, so every offset is recognisable.
    static QByteArray StateItem(int size, quint16 base)
    {
        QByteArray item;
        ByteWriter writer(item);
        // Rounding up gives enough bytes for an odd size, which left() then cuts: 41 makes 21
        // words, or 42 bytes, cut to 41.
        for (int w = 0; w < (size + 1) / 2; ++w)
            writer.U16(quint16(base + w));
        return item.left(size);
    }

    static QByteArray Floats(std::initializer_list<float> values)
    {
        QByteArray item;
        ByteWriter writer(item);
        for (float v : values)
            writer.U32(FloatToBits(v));
        return item;
    }

    static serviceSettings WithInput0(quint16 raw)
    {
        // Words are stored low byte first. The 70-byte length makes this the long form, with the
        // words after input 0 holding their own number.
        QByteArray item = StateItem(70, 0);
        item[0] = char(raw);
        item[1] = char(raw >> 8);
        serviceSettings record;
        record.DecodeState(item);
        return record;
    }

    static QVector<qint32> Values(const serviceSettings &record)
    {
        QVector<qint32> values;
        for (int i = 0; i < serviceSettings::inputCount; ++i)
            values.append(record.GetValue(i));
        return values << record.GetAkbValue() << record.GetPowerValue() << record.GetReserveValue();
    }

    static void SetCoefficients(serviceSettings &record, float loop, float module, float akb)
    {
        record.SetKxxK(loop);
        record.SetZV40K(module);
        record.SetAkbK(akb);
    }

private slots:
    // In the long form words 0 to 23 are the inputs, word 27 the reserve, word 28 the power and
    // word 32 the akb reading.
    void longStateForm()
    {
        serviceSettings record;
        record.DecodeState(StateItem(70, 0x100));
        for (quint16 i = 0; i < 24; ++i)
            QCOMPARE(record.ScaleInput(1, i), 0x100 + i);
        QCOMPARE(record.ScaleReserve(1), 0x100 + 27);
        QCOMPARE(record.ScalePower(1), 0x100 + 28);
        QCOMPARE(record.ScaleAkb(1), 0x100 + 32);
    }

    // The short form carries inputs 0 to 13, power in word 14 and akb in word 16. Inputs 14 to 23
    // and the reserve have no place in it, so they keep the words of the earlier long item.
    void shortStateFormKeepsTheRest()
    {
        serviceSettings record;
        record.DecodeState(StateItem(70, 0x200));
        record.DecodeState(StateItem(42, 0x100));
        for (quint16 i = 0; i < 14; ++i)
            QCOMPARE(record.ScaleInput(1, i), 0x100 + i);
        for (quint16 i = 14; i < 24; ++i)
            QCOMPARE(record.ScaleInput(1, i), 0x200 + i);
        QCOMPARE(record.ScalePower(1), 0x100 + 14);
        QCOMPARE(record.ScaleAkb(1), 0x100 + 16);
        QCOMPARE(record.ScaleReserve(1), 0x200 + 27);
    }

    void otherStateSizesChangeNothing_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {0, 41, 43, 69, 71})
            QTest::addRow("%d bytes", size) << size;
    }

    // Power shows that the form survives too. The short form scales it by the akb coefficient, 270
    // x 2 = 540; had a refused item switched the form to long, the loop coefficient of 1 would
    // give 270.
    void otherStateSizesChangeNothing()
    {
        QFETCH(int, size);
        serviceSettings record;
        record.DecodeState(StateItem(42, 0x100));
        record.DecodeState(StateItem(size, 0x300));
        SetCoefficients(record, 1, 1, 2);
        record.ScaleState();
        QCOMPARE(record.GetValue(0), 0x100);
        QCOMPARE(record.GetPowerValue(), 2 * (0x100 + 14));
    }

    // The first eight inputs use the loop coefficient and the other sixteen the module one: input
    // 7 gives 263 x 2 = 526 and input 8 gives 264 x 3 = 792. Reserve and power also use the loop
    // coefficient.
    void longStateScaling()
    {
        serviceSettings record;
        record.DecodeState(StateItem(70, 0x100));
        SetCoefficients(record, 2, 3, 5);
        record.ScaleState();
        for (int i = 0; i < 24; ++i)
            QCOMPARE(record.GetValue(i), (0x100 + i) * (i < 8 ? 2 : 3));
        QCOMPARE(record.GetReserveValue(), (0x100 + 27) * 2);
        QCOMPARE(record.GetPowerValue(), (0x100 + 28) * 2);
        QCOMPARE(record.GetAkbValue(), (0x100 + 32) * 5);
    }

    // The short form scales its 14 inputs by the loop coefficient and power by the akb one, 270 x
    // 5 = 1350. What it does not carry is not recomputed: the reserve stays at 0x200 + 27 although
    // the loop coefficient is now 2.
    void shortStateScaling()
    {
        serviceSettings record;
        record.DecodeState(StateItem(70, 0x200));
        SetCoefficients(record, 1, 1, 1);
        record.ScaleState();
        record.DecodeState(StateItem(42, 0x100));
        SetCoefficients(record, 2, 3, 5);
        record.ScaleState();
        for (int i = 0; i < 24; ++i)
            QCOMPARE(record.GetValue(i), i < 14 ? (0x100 + i) * 2 : 0x200 + i);
        QCOMPARE(record.GetPowerValue(), (0x100 + 14) * 5);
        QCOMPARE(record.GetAkbValue(), (0x100 + 16) * 5);
        QCOMPARE(record.GetReserveValue(), 0x200 + 27);
    }

    void scalingArithmetic_data()
    {
        const float inf = std::numeric_limits<float>::infinity();
        const qint32 max = std::numeric_limits<qint32>::max();
        const qint32 min = std::numeric_limits<qint32>::min();
        QTest::addColumn<int>("raw");
        QTest::addColumn<float>("k");
        QTest::addColumn<qint32>("scaled");
        QTest::newRow("truncated") << 3 << 1.5f << 4;
        QTest::newRow("negative truncates toward zero") << 3 << -1.5f << -4;
        // In double 0.7f x 10 is 6.99999988; the single-precision product rounds to 7.
        QTest::newRow("single precision") << 10 << 0.7f << 7;
        // Converting NaN or an out-of-range float to an integer is undefined in C++, so these
        // cases need fixed results: 0 for NaN, and the nearer limit of qint32 for the rest.
        QTest::newRow("NaN") << 100 << std::numeric_limits<float>::quiet_NaN() << 0;
        QTest::newRow("zero times infinity") << 0 << inf << 0;
        QTest::newRow("infinity") << 1 << inf << max;
        QTest::newRow("minus infinity") << 1 << -inf << min;
        QTest::newRow("above the range") << 65535 << 1e6f << max;
        QTest::newRow("below the range") << 65535 << -1e6f << min;
        // The product, 2147450880, is 32767 below the qint32 maximum, so it must come through
        // unclamped.
        QTest::newRow("largest in range") << 32768 << 65535.0f << 32768 * 65535;
    }

    void scalingArithmetic()
    {
        QFETCH(int, raw);
        QFETCH(float, k);
        QFETCH(qint32, scaled);
        serviceSettings record = WithInput0(quint16(raw));
        QCOMPARE(record.ScaleInput(k, 0), scaled);
        // An index past the inputs falls back to input 0 here, whereas GetValue() returns 0 for
        // one.
        QCOMPARE(record.ScaleInput(k, 30), scaled);
        // With equal coefficients the result does not depend on which one ScaleState() picks.
        SetCoefficients(record, k, k, k);
        record.ScaleState();
        QCOMPARE(record.GetValue(0), scaled);
    }

    void valueOutsideTheInputsIsZero()
    {
        serviceSettings record = WithInput0(7);
        SetCoefficients(record, 1, 1, 1);
        record.ScaleState();
        QCOMPARE(record.GetValue(0), 7);
        QCOMPARE(record.GetValue(24), 0);
        QCOMPARE(record.GetValue(-1), 0);
    }

    void floatBitPatterns_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<quint32>("bits");
        QTest::newRow("1") << 1.0f << 0x3F800000u;
        QTest::newRow("-2") << -2.0f << 0xC0000000u;
        QTest::newRow("0.5") << 0.5f << 0x3F000000u;
        QTest::newRow("25.09") << 25.09f << 0x41C8B852u;
    }

    void floatBitPatterns()
    {
        QFETCH(float, value);
        QFETCH(quint32, bits);
        // QCOMPARE allows a small tolerance between floats, so this integer comparison is the
        // exact one.
        QCOMPARE(FloatToBits(value), bits);
        QCOMPARE(BitsToFloat(bits), value);
    }

    void calibration()
    {
        serviceSettings record;
        // Six floats take 24 bytes. At 23 nothing is taken, not even the complete first float; the
        // longer item below has a seventh, which is ignored.
        record.DecodeCalibration(Floats({1, 2, 3, 4, 5, 6}).left(23));
        QCOMPARE(record.GetKxxK(), 0.0f);

        record.DecodeCalibration(Floats({25.09f, -2, 24.63f, 0.5f, -0.25f, 1e-3f, 99}));
        QCOMPARE(record.GetKxxK(), 25.09f);
        QCOMPARE(record.GetZV40K(), -2.0f);
        QCOMPARE(record.GetAkbK(), 24.63f);
        QCOMPARE(record.GetKxxOffset(), 0.5f);
        QCOMPARE(record.GetZV40Offset(), -0.25f);
        QCOMPARE(record.GetAkbOffset(), 1e-3f);

        const serviceSettings::WriteItem item = record.GetWriteItem(14);
        QCOMPARE(item.type, quint16(40));
        QCOMPARE(item.data, Floats({25.09f, -2, 24.63f, 0.5f, -0.25f, 1e-3f}));
        // Comparing bytes after a round trip also catches a loss of precision that the float
        // comparisons above would tolerate.
        serviceSettings back;
        back.DecodeCalibration(item.data);
        QCOMPARE(back.GetWriteItem(14).data, item.data);
    }

    void identity_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<quint32>("date");
        // The head is 16 bytes, with numbers low byte first, so the date starts at byte 16. When
        // the item ends after 18, the missing upper half counts as zero and 80 51 reads as 0x5180.
        const QByteArray head = QByteArray::fromHex("0814" "09" "ff" "a1a2a3a4a5a6" "3412" "78563412");
        QTest::newRow("20 bytes") << head + QByteArray::fromHex("80510100") << 0x00015180u;
        QTest::newRow("more") << head + QByteArray::fromHex("80510100ffff") << 0x00015180u;
        QTest::newRow("18 bytes ends inside the date") << head + QByteArray::fromHex("8051") << 0x5180u;
    }

    void identity()
    {
        QFETCH(QByteArray, item);
        QFETCH(quint32, date);
        serviceSettings record;
        record.DecodeIdentity(item);
        const serviceSettings::IdentityStruct &identity = record.GetIdentity();
        QCOMPARE(identity.marker, quint16(0x1408));
        // The flag byte is 0x09, with bits 0 and 3 set, so two of these four flags are one.
        QCOMPARE(identity.macSet, quint8(1));
        QCOMPARE(identity.serialSet, quint8(0));
        QCOMPARE(identity.flag2, quint8(0));
        QCOMPARE(identity.dateSet, quint8(1));
        QCOMPARE(record.GetMac(), QByteArray::fromHex("a1a2a3a4a5a6"));
        QCOMPARE(identity.word, quint16(0x1234));
        QCOMPARE(record.GetFirmNum(), 0x12345678u);
        QCOMPARE(record.GetFirmDate(), date);
    }

    // At 17 bytes the item is one short of the smallest length accepted above. The MAC starts as
    // six zero bytes, not as an empty array.
    void shortIdentityChangesNothing()
    {
        serviceSettings record;
        record.DecodeIdentity(QByteArray::fromHex("08140fffa1a2a3a4a5a6341278563412ff"));
        QCOMPARE(record.GetIdentity().marker, quint16(0));
        QCOMPARE(record.GetMac(), QByteArray(6, '\0'));
        QCOMPARE(record.GetIdentity().macSet, quint8(0));
    }

    void version_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<quint16>("marker");
        const QByteArray words = QByteArray::fromHex("8419" "0200" "c900" "6400" "0500" "0600");
        // A marker of 0 stands for a refused item, since the accepted one begins with 84 19, read
        // as 0x1984.
        QTest::newRow("11 bytes") << words.left(11) << quint16(0);
        QTest::newRow("12 bytes") << words << quint16(0x1984);
        QTest::newRow("14 bytes") << words + "\xFF\xFF" << quint16(0x1984);
    }

    void version()
    {
        QFETCH(QByteArray, item);
        QFETCH(quint16, marker);
        serviceSettings record;
        record.DecodeVersion(item);
        const serviceSettings::VersionStruct &version = record.GetVersion();
        QCOMPARE(version.marker, marker);
        if (marker == 0)
            return;
        QCOMPARE(version.flags, quint16(2));
        QCOMPARE(version.firmwareVersion, quint16(201));
        QCOMPARE(version.bootloaderVersion, quint16(100));
        QCOMPARE(version.word4, quint16(5));
        QCOMPARE(version.word5, quint16(6));
    }

    void writeItems_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("data");
        // These bytes are 0x00015180, or 86400: the device clock already stands at one full day of
        // seconds at midnight on 1 January 2000.
        QTest::newRow("clock") << 10 << 19 << QByteArray::fromHex("80510100");
        QTest::newRow("MAC") << 11 << 60 << QByteArray::fromHex("0102030405ff");
        QTest::newRow("serial number") << 12 << 61 << QByteArray::fromHex("78563412");
        QTest::newRow("manufacturing date") << 13 << 62 << QByteArray::fromHex("00a35100");
        QTest::newRow("device type") << 16 << 7 << QByteArray::fromHex("0700");
        // A task that has nothing to write gives type 0 and empty data.
        QTest::newRow("no item") << 15 << 0 << QByteArray();
    }

    void writeItems()
    {
        QFETCH(int, task);
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        serviceSettings record;
        // The fields are filled together with different values, so a task that took the wrong one
        // would give other bytes. The moment is in local time, and the expected clock bytes are
        // the same in whatever zone the test runs.
        record.SetDevTimeDate(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime));
        record.SetMacTmp(QByteArray::fromHex("0102030405ff"));
        record.SetTmpFirmNum(0x12345678);
        record.SetTmpTimeDate(0x0051a300);
        record.SetTmpDevType(7);
        const serviceSettings::WriteItem item = record.GetWriteItem(task);
        QCOMPARE(int(item.type), type);
        QCOMPARE(item.data, data);
    }

    // The item holds exactly six bytes: a short address gets zeros at the end and a long one loses
    // its tail. The setter itself keeps the bytes as given, and the width is fixed when the item
    // is built.
    void macToWriteKeepsItsWidth_data()
    {
        QTest::addColumn<QByteArray>("mac");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("none yet") << QByteArray() << QByteArray(6, '\0');
        QTest::newRow("short") << QByteArray::fromHex("0102") << QByteArray::fromHex("010200000000");
        QTest::newRow("long") << QByteArray::fromHex("01020304050607") << QByteArray::fromHex("010203040506");
    }

    void macToWriteKeepsItsWidth()
    {
        QFETCH(QByteArray, mac);
        QFETCH(QByteArray, data);
        serviceSettings record;
        record.SetMacTmp(mac);
        QCOMPARE(record.GetMacTmp(), mac);
        QCOMPARE(record.GetWriteItem(11).data, data);
    }

    // The two records differ in form, clock, service word and decoded items, so a field copied by
    // mistake would show. The page starts with a short item based at 0x300, whose words the copy
    // must replace.
    void copyStateTakesReadingsAndCalibrationOnly()
    {
        serviceSettings answer;
        answer.DecodeState(StateItem(70, 0x100));
        SetCoefficients(answer, 2, 3, 5);
        answer.SetKxxOffset(1.5f);
        answer.SetAkbOffset(-1);
        answer.ScaleState();
        answer.DecodeIdentity(QByteArray::fromHex("081401ff010203040506000001000000" "02000000"));
        answer.SetDevTimeDate(1000);
        answer.SetServiceWord(9);

        serviceSettings page;
        page.DecodeState(StateItem(42, 0x300));
        page.SetDevTimeDate(2000);
        page.SetTmpDevType(4);
        page.SetServiceWord(3);
        page.DecodeVersion(QByteArray::fromHex("841900000000000000000000"));
        page.CopyState(answer);

        QCOMPARE(Values(page), Values(answer));
        for (quint16 i = 0; i < 24; ++i)
            QCOMPARE(page.ScaleInput(1, i), answer.ScaleInput(1, i));
        QCOMPARE(page.ScaleReserve(1), answer.ScaleReserve(1));
        QCOMPARE(page.ScalePower(1), answer.ScalePower(1));
        QCOMPARE(page.ScaleAkb(1), answer.ScaleAkb(1));
        // Item 14 holds the three coefficients and three offsets, so one comparison covers the
        // whole calibration.
        QCOMPARE(page.GetWriteItem(14).data, answer.GetWriteItem(14).data);
        QCOMPARE(page.GetIdentity().marker, quint16(0));
        QCOMPARE(page.GetDevTimeDate(), 2000u);
        QCOMPARE(page.GetTmpDevType(), quint16(4));
        QCOMPARE(page.GetServiceWord(), quint16(3));
        QCOMPARE(page.GetVersion().marker, quint16(0x1984));
        // The state kind stays the page's own: the short form scales mains with the battery coefficient.
        page.ScaleState();
        // Power is now 284 x 5 = 1420, where the answer's long form gave 284 x 2 = 568. Scaling a
        // page again after CopyState() can therefore change the values it copied.
        QCOMPARE(page.GetPowerValue(), (0x100 + 28) * 5);
    }

    // A leap day just before midnight tests the date carry: one day later is 1 March. The setter
    // must also agree with the free function DateTimeToDeviceTime().
    void clockConversions()
    {
        serviceSettings record;
        const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::LocalTime);
        record.SetDevTimeDate(moment);
        QCOMPARE(record.GetDevDateTime(), moment);
        QCOMPARE(record.GetDevTimeDate(), DateTimeToDeviceTime(moment));
        record.SetTmpTimeDate(moment.addDays(1));
        QCOMPARE(serviceSettings::DeviceTimeToDateTime(record.GetTmpTimeDate()), moment.addDays(1));
    }

    // Raw words and byte arrays are overwritten in the original after copying, so storage still
    // shared with a copy would show.
    void copiesAreIndependent()
    {
        serviceSettings record;
        record.DecodeState(StateItem(70, 0x100));
        record.DecodeIdentity(QByteArray::fromHex("08140fffa1a2a3a4a5a6341278563412ffff"));
        record.SetMacTmp(QByteArray::fromHex("0102030405ff"));
        const serviceSettings copy = record;
        const serviceSettings passed = QVariant::fromValue(record).value<serviceSettings>();
        record.DecodeState(StateItem(70, 0x500));
        record.DecodeIdentity(QByteArray(20, '\0'));
        record.SetMacTmp(QByteArray());
        for (const serviceSettings &kept : {copy, passed}) {
            QCOMPARE(kept.ScaleInput(1, 3), 0x103);
            QCOMPARE(kept.GetMac(), QByteArray::fromHex("a1a2a3a4a5a6"));
            QCOMPARE(kept.GetMacTmp(), QByteArray::fromHex("0102030405ff"));
        }
    }
};

QTEST_APPLESS_MAIN(tst_serviceSettings)
#include "tst_serviceSettings.moc"
