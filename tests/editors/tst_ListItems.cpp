#include "editors/ListItems.h"

#include <QTest>

class tst_ListItems : public QObject
{
    Q_OBJECT

private slots:
    // An entry reads back the number it was made with; a placeholder or another list's entry reads 0.
    void number_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");

        QTest::newRow("device entry") << ListItems::devicePrefix << ListItems::Item(ListItems::devicePrefix, 11) << 12;
        QTest::newRow("zone entry") << ListItems::zonePrefix << ListItems::Numbered(ListItems::zonePrefix, 24) << 24;
        QTest::newRow("device not chosen") << ListItems::devicePrefix << ListItems::deviceNotChosen << 0;
        QTest::newRow("no devices") << ListItems::devicePrefix << ListItems::noDevices << 0;
        QTest::newRow("not chosen") << ListItems::devicePrefix << ListItems::notChosen << 0;
        QTest::newRow("other list's entry") << ListItems::devicePrefix << ListItems::Numbered(ListItems::zonePrefix, 3) << 0;
        QTest::newRow("direction not chosen") << ListItems::directionPrefix << QString("Направление не выбрано") << 0;
    }

    void number()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        QTEST(ListItems::Number(prefix, text), "number");
    }
};

QTEST_MAIN(tst_ListItems)
#include "tst_ListItems.moc"
