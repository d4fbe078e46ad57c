/*
 * Checks how DeviceInfo turns raw little-endian items into numbers and into a line of text. The
 * tests feed byte arrays to the setters, as U16 and U32 build them, and read back either Text or
 * the single values; the last one shows that the parts are held independently.
 */
#include "model/DeviceInfo.h"

#include <QTest>

namespace {

QByteArray U16(quint16 value)
{
    // Low byte first: 201 is 0x00C9 and becomes C9 00.
    return QByteArray(1, char(value)) + char(value >> 8);
}

QByteArray U32(quint32 value)
{
    return U16(quint16(value)) + U16(quint16(value >> 16));
}

}

class tst_DeviceInfo : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void itemsDecode_data();
    void itemsDecode();
    void eachItemReplacesOnlyItsOwnPart();
};

void tst_DeviceInfo::text_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("build");
    QTest::addColumn<QString>("text");
    // The version is split at the hundreds, 201 giving 2 and 1, and the build is printed in
    // lower-case hex, 6699 being 0x1a2b.
    QTest::newRow("worked example") << U16(2) << U16(201) << U32(6699) << "Тип: ППКО. Версия: 2.1. Build: 1a2b";
    QTest::newRow("K35 pads the minor") << U16(7) << U16(201) << QByteArray() << "Тип: ППКО-К35. Версия: 2.01. ";
    QTest::newRow("console") << U16(4) << U16(200) << QByteArray() << "Тип: ВПУ-К70/700. Версия: 2.0. ";
    // Anything under 100 has no major number and reads as an error, as does a missing version,
    // which counts as 0.
    QTest::newRow("version below 1.00") << U16(2) << U16(99) << QByteArray() << "Тип: ППКО. Версия: ошибка. ";
    QTest::newRow("type past the table") << U16(12) << U16(305) << U32(0xABCDEF01)
                                         << "Тип: ошибка. Версия: 3.5. Build: abcdef01";
    QTest::newRow("nothing told") << QByteArray() << QByteArray() << QByteArray()
                                  << "Тип: Неопределен. Версия: ошибка. ";
    // A build of 0 is left out of the text, but the space after the version remains.
    QTest::newRow("build 0 stays hidden") << U16(1) << U16(203) << U32(0) << "Тип: ППКПиУ. Версия: 2.3. ";
}

void tst_DeviceInfo::text()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, build);
    QFETCH(QString, text);
    DeviceInfo info;
    info.SetType(type);
    info.SetVersion(version);
    info.SetBuild(build);
    QCOMPARE(info.Text(), text);
}

// Short items read as zero past their end; long ones are cut to their field.
void tst_DeviceInfo::itemsDecode_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<quint32>("build");
    QTest::addColumn<QByteArray>("id");
    const QByteArray id = QByteArray::fromHex("0102030405060708090a0b0c");
    // The same bytes go to all four setters, and each takes its own width from the front: 01 02
    // gives 0x0201 and 01 02 03 04 gives 0x04030201.
    QTest::newRow("whole") << id << 0x0201 << 0x0201 << quint32(0x04030201) << id;
    // 0xC9 has its top bit set, so this row also shows that the byte is not sign-extended: the
    // result is 201, not a negative number.
    QTest::newRow("one byte") << QByteArray(1, char(0xC9)) << 201 << 201 << quint32(201)
                              << QByteArray(1, char(0xC9)) + QByteArray(11, '\0');
    QTest::newRow("longer than an identifier") << id + id << 0x0201 << 0x0201 << quint32(0x04030201) << id;
    QTest::newRow("empty") << QByteArray() << 0 << 0 << quint32(0) << QByteArray(12, '\0');
}

void tst_DeviceInfo::itemsDecode()
{
    QFETCH(QByteArray, item);
    DeviceInfo info;
    info.SetType(item);
    info.SetVersion(item);
    info.SetBuild(item);
    info.SetId(item);
    // QTEST compares with the named column of the current row; the int casts match the columns'
    // declared type.
    QTEST(int(info.Type()), "type");
    QTEST(int(info.Version()), "version");
    QTEST(info.Build(), "build");
    QTEST(info.Id(), "id");
}

void tst_DeviceInfo::eachItemReplacesOnlyItsOwnPart()
{
    const QByteArray id = QByteArray::fromHex("0102030405060708090a0b0c");
    DeviceInfo info;
    info.SetType(U16(2));
    info.SetVersion(U16(203));
    info.SetBuild(U32(7));
    info.SetId(id);
    // Setting the type a second time must leave version, build and identifier alone.
    info.SetType(U16(1));
    QCOMPARE(info.Type(), quint16(1));
    QCOMPARE(info.Version(), quint16(203));
    QCOMPARE(info.Build(), quint32(7));
    QCOMPARE(info.Id(), id);

    // Clears type and version to 0, while the build and identifier have to survive.
    info.ForgetTypeAndVersion();
    QCOMPARE(info.Type(), quint16(0));
    QCOMPARE(info.Version(), quint16(0));
    QCOMPARE(info.Build(), quint32(7));
    QCOMPARE(info.Id(), id);
}

QTEST_APPLESS_MAIN(tst_DeviceInfo)
#include "tst_DeviceInfo.moc"
