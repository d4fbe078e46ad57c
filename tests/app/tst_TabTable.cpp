/*
 * Checks which pages of a tab widget are enabled for a device type and work mode, and which page
 * becomes current. The table-driven case builds a widget from a string of flags, lets TabTable set
 * it, and reads the flags back in the same form.
 */
#include "EventCounter.h"

#include "app/tabs/TabTable.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

// The tabs a device type opens in a work mode, and the one that becomes current.
class tst_TabTable : public QObject
{
    Q_OBJECT

private slots:
    void opensTabsByTypeAndMode_data();
    void opensTabsByTypeAndMode();
    void linkPageStaysOnWithoutADevice();
};

void tst_TabTable::opensTabsByTypeAndMode_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<int>("current");
    // Each character stands for the tab at its position. For example, 001111100011010 opens tabs 2
    // to 6, 10, 11 and 13, so the current one must be 2.
    const QString allOpen = "111111111111111";
    QTest::newRow("nothing to work on") << allOpen << 0 << 0 << "100000000000000" << 0;
    QTest::newRow("fire panel offline") << allOpen << 1 << 1 << "001111100011010" << 2;
    QTest::newRow("security panel offline") << allOpen << 2 << 1 << "001110100011010" << 2;
    QTest::newRow("K35 offline") << allOpen << 7 << 1 << "001110100011010" << 2;
    QTest::newRow("fire console offline") << allOpen << 4 << 1 << "010000100000010" << 1;
    QTest::newRow("fire panel connected") << allOpen << 1 << 2 << "101111100011111" << 0;
    QTest::newRow("combined console connected") << allOpen << 6 << 2 << "111111100000111" << 0;
    QTest::newRow("bootloader connected") << allOpen << 8 << 2 << "100000000000100" << 0;
    QTest::newRow("console bootloader connected") << allOpen << 9 << 2 << "100000000000100" << 0;
    // The start differs from allOpen here to show what is kept: only tabs 0, 12 and 14 are added
    // to those already open.
    QTest::newRow("type without a row keeps the configuration tabs")
        << "001111100011010" << 10 << 2 << "101111100011111" << 0;
}

void tst_TabTable::opensTabsByTypeAndMode()
{
    QFETCH(QString, before);
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, tabs);
    QFETCH(int, current);
    QTabWidget widget;
    for (int tab = 0; tab < before.size(); ++tab) {
        widget.addTab(new QWidget, QString::number(tab));
        widget.setTabEnabled(tab, before[tab] == '1');
    }

    TabTable::Open(widget, type, mode);
    // This call gets no type or mode, so it relies on the flags Open has just set.
    TabTable::ShowFirstOpen(widget);

    QString enabled;
    for (int tab = 0; tab < widget.count(); ++tab)
        enabled += widget.isTabEnabled(tab) ? '1' : '0';
    QCOMPARE(enabled, tabs);
    QCOMPARE(widget.currentIndex(), current);
}

void tst_TabTable::linkPageStaysOnWithoutADevice()
{
    QTabWidget widget;
    for (int tab = 0; tab < 15; ++tab)
        widget.addTab(new QWidget, QString::number(tab));
    // Counting events also catches a page switched off and on again, which the final enabled state
    // would hide. The filter goes on after the tabs are added, so only changes made by Open count.
    EventCounter counter(QEvent::EnabledChange);
    widget.widget(0)->installEventFilter(&counter);

    TabTable::Open(widget, 0, 0);
    QVERIFY(widget.isTabEnabled(0));
    QCOMPARE(counter.count, 0);
}

QTEST_MAIN(tst_TabTable)
#include "tst_TabTable.moc"
