#include "WindowOnDevice.h"

#include "../service/FirmwareFiles.h"

#include "EmulatedConsole.h"

#include "journal/journalWidget.h"
#include "model/ByteWriter.h"
#include "protocol/ItemTypes.h"
#include "service/serviceWidget.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QString resultHeader = "Операция завершена";
constexpr int consoleVersion = 201;
constexpr int consoleReplyMs = 5000;
// Bits of the program's command word to a monitoring console.
constexpr quint16 dirToManualBit = 0x0001;
constexpr quint16 dirToAutoBit = 0x0100;

} // namespace

// The service and monitoring pages in the window, joined to the engine, on emulated devices.
class tst_ServicePagesOnDevice : public QObject
{
    Q_OBJECT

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

    QTemporaryDir dir;
    QByteArray file;

private slots:
    void clockReadAndSync();
    void firmwareOfABootloader();
    void firmwareOfARunningDevice();
    void consoleMonitoringCommands();
    void stateTableFollowsThePoll();
};

void tst_ServicePagesOnDevice::clockReadAndSync()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    device.clock = DateTimeToDeviceTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    Page(w)->findChild<QPushButton*>("getDateTimeBtn")->click();
    MessageBox* box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QVERIFY(WindowFixture::BoxText(box).startsWith("Операция выполнена / Дата и время устройства: 04.03.2026 05:06"));
    w.f.CloseBoxes();

    Page(w)->findChild<QPushButton*>("syncDateTimeBtn")->click();
    box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Дата и время устройства синхронизировано."));
    QVERIFY(qAbs(qint64(device.clock) - qint64(DateTimeToDeviceTime(QDateTime::currentDateTime()))) < 5);
    QCOMPARE(Page(w)->findChild<QLineEdit*>("devDateTxtBx")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
}

void tst_ServicePagesOnDevice::firmwareOfABootloader()
{
    WindowOnDevice w;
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
    WindowOnDevice w;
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
    WindowOnDevice w;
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

// The panel's measurements come with the scan's presence polls and fill the state table.
void tst_ServicePagesOnDevice::stateTableFollowsThePoll()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    // The first loop input reads 400 in a full-size answer.
    QByteArray state;
    ByteWriter(state).U16(400);
    state.append(70 - state.size(), '\0');
    QByteArray calibration;
    ByteWriter writer(calibration);
    for (float value : {25.09f, 25.09f, 24.63f, 0.0f, 0.0f, 0.0f})
        writer.U32(FloatToBits(value));
    device.presenceItems.insert(ItemTypes::serviceState, state);
    device.presenceItems.insert(ItemTypes::calibration, calibration);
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
