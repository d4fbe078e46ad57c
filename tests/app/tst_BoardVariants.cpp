/*
 * Runs BoardVariants on the widgets of the generated form, without the main window's logic or a
 * device behind them. One test takes type and mode pairs from a table, calls EnableByType and then
 * ShowType, and reads back the combo's items, caption and state. The other lists the variants for
 * a type first, then passes a device model to Show and expects both combos to move without a
 * change signal.
 */
#include "MainWindowForm.h"
#include "app/tabs/BoardVariants.h"
#include "app/tabs/TabView.h"
#include "model/deviceConfiguration.h"
#include "tests/fixtures/ComboItems.h"
#include "ui_MainWindow.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

// The board variant combos by device type and work mode, on the window's form alone.
class tst_BoardVariants : public QObject
{
    Q_OBJECT

private slots:
    void listsAndCaptionFollowTheType_data();
    void listsAndCaptionFollowTheType();
    void showsTheDevicesVariantsQuietly();
};

void tst_BoardVariants::listsAndCaptionFollowTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("boards");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("expansion");
    QTest::addColumn<bool>("enabled");
    const QStringList k70{"К70/8", "К70/6", "К70/4", "К70/2"};
    const QStringList k70WithoutTwo{"К70/8", "К70/6", "К70/4"};
    const QStringList k35{"К35/12", "К35/10", "К35/8", "К35/6", "К35/4"};
    QTest::newRow("fire panel offline") << 1 << 1 << k70 << "Реализация ППКПиУ:" << true << true;
    QTest::newRow("fire panel connected") << 1 << 2 << k70 << "Реализация ППКПиУ:" << true << false;
    QTest::newRow("security panel connected") << 2 << 2 << k70WithoutTwo << "Реализация ППКО:" << true << false;
    QTest::newRow("combined panel connected") << 3 << 2 << k70 << "Реализация ППК:" << true << false;
    // Work mode alone does not decide the last column: in mode 2 the combo is disabled for types
    // 1, 2, 3 and 7 but stays enabled for 5 and 8.
    QTest::newRow("security console connected") << 5 << 2 << k70WithoutTwo << "Реализация ППКО:" << true << true;
    QTest::newRow("K35 connected") << 7 << 2 << k35 << "Реализация ППКО:" << false << false;
    QTest::newRow("bootloader connected") << 8 << 2 << k70 << "Реализация ППК:" << true << true;
}

void tst_BoardVariants::listsAndCaptionFollowTheType()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QStringList, boards);
    QFETCH(QString, caption);
    QFETCH(bool, expansion);
    QFETCH(bool, enabled);
    QMainWindow window;
    Ui::MainWindow ui;
    // The form's widget pointers are unset until this call, so it must come before anything
    // reaches a widget through ui.
    SetUpMainWindowForm(ui, &window);
    BoardVariants variants(ui);

    variants.EnableByType(type);
    variants.ShowType(type, mode);

    QCOMPARE(Items(ui.mainBoardRealizCmBx), boards);
    QCOMPARE(ui.mainBoardRealizLabel->text(), caption);
    // The window is not shown in this test, so isVisible() would be false for its children
    // whatever ShowType did; isHidden() tells whether the widget itself was hidden.
    QCOMPARE(!ui.expBoardRealizCmBx->isHidden(), expansion);
    QCOMPARE(!ui.expBoardRealizLabel->isHidden(), expansion);
    QCOMPARE(ui.mainBoardRealizCmBx->isEnabled(), enabled);
}

void tst_BoardVariants::showsTheDevicesVariantsQuietly()
{
    QMainWindow window;
    Ui::MainWindow ui;
    SetUpMainWindowForm(ui, &window);
    BoardVariants variants(ui);
    variants.ShowType(deviceConfiguration::FirePanel, TabView::ModeOffline);
    deviceConfiguration dev;
    // Both values differ from 0, the index a newly filled combo takes, so a Show that did nothing
    // would fail, and they differ from each other, so swapped combos would too.
    dev.SetMainBoardRealiz(2);
    dev.SetExpBoardRealiz(1);
    // The spies attach after ShowType, so signals from filling the lists are not counted, only
    // those that Show causes.
    QSignalSpy mainChanged(ui.mainBoardRealizCmBx, qOverload<int>(&QComboBox::currentIndexChanged));
    QSignalSpy expChanged(ui.expBoardRealizCmBx, qOverload<int>(&QComboBox::currentIndexChanged));

    variants.Show(dev);

    QCOMPARE(ui.mainBoardRealizCmBx->currentIndex(), 2);
    QCOMPARE(ui.expBoardRealizCmBx->currentIndex(), 1);
    QCOMPARE(mainChanged.count(), 0);
    QCOMPARE(expChanged.count(), 0);
}

QTEST_MAIN(tst_BoardVariants)
#include "tst_BoardVariants.moc"
