/*
 * Drives a journal page and checks how monitoring is switched on and off and how its commands are
 * sent, acknowledged and withdrawn. Panel types switch at once through the SetMonitoring signal.
 * Console types record a request, and the test plays the window by answering with
 * MonitoringStateChanged and StopBlinking. Commands show as signals whose first argument is true
 * when sent and false when withdrawn, and VpuTaskHandler is called by hand in place of a clock.
 * Each test builds its own page, so only the setup in initTestCase is shared.
 */
#include "JournalPage.h"

#include "app/DarkStyle.h"

#include <QApplication>
#include <QGroupBox>

namespace {

// The comparison in Blue is exact, so a changed shade in the page fails the checks for a lit
// button.
const QColor commandBlue(0, 180, 255);

bool Blue(QPushButton* button)
{
    // Reads the palette instead of painted pixels, so the page need not be drawn between two
    // ticks.
    return button->palette().color(QPalette::Current, QPalette::Button) == commandBlue;
}

} // namespace

class tst_Monitoring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Signal spies keep arguments as QVariant, which requires the type to be known to the
        // meta-object system before a spy records it.
        qRegisterMetaType<journalWidget::JournalRequest>();
        // The application takes ownership of the style, so it is not deleted here.
        QApplication::setStyle(new DarkStyle);
    }

    void panelSwitchesAtOnce_data();
    void panelSwitchesAtOnce();
    void consoleStates();
    void consoleEventsBehindFiller();
    void stateChangeOutsideRequestIgnored();
    void offWhileCurrentIsZero();
    void commandsExcludeEachOther();
    void acknowledgements_data();
    void acknowledgements();
    void watchdogWithdraws();
    void switchingOffWithdrawsAll();
    void deviceTypeAndReset_data();
    void deviceTypeAndReset();
};

void tst_Monitoring::panelSwitchesAtOnce_data()
{
    QTest::addColumn<int>("type");
    // An int, because QTEST compares it with int(wideHeader) and both sides must have the same
    // type.
    QTest::addColumn<int>("wide");
    QTest::newRow("fire panel") << 1 << 0;
    QTest::newRow("K35") << 7 << 1;
}

void tst_Monitoring::panelSwitchesAtOnce()
{
    QFETCH(int, type);
    JournalPage p(1, type);
    // The 12 given here comes back as the first argument of SetMonitoring.
    p.page.SetDeviceType(type, 12);
    QSignalSpy watch(&p.page, &journalWidget::SetMonitoring);
    p.Click("readButton");
    QCOMPARE(watch.size(), 1);
    QCOMPARE(watch.last(), (QList<QVariant>{12u, true}));
    QTEST(int(p.page.GetRequestSettings().wideHeader), "wide");
    QCOMPARE(p.LastMessage(), QString("Операция выполнена / Режим мониторинга включен."));
    QCOMPARE(p.Child<QPushButton>("readButton")->toolTip(), QString("Отключить мониторинг"));
    // A panel is switched by the signal alone; no request is left waiting for an answer.
    QVERIFY(p.requests.isEmpty());
    p.Click("readButton");
    QCOMPARE(watch.last(), (QList<QVariant>{12u, false}));
    QCOMPARE(p.LastMessage(), QString("Операция выполнена / Режим мониторинга отключен."));
    QCOMPARE(p.Child<QPushButton>("readButton")->toolTip(), QString("Запустить мониторинг"));
}

void tst_Monitoring::consoleStates()
{
    JournalPage p(1, 4);
    p.page.show();
    p.Click("readButton");
    QCOMPARE(p.Requests(), QList<int>{journalWidget::MonitoringOn});
    // The press only asked; this answer is what enables the command group and brings the message.
    p.page.MonitoringStateChanged(true);
    QVERIFY(p.Child<QGroupBox>("distanceControlGpBx")->isEnabled());
    QCOMPARE(p.LastMessage(), QString("Операция выполнена / Режим мониторинга включен."));
    // A press while on asks the window to end it; the window's answer switches the page off.
    p.Click("readButton");
    QCOMPARE(p.Requests().last(), int(journalWidget::MonitoringOff));
    p.page.MonitoringStateChanged(false);
    p.page.StopBlinking();
    QVERIFY(!p.Child<QGroupBox>("distanceControlGpBx")->isEnabled());
    QCOMPARE(p.LastMessage(), QString("Операция выполнена / Режим мониторинга отключен."));
    // After the off answer and StopBlinking the page must count itself as off, so this press asks
    // for monitoring again and not for its end.
    p.Click("readButton");
    QCOMPARE(p.Requests().last(), int(journalWidget::MonitoringOn));
}

// A monitored console's events come behind four filler bytes, which the page skips.
void tst_Monitoring::consoleEventsBehindFiller()
{
    JournalPage p(1, 4);
    p.Click("readButton");
    p.page.MonitoringStateChanged(true);
    QByteArray part = JournalPage::PartData(2, 0x1a);
    // Four bytes replace four, so the part keeps its length and the records behind the filler keep
    // their offsets.
    part.replace(0, 4, QByteArray::fromHex("30303030"));
    p.page.JournalPartRecieved(part, 0, 2);
    QCOMPARE(p.Rows(), 2);
    // The first column shows the number in hexadecimal: the two records start at 0x1A, so the rows
    // read 1A and 1B.
    QCOMPARE(p.Cell(0, 0), QString("1A"));
    QCOMPARE(p.Cell(1, 0), QString("1B"));
}

void tst_Monitoring::stateChangeOutsideRequestIgnored()
{
    JournalPage p(1, 4);
    // No press came before, so this answer belongs to no request and must change neither the
    // messages nor the command group.
    p.page.MonitoringStateChanged(true);
    QVERIFY(p.messages.isEmpty());
    QVERIFY(!p.Child<QGroupBox>("distanceControlGpBx")->isEnabled());
}

void tst_Monitoring::offWhileCurrentIsZero()
{
    // On, then a refusal returned the request to 0: a press switches off at once with request 7,
    // which survives the window's StopBlinking.
    JournalPage p(1, 5);
    p.Click("readButton");
    p.page.MonitoringStateChanged(true);
    // Puts the current request back to 0 while monitoring itself stays on, the state that this
    // test needs.
    p.page.StopBlinking();
    p.Click("readButton");
    QCOMPARE(p.Requests().last(), int(journalWidget::MonitoringOff));
    // The message is there before any MonitoringStateChanged(false), unlike the console in
    // consoleStates, which waits for that answer.
    QCOMPARE(p.LastMessage(), QString("Операция выполнена / Режим мониторинга отключен."));
    p.page.StopBlinking();
    p.Click("readButton");
    QCOMPARE(p.Requests().last(), int(journalWidget::MonitoringOn));
}

void tst_Monitoring::commandsExcludeEachOther()
{
    JournalPage p(1, 4);
    QSignalSpy toAuto(&p.page, &journalWidget::DirToAutoRequest);
    QSignalSpy toManual(&p.page, &journalWidget::DirToManualRequest);
    QSignalSpy test(&p.page, &journalWidget::TestAllRequest);
    p.Invoke("DirAutoPressed");
    // The first press is still pending, so this one sends nothing. The manual command is held back
    // by the same pending press, while the test command is independent of it, hence the counts 1,
    // 0 and 1.
    p.Invoke("DirAutoPressed");
    p.Invoke("DirManualPressed");
    p.Invoke("TestAllPressed");
    QCOMPARE(toAuto.size(), 1);
    QCOMPARE(toAuto.first().at(0).toBool(), true);
    QCOMPARE(toManual.size(), 0);
    QCOMPARE(test.size(), 1);
}

void tst_Monitoring::acknowledgements_data()
{
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<bool>("manualCleared");
    QTest::addColumn<bool>("testCleared");
    // Value 3 would name both manual and test, but an answer of one byte is too short and clears
    // nothing.
    QTest::newRow("one byte") << QByteArray(1, '\3') << false << false;
    QTest::newRow("manual") << QByteArray::fromHex("0100") << true << false;
    // In the first byte bit 0 acknowledges manual and bit 1 the test, so 0x03 clears both. The
    // next row sets only the second byte, which leaves these two pending.
    QTest::newRow("manual and test") << QByteArray::fromHex("0300") << true << true;
    QTest::newRow("auto only") << QByteArray::fromHex("0001") << false << false;
}

void tst_Monitoring::acknowledgements()
{
    QFETCH(QByteArray, ack);
    JournalPage p(1, 4);
    p.Click("readButton");
    p.page.MonitoringStateChanged(true);
    QSignalSpy toManual(&p.page, &journalWidget::DirToManualRequest);
    QSignalSpy test(&p.page, &journalWidget::TestAllRequest);
    p.Invoke("DirManualPressed");
    p.Invoke("TestAllPressed");
    p.page.AnswerToMonitoring(ack);
    // A cleared command can be sent again.
    p.Invoke("DirManualPressed");
    p.Invoke("TestAllPressed");
    QFETCH(bool, manualCleared);
    QFETCH(bool, testCleared);
    // Two signals mean the first send and the repeat; one means the repeat was held back because
    // the command was still pending.
    QCOMPARE(toManual.size(), manualCleared ? 2 : 1);
    QCOMPARE(test.size(), testCleared ? 2 : 1);
}

void tst_Monitoring::watchdogWithdraws()
{
    JournalPage p(1, 4);
    p.page.show();
    p.Click("readButton");
    p.page.MonitoringStateChanged(true);
    QSignalSpy toAuto(&p.page, &journalWidget::DirToAutoRequest);
    auto* button = p.Child<QPushButton>("toAutoButton");
    p.Invoke("DirAutoPressed");
    int blueTicks = 0;
    // For 18 ticks the command stays pending with its single signal, and the blinking button is
    // blue on half of them, 9.
    for (int tick = 0; tick < 18; ++tick) {
        p.Invoke("VpuTaskHandler");
        blueTicks += Blue(button) ? 1 : 0;
        QCOMPARE(toAuto.size(), 1);
    }
    QCOMPARE(blueTicks, 9);
    // Tick 19 runs out the wait: the second signal carries false, which withdraws the command.
    p.Invoke("VpuTaskHandler");
    QCOMPARE(toAuto.size(), 2);
    QCOMPARE(toAuto.last().at(0).toBool(), false);
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Превышено время ожидания."));
    // Blue for one more tick, then dark.
    QVERIFY(Blue(button));
    p.Invoke("VpuTaskHandler");
    QVERIFY(!Blue(button));
    p.Invoke("DirAutoPressed");
    // The withdrawal freed the command, so the signals count sent, withdrawn and sent again.
    QCOMPARE(toAuto.size(), 3);
}

void tst_Monitoring::switchingOffWithdrawsAll()
{
    JournalPage p(1, 4);
    p.Click("readButton");
    p.page.MonitoringStateChanged(true);
    QSignalSpy toAuto(&p.page, &journalWidget::DirToAutoRequest);
    QSignalSpy toManual(&p.page, &journalWidget::DirToManualRequest);
    QSignalSpy test(&p.page, &journalWidget::TestAllRequest);
    p.Invoke("DirAutoPressed");
    p.Click("readButton");
    p.page.MonitoringStateChanged(false);
    // Only the automatic command was pressed, yet all three are withdrawn. Calling last() needs a
    // caught signal, so the manual and test spies must each have received a withdrawal too.
    QCOMPARE(toAuto.last().at(0).toBool(), false);
    QCOMPARE(toManual.last().at(0).toBool(), false);
    QCOMPARE(test.last().at(0).toBool(), false);
    p.Invoke("DirAutoPressed");
    // Nothing stays pending after the switch-off, so the same command goes out again at once.
    QCOMPARE(toAuto.last().at(0).toBool(), true);
}

void tst_Monitoring::deviceTypeAndReset_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("commands");
    // The command group belongs to console type 4 in monitoring mode 1; changing either the type
    // or the mode hides it.
    QTest::newRow("monitoring, console 4") << 1 << 4 << true;
    QTest::newRow("monitoring, console 5") << 1 << 5 << false;
    QTest::newRow("monitoring, console 6") << 1 << 6 << false;
    QTest::newRow("monitoring, panel") << 1 << 1 << false;
    QTest::newRow("journal, console 4") << 0 << 4 << false;
}

void tst_Monitoring::deviceTypeAndReset()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    JournalPage p(mode, type);
    // A child counts as visible only once its window is shown, so without this the first row would
    // fail.
    p.page.show();
    auto* group = p.Child<QGroupBox>("distanceControlGpBx");
    QTEST(group->isVisible(), "commands");
    QVERIFY(!p.Child<QPushButton>("stopReadButton")->isVisible());
    // Here the reset meets an enabled group and a lit button; in the other rows it meets an idle
    // page and must leave it idle.
    if (type == 4 && mode == 1) {
        p.Click("readButton");
        p.page.MonitoringStateChanged(true);
        p.Invoke("DirAutoPressed");
        p.Invoke("VpuTaskHandler");
        QVERIFY(Blue(p.Child<QPushButton>("toAutoButton")));
    }
    p.page.ResetWidget();
    QVERIFY(!group->isEnabled());
    QVERIFY(!Blue(p.Child<QPushButton>("toAutoButton")));
    QCOMPARE(p.Child<QPushButton>("readButton")->toolTip(), QString(mode == 1 ? "Запустить мониторинг" : "Прочитать журнал"));
}

// The pages are widgets and need the QApplication that this macro creates.
QTEST_MAIN(tst_Monitoring)
#include "tst_Monitoring.moc"
