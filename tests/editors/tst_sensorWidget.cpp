/*
 * Checks the sensor popup from outside: SetMode picks which of five buttons are visible and how
 * large the popup is, and each button emits a signal of its own. Buttons are looked up by object
 * name, and the popup is never put on screen.
 */
#include "editors/sensorWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class tst_sensorWidget : public QObject
{
    Q_OBJECT

private slots:
    void modeChoosesTheButtonsAndTheSize_data();
    void modeChoosesTheButtonsAndTheSize();
    void eachButtonEmitsItsOwnSignal();
};

void tst_sensorWidget::modeChoosesTheButtonsAndTheSize_data()
{
    // Buttons in order smoke, heat, hand, security mark, delete: s shown, h hidden.
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QSize>("size");
    QTest::newRow("before any mode") << QList<int>{} << "sssss" << QSize(289, 65);
    // Four visible buttons give 230 and two give 115, but the state before any SetMode is wider,
    // 289, with all five.
    QTest::newRow("fire") << QList<int>{0} << "ssshs" << QSize(230, 65);
    QTest::newRow("security") << QList<int>{1} << "hhhss" << QSize(115, 65);
    QTest::newRow("another value changes nothing") << QList<int>{1, 2} << "hhhss" << QSize(115, 65);
    QTest::newRow("back to fire") << QList<int>{1, 0} << "ssshs" << QSize(230, 65);
}

void tst_sensorWidget::modeChoosesTheButtonsAndTheSize()
{
    QFETCH(QList<int>, modes);
    sensorWidget popup;
    for (int mode : modes)
        popup.SetMode(mode);
    QString shown;
    // isHidden reports the button's own flag; isVisible would be false throughout, as the popup
    // itself is not shown.
    for (const char* name : {"smokeSensButton", "heatSensButton", "handSensButton", "securityMarkButton", "deleteButton"})
        shown += popup.findChild<QPushButton*>(name)->isHidden() ? 'h' : 's';
    QTEST(shown, "shown");
    QTEST(popup.size(), "size");
}

void tst_sensorWidget::eachButtonEmitsItsOwnSignal()
{
    sensorWidget popup;
    const struct
    {
        const char* button;
        void (sensorWidget::*signal)();
        const char* tooltip;
    } rows[] = {
        {"smokeSensButton", &sensorWidget::SmokeTypeChoosen, "Тип: Дымовой"},
        {"heatSensButton", &sensorWidget::HeatTypeChoosen, "Тип: Тепловой"},
        {"handSensButton", &sensorWidget::HandTypeChoosen, "Тип: Ручной"},
        {"securityMarkButton", &sensorWidget::SecurityMarkTypeChoosen, "Тип: Охр.метка"},
        {"deleteButton", &sensorWidget::DeleteButtonChoosen, "Очистить выбор"},
    };
    // Hidden buttons are clicked as well: click() works on them, since only a disabled button
    // ignores it. The signals therefore do not depend on the mode.
    for (int mode : {0, 1}) {
        popup.SetMode(mode);
        for (const auto& row : rows) {
            auto* button = popup.findChild<QPushButton*>(row.button);
            QCOMPARE(button->toolTip(), QString(row.tooltip));
            QSignalSpy spy(&popup, row.signal);
            button->click();
            QCOMPARE(spy.count(), 1);
        }
    }
}

QTEST_MAIN(tst_sensorWidget)
#include "tst_sensorWidget.moc"
