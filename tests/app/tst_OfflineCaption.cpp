/*
 * Checks the offline caption for a device type number against a table of exact strings, including
 * the quotes and the closing full stop. It needs no window, because the text comes from a single
 * static call.
 */
#include "app/OfflineCaption.h"

#include <QTest>

class tst_OfflineCaption : public QObject
{
    Q_OBJECT

private slots:
    void namesTheType_data();
    void namesTheType();
};

void tst_OfflineCaption::namesTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("fire panel") << 1 << "Оффлайн режим: \"ППКПиУ\".";
    QTest::newRow("security panel") << 2 << "Оффлайн режим: \"ППКО\".";
    QTest::newRow("combined panel") << 3 << "Оффлайн режим: \"ППК Комбинированный\".";
    QTest::newRow("fire console") << 4 << "Оффлайн режим: \"ВПУ-К70/700\".";
    QTest::newRow("security console") << 5 << "Оффлайн режим: \"ВПУ-К70/700 (О)\".";
    QTest::newRow("combined console") << 6 << "Оффлайн режим: \"ВПУ-К70/700 (К)\".";
    QTest::newRow("K35, without the full stop") << 7 << "Оффлайн режим: \"ППКО К35\"";
    // Types 8 and 0 share one error text, so a type without an offline name still gets a caption.
    QTest::newRow("bootloader") << 8 << "Оффлайн режим: ошибка типа устройства.";
    QTest::newRow("no type") << 0 << "Оффлайн режим: ошибка типа устройства.";
}

void tst_OfflineCaption::namesTheType()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QCOMPARE(OfflineCaption::Text(type), caption);
}

// Runs without an application object, which is enough for comparing strings.
QTEST_APPLESS_MAIN(tst_OfflineCaption)
#include "tst_OfflineCaption.moc"
