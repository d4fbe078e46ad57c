/*
 * Starts a configuration write that no device answers, then tries to close the program and checks
 * the question that appears. StartWrite leaves the request pending and Close makes the attempt by
 * either route; the tests then answer the question, or end the write while it is still open. The
 * window must be shown and connected before StartWrite, and once the write has ended a further
 * Close must succeed at once.
 */
#include "ProgramWindow.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr quint16 consoleAddress = 0;
const QString closeHeader = "Закрытие программы";

}

// Closing the program while it writes to a device, by the frame's close button or as the window
// system closes it (Alt+F4): the write goes on unless the user chooses to close.
class tst_ClosingWhileWriting : public QObject
{
    Q_OBJECT

private:
    // The write confirmed and its password given: it runs, and nothing answers.
    static void StartWrite(ProgramWindow& p)
    {
        // The slot is called by name, so a renamed slot or changed argument type still compiles;
        // it shows up as a missing confirmation box in the check below.
        QMetaObject::invokeMethod(p.window.findChild<statusLineWidget*>("statusLine"), "GetInfo",
                                  Q_ARG(int, consoleAddress));
        MessageBox* confirmation = WindowFixture::FindBox("Запись конфигурации устройства");
        QVERIFY(confirmation);
        WindowFixture::Accept(confirmation);
        MessageBox* password = WindowFixture::FindBox("Авторизация");
        QVERIFY(password);
        WindowFixture::Accept(password, WindowFixture::connectPassword);
        QCOMPARE(p.window.PendingRequest(), statusLineWidget::WriteVpu);
    }

    // The button route clicks the frame's own control, while the system route delivers a close
    // event to the native window. The frame must have been shown before, because windowHandle() is
    // null until the native window exists.
    static void Close(ProgramWindow& p, bool bySystem)
    {
        if (!bySystem) {
            p.program.Frame().findChild<QToolButton*>("closeButton")->click();
        } else {
            QCloseEvent close;
            QApplication::sendEvent(p.program.Frame().windowHandle(), &close);
        }
        ProgramWindow::Settle();
    }

private slots:
    void closingAsksWhileAWriteRuns_data();
    void closingAsksWhileAWriteRuns();
    void questionGoesWhenTheWriteEnds_data();
    void questionGoesWhenTheWriteEnds();
};

void tst_ClosingWhileWriting::closingAsksWhileAWriteRuns_data()
{
    QTest::addColumn<bool>("bySystem");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    // Enter and Escape must both keep the program open, as closBtn does despite its name; only
    // applyBtn ends it.
    QTest::newRow("close button, Enter") << false << "Enter" << false;
    QTest::newRow("window system, Escape") << true << "Escape" << false;
    QTest::newRow("close button, keep on") << false << "closBtn" << false;
    QTest::newRow("window system, close") << true << "applyBtn" << true;
}

void tst_ClosingWhileWriting::closingAsksWhileAWriteRuns()
{
    QFETCH(bool, bySystem);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    ProgramWindow p;
    p.Show();
    p.Connect(deviceConfiguration::FireConsole, consoleAddress);
    StartWrite(p);
    // Attached once the write runs, so it counts only stop requests raised by the closing attempt
    // and its answer.
    QSignalSpy stopped(&p.window, &MainWindow::RequestStopTask);
    QWidget& frame = p.program.Frame();

    Close(p, bySystem);
    QVERIFY(frame.isVisible());
    QCOMPARE(WindowFixture::Boxes(),
             QStringList{closeHeader + " / Запись конфигурации не завершена: в устройстве может остаться только "
                                       "часть новой конфигурации. Закрыть программу?"});
    MessageBox* question = WindowFixture::FindBox(closeHeader);
    QVERIFY(QTest::qWaitForWindowActive(question));
    auto* text = question->findChild<QLabel*>("infoLabel");
    // heightForWidth() gives the height the wrapped text needs at the label's present width; a
    // lower label would cut off its last lines.
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    if (answer == "Enter" || answer == "Escape") {
        QVERIFY(question->focusWidget());
        // The key goes to the widget holding the focus, as a real key press would, so the Enter
        // row fails if closing ever becomes the default answer.
        QTest::keyClick(question->focusWidget(), answer == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
    } else {
        QTest::mouseClick(question->findChild<QPushButton*>(answer), Qt::LeftButton);
    }
    ProgramWindow::Settle();
    QCOMPARE(frame.isVisible(), !closes);
    QCOMPARE(WindowFixture::Boxes(), QStringList());
    if (closes)
        return;
    // Declining must leave the write as it was: the same request is still pending and nobody was
    // asked to stop it.
    QCOMPARE(p.window.PendingRequest(), statusLineWidget::WriteVpu);
    QCOMPARE(stopped.count(), 0);

    // Once the write has ended, the program closes without a word.
    WindowFixture::EndScenario(p.window, consoleAddress);
    // The completion box is not dismissed here, so the next close also shows that an open message
    // does not hold the program back.
    QVERIFY(WindowFixture::FindBox("Операция завершена"));
    Close(p, bySystem);
    QVERIFY(!frame.isVisible());
}

void tst_ClosingWhileWriting::questionGoesWhenTheWriteEnds_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("box");
    QTest::newRow("written") << true << "Операция завершена / Конфигурация успешно записана.";
    QTest::newRow("device lost") << false << "Соединение прервано / Потеряна связь с устройством.";
}

// The write ends while the user still ponders the question: closing would cut nothing short any
// more, so the question goes, unanswered, the program stays, and only the write's own ending shows.
void tst_ClosingWhileWriting::questionGoesWhenTheWriteEnds()
{
    QFETCH(bool, written);
    QFETCH(QString, box);
    ProgramWindow p;
    p.Show();
    p.Connect(deviceConfiguration::FireConsole, consoleAddress);
    StartWrite(p);
    QWidget& frame = p.program.Frame();
    Close(p, false);
    QVERIFY(WindowFixture::FindBox(closeHeader));

    // Both endings are fed straight into the window while the question is still open: a finished
    // scenario for success, a device timeout for loss.
    if (written)
        WindowFixture::EndScenario(p.window, consoleAddress);
    else
        p.window.DeviceTimeout(consoleAddress);
    ProgramWindow::Settle();

    QVERIFY(frame.isVisible());
    // Comparing the whole list proves two things at once: the ending's box is there and the
    // question is gone.
    QCOMPARE(WindowFixture::Boxes(), QStringList{box});
    p.CloseBoxes();
    Close(p, false);
    QVERIFY(!frame.isVisible());
}

PROGRAM_WINDOW_TEST_MAIN(tst_ClosingWhileWriting)
#include "tst_ClosingWhileWriting.moc"
