#include "editors/areaLineWidget.h"

#include <QtTest>

class tst_areaLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void lineTypeFollowsTheLastBinding();
};

void tst_areaLineWidget::lineTypeFollowsTheLastBinding()
{
    areaLineWidget row;
    QCOMPARE(row.GetLineType(), areaLineWidget::LoopLine);
    row.SetSensorLine(nullptr, "Зона 1", 0, "Датчик", 64);
    QCOMPARE(row.GetLineType(), areaLineWidget::SensorLine);
    row.SetLoopLine(nullptr, nullptr, "Зона 1", 0, "Шлейф", 24);
    QCOMPARE(row.GetLineType(), areaLineWidget::LoopLine);
}

QTEST_MAIN(tst_areaLineWidget)
#include "tst_areaLineWidget.moc"
