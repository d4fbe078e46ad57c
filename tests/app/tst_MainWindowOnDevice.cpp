/*
 * Plays whole exchanges between the window and DeviceEmulator, then compares the two sides as
 * DeviceContent snapshots. A case first adds its emulated device, then opens the line and waits
 * until the scan has found the address; pressing a row's button before that would have no device
 * to act on. From there the message boxes steer the flow: a box is awaited, checked, and accepted
 * to let the request go on. Reset() in cleanup() brings the shared window and emulator back, and a
 * difference it reports fails the case that left it.
 */
#include "FreshWindow.h"
#include "WindowOnDevice.h"

namespace {

// The block after a write lasts 10 s, so this leaves 2 s to spare.
constexpr int blockWaitMs = 12000;
// As long as a scan round, so the bus scan goes on over the addresses while the confirmation stays
// open.
constexpr int confirmationOpenMs = 10000;
// One round of the bus scan over every address.
constexpr int scanRoundMs = 10000;
const QString resultHeader = "Операция завершена";

// Gives the names of the parts that differ, so an empty list means a match. Callers compare it
// with QStringList() and not through isEmpty(), which makes a failure show the list itself.
QStringList Differences(const DeviceContent& window, const EmulatedDevice& device)
{
    // A configuration write never carries the master key.
    QStringList differences = window.DifferencesFrom(DeviceContent::Of(device));
    differences.removeAll(QStringLiteral("master key"));
    return differences;
}

}

// The window on the engine and emulated devices: connecting, reading, writing and updating.
class tst_MainWindowOnDevice : public QObject
{
    Q_OBJECT

    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

private:
    // Counts over the whole log. Finding the device has already polled its address, so a caller
    // has to compare two counts taken at different times; a count above zero proves nothing about
    // the scan now.
    static int PresencePollsTo(const DeviceEmulator& emulator, quint16 address)
    {
        int polls = 0;
        for (const DeviceEmulator::Request& request : emulator.Log())
            if (request.frame.command == ScenarioCommand::PresenceCheck && request.frame.address == address)
                ++polls;
        return polls;
    }

    // A found bootloader, connected, with a firmware image on the service page.
    static void ConnectBootloader(WindowOnDevice& w, bool withImage)
    {
        // A failed QVERIFY returns from this helper alone: the calling case is recorded as failed
        // but runs on.
        QVERIFY(w.Found(panelAddress));
        QVERIFY(w.ConnectTo(panelAddress));
        // No reset unloads an image a case before chose: none is none here.
        w.f.window.findChild<serviceWidget*>("serviceTable")->firmwareImage = withImage ? Image(3) : FirmwareImage();
    }

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void connectAfterARefusedPassword();
    void refusalsLeaveTheScanRunning_data();
    void refusalsLeaveTheScanRunning();
    void panelWriteAndReadBack();
    void consoleWriteAndReadBack();
    void guardRefusesAWrite();
    void firmwareUpdateAfterAWaitingConfirmation();
    void firmwareDeviceErrorShowsItsText();
    void firmwareBuildFailureLeavesTheStatusLineIdle();
};

// The status line's password is refused; the one typed into the password box is taken.
void tst_MainWindowOnDevice::connectAfterARefusedPassword()
{
    WindowOnDevice& w = shared.Take();
    // The returned reference is the live device, so the comparison at the end sees its state at
    // that moment.
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));

    // A password other than devicePassword, so that the device refuses it and the window has to
    // ask through its own box.
    w.UsePassword("111111");
    w.Press("GetConnect", panelAddress);
    MessageBox* password = w.WaitForBox("Авторизация");
    QVERIFY(password);
    WindowFixture::Accept(password, devicePassword);
    MessageBox* result = w.WaitForBox("Соединение установлено");
    QVERIFY(result);
    WindowFixture::Accept(result);

    // workMode is 2 while a device is connected and 0 when nothing is.
    QCOMPARE(w.f.window.State().workMode, 2);
    QCOMPARE(w.f.window.State().connectedType, deviceConfiguration::FirePanel);
    QCOMPARE(w.f.window.State().connectedAddress, panelAddress);
    QCOMPARE(w.f.window.State().pendingRequest, statusLineWidget::NoRequest);
    // 1 and 203 are the device type and its version in hundredths, so a panel at 2.03.
    QCOMPARE(Differences(w.ReadContent(1, 203), device), QStringList());
}

void tst_MainWindowOnDevice::refusalsLeaveTheScanRunning_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("header");
    // 199 is version 1.99. The two combined devices report 205, newer than the 203 accepted from a
    // panel, so there it is the type that is refused and not the age.
    QTest::newRow("version 1.99") << 1 << 199 << "Несовместимость версии";
    QTest::newRow("combined panel") << 3 << 205 << "Несовместимость версии";
    QTest::newRow("combined console") << 6 << 205 << "Несовместимость версии";
}

void tst_MainWindowOnDevice::refusalsLeaveTheScanRunning()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(QString, header);
    WindowOnDevice& w = shared.Take();
    w.AddDevice(panelAddress, type, version);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    w.UsePassword(devicePassword);
    w.Press("GetConnect", panelAddress);
    QVERIFY(w.WaitForBox(header));
    w.f.CloseBoxes();

    // Taken after the refusal, so that any higher count must come from a poll made since: the scan
    // went on once the connect had been turned down.
    const int polls = PresencePollsTo(w.emulator, panelAddress);
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, PresencePollsTo(w.emulator, panelAddress) > polls, scanRoundMs);
    const statusLineWidget::RequestType again = w.NextPress("GetConnect", panelAddress);
    // AnotherRequestRunning would mean that the status line still waits for the refused connect,
    // NoRequest that the press asked for nothing.
    QVERIFY(again != statusLineWidget::AnotherRequestRunning && again != statusLineWidget::NoRequest);
    // The second press has to run the full course to the same refusal.
    QVERIFY(WindowFixture::FindBox(header));
}

// The device restarts under the result box and is blocked for 10 s; read back, it holds what was written.
void tst_MainWindowOnDevice::panelWriteAndReadBack()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(panelAddress, 1, 203);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));

    deviceConfiguration* main = w.Configuration().GetMainConfiguration();
    FillDevice(*main, 1, 99);
    FillKeys(*w.Configuration().GetKeySettings(), 5);
    // The write carries the address-loop mode that the map's own state decides.
    main->GetExpanded()->SetAddrZoneMode(main->GetAddrZones()->IsEnabled() ? 1 : 0);
    // Taken after the last edit and before the write. It is the measure for the device later, when
    // the window is no longer connected.
    const DeviceContent written = w.Content(1, 203);
    // On the row of a connected device this press asks for a write of the configuration.
    QCOMPARE(w.NextPress("GetInfo", panelAddress), statusLineWidget::WriteFirePanel);
    MessageBox* confirmation = WindowFixture::FindBox("Запись конфигурации устройства");
    QVERIFY(confirmation);
    WindowFixture::Accept(confirmation);
    QVERIFY(w.WaitForBox(resultHeader));

    // Silent while it restarts: that ends nothing.
    w.f.window.DeviceTimeout(panelAddress);
    QVERIFY(!WindowFixture::FindBox("Соединение прервано"));
    // The write stays pending for as long as its result box is open, which is why the timeout
    // above is not taken for a lost device.
    QCOMPARE(w.f.window.State().pendingRequest, statusLineWidget::WriteFirePanel);
    // Accepting the result ends the request and the connection together: workMode falls from 2 to
    // 0.
    WindowFixture::Accept(WindowFixture::FindBox(resultHeader));
    QCOMPARE(w.f.window.State().workMode, 0);
    QCOMPARE(w.f.window.State().pendingRequest, statusLineWidget::NoRequest);
    QCOMPARE(Differences(written, device), QStringList());

    w.f.CloseBoxes();
    // Still inside the block, so the connect is put off with a request to wait.
    w.Press("GetConnect", panelAddress);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция отменена / Пожалуйста, подождите."});
    w.f.CloseBoxes();
    // Lets the block run out; the same connect then has to succeed.
    w.Pass(blockWaitMs);
    QVERIFY(w.ConnectTo(panelAddress));
    QCOMPARE(Differences(w.ReadContent(1, 203), device), QStringList());
}

void tst_MainWindowOnDevice::consoleWriteAndReadBack()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(consoleAddress, 4, 201);
    // The device starts with a known console configuration, so the first read has real content to
    // bring back.
    DeviceContent::OfConsole(SmallConsole(4), 4, 201).LoadInto(device);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    // Proves that window and device agree before the edit; without it a later difference could
    // come from the read.
    QCOMPARE(Differences(w.ReadContent(4, 201), device), QStringList());

    deviceConfiguration* slot = w.Configuration().GetDevice(3);
    // The slot keeps its own type, so the edit changes the device's settings but not the kind of
    // device.
    FillDevice(*slot, slot->GetType(), 55);
    const DeviceContent written = w.Content(4, 201);
    // The device as it was before the write, against which the edit is shown to have changed
    // something.
    const DeviceContent before = DeviceContent::Of(device);
    QCOMPARE(w.NextPress("GetInfo", consoleAddress), statusLineWidget::WriteVpu);
    WindowFixture::Accept(WindowFixture::FindBox("Запись конфигурации устройства"));
    MessageBox* result = w.WaitForBox(resultHeader);
    QVERIFY(result);
    WindowFixture::Accept(result);
    // The device holds what the write carried: the edited device, the rules and lists it kept.
    QCOMPARE(Differences(w.ReadContent(4, 201), device), QStringList());
    // A block is found by its item type and the device number, here 3, the slot edited above.
    const EmulatedDevice::BlockKey editedLoops{ItemTypes::loopConfig, 3};
    // Guards the next comparison: had the edit left the loops as they were, it would pass without
    // anything having been written.
    QVERIFY(before.blocks.value(editedLoops) != written.blocks.value(editedLoops));
    QCOMPARE(DeviceContent::Of(device).blocks.value(editedLoops), written.blocks.value(editedLoops));
}

void tst_MainWindowOnDevice::guardRefusesAWrite()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(panelAddress, 2, 203);
    // What the device reports when polled. With these bytes the window comes to onGuard with the
    // case closed; changing item 46 to 0100 further down is what brings tamperOpen.
    device.presenceItems[41] = QByteArray::fromHex("0100000000000000");
    device.presenceItems[46] = QByteArray(2, '\0');
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    // The guard state arrives with the device's reports, some time after the connect. A write
    // pressed earlier could be refused for lack of that state instead of for the guard.
    ENGINE_TRY_VERIFY(w.run, w.f.window.State().guardStateKnown && w.f.window.State().onGuard);
    QCOMPARE(w.NextPress("GetInfo", panelAddress), statusLineWidget::WriteSecurityPanel);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Прибор на охране / Для записи конфигурации необходимо вскрыть прибор."});

    // With the case open the write goes on to its confirmation.
    w.f.CloseBoxes();
    // Changed on the running device, so the window learns of it from a later report and has to be
    // waited for.
    device.presenceItems[46] = QByteArray::fromHex("0100");
    ENGINE_TRY_VERIFY(w.run, w.f.window.State().tamperOpen);
    QCOMPARE(w.NextPress("GetInfo", panelAddress), statusLineWidget::WriteSecurityPanel);
    QVERIFY(WindowFixture::FindBox("Запись конфигурации устройства"));
}

// The bootloader keeps answering the scan while the confirmation waits.
void tst_MainWindowOnDevice::firmwareUpdateAfterAWaitingConfirmation()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(panelAddress, 8, 200);
    w.Open();
    ConnectBootloader(w, true);
    w.f.window.ServiceWidgetRequest(serviceWidget::BootloaderFirmwareUpdate);
    MessageBox* confirmation = WindowFixture::FindBox("Обновление ПО устройства");
    QVERIFY(confirmation);
    // Time passes with the box unanswered. The connection must outlast it, or accepting the box
    // would start an update on a lost device.
    w.Pass(confirmationOpenMs);
    QVERIFY(!WindowFixture::FindBox("Соединение прервано"));
    WindowFixture::Accept(confirmation);
    MessageBox* result = w.WaitForBox(resultHeader);
    QVERIFY(result);
    QCOMPARE(WindowFixture::BoxText(result), resultHeader + " / Обновление ПО завершено успешно.");
    QVERIFY(device.firmwareComplete);
    // Image(3) is built again here, so the comparison relies on equal arguments giving equal
    // images.
    QCOMPARE(device.firmwarePayload, Image(3).payload);
}

void tst_MainWindowOnDevice::firmwareDeviceErrorShowsItsText()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(panelAddress, 8, 200);
    // Set before the line opens, so the device answers the update with a failure from the start.
    device.firmwareStatus = 5;
    w.Open();
    ConnectBootloader(w, true);
    // Attached after connecting, so the single count below belongs to the update alone.
    QSignalSpy declined(&w.f.window, &MainWindow::RequestDeclined);
    w.f.window.ServiceWidgetRequest(serviceWidget::BootloaderFirmwareUpdate);
    WindowFixture::Accept(WindowFixture::FindBox("Обновление ПО устройства"));
    MessageBox* error = w.WaitForBox("Обновление прервано");
    QVERIFY(error);
    QCOMPARE(WindowFixture::BoxText(error), QString("Обновление прервано / Устройство сообщило о критической ошибке."));
    QCOMPARE(declined.count(), 1);
    QCOMPARE(w.f.window.State().pendingRequest, statusLineWidget::NoRequest);
}

void tst_MainWindowOnDevice::firmwareBuildFailureLeavesTheStatusLineIdle()
{
    WindowOnDevice& w = shared.Take();
    w.AddDevice(panelAddress, 8, 200);
    w.Open();
    // Without an image the update cannot be built, so the request fails at once, before any
    // confirmation is shown.
    ConnectBootloader(w, false);
    w.f.window.ServiceWidgetRequest(serviceWidget::BootloaderFirmwareUpdate);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Ошибка сценария / Ошибка создания сценария при записи программы."});
    QCOMPARE(w.f.window.State().pendingRequest, statusLineWidget::NoRequest);
    // Had the failed update stayed pending on the status line, this press would be turned away as
    // busy.
    QVERIFY(w.NextPress("GetInfo", panelAddress) != statusLineWidget::AnotherRequestRunning);
}

WINDOW_TEST_MAIN(tst_MainWindowOnDevice)
#include "tst_MainWindowOnDevice.moc"
