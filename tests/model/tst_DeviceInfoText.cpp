/*
 * Table-driven checks of two text builders for a device, the type line and the version string. Qt
 * Test calls a slot once for each row that the matching _data slot adds, and the slot fetches its
 * columns by name. The main macro creates no application object, so both builders have to work
 * without one.
 */
#include "model/DeviceInfoText.h"

#include <QTest>

class tst_DeviceInfoText : public QObject
{
    Q_OBJECT

private slots:
    void typeText_data();
    void typeText();
    void versionNumber_data();
    void versionNumber();
};

void tst_DeviceInfoText::typeText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown") << 0 << "Тип: Неопределен. ";
    QTest::newRow("fire panel") << 1 << "Тип: ППКПиУ. ";
    QTest::newRow("security console") << 5 << "Тип: ВПУ-К70/700 (О). ";
    QTest::newRow("K35") << 7 << "Тип: ППКО-К35. ";
    QTest::newRow("console bootloader") << 9 << "Тип: Загрузчик ВПУ-К70. ";
    // A type of 10 or -1 gives an empty string, not the text that type 0 has.
    QTest::newRow("past the table") << 10 << "";
    QTest::newRow("negative") << -1 << "";
}

void tst_DeviceInfoText::typeText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(DeviceInfoText::TypeText(type), text);
}

void tst_DeviceInfoText::versionNumber_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.00") << 1 << 200 << "2.0";
    QTest::newRow("one-digit minor") << 4 << 205 << "2.5";
    QTest::newRow("two-digit minor") << 2 << 231 << "2.31";
    // Type 7 keeps two minor digits: 205 splits into 2 and 05, while type 4 above turns the same
    // number into 2.5.
    QTest::newRow("K35 pads the minor") << 7 << 205 << "2.05";
    QTest::newRow("K35 2.00") << 7 << 200 << "2.00";
    QTest::newRow("first usable") << 1 << 100 << "1.0";
    QTest::newRow("below 1.00") << 1 << 99 << "";
    QTest::newRow("none") << 7 << 0 << "";
    QTest::newRow("no type") << -1 << 201 << "2.1";
}

void tst_DeviceInfoText::versionNumber()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(QString, text);
    QCOMPARE(DeviceInfoText::VersionNumber(type, version), text);
}

QTEST_APPLESS_MAIN(tst_DeviceInfoText)
#include "tst_DeviceInfoText.moc"
