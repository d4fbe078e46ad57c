/*
 * Table-driven check of PortLists::SortedByPortNumber: each data row gives a list of port names
 * and the exact order it must come back in.
 */
#include "app/PortLists.h"

#include <QTest>

class tst_PortLists : public QObject
{
    Q_OBJECT

private slots:
    void portsSortByNumber_data();
    void portsSortByNumber();
};

void tst_PortLists::portsSortByNumber_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers, not text") << QStringList{"COM10", "COM2", "COM1"} << QStringList{"COM1", "COM2", "COM10"};
    // ttyUSB0 and ttyS1 both count as 0, so 'S' before 'U' puts ttyS1 first; COM3 counts as 3 and
    // follows them.
    QTest::newRow("no number counts as 0, ties by name")
        << QStringList{"COM3", "ttyUSB0", "ttyS1"} << QStringList{"ttyS1", "ttyUSB0", "COM3"};
    QTest::newRow("every COM removed") << QStringList{"COM4", "COMCOM3"} << QStringList{"COMCOM3", "COM4"};
    QTest::newRow("case-sensitive") << QStringList{"com1", "COM2"} << QStringList{"com1", "COM2"};
}

void tst_PortLists::portsSortByNumber()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QCOMPARE(PortLists::SortedByPortNumber(names), sorted);
}

QTEST_APPLESS_MAIN(tst_PortLists)
#include "tst_PortLists.moc"
