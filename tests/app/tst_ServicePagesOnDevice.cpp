#include "FreshWindow.h"
#include "WindowOnDevice.h"

#include "../service/FirmwareFiles.h"

#include "ConsoleMaster.h"
#include "EmulatedConsole.h"
#include "EmulatedJournal.h"
#include "RequestCount.h"

#include "journal/journalWidget.h"
#include "model/ByteWriter.h"
#include "protocol/AnswerTimeout.h"
#include "protocol/ItemTypes.h"
#include "service/serviceWidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <utility>

namespace {

const QString resultHeader = "Операция завершена";
constexpr int consoleVersion = 201;
constexpr quint16 otherAddress = 5;
// How long the window takes over each answer when it is busy.
constexpr int busyWindowMs = 40;
// Past the longest answer wait of the engine.
constexpr int lateAnswerMs = 2 * AnswerTimeout::maximumMs;
constexpr int consoleReplyMs = 5000;
// Bits of the program's command word to a monitoring console.
constexpr quint16 dirToManualBit = 0x0001;
constexpr quint16 dirToAutoBit = 0x0100;

} // namespace

// The service and monitoring pages in the window, joined to the engine, on emulated devices.
class tst_ServicePagesOnDevice : public QObject
{
    Q_OBJECT

    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

private:
    static serviceWidget* Page(WindowOnDevice& w) { return w.f.window.findChild<serviceWidget*>("serviceTable"); }

    // The page's file dialog answers with a firmware file for that type, written here.
    void ChooseFile(WindowOnDevice& w, quint16 targetType)
    {
        file = FirmwareFiles::Build(targetType, 201, 130);
        ServiceSeams seams = ServiceSeams::System();
        const QString path = FirmwareFiles::Write(dir.filePath("device.kxxfirm"), file);
        seams.openName = [path](QWidget*, const QString&, const QString&) { return path; };
        Page(w)->SetSeams(seams);
    }

    void UpdateFromFile(WindowOnDevice& w)
    {
        QVERIFY(QMetaObject::invokeMethod(Page(w), "OpenFirmwareFile"));
        QCOMPARE(Page(w)->GetFirmwareImage().parsed, quint8(1));
        QVERIFY(QMetaObject::invokeMethod(Page(w), "UpdateFromFileReq"));
        MessageBox* confirmation = WindowFixture::FindBox("Обновление ПО устройства");
        QVERIFY(confirmation);
        WindowFixture::Accept(confirmation);
        MessageBox* result = w.WaitForBox(resultHeader);
        QVERIFY(result);
        QCOMPARE(WindowFixture::BoxText(result), resultHeader + " / Обновление ПО завершено успешно.");
    }

    // One monitoring poll of the console, answering the commands in answerWord; the command word of
    // the program's reply to it.
    static quint16 PollOnce(WindowOnDevice& w, EmulatedConsole& console, std::optional<quint16> answerWord = {})
    {
        const int before = w.emulator.Log().size();
        console.PollMonitoring(answerWord);
        if (!QTest::qWaitFor([&] { return w.emulator.Log().size() > before; }, consoleReplyMs))
            return 0xFFFF;
        return console.CommandWord();
    }

    // The console polls until the program's reply carries that command word.
    static bool ConsoleIsAsked(WindowOnDevice& w, EmulatedConsole& console, quint16 word)
    {
        return QTest::qWaitFor([&] { return PollOnce(w, console) == word; }, WindowOnDevice::scanWaitMs);
    }

    static bool ConsoleReleased(const WindowOnDevice& w)
    {
        for (const DeviceEmulator::Request& request : w.emulator.Log())
            if (request.frame.command == ScenarioCommand::Restart && request.frame.address == consoleAddress)
                return true;
        return false;
    }

    // Reads the clock, lets ten seconds and a tick of the page's clock pass and sets it: the page's
    // clock runs on from what was read.
    static void ReadAndSyncClock(WindowOnDevice& w, EmulatedDevice& device)
    {
        device.clock = DateTimeToDeviceTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        w.f.CloseBoxes();
        QVERIFY(Page(w)->findChild<QGroupBox*>("serviceGpBx")->isEnabled());
        Page(w)->findChild<QPushButton*>("getDateTimeBtn")->click();
        MessageBox* box = w.WaitForBox("Операция выполнена");
        QVERIFY(box);
        QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Дата и время устройства: 04.03.2026 05:06:07"));
        w.f.CloseBoxes();
        w.Pass(10100);
        QCOMPARE(Page(w)->findChild<QLineEdit*>("devTimeTxtBx")->text(), QString("05:06:17"));

        Page(w)->findChild<QPushButton*>("syncDateTimeBtn")->click();
        box = w.WaitForBox("Операция выполнена");
        QVERIFY(box);
        QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Дата и время устройства синхронизировано."));
        QVERIFY(qAbs(qint64(device.clock) - qint64(DateTimeToDeviceTime(QDateTime::currentDateTime()))) < 5);
        QCOMPARE(Page(w)->findChild<QLineEdit*>("devDateTxtBx")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        w.f.CloseBoxes();
    }

    // A fire panel whose presence answers carry its measurements: the first loop input reads 400 in
    // a full-size answer, under the factory calibration.
    static EmulatedDevice& AddMeasuredPanel(WindowOnDevice& w)
    {
        EmulatedDevice& panel = w.AddFilledPanel(panelAddress);
        QByteArray state;
        ByteWriter(state).U16(400);
        state.append(70 - state.size(), '\0');
        QByteArray calibration;
        ByteWriter writer(calibration);
        for (float value : {25.09f, 25.09f, 24.63f, 0.0f, 0.0f, 0.0f})
            writer.U32(FloatToBits(value));
        panel.presenceItems.insert(ItemTypes::serviceState, state);
        panel.presenceItems.insert(ItemTypes::calibration, calibration);
        return panel;
    }

    // The connected device's row button disconnects it.
    static void Disconnect(WindowOnDevice& w, quint16 address)
    {
        w.Press("GetConnect", address);
        QCOMPARE(w.WorkMode(), 0);
    }

    // Requests of that command the emulator received.
    static int Received(const WindowOnDevice& w, quint16 command)
    {
        int count = 0;
        for (const DeviceEmulator::Request& request : w.emulator.Log())
            count += request.frame.command == command ? 1 : 0;
        return count;
    }

    QTemporaryDir dir;
    QByteArray file;

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void clockReadAndSync();
    void clockAfterABootloader();
    void pageShowsOnlyTheSecondDevice();
    void rowFollowsATypeChange_data();
    void rowFollowsATypeChange();
    void requestsOncePerPress_data();
    void requestsOncePerPress();
    void firmwareTooLongForTheUpdate();
    void firmwareOfABootloader();
    void firmwareOfARunningDevice();
    void consoleMonitoringCommands();
    void consoleMonitoringOnItsLine();
    void stateTableFollowsThePoll();
};

void tst_ServicePagesOnDevice::clockReadAndSync()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    ReadAndSyncClock(w, device);
}

// A bootloader leaves the page without a clock; the panel bound after it has one.
void tst_ServicePagesOnDevice::clockAfterABootloader()
{
    WindowOnDevice& w = shared.Take();
    w.AddDevice(panelAddress, deviceConfiguration::PanelBootloader, 200);
    EmulatedDevice& panel = w.AddFilledPanel(otherAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.Found(otherAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    QVERIFY(!Page(w)->findChild<QGroupBox*>("serviceGpBx")->isEnabled());
    Disconnect(w, panelAddress);
    QVERIFY(w.ConnectTo(otherAddress));
    ReadAndSyncClock(w, panel);
}

// The page shows a panel's measurements and modules; bound to a console next, it shows none of them.
void tst_ServicePagesOnDevice::pageShowsOnlyTheSecondDevice()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& panel = AddMeasuredPanel(w);
    // A GSM modem of version 2.3 with a level of 75 %, in the short form that shows one label.
    panel.stateItems.insert(67, QByteArray::fromHex("0300cb004b00"));
    w.AddDevice(consoleAddress, deviceConfiguration::FireConsole, consoleVersion);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    auto* table = Page(w)->findChild<QTableWidget*>("serviceTable");
    auto* module1 = Page(w)->findChild<QLabel*>("module1Label");
    auto* module2 = Page(w)->findChild<QLabel*>("module2Label");
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, table->item(3, 1)->text(), QString::number(int(400 * 25.09f)), WindowOnDevice::scanWaitMs);
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, module1->text(), QString("GSM. Версия: 2.3."), WindowOnDevice::scanWaitMs);
    QVERIFY(module2->isHidden());

    Disconnect(w, panelAddress);
    QVERIFY(w.ConnectTo(consoleAddress));
    w.f.CloseBoxes();
    w.Pass(WindowOnDevice::scanWaitMs);
    for (int row : {serviceWidget::akbRow, serviceWidget::firstLoopRow}) {
        QCOMPARE(table->item(row, 1)->text(), QString("0"));
        QCOMPARE(table->item(row, 2)->text(), QString("0"));
        QCOMPARE(table->item(row, 3)->text(), QString("Ожидание"));
    }
    QCOMPARE(module1->text(), QString("1) Ожидание информации."));
    QVERIFY(!module2->isHidden());
    QCOMPARE(module2->text(), QString("2) Ожидание информации."));
}

void tst_ServicePagesOnDevice::rowFollowsATypeChange_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("request");
    QTest::newRow("bootloader back to its program") << int(panelAddress) << int(deviceConfiguration::PanelBootloader)
                                                    << int(deviceConfiguration::FirePanel) << "Тип: ППКПиУ. "
                                                    << int(statusLineWidget::ConnectFirePanel);
    QTest::newRow("console of another type") << int(consoleAddress) << int(deviceConfiguration::FireConsole)
                                             << int(deviceConfiguration::SecurityConsole) << "Тип: ВПУ-К70/700 (О). "
                                             << int(statusLineWidget::ConnectVpuSecurity);
}

// A device that comes back as another type under the link: its row shows the new type, the
// connection to the old one ends, and connecting again reads it as what it is now.
void tst_ServicePagesOnDevice::rowFollowsATypeChange()
{
    QFETCH(int, address);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, caption);
    QFETCH(int, request);
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(quint16(address), from, consoleVersion);
    w.Open();
    QVERIFY(w.Found(quint16(address)));
    QVERIFY(w.ConnectTo(quint16(address)));
    w.f.CloseBoxes();

    device.type = quint16(to);
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, w.StatusLine()->GetRowText(quint16(address)).contains(caption), WindowOnDevice::scanWaitMs);
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, w.WorkMode(), 0, WindowOnDevice::scanWaitMs);
    w.f.CloseBoxes();

    QSignalSpy requests(w.StatusLine(), &statusLineWidget::RequestToPort);
    QVERIFY(w.ConnectTo(quint16(address)));
    QCOMPARE(requests.first().at(0).value<statusLineWidget::RequestType>(), statusLineWidget::RequestType(request));
    QCOMPARE(int(w.f.window.State().connectedType), to);
}

void tst_ServicePagesOnDevice::requestsOncePerPress_data()
{
    QTest::addColumn<bool>("late");
    QTest::newRow("quick device") << false;
    // As on a loaded machine: the engine sends the request again, and takes one answer.
    QTest::newRow("first answers after the engine's wait") << true;
}

// Each press sends its request once, also when the window is busy while a quick device answers:
// on real sockets and the real clock, the window takes a while over each answer.
void tst_ServicePagesOnDevice::requestsOncePerPress()
{
    QFETCH(bool, late);
    // On real sockets and the real clock: a window of its own.
    WindowOnDevice w(false, true);
    const QList<quint16> pressed{ScenarioCommand::ReadTime, ScenarioCommand::WriteTime, ScenarioCommand::ReadJournalAddresses};
    for (quint16 command : pressed) {
        const DeviceEmulator::CommandHandler plain = w.emulator.Handler(command);
        if (late)
            w.emulator.SetHandler(command, [plain, held = std::make_shared<bool>(false)](EmulatedDevice& device, const EmulatorFrame& request) {
                if (!std::exchange(*held, true))
                    QThread::msleep(lateAnswerMs);
                return plain ? plain(device, request) : DeviceEmulator::AnswerItems(QList<EmulatorItem>());
            });
    }
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    device.journal.Place(0x1000, 0x1000 + 100 * EmulatedJournal::recordSize);
    for (int i = 0; i < 5; ++i)
        device.journal.Add(quint16(13 + i), quint32(86400 * 7000 + i), 0);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    QObject::connect(w.run.engine, &SerialPortK70::LostPercent, &w.f.window, [] { QThread::msleep(busyWindowMs); });

    Page(w)->findChild<QPushButton*>("getDateTimeBtn")->click();
    QVERIFY(w.WaitForBox("Операция выполнена"));
    w.f.CloseBoxes();
    Page(w)->findChild<QPushButton*>("syncDateTimeBtn")->click();
    QVERIFY(w.WaitForBox("Операция выполнена"));
    w.f.CloseBoxes();
    auto* journal = w.f.window.findChild<journalWidget*>("journalTable");
    journal->findChild<QPushButton*>("readButton")->click();
    MessageBox* read = w.WaitForBox(resultHeader);
    QVERIFY(read);
    QCOMPARE(WindowFixture::BoxText(read), resultHeader + " / Считано новых событий: 5");
    // The engine's own repeat of a request whose answer came late is the same request.
    for (quint16 command : pressed) {
        QCOMPARE(RequestsOf(command, w.emulator, w.run.answers), 1);
        if (late)
            QVERIFY2(Received(w, command) > 1, qPrintable(QString::number(command)));
    }
}

// A file longer than the update can send is refused when opened; nothing reaches the device.
void tst_ServicePagesOnDevice::firmwareTooLongForTheUpdate()
{
    WindowOnDevice& w = shared.Take();
    w.AddDevice(panelAddress, deviceConfiguration::PanelBootloader, 200);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    file = FirmwareFiles::Build(1, 201, 201);
    const QString path = FirmwareFiles::Write(dir.filePath("long.kxxfirm"), file);
    ServiceSeams seams = ServiceSeams::System();
    seams.openName = [path](QWidget*, const QString&, const QString&) { return path; };
    Page(w)->SetSeams(seams);

    Page(w)->findChild<QPushButton*>("firmOpenButton")->click();
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция отменена / Число блоков в файле ПО (201) больше 200: такой "
                                                 "файл не может быть передан устройству."});
    w.f.CloseBoxes();
    Page(w)->findChild<QPushButton*>("firmWriteButton")->click();
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция отменена / Файл ПО не выбран либо поврежден."});
    QCOMPARE(Received(w, ScenarioCommand::FirmwareInfo), 0);
}

void tst_ServicePagesOnDevice::firmwareOfABootloader()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(panelAddress, 8, 200);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    ChooseFile(w, 7);
    UpdateFromFile(w);
    QVERIFY(device.firmwareComplete);
    QCOMPARE(device.firmwarePayload, Page(w)->GetFirmwareImage().payload);
}

void tst_ServicePagesOnDevice::firmwareOfARunningDevice()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    ChooseFile(w, 2);
    UpdateFromFile(w);
    QVERIFY(device.firmwareComplete);
    QCOMPARE(device.firmwarePayload, file.mid(file.size() - 130 * 1024));
}

// The monitoring page hands the bus to the console, sends its direction command in the replies to
// the console's polls until the console acknowledges it, and gives the bus back when switched off.
void tst_ServicePagesOnDevice::consoleMonitoringCommands()
{
    WindowOnDevice& w = shared.Take();
    w.AddDevice(consoleAddress, deviceConfiguration::FireConsole, consoleVersion);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    w.f.CloseBoxes();
    auto* page = w.f.window.findChild<journalWidget*>("monitoringTable");
    auto* commands = page->findChild<QGroupBox*>("distanceControlGpBx");
    auto* toManual = page->findChild<QPushButton*>("toManualButton");
    auto* toAuto = page->findChild<QPushButton*>("toAutoButton");
    QVERIFY(!commands->isHidden());
    QVERIFY(!commands->isEnabled());
    QSignalSpy autoRequests(page, &journalWidget::DirToAutoRequest);

    page->findChild<QPushButton*>("readButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleReleased(w), WindowOnDevice::scanWaitMs);
    EmulatedConsole console(w.emulator);
    QByteArray state;
    ByteWriter(state).U16(3);
    state.append(EmulatedConsole::stateSize - state.size(), '\0');
    console.state = state;
    console.PollPresence();
    MessageBox* box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Режим мониторинга включен."));
    w.f.CloseBoxes();
    QVERIFY(commands->isEnabled());

    // The console's new events reach the table whole, from the first byte of the first record.
    const QAbstractItemModel* rows = page->findChild<QTableView*>("journalTable")->model();
    const int rowsBefore = rows->rowCount();
    const quint32 sameHalves = 0x12341234;
    console.PollMonitoring({}, EmulatedJournal::Record(0x1a, sameHalves, 0) + EmulatedJournal::Record(0x2b, sameHalves, 1));
    QTRY_COMPARE(rows->rowCount(), rowsBefore + 2);
    QCOMPARE(rows->index(rowsBefore, 0).data().toString(), QString("1A"));
    QCOMPARE(rows->index(rowsBefore + 1, 0).data().toString(), QString("2B"));

    toManual->click();
    // The other direction waits for the first one's acknowledgement.
    toAuto->click();
    QVERIFY(ConsoleIsAsked(w, console, dirToManualBit));
    QVERIFY(autoRequests.isEmpty());
    QTRY_COMPARE(w.StatusLine()->findChild<QLabel*>("fireCountLabel")->text(), QString("Пуск: 3."));

    QCOMPARE(PollOnce(w, console, dirToManualBit), quint16(0));
    QTRY_VERIFY((toAuto->click(), !autoRequests.isEmpty()));
    QVERIFY(ConsoleIsAsked(w, console, dirToAutoBit));

    // Switching off withdraws the command still waiting and gives the bus back to the program.
    page->findChild<QPushButton*>("readButton")->click();
    box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Режим мониторинга отключен."));
    QCOMPARE(autoRequests.last(), QList<QVariant>{false});
    QVERIFY(!commands->isEnabled());
    QCOMPARE(w.ConnectedAddress(), consoleAddress);
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
}

// The console working its line as the emulator program runs it: monitoring from the page is
// confirmed, the console's events arrive in order, its command is acknowledged before the page
// would withdraw it, and no device is reported lost before, during or after monitoring.
void tst_ServicePagesOnDevice::consoleMonitoringOnItsLine()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddDevice(consoleAddress, deviceConfiguration::FireConsole, consoleVersion);
    device.journal.Place(0x10000, 0x14000);
    w.AddDevice(otherAddress, deviceConfiguration::FirePanel, filledPanelVersion);
    const ConsoleMaster console(w.emulator, device, {otherAddress});
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.Found(otherAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    w.f.CloseBoxes();
    auto* page = w.f.window.findChild<journalWidget*>("monitoringTable");
    QSignalSpy manualRequests(page, &journalWidget::DirToManualRequest);

    page->findChild<QPushButton*>("readButton")->click();
    MessageBox* box = w.WaitForBox("Операция выполнена", WindowOnDevice::scanWaitMs);
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Режим мониторинга включен."));
    w.f.CloseBoxes();

    const QAbstractItemModel* rows = page->findChild<QTableView*>("journalTable")->model();
    const int rowsBefore = rows->rowCount();
    for (quint16 code : {0x1a, 0x1b, 0x1c})
        device.journal.Add(code, 0x12345678, 0);
    QVERIFY(w.Within(WindowOnDevice::scanWaitMs, [&] { return rows->rowCount() == rowsBefore + 3; }));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rows->index(rowsBefore + i, 0).data().toString(), QString::number(0x1a + i, 16).toUpper());

    // Acknowledged: the page keeps its request, which the watchdog would have withdrawn by now.
    page->findChild<QPushButton*>("toManualButton")->click();
    w.Pass(2 * DevicePresence::onlineTimeMs);
    QCOMPARE(manualRequests.size(), 1);
    QCOMPARE(manualRequests.first(), QList<QVariant>{true});

    page->findChild<QPushButton*>("readButton")->click();
    box = w.WaitForBox("Операция выполнена", WindowOnDevice::scanWaitMs);
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Режим мониторинга отключен."));
    w.f.CloseBoxes();
    w.Pass(2 * DevicePresence::onlineTimeMs);
    QVERIFY(!console.HasBus());
    QVERIFY(!WindowFixture::FindBox("Потеря связи"));
    QVERIFY(!WindowFixture::FindBox("Восстановление связи"));
    QCOMPARE(w.ConnectedAddress(), consoleAddress);
}

// The panel's measurements come with the scan's presence polls and fill the state table.
void tst_ServicePagesOnDevice::stateTableFollowsThePoll()
{
    WindowOnDevice& w = shared.Take();
    AddMeasuredPanel(w);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    auto* table = Page(w)->findChild<QTableWidget*>("serviceTable");
    QCOMPARE(table->item(3, 0)->text(), QString("Шлейф 1"));
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, table->item(3, 1)->text(), QString::number(int(400 * 25.09f)), WindowOnDevice::scanWaitMs);
    QVERIFY(table->isEnabled());
}

WINDOW_TEST_MAIN(tst_ServicePagesOnDevice)
#include "tst_ServicePagesOnDevice.moc"
