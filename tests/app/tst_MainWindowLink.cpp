/*
 * Clicks the link buttons of a main window, answers for the exchange by calling the window's
 * result and error slots directly, and checks the signals, message boxes, tooltips and state that
 * follow. A click only sends a request; the link counts as open once SerialExchangeStartResult
 * reports it, so the cases keep that order. One window serves all cases: it is built once, taken
 * through Shared(), reset after each case with any difference reported as a failure, and dropped
 * at the end. Link state, pending request and open boxes are read from the window's State() and
 * from the fixture's list of boxes.
 */
#include "FreshWindow.h"
#include "WindowFixture.h"

#include <QComboBox>

// Opening and closing the serial and UDP links, and the engine's plain reports.
class tst_MainWindowLink : public QObject
{
    Q_OBJECT

private:
    // One window for every case, brought back between them as a user resets it; what the reset
    // sent and handed over is not the next case's.
    SharedWindow<WindowFixture> shared;

    // Cases take the window here and not from shared directly. The refused rows of openResults
    // expect LastTask to be (-1, -1), which a task left over from the last reset would spoil.
    WindowFixture& Shared()
    {
        WindowFixture& f = shared.Take();
        f.Forget();
        return f;
    }

    // findChild returns null for an unknown name and the callers use the result at once, so the
    // name must match the button's object name exactly.
    static QPushButton* Button(WindowFixture& f, const char* name) { return f.window.findChild<QPushButton*>(name); }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void clicksWaitForTheOpenResult();
    void offlineWaitsForTheOpenResult_data();
    void offlineWaitsForTheOpenResult();
    void openResults_data();
    void openResults();
    void closingStopsBeforeReset_data();
    void closingStopsBeforeReset();
    void keyDefenceAnnouncedBeforeItsBox();
    void portFailure_data();
    void portFailure();
    void lostDeviceForgetsGuardState();
};

void tst_MainWindowLink::initTestCase()
{
    // Signals with these argument types can be recorded by a spy or queued only once the
    // meta-object system knows the types, so they are registered before the window is built.
    qRegisterMetaType<SerialPortK70::Task>();
    qRegisterMetaType<statusLineWidget::RequestType>();
    shared.Build();
}

void tst_MainWindowLink::cleanup()
{
    // Qt Test calls this after each data row too, so a leftover is reported against the case that
    // made it. An empty text means that the reset found no difference.
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowLink::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowLink::clicksWaitForTheOpenResult()
{
    WindowFixture& f = Shared();
    // RequestStartExchange is overloaded: the form with one string opens a serial port, the form
    // with two strings and a number opens UDP. The overload has to be named for each spy.
    QSignalSpy serial(&f.window, QOverload<QString>::of(&MainWindow::RequestStartExchange));
    QSignalSpy udp(&f.window, QOverload<QString, QString, uint>::of(&MainWindow::RequestStartExchange));
    Button(f, "searchBtn")->click();
    // Neither a second press nor a press of the other link's button may send anything while the
    // first request is unanswered: three clicks, one serial request, no UDP one.
    Button(f, "searchBtn")->click();
    Button(f, "ethSearchButton")->click();
    QCOMPARE(serial.count(), 1);
    QCOMPARE(serial[0][0].toString(), QString("ttyTest0"));
    QCOMPARE(udp.count(), 0);

    // The refusal ends the wait and brings up a box, which is closed before the UDP button is
    // tried again. This time the click gets through.
    f.window.SerialExchangeStartResult(QSerialPort::PermissionError, false, false);
    f.CloseBoxes();
    Button(f, "ethSearchButton")->click();
    QCOMPARE(udp.count(), 1);
    QCOMPARE(udp[0], (QList<QVariant>{"192.168.1.100", "127.0.0.1", 703u}));
}

void tst_MainWindowLink::offlineWaitsForTheOpenResult_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("opened") << true;
    QTest::newRow("refused") << false;
}

// The offline button pressed while the port opens: offline work on an open link would leave the
// link with its buttons off, so nothing starts; once the port is refused, offline work may start.
void tst_MainWindowLink::offlineWaitsForTheOpenResult()
{
    QFETCH(bool, opened);
    WindowFixture& f = Shared();
    Button(f, "searchBtn")->click();
    Button(f, "offlineBtn")->click();
    // The answer arrives after the offline click, so that click falls into the waiting time.
    // Swapping these steps would test an ordinary click instead.
    f.window.SerialExchangeStartResult(opened ? QSerialPort::NoError : QSerialPort::PermissionError, opened, false);
    // The user answers the type box, if one came, and ends the offline work it began.
    if (MessageBox* types = WindowFixture::FindBox("Предварительная настройка")) {
        WindowFixture::Accept(types);
        // Objects given to deleteLater go only when their deferred delete event is handled. The
        // case runs no event loop here, so it delivers those events itself before clicking on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Button(f, "offlineBtn")->click();
    }
    f.CloseBoxes();

    QCOMPARE(f.window.Mode(), int(MainWindow::ModeNone));
    QCOMPARE(f.window.State().linkOpen, opened);
    QVERIFY(Button(f, "searchBtn")->isEnabled());
    // With the serial port open, its own button stays enabled to close it, while the UDP button is
    // off. After a refusal both are enabled.
    QVERIFY(Button(f, "ethSearchButton")->isEnabled() != opened);
    QCOMPARE(Button(f, "searchBtn")->toolTip(), QString(opened ? "Закрыть порт" : "Открыть порт"));
    QCOMPARE(Button(f, "offlineBtn")->isEnabled(), !opened);
    // An idle mode alone would also fit a window still stuck waiting, so the refused row goes on
    // to start offline work and expects it to succeed.
    if (!opened)
        WindowFixture::StartOffline(f.window, deviceConfiguration::FirePanel);
    QCOMPARE(f.window.Mode(), int(opened ? MainWindow::ModeNone : MainWindow::ModeOffline));
}

void tst_MainWindowLink::openResults_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("state");
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("serialTip");
    QTest::addColumn<QString>("ethernetTip");
    const QString closed = "Открыть порт";
    const QString ethernetClosed = "Подключиться по ethernet";
    QTest::newRow("serial open") << 0 << true << false << QString() << "Закрыть порт" << ethernetClosed;
    QTest::newRow("serial busy") << int(QSerialPort::PermissionError) << false << false
                                 << "Операция отменена / Выбранный COM-порт занят другим приложением." << closed
                                 << ethernetClosed;
    QTest::newRow("serial other") << int(QSerialPort::DeviceNotFoundError) << false << false
                                  << "Операция отменена / Возникла неизвестная ошибка." << closed << ethernetClosed;
    QTest::newRow("udp open") << 0 << true << true << QString() << closed << "Отключиться от ethernet";
    // The error code is 0 and only the state is false, so failure has to be taken from the state.
    // The text is the general one, not the one for a busy port.
    QTest::newRow("udp not bound") << 0 << false << true << "Операция отменена / Возникла неизвестная ошибка." << closed
                                   << ethernetClosed;
}

void tst_MainWindowLink::openResults()
{
    QFETCH(int, error);
    QFETCH(bool, state);
    QFETCH(bool, ethernet);
    QFETCH(QString, box);
    QFETCH(QString, serialTip);
    QFETCH(QString, ethernetTip);
    WindowFixture& f = Shared();
    // The click comes first so that the result arrives as the answer to a pending request for the
    // same kind of link.
    Button(f, ethernet ? "ethSearchButton" : "searchBtn")->click();
    f.window.SerialExchangeStartResult(QSerialPort::SerialPortError(error), state, ethernet);
    QCOMPARE(WindowFixture::Boxes(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(Button(f, "searchBtn")->toolTip(), serialTip);
    QCOMPARE(Button(f, "ethSearchButton")->toolTip(), ethernetTip);
    // An empty box text in the data row doubles as the mark of a successful open; the expectations
    // below derive from it.
    const bool open = box.isEmpty();
    QCOMPARE(f.window.State().linkOpen, open);
    QCOMPARE(f.window.findChild<statusLineWidget*>("statusLine")->isEnabled(), open);
    QCOMPARE(Button(f, "offlineBtn")->isEnabled(), !open);
    QCOMPARE(f.LastTask(), open ? qMakePair(1, 0) : qMakePair(-1, -1));
    // Only an open serial link has a port name. An open UDP link leaves it empty, and linkKind
    // stays 0 in every row.
    QCOMPARE(f.window.State().portName, open && !ethernet ? QString("ttyTest0") : QString());
    QCOMPARE(f.window.State().linkKind, 0);
}

void tst_MainWindowLink::closingStopsBeforeReset_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("serial") << QByteArray("searchBtn");
    QTest::newRow("udp") << QByteArray("ethSearchButton");
}

void tst_MainWindowLink::closingStopsBeforeReset()
{
    QFETCH(QByteArray, button);
    const char* name = button.constData();
    WindowFixture& f = Shared();
    Button(f, name)->click();
    // The last argument is the ethernet flag, false for the serial button and true for the UDP
    // one.
    f.window.SerialExchangeStartResult(QSerialPort::NoError, true, button != "searchBtn");
    f.ReadFrom(deviceConfiguration::FirePanel, 3);
    // Leaves one confirmation box open, so the link closes while a write still waits for the user.
    f.window.StatusLineRequest(statusLineWidget::WriteFirePanel, 3);
    QCOMPARE(f.window.State().openBoxes.size(), 1);
    QStringList order;
    // The lambdas refer to locals, but the window outlives the case. With this object as context
    // the connections end when it is destroyed, which happens before order, declared earlier, goes
    // away.
    QObject listening;
    connect(&f.window, &MainWindow::RequestStopExchange, &listening, [&] { order << "stop"; });
    connect(&f.window, &MainWindow::RequestSetDefault, &listening, [&] { order << "reset"; });
    Button(f, name)->click();
    QCOMPARE(order, (QStringList{"stop", "reset"}));
    QCOMPARE(f.window.State().connectedAddress, quint16(0xAAAA));
    QCOMPARE(f.window.State().pendingRequest, statusLineWidget::NoRequest);
    // The confirmation of the write that the link took with it confirms nothing any more.
    QVERIFY(f.window.State().openBoxes.isEmpty());
    QVERIFY(!f.window.State().linkOpen);
    QCOMPARE(Button(f, name)->toolTip(), QString(button == "searchBtn" ? "Открыть порт" : "Подключиться по ethernet"));
}

void tst_MainWindowLink::keyDefenceAnnouncedBeforeItsBox()
{
    WindowFixture& f = Shared();
    QStringList boxesWhenAnnounced;
    QObject listening;
    // The lambda runs inside the emit, so it records the boxes standing at that moment and not
    // those present after the call.
    connect(&f.window, &MainWindow::DefenceKeyChanged, &listening, [&] { boxesWhenAnnounced = WindowFixture::Boxes(); });
    f.window.SerialKeyDefenceStateChanged(true);
    QVERIFY(boxesWhenAnnounced.isEmpty());
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция выполнена / Инициализация защищенных ключей включена."});
}

void tst_MainWindowLink::portFailure_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("closed");
    // A connected device brings a question about saving its configuration, so the link is not
    // closed yet. Without a device the loss is only reported and the link closes at once.
    QTest::newRow("connected") << 2 << "Критическая ошибка / Возникли неполадки с COM-портом, сохранить конфигурацию устройства?"
                               << false;
    QTest::newRow("not connected") << 0 << "Критическая ошибка / Потеряно соединение с COM-портом." << true;
}

void tst_MainWindowLink::portFailure()
{
    QFETCH(int, mode);
    QFETCH(QString, box);
    QFETCH(bool, closed);
    WindowFixture& f = Shared();
    // With no link open, a port error must bring up no box.
    f.window.SerialErrorOccured();
    QVERIFY(WindowFixture::Boxes().isEmpty());

    Button(f, "searchBtn")->click();
    f.window.SerialExchangeStartResult(QSerialPort::NoError, true, false);
    f.SetMode(deviceConfiguration::FirePanel, mode);
    // The spies are made after the port is opened, so they count only what the failure causes: one
    // reset in both rows, but a stop only where the link closes.
    QSignalSpy reset(&f.window, &MainWindow::RequestSetDefault);
    QSignalSpy stop(&f.window, &MainWindow::RequestStopExchange);
    f.window.SerialErrorOccured();
    QCOMPARE(WindowFixture::Boxes(), QStringList{box});
    QCOMPARE(reset.count(), 1);
    QCOMPARE(stop.count(), closed ? 1 : 0);
    QCOMPARE(f.window.State().connectedAddress, quint16(0xAAAA));
    QCOMPARE(Button(f, "searchBtn")->toolTip(), QString(closed ? "Открыть порт" : "Закрыть порт"));
}

void tst_MainWindowLink::lostDeviceForgetsGuardState()
{
    WindowFixture& f = Shared();
    f.ReadFrom(deviceConfiguration::SecurityPanel, 3);
    QSignalSpy lost(&f.window, &MainWindow::ConnectLostStateChanged);
    // Gives the window the guard state that the loss must discard. After the recovery the state
    // has not come again, so the write request is cancelled with a box.
    f.window.SerialGuardSettRecieved(true);
    f.window.ConnectedDevLost();
    QCOMPARE(lost.count(), 1);
    f.window.ConnectedDevRecover();
    f.window.StatusLineRequest(statusLineWidget::WriteSecurityPanel, 3);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Запрос отменен / Не получены данные о состоянии прибора."});
}

WINDOW_TEST_MAIN(tst_MainWindowLink)
#include "tst_MainWindowLink.moc"
