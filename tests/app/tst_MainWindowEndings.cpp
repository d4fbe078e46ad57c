/*
 * Runs a main window against an emulated device and cuts the exchange at a chosen moment. Each
 * test function builds its own WindowOnDevice, adds a panel, opens the link and waits until the
 * panel is found before anything breaks. The outcome is then read from the message boxes, the
 * pending request, the work mode or the state of the link. Silences of the emulator and the waits
 * after them are paired, so a change to one number means checking its partner.
 */
#include "WindowOnDevice.h"

namespace {

// A device is reported lost 24 to 25 s after its last answer.
constexpr int lostDeviceMs = 27000;
// Compared for equality with the measured delay in unansweredPageRequest, so it has to match the
// window's own time-out to the millisecond.
constexpr int requestTimeoutMs = 7500;
// Outlasts the 27 s silence by 3 s, which leaves room both for the box and for finding the device
// again.
constexpr int lostWaitMs = 30000;

}

// How requests end when their road breaks off: a silent device, an unanswered request, a
// disconnect, a serial port that goes away; each time the next request works.
class tst_MainWindowEndings : public QObject
{
    Q_OBJECT

private slots:
    void deviceSilentMidRead();
    void unansweredPageRequest();
    void disconnectDuringAKeyRead();
    void portClosedUnderTheLink_data();
    void portClosedUnderTheLink();
};

void tst_MainWindowEndings::deviceSilentMidRead()
{
    WindowOnDevice w;
    w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QSignalSpy declined(&w.f.window, &MainWindow::RequestDeclined);
    // Silence starts from inside the log signal of the first ReadRelays, so the read is already
    // under way when the device falls quiet. The handler then disconnects itself; otherwise the
    // ReadRelays of a later connection would start another 27 s of silence.
    connect(&w.emulator, &DeviceEmulator::RequestLogged, this, [this, &w] {
        if (w.emulator.Log().last().frame.command != ScenarioCommand::ReadRelays)
            return;
        w.emulator.SilenceFor(lostDeviceMs);
        w.emulator.disconnect(this);
    });
    w.UsePassword(devicePassword);
    w.Press("GetConnect", panelAddress);

    MessageBox* lost = w.WaitForBox("Соединение прервано", lostWaitMs);
    QVERIFY(lost);
    QCOMPARE(WindowFixture::BoxText(lost), QString("Соединение прервано / Потеряна связь с устройством."));
    QCOMPARE(declined.count(), 1);
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
    QCOMPARE(w.WorkMode(), 0);

    w.f.CloseBoxes();
    // Forgets the earlier sighting, so that Found has to wait for the panel to be reported anew.
    w.found.clear();
    QVERIFY(w.Found(panelAddress, lostWaitMs));
    QVERIFY(w.ConnectTo(panelAddress));
}

void tst_MainWindowEndings::unansweredPageRequest()
{
    WindowOnDevice w;
    w.AddDevice(panelAddress, 1, 203);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));

    // 8500 ms of silence, one second more than the time-out, so no late answer can arrive before
    // the box does.
    w.emulator.SilenceFor(requestTimeoutMs + 1000);
    const qint64 asked = w.run.NowMs();
    w.f.window.ServiceWidgetRequest(serviceWidget::DeviceClockRead);
    QCOMPARE(w.Pending(), statusLineWidget::DeviceTimeRead);
    MessageBox* timeout = w.WaitForBox("Таймаут запроса", requestTimeoutMs + 2000);
    QVERIFY(timeout);
    // The status line keeps the time-out on the engine's clock.
    QCOMPARE(w.run.NowMs() - asked, qint64(requestTimeoutMs));
    QCOMPARE(WindowFixture::BoxText(timeout), QString("Таймаут запроса / Превышен интервал ожидания ответа на запрос."));
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);

    w.f.CloseBoxes();
    // The box came at 7500 ms and the silence lasts until 8500 ms; this second takes the clock to
    // its end before the next request.
    w.Pass(1000);
    w.f.window.ServiceWidgetRequest(serviceWidget::DeviceClockRead);
    QVERIFY(w.WaitForBox("Операция выполнена", requestTimeoutMs));
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
}

void tst_MainWindowEndings::disconnectDuringAKeyRead()
{
    WindowOnDevice w;
    w.AddDevice(panelAddress, 1, 203);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));

    // Keeps the key read unanswered, so that it is still pending when the disconnect comes.
    w.emulator.SilenceFor(2000);
    QSignalSpy declined(&w.f.window, &MainWindow::RequestDeclined);
    w.f.window.KeyLineRequest(keyLineWidget::KeyReadRequest);
    QCOMPARE(w.Pending(), statusLineWidget::KeyRead);
    w.StatusLine()->ExternalDisconnect(panelAddress);
    // Checked with no wait in between: the request must be declined before ExternalDisconnect
    // returns, and only once.
    QCOMPARE(declined.count(), 1);
    QCOMPARE(declined[0][0].value<statusLineWidget::RequestType>(), statusLineWidget::KeyRead);
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
    QCOMPARE(w.WorkMode(), 0);

    // Lets the 2000 ms of silence run out before connecting again.
    w.Pass(2500);
    QVERIFY(w.ConnectTo(panelAddress));
}

void tst_MainWindowEndings::portClosedUnderTheLink_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("pty");
    QTest::addColumn<QString>("box");
    const QString whileConnected = "Критическая ошибка / Возникли неполадки с COM-портом, сохранить конфигурацию устройства?";
    const QString idle = "Критическая ошибка / Потеряно соединение с COM-портом.";
    QTest::newRow("connected") << true << false << whileConnected;
    QTest::newRow("not connected") << false << false << idle;
    // Only a real port shows which of its errors the link takes for a lost port.
    QTest::newRow("not connected, pty") << false << true << idle;
}

void tst_MainWindowEndings::portClosedUnderTheLink()
{
    QFETCH(bool, connected);
    QFETCH(bool, pty);
    QFETCH(QString, box);
    WindowOnDevice w(true, pty);
    w.AddDevice(panelAddress, 1, 203);
    w.Open("searchBtn");
    QVERIFY(w.Found(panelAddress));
    if (connected)
        QVERIFY(w.ConnectTo(panelAddress));

    if (pty)
        w.emulator.ClosePty();
    else
        w.emulator.BreakPair();
    QVERIFY(w.WaitForBox("Критическая ошибка", WindowOnDevice::scanWaitMs));
    // Compares the whole list of boxes, so a second box for the same loss fails the case too.
    QCOMPARE(WindowFixture::Boxes(), QStringList{box});
    // While connected, the box asks whether to save, and the link still counts as open with that
    // question unanswered. Without a connection the link is closed at once and the button offers
    // to open the port.
    QCOMPARE(w.LinkOpen(), connected);
    QCOMPARE(w.f.window.findChild<QPushButton*>("searchBtn")->toolTip(),
             QString(connected ? "Закрыть порт" : "Открыть порт"));
}

WINDOW_TEST_MAIN(tst_MainWindowEndings)
#include "tst_MainWindowEndings.moc"
