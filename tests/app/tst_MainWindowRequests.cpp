/*
 * Checks how the window turns requests into tasks and how a pending request comes to its end: by
 * an answer, a refusal, a timeout, a disconnect or a lost device. The cases play the engine
 * themselves by calling PortRequestAnswer(), DeviceTimeout() and the Serial... slots, then look at
 * the fixture's records: tasks as pairs of number and address, configurations handed over, and the
 * completed and declined signals. Window and status line each keep track of the running request,
 * so many cases press connect once more at the end to show that both are free again. Cases must
 * take the window through Shared(), which empties the records.
 */
#include "FreshWindow.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

using Request = statusLineWidget::RequestType;

constexpr quint16 panelAddress = 3;

}

// Requests of the status line and the pages, and the answers that end them, with no engine behind
// the window: what it sends is read from its signals.
class tst_MainWindowRequests : public QObject
{
    Q_OBJECT

private:
    // One window for every case, brought back between them as a user resets it; what the reset
    // sent and handed over is not the next case's.
    SharedWindow<WindowFixture> shared;

    WindowFixture& Shared()
    {
        WindowFixture& f = shared.Take();
        // Has to follow Take(): counts such as tasks.count() == 1 are meant from the start of the
        // case and would otherwise include what the reset sent.
        f.Forget();
        return f;
    }

    static statusLineWidget* StatusLine(WindowFixture& f) { return f.window.findChild<statusLineWidget*>("statusLine"); }

    // A found device of that type and version, as the scan and an information answer leave it.
    static void AddDevice(WindowFixture& f, quint16 address, quint16 type, quint16 version)
    {
        // Found alone, a device has no known type and a connect asks for ConnectUnknownType; the
        // stored answer supplies the type and version that choose the proper connect request.
        StatusLine(f)->DeviceFounded(address);
        StatusLine(f)->StoreDeviceInfo(WindowFixture::InfoAnswer(address, type, version), address);
    }

    // What the status line asks for when the row's connect button is pressed.
    static Request PressConnect(WindowFixture& f, quint16 address)
    {
        // The spy must exist before the press. The slot is invoked in the same thread and so runs
        // at once, which means the request is already recorded when the call returns.
        QSignalSpy requests(StatusLine(f), &statusLineWidget::RequestToPort);
        QMetaObject::invokeMethod(StatusLine(f), "GetConnect", Q_ARG(int, address));
        return requests.isEmpty() ? statusLineWidget::NoRequest : requests.first().at(0).value<Request>();
    }

    static void UsePassword(WindowFixture& f, const QString& password)
    {
        // The field's text is used for a connect when this box is ticked; otherwise the window
        // asks for the password in a box of its own.
        StatusLine(f)->findChild<QCheckBox*>("autoPasswChBx")->setChecked(true);
        StatusLine(f)->findChild<QLineEdit*>("passwordTxtBx")->setText(password);
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void requestsBecomeTasks_data();
    void requestsBecomeTasks();
    void busyRequestKeepsThePendingOne();
    void connectRefusalsLeaveTheStatusLineIdle_data();
    void connectRefusalsLeaveTheStatusLineIdle();
    void connectTakesTheStatusLinePassword();
    void connectWithoutPasswordAsksForIt();
    void writeGuardCheck_data();
    void writeGuardCheck();
    void writeTakesTheReadPassword();
    void disconnectForgetsWhatTheDeviceReported();
    void writeGoesOnlyToTheDeviceRead_data();
    void writeGoesOnlyToTheDeviceRead();
    void combinedConsoleWriteIsUnavailable();
    void unbuiltFirmwareUpdateIsDeclined();
    void pageRequestsCheckLostDeviceThenBusy();
    void pageRequestCountsOnTheStatusLine();
    void calibrationResetByType_data();
    void calibrationResetByType();
    void monitoringOffEndsConsoleMonitoring();
    void consoleLostWhileMonitored();
    void answerToUnknownTypeConnect_data();
    void answerToUnknownTypeConnect();
    void keyAnswerWithoutKey();
    void keyAnswerText();
    void timeOutEndsThePendingRequest();
    void disconnectEndsThePendingRequest();
    void lostDeviceEndsAConnect();
    void lostDeviceTexts_data();
    void lostDeviceTexts();
    void boxOfAnEndedRequestDoesNothing();
};

void tst_MainWindowRequests::initTestCase()
{
    // QSignalSpy can keep arguments of these types only once they are registered, so this comes
    // before the window and its records are built.
    qRegisterMetaType<Request>();
    qRegisterMetaType<SerialPortK70::Task>();
    shared.Build();
}

void tst_MainWindowRequests::cleanup()
{
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowRequests::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowRequests::requestsBecomeTasks_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("forcesMaster");
    // The three console requests go to address 0, although the case passes address 5 for all rows:
    // the console's own address replaces the one given.
    QTest::newRow("console block") << 1 << 2 << 0 << false;
    QTest::newRow("console release") << 2 << 3 << 0 << false;
    QTest::newRow("release and monitor") << 36 << 3 << 0 << false;
    // This row and the next share task 6 and are the two that first ask for the other master to be
    // switched off. The calibration rows likewise share task 14, so the task number alone does not
    // tell what was requested.
    QTest::newRow("information") << 3 << 6 << 5 << true;
    QTest::newRow("unknown type") << 13 << 6 << 5 << true;
    QTest::newRow("key") << 14 << 7 << 5 << false;
    QTest::newRow("calibration") << 22 << 14 << 5 << false;
    QTest::newRow("calibration reset") << 23 << 14 << 5 << false;
    QTest::newRow("mac") << 24 << 11 << 5 << false;
    QTest::newRow("serial number") << 25 << 12 << 5 << false;
    QTest::newRow("date") << 26 << 13 << 5 << false;
    QTest::newRow("clock read") << 27 << 9 << 5 << false;
    QTest::newRow("clock set") << 28 << 10 << 5 << false;
    QTest::newRow("device type") << 29 << 16 << 5 << false;
    QTest::newRow("journal data") << 33 << 17 << 5 << false;
    QTest::newRow("journal") << 34 << 18 << 5 << false;
    QTest::newRow("master key") << 35 << 19 << 5 << false;
}

void tst_MainWindowRequests::requestsBecomeTasks()
{
    QFETCH(int, request);
    QFETCH(int, task);
    QFETCH(int, address);
    QFETCH(bool, forcesMaster);
    WindowFixture& f = Shared();
    QSignalSpy master(&f.window, &MainWindow::RequestForceDisableVpu);
    f.window.StatusLineRequest(Request(request), 5);
    QCOMPARE(f.LastTask(), qMakePair(task, address));
    QCOMPARE(master.count(), forcesMaster ? 1 : 0);
    // Sending the task does not end the request; it stays pending until something answers or stops
    // it.
    QCOMPARE(int(f.window.PendingRequest()), request);
}

void tst_MainWindowRequests::busyRequestKeepsThePendingOne()
{
    WindowFixture& f = Shared();
    f.window.StatusLineRequest(statusLineWidget::KeyRead, 5);
    // Stands for a press made while another request runs. Its address 9 differs from the pending
    // 5, so overwriting either the request or the address would show.
    f.window.StatusLineRequest(statusLineWidget::AnotherRequestRunning, 9);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Планировщик занят / Уже выполняется другой запрос, подождите."});
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::KeyRead);
    QCOMPARE(f.window.State().pendingAddress, quint16(5));
    // The busy notice sends nothing: the single task is the key read.
    QCOMPARE(f.tasks.count(), 1);
}

void tst_MainWindowRequests::connectRefusalsLeaveTheStatusLineIdle_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("box");
    const QString tooOld = "Несовместимость версии / Операция недоступна в данной версии программы.";
    // The combined types are refused at 205 as well, a version above the one refused for the
    // panel, so their type decides.
    QTest::newRow("panel at 1.99") << 1 << 199 << tooOld;
    QTest::newRow("combined panel") << 3 << 205 << tooOld;
    QTest::newRow("combined console") << 6 << 205 << tooOld;
}

void tst_MainWindowRequests::connectRefusalsLeaveTheStatusLineIdle()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(QString, box);
    WindowFixture& f = Shared();
    AddDevice(f, panelAddress, quint16(type), quint16(version));
    QStringList order;
    // Context object for the lambdas below. The window outlives the case, so the connections have
    // to end with a local object, or later signals would write into a dead list. It is declared
    // after that list and therefore destroyed before it.
    QObject listening;
    connect(&f.window, &MainWindow::RequestForceDisableVpu, &listening, [&] { order << "master"; });
    connect(&f.window, &MainWindow::RequestDeclined, &listening, [&] { order << "declined"; });

    const Request request = PressConnect(f, panelAddress);
    QVERIFY(request != statusLineWidget::NoRequest && request != statusLineWidget::AnotherRequestRunning);
    QCOMPARE(WindowFixture::Boxes(), QStringList{box});
    // The other master is switched off before the version is judged, so this happens even for a
    // connect that is then refused.
    QCOMPARE(order, (QStringList{"master", "declined"}));
    // Task 1 is what the window falls back to when a request has ended, here at address 0 because
    // no device is connected.
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    QVERIFY(f.handedOver.isEmpty());
    // The status line was told and takes the next press as a request of its own.
    QCOMPARE(PressConnect(f, panelAddress), request);
}

void tst_MainWindowRequests::connectTakesTheStatusLinePassword()
{
    WindowFixture& f = Shared();
    // Version 150 is below the 199 refused for a panel of type 1, yet a device of type 7 connects:
    // that limit does not hold for it.
    AddDevice(f, panelAddress, 7, 150);
    UsePassword(f, "432187");
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::ConnectK35);
    QCOMPARE(f.handedOver.size(), 1);
    QCOMPARE(f.handedOver[0].GetPassword(), QString("432187"));
    // The password is known when the configuration is handed over, so no box opens.
    QVERIFY(!f.handedOver[0].IsPasswordPending());
    QCOMPARE(f.handedOver[0].GetAddress(), panelAddress);
    QCOMPARE(f.handedOver[0].GetDeviceType(), int(deviceConfiguration::K35Panel));
    QVERIFY(WindowFixture::Boxes().isEmpty());
    QCOMPARE(f.LastTask(), qMakePair(5, int(panelAddress)));
}

void tst_MainWindowRequests::connectWithoutPasswordAsksForIt()
{
    WindowFixture& f = Shared();
    AddDevice(f, panelAddress, 1, 203);
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::ConnectFirePanel);
    QCOMPARE(f.handedOver.size(), 1);
    // The connect task goes out at once, without waiting for the box. The configuration handed
    // over is marked as still lacking its password, and the user's entry follows later.
    QVERIFY(f.handedOver[0].IsPasswordPending());
    QVERIFY(WindowFixture::FindBox("Авторизация"));
    QCOMPARE(f.LastTask(), qMakePair(5, int(panelAddress)));
}

void tst_MainWindowRequests::writeGuardCheck_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("box");
    const QString unknown = "Запрос отменен / Не получены данные о состоянии прибора.";
    // The checks come in a fixed order. Missing guard data refuses the write whatever the other
    // two flags say, as the k35 row with guarded and open both true shows. With data at hand, a
    // write is refused when the device is on guard and its case is closed; on guard with the case
    // open, or off guard, it goes on.
    QTest::newRow("no guard data") << 17 << 2 << false << false << false << unknown;
    QTest::newRow("panel on guard, closed") << 17 << 2 << true << true << false
                                            << "Прибор на охране / Для записи конфигурации необходимо вскрыть прибор.";
    // Same decision as for a panel; the text differs because here the whole system is on guard and
    // the console's case is the one to open.
    QTest::newRow("console on guard, closed")
        << 18 << 5 << true << true << false << "Система на охране / Для записи конфигурации необходимо вскрыть корпус ВПУ.";
    QTest::newRow("k35 no guard data") << 38 << 7 << false << true << true << unknown;
    QTest::newRow("on guard, open") << 17 << 2 << true << true << true << QString();
    QTest::newRow("off guard") << 38 << 7 << true << false << false << QString();
}

void tst_MainWindowRequests::writeGuardCheck()
{
    QFETCH(int, request);
    QFETCH(int, type);
    QFETCH(bool, known);
    QFETCH(bool, guarded);
    QFETCH(bool, open);
    QFETCH(QString, box);
    WindowFixture& f = Shared();
    f.ReadFrom(type, panelAddress);
    // The three reports are given after ReadFrom(), so they are the state in force when the write
    // is requested.
    f.window.SerialGuardSettRecieved(known);
    f.window.SerialDevOnGuardChanged(guarded);
    f.window.SerialTamperStateChanged(open);
    f.window.StatusLineRequest(Request(request), panelAddress);
    // An empty text marks the rows where the write is let through to its confirmation.
    if (box.isEmpty()) {
        QVERIFY(WindowFixture::FindBox("Запись конфигурации устройства"));
        QCOMPARE(f.LastTask(), qMakePair(8, int(panelAddress)));
        QCOMPARE(f.handedOver.size(), 1);
        // Task 8 is already out while the confirmation is open; the configuration stays marked as
        // pending until the user accepts.
        QVERIFY(f.handedOver[0].IsPasswordPending());
    } else {
        QCOMPARE(WindowFixture::Boxes(), QStringList{box});
        QCOMPARE(f.declined.count(), 1);
        // After a refusal task 1 goes to address 0, although the panel read is at 3. A request
        // that completes returns to the device's own address instead, as keyAnswerWithoutKey()
        // shows.
        QCOMPARE(f.LastTask(), qMakePair(1, 0));
        QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    }
}

// The next device's write is checked on that device's own report, and no key read from this one
// stays behind.
void tst_MainWindowRequests::disconnectForgetsWhatTheDeviceReported()
{
    WindowFixture& f = Shared();
    f.ReadFrom(deviceConfiguration::FirePanel, panelAddress);
    // All three flags are set to true, so one that survived the disconnect would stand out against
    // the expected false.
    f.window.SerialGuardSettRecieved(true);
    f.window.SerialDevOnGuardChanged(true);
    f.window.SerialTamperStateChanged(true);
    f.window.SerialKeyArrayRecieved(QByteArray::fromHex("33a1b2c3d4e5f600"));

    // On the row of the connected device the connect button asks for a disconnect.
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::Disconnect);
    QCOMPARE(f.window.Mode(), int(MainWindow::ModeNone));
    const MainWindow::StateView state = f.window.State();
    QCOMPARE(QList<bool>({state.guardStateKnown, state.onGuard, state.tamperOpen}), QList<bool>({false, false, false}));
    QCOMPARE(state.keyFromDevice, QByteArray(8, '\0'));
}

void tst_MainWindowRequests::writeTakesTheReadPassword()
{
    WindowFixture& f = Shared();
    // The password given here is the one the device was read with; the write must hand over the
    // same one without the user typing it again.
    f.ReadFrom(deviceConfiguration::FirePanel, panelAddress, "987654");
    f.window.StatusLineRequest(statusLineWidget::WriteFirePanel, panelAddress);
    QCOMPARE(f.handedOver.size(), 1);
    QCOMPARE(f.handedOver[0].GetPassword(), QString("987654"));
}

void tst_MainWindowRequests::writeGoesOnlyToTheDeviceRead_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("readFrom");
    // The write below goes to address 3. In the first two rows the mode alone rules it out; in the
    // last a device is connected, but the configuration at hand was read from address 5.
    QTest::newRow("nothing connected") << 0 << 0xAAAA;
    QTest::newRow("offline") << 1 << 0xAAAA;
    QTest::newRow("another device read") << 2 << 5;
}

// Refused before anything is prepared or handed over: the working configuration stays as it is.
void tst_MainWindowRequests::writeGoesOnlyToTheDeviceRead()
{
    QFETCH(int, mode);
    QFETCH(int, readFrom);
    WindowFixture& f = Shared();
    f.ReadFrom(deviceConfiguration::FirePanel, quint16(readFrom));
    // Comes after ReadFrom(), so that the row's mode is the one in force when the write is
    // requested.
    f.SetMode(deviceConfiguration::FirePanel, mode);
    f.window.StatusLineRequest(statusLineWidget::WriteFirePanel, panelAddress);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция отменена / Операция невозможна."});
    QCOMPARE(f.handedOver.size(), 0);
    QCOMPARE(f.declined.count(), 1);
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
}

// The program knows no configuration of a combined console, even where one stands at the address read.
void tst_MainWindowRequests::combinedConsoleWriteIsUnavailable()
{
    WindowFixture& f = Shared();
    // Reads from address 0 and then writes to address 0, so the refusal cannot come from the check
    // that write and read address agree.
    f.ReadFrom(deviceConfiguration::FireConsole, 0);
    f.window.StatusLineRequest(statusLineWidget::WriteVpuCombined, 0);
    QCOMPARE(WindowFixture::Boxes(),
             QStringList{"Несовместимость версии / Операция недоступна в данной версии программы."});
    QCOMPARE(f.handedOver.size(), 0);
    QCOMPARE(f.declined.count(), 1);
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
}

void tst_MainWindowRequests::unbuiltFirmwareUpdateIsDeclined()
{
    WindowFixture& f = Shared();
    f.window.StatusLineRequest(statusLineWidget::FirmwareUpdate, panelAddress);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Ошибка сценария / Ошибка создания сценария при записи программы."});
    QCOMPARE(f.declined.count(), 1);
    // The signal carries the refused request, so a receiver can tell which one has ended.
    QCOMPARE(f.declined[0][0].value<Request>(), statusLineWidget::FirmwareUpdate);
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
}

void tst_MainWindowRequests::pageRequestsCheckLostDeviceThenBusy()
{
    WindowFixture& f = Shared();
    f.window.ConnectedDevLost();
    f.window.StatusLineRequest(statusLineWidget::JournalInfoRead, 0);
    // Both reasons to refuse hold now: the device is lost and the journal request is pending. The
    // single box about the lost connection shows which is looked at first. The journal request
    // itself came through StatusLineRequest() and was not held up by the loss.
    f.window.KeyLineRequest(keyLineWidget::KeyReadRequest);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Нет соединения / Потеряна связь с устройством, восстановите линию."});
    f.CloseBoxes();

    // With the connection back, the request still pending is the reason left.
    f.window.ConnectedDevRecover();
    f.window.ServiceWidgetRequest(serviceWidget::DeviceClockRead);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Планировщик занят / Уже выполняется другой запрос, подождите."});
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::JournalInfoRead);
    // Neither page request sent anything; the one task is that of the journal.
    QCOMPARE(f.tasks.count(), 1);
}

void tst_MainWindowRequests::pageRequestCountsOnTheStatusLine()
{
    WindowFixture& f = Shared();
    AddDevice(f, panelAddress, 1, 203);
    f.window.JournalWidgetRequest(journalWidget::JournalInfoRead);
    // The panel has been found but not connected, so the page's request goes to address 0.
    QCOMPARE(f.LastTask(), qMakePair(17, 0));
    // The request started on the page, yet the status line knows of it and turns the press away as
    // busy.
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::AnotherRequestRunning);
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::JournalInfoRead);
}

void tst_MainWindowRequests::calibrationResetByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<float>>("values");
    // The values in the order sent: three factors for Kxx, ZV40 and Akb, then their three offsets,
    // which are reset to 0 for both types. The type decides the factors alone.
    QTest::newRow("k35") << 7 << QList<float>{9.9f, 9.9f, 18.21f, 0, 0, 0};
    QTest::newRow("fire panel") << 1 << QList<float>{25.09f, 25.09f, 24.63f, 0, 0, 0};
}

void tst_MainWindowRequests::calibrationResetByType()
{
    QFETCH(int, type);
    QFETCH(QList<float>, values);
    WindowFixture& f = Shared();
    f.ReadFrom(type, panelAddress);
    QList<float> sent;
    QObject listening;
    // The signals share one signature, which lets them stand in one braced list. Their values are
    // gathered in a single list, so the comparison below checks the order of sending along with
    // the numbers.
    for (auto signal : {&MainWindow::RequestSetKxxK, &MainWindow::RequestSetZV40K, &MainWindow::RequestSetAkbK,
                        &MainWindow::RequestSetKxxOffset, &MainWindow::RequestSetZV40Offset, &MainWindow::RequestSetAkbOffset})
        connect(&f.window, signal, &listening, [&](float value) { sent << value; });
    f.window.ServiceWidgetRequest(serviceWidget::CalibrationReset);
    QCOMPARE(sent, values);
    QCOMPARE(f.LastTask(), qMakePair(14, int(panelAddress)));
}

void tst_MainWindowRequests::monitoringOffEndsConsoleMonitoring()
{
    WindowFixture& f = Shared();
    // A console whose only device is 7: the pages show it.
    f.window.Configuration().GetDeviceMask().setBit(7);
    // Follows the change of the device mask, so the pages are filled from a configuration that
    // already contains device 7.
    f.ReadFrom(deviceConfiguration::FireConsole, 0);
    f.window.MonitoringWidgetRequest(journalWidget::MonitoringOn);
    // Monitoring starts by releasing the console, with the same task 3 as a plain release.
    QCOMPARE(f.LastTask(), qMakePair(3, 0));
    // The first answer ends the release and starts task 20. The second belongs to the monitoring
    // itself and starts nothing, so two tasks have been sent in all.
    f.window.PortRequestAnswer(Host(), 0, 0);
    f.window.PortRequestAnswer(Host(), 0, 0);
    QCOMPARE(f.LastTask(), qMakePair(20, 0));
    QCOMPARE(f.tasks.count(), 2);
    QCOMPARE(f.window.ConnectedAddress(), quint16(1000));
    // Monitoring has no answer that ends it: the request stays pending until it is switched off or
    // the console is lost, and other requests are turned away as busy meanwhile.
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::VpuMonitoringUnblock);

    f.window.JournalWidgetRequest(journalWidget::JournalInfoRead);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Планировщик занят / Уже выполняется другой запрос, подождите."});

    QSignalSpy address(&f.window, &MainWindow::RequestChangeConnAddr);
    f.window.MonitoringWidgetRequest(journalWidget::MonitoringOff);
    // The window goes back to device 7, the one its pages show, and not to the console's address
    // 0.
    QCOMPARE(f.LastTask(), qMakePair(1, 7));
    QCOMPARE(address.last().at(0).toInt(), 7);
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    // isEnabledTo() looks no further up than the status line, so a disabled parent above it cannot
    // make the search box seem locked.
    QVERIFY(StatusLine(f)->findChild<QGroupBox*>("searchGpBx")->isEnabledTo(StatusLine(f)));
}

void tst_MainWindowRequests::consoleLostWhileMonitored()
{
    WindowFixture& f = Shared();
    f.window.MonitoringWidgetRequest(journalWidget::MonitoringOn);
    f.window.PortRequestAnswer(Host(), 0, 0);
    // The search is locked as soon as the release is answered, which makes the check after the
    // loss meaningful.
    QVERIFY(!StatusLine(f)->findChild<QGroupBox*>("searchGpBx")->isEnabledTo(StatusLine(f)));
    // Address 0 is the console. Its loss ends the monitoring by itself, with no need for the user
    // to switch it off.
    f.window.DeviceTimeout(0);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Потеря связи / Связь с ВПУ-К70 была потеряна."});
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    QCOMPARE(f.window.ConnectedAddress(), quint16(0));
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QVERIFY(StatusLine(f)->findChild<QGroupBox*>("searchGpBx")->isEnabledTo(StatusLine(f)));
}

void tst_MainWindowRequests::answerToUnknownTypeConnect_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("followUp");
    // followUp is the request expected to be pending after the answer, with 0 for none. Types 0
    // and 10 lie on either side of the known ones and must both be refused.
    QTest::newRow("security panel") << 2 << int(statusLineWidget::ConnectSecurityPanel);
    QTest::newRow("no type") << 0 << 0;
    QTest::newRow("beyond the types") << 10 << 0;
}

void tst_MainWindowRequests::answerToUnknownTypeConnect()
{
    QFETCH(int, type);
    QFETCH(int, followUp);
    WindowFixture& f = Shared();
    // No information answer is stored, so the connect has to ask for the device's type first.
    StatusLine(f)->DeviceFounded(panelAddress);
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::ConnectUnknownType);
    QSignalSpy stop(&f.window, &MainWindow::RequestStopTask);
    f.window.PortRequestAnswer(WindowFixture::InfoAnswer(panelAddress, quint16(type), 203), panelAddress, panelAddress);
    // The information task is stopped whether or not the type it brought is usable.
    QCOMPARE(stop.count(), 1);
    QCOMPARE(int(f.window.PendingRequest()), followUp);
    // A known type completes the first request and starts the proper connect within the same call,
    // so the follow-up is already pending at address 3.
    if (followUp != 0) {
        QCOMPARE(f.completed.count(), 1);
        QCOMPARE(f.LastTask(), qMakePair(5, int(panelAddress)));
        return;
    }
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция отменена / Операция невозможна."});
    // An unusable type counts as a refusal and not as a completed request, even though the device
    // did answer.
    QCOMPARE(f.completed.count(), 0);
    QCOMPARE(f.declined.count(), 1);
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QVERIFY(PressConnect(f, panelAddress) != statusLineWidget::AnotherRequestRunning);
}

void tst_MainWindowRequests::keyAnswerWithoutKey()
{
    WindowFixture& f = Shared();
    f.ReadFrom(deviceConfiguration::FirePanel, panelAddress);
    f.window.StatusLineRequest(statusLineWidget::KeyRead, panelAddress);
    f.window.SerialKeyArrayRecieved(QByteArray(8, '\0'));
    f.window.PortRequestAnswer(Host(), panelAddress, panelAddress);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Код ключа отсутствует / Поднесите ключ к считывающему устройству."});
    // The read counts as completed and not as declined: the device answered, there was just no key
    // at the reader.
    QCOMPARE(f.completed.count(), 1);
    QCOMPARE(f.LastTask(), qMakePair(1, int(panelAddress)));
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);

    f.window.StatusLineRequest(statusLineWidget::KeyRead, panelAddress);
    // Seven bytes come in and eight are kept: the missing last one is filled with 00.
    f.window.SerialKeyArrayRecieved(QByteArray::fromHex("33a1b2c3d4e5f6"));
    QCOMPARE(f.window.State().keyFromDevice, QByteArray::fromHex("33a1b2c3d4e5f600"));
    // The box of the first read is still open; closing it lets the check below see new boxes
    // alone.
    f.CloseBoxes();
    f.window.PortRequestAnswer(Host(), panelAddress, panelAddress);
    QVERIFY(WindowFixture::Boxes().isEmpty());

    // Ten bytes come in and the first eight are kept, so 09 and 0a are dropped.
    f.window.SerialKeyArrayRecieved(QByteArray::fromHex("0102030405060708090a"));
    QCOMPARE(f.window.State().keyFromDevice, QByteArray::fromHex("0102030405060708"));
}

void tst_MainWindowRequests::keyAnswerText()
{
    // Seven bytes are shown as two digits and a space each, 7 * 3 = 21 characters with the
    // trailing space; an eighth byte is left out. Fewer than seven bytes give an empty text.
    QCOMPARE(MainWindow::KeyAnswerText(QByteArray::fromHex("33a1b2c3d4e5f600")), QString("33 A1 B2 C3 D4 E5 F6 "));
    QCOMPARE(MainWindow::KeyAnswerText(QByteArray::fromHex("01020304050607")).size(), 21);
    QVERIFY(MainWindow::KeyAnswerText(QByteArray::fromHex("010203040506")).isEmpty());
}

void tst_MainWindowRequests::timeOutEndsThePendingRequest()
{
    WindowFixture& f = Shared();
    AddDevice(f, panelAddress, 1, 203);
    f.window.JournalWidgetRequest(journalWidget::JournalRead);
    QSignalSpy stop(&f.window, &MainWindow::RequestStopTask);
    // Invokes the status line's timeout handler directly, so the case need not wait for the real
    // interval.
    QMetaObject::invokeMethod(StatusLine(f), "RequestTOHandler");
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Таймаут запроса / Превышен интервал ожидания ответа на запрос."});
    QCOMPARE(stop.count(), 1);
    // The timeout comes from the status line itself, which therefore is not sent a refusal as in
    // the other cases.
    QCOMPARE(f.declined.count(), 0);
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    // The next request works.
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::ConnectFirePanel);
}

void tst_MainWindowRequests::disconnectEndsThePendingRequest()
{
    WindowFixture& f = Shared();
    f.ReadFrom(deviceConfiguration::FirePanel, panelAddress);
    f.window.KeyLineRequest(keyLineWidget::KeyReadRequest);
    QCOMPARE(f.LastTask(), qMakePair(7, int(panelAddress)));
    QSignalSpy stop(&f.window, &MainWindow::RequestStopTask);
    // The disconnect arrives while the key read is still waiting, so the read has to be declined
    // and its task stopped before the window can return to task 1.
    StatusLine(f)->ExternalDisconnect(panelAddress);
    QCOMPARE(f.declined.count(), 1);
    // The key page's request runs under the status line's own KeyRead, and that is the name the
    // refusal carries.
    QCOMPARE(f.declined[0][0].value<Request>(), statusLineWidget::KeyRead);
    QCOMPARE(stop.count(), 1);
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    QVERIFY(!f.window.findChild<QPushButton*>("offlineBtn")->isEnabled());
}

void tst_MainWindowRequests::lostDeviceEndsAConnect()
{
    WindowFixture& f = Shared();
    AddDevice(f, panelAddress, 1, 203);
    PressConnect(f, panelAddress);
    // Removes the password box of the connect, so that the list below holds the notice of the loss
    // alone.
    f.CloseBoxes();
    // The silent address is the one being connected, so the loss ends the request with a refusal,
    // in contrast to lostDeviceTexts().
    f.window.DeviceTimeout(panelAddress);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Соединение прервано / Потеряна связь с устройством."});
    QCOMPARE(f.declined.count(), 1);
    QCOMPARE(f.LastTask(), qMakePair(1, 0));
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::NoRequest);
    QCOMPARE(PressConnect(f, panelAddress), statusLineWidget::ConnectFirePanel);
}

void tst_MainWindowRequests::lostDeviceTexts_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("box");
    // Address 0 is named as the console, without a number; for another address the number is put
    // into the text.
    QTest::newRow("console") << 0 << "Потеря связи / Связь с ВПУ-К70 была потеряна.";
    QTest::newRow("device") << 12 << "Потеря связи / Связь с прибором 12 была потеряна.";
}

void tst_MainWindowRequests::lostDeviceTexts()
{
    QFETCH(int, address);
    QFETCH(QString, box);
    WindowFixture& f = Shared();
    // Another device's silence leaves a running connect alone.
    AddDevice(f, panelAddress, 1, 203);
    PressConnect(f, panelAddress);
    f.CloseBoxes();
    // The connect runs at address 3 while 0 or 12 falls silent: a notice appears, nothing is
    // declined and the connect stays pending.
    f.window.DeviceTimeout(ushort(address));
    QCOMPARE(WindowFixture::Boxes(), QStringList{box});
    QCOMPARE(f.declined.count(), 0);
    QCOMPARE(f.window.PendingRequest(), statusLineWidget::ConnectFirePanel);
}

void tst_MainWindowRequests::boxOfAnEndedRequestDoesNothing()
{
    WindowFixture& f = Shared();
    AddDevice(f, panelAddress, 1, 203);
    PressConnect(f, panelAddress);
    MessageBox* password = WindowFixture::FindBox("Авторизация");
    QVERIFY(password);
    f.window.DeviceTimeout(panelAddress);
    // The window has let go of the box, but the object must still exist, since it is accepted
    // further down.
    QVERIFY(!f.window.State().openBoxes.contains(password));
    // Counted after the loss and not before, because ending the connect sends a task of its own.
    const int handed = f.handedOver.size();
    const int tasks = f.tasks.size();
    // A late answer to the dead request: it must neither hand over the password nor start a task.
    WindowFixture::Accept(password, "123456");
    QCOMPARE(f.handedOver.size(), handed);
    QCOMPARE(f.tasks.size(), tasks);
    // The one refusal is that of the loss; accepting the box adds no second.
    QCOMPARE(f.declined.count(), 1);
}

WINDOW_TEST_MAIN(tst_MainWindowRequests)
#include "tst_MainWindowRequests.moc"
