#include "FreshWindow.h"
#include "OfflineWindow.h"
#include "ProgramTestMain.h"
#include "WindowOnDevice.h"

#include "app/tabs/LoopsTab.h"
#include "editors/zoneLineWidget.h"
#include "model/DeviceTime.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

constexpr quint16 otherPanelAddress = 5;
// Long enough for each slip to show on the clock's seconds.
constexpr int boxOpenMs = 10000;
const QDateTime connectTime(QDate(2026, 3, 4), QTime(5, 6, 7));
const QDateTime readTime(QDate(2026, 7, 8), QTime(9, 10, 11));

}

// What the window holds over from one configuration or answer to the next: the device clock runs
// from the answer that brought it however late the window shows it, and a loop copied from one
// configuration is pasted into no other.
class tst_StaleStateOnDevice : public QObject
{
    Q_OBJECT

    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

private:
    static serviceWidget* Service(WindowOnDevice& w) { return w.f.window.findChild<serviceWidget*>("serviceTable"); }

    static QString ShownClock(WindowOnDevice& w)
    {
        return Service(w)->findChild<QLineEdit*>("devDateTxtBx")->text() + " "
               + Service(w)->findChild<QLineEdit*>("devTimeTxtBx")->text();
    }

    static QString Text(const QDateTime& value) { return value.toString("dd.MM.yyyy hh:mm:ss"); }

    static zoneLineWidget* Row(WindowOnDevice& w, int p)
    {
        return w.f.window.findChild<zoneLineWidget*>(QString("zoneLine%1").arg(p));
    }

    static QPushButton* Button(WindowOnDevice& w, int row, const char* name)
    {
        return Row(w, row)->findChild<QPushButton*>(name);
    }

    // Loads the configuration through the load button as a file of the connected type.
    void Load(WindowOnDevice& w, const systemConfiguration& configuration)
    {
        w.f.window.SetFileNames({[this](QWidget*, const QString&, const QString&) { return path; },
                                 [this](QWidget*, const QString&, const QString&) { return path; }});
        LoadThroughButton(w.f.window, path, configuration, w.f.window.ConnectedType());
        QCOMPARE(WindowFixture::Boxes(), QStringList{"Загрузка завершена / Конфигурация успешно загружена."});
        w.f.CloseBoxes();
    }

    // A filled fire panel at the address whose clock reads the time given, on the boards that show
    // all its loops.
    static EmulatedDevice& AddPanel(WindowOnDevice& w, quint16 address, const QDateTime& clock)
    {
        EmulatedDevice& device = w.AddDevice(address, deviceConfiguration::FirePanel, filledPanelVersion);
        PanelSetup panel = FilledPanel(deviceConfiguration::FirePanel);
        panel.device.SetMainBoardRealiz(0);
        panel.device.SetExpBoardRealiz(0);
        DeviceContent::OfPanel(panel.device, panel.keys, deviceConfiguration::FirePanel, filledPanelVersion)
            .LoadInto(device);
        device.clock = DateTimeToDeviceTime(clock);
        return device;
    }

    // Connects as a user does and leaves the result box open for that long before closing it.
    static void ConnectSlowly(WindowOnDevice& w, quint16 address, int openMs)
    {
        w.UsePassword(devicePassword);
        w.Press("GetConnect", address);
        MessageBox* result = w.WaitForBox("Соединение установлено");
        QVERIFY(result);
        w.Pass(openMs);
        WindowFixture::Accept(result);
        QCOMPARE(w.WorkMode(), int(MainWindow::ModeConnected));
        QCOMPARE(w.ConnectedAddress(), address);
    }

    QTemporaryDir dir;
    QString path = dir.filePath("configuration");

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void clockCountsFromTheConnectAnswer();
    void clockOfAReadOrSyncOutlivesALoad_data();
    void clockOfAReadOrSyncOutlivesALoad();
    void copiedLoopGoesStale_data();
    void copiedLoopGoesStale();
    void disconnectForgetsThePanelShown();
};

// The result box stays open a while; the device's clock ran on meanwhile, and so does the page's.
void tst_StaleStateOnDevice::clockCountsFromTheConnectAnswer()
{
    WindowOnDevice& w = shared.Take();
    AddPanel(w, panelAddress, connectTime);
    AddPanel(w, otherPanelAddress, readTime);
    w.Open();
    QVERIFY(w.Found(panelAddress) && w.Found(otherPanelAddress));

    ConnectSlowly(w, panelAddress, boxOpenMs);
    QCOMPARE(ShownClock(w), Text(connectTime.addMSecs(boxOpenMs)));

    // Connected again to the same device, whose clock reads the same: the new answer counts.
    w.Press("GetConnect", panelAddress);
    QCOMPARE(w.WorkMode(), int(MainWindow::ModeNone));
    ConnectSlowly(w, panelAddress, 2 * boxOpenMs);
    QCOMPARE(ShownClock(w), Text(connectTime.addMSecs(2 * boxOpenMs)));

    w.Press("GetConnect", panelAddress);
    ConnectSlowly(w, otherPanelAddress, boxOpenMs);
    QCOMPARE(ShownClock(w), Text(readTime.addMSecs(boxOpenMs)));
}

void tst_StaleStateOnDevice::clockOfAReadOrSyncOutlivesALoad_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::newRow("read") << "getDateTimeBtn" << "Дата и время устройства: " + readTime.toString("dd.MM.yyyy hh:mm:ss");
    QTest::newRow("sync") << "syncDateTimeBtn" << "Дата и время устройства синхронизировано.";
}

// A file loaded while connected binds the device again with the time its connection read: the
// clock a later read or sync set runs on.
void tst_StaleStateOnDevice::clockOfAReadOrSyncOutlivesALoad()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& panel = AddPanel(w, panelAddress, connectTime);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    panel.clock = DateTimeToDeviceTime(readTime);
    Service(w)->findChild<QPushButton*>(button)->click();
    MessageBox* box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), "Операция выполнена / " + answer);
    w.f.CloseBoxes();
    w.Pass(boxOpenMs);

    const QDateTime running = Service(w)->CurrentDeviceDateTime();
    Load(w, systemConfiguration());
    const qint64 slip = running.msecsTo(Service(w)->CurrentDeviceDateTime());
    QVERIFY2(slip >= 0 && slip < 1000, qPrintable(QString::number(slip)));
}

void tst_StaleStateOnDevice::copiedLoopGoesStale_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("file loaded") << "load";
    QTest::newRow("disconnected, connected again") << "reconnect";
    QTest::newRow("connected to another device") << "other";
    QTest::newRow("offline, then connected") << "offline";
}

// Loop 5 is copied, of the connected panel or of the configuration edited offline; after the step
// the buffer is empty, no row offers a paste, and a paste that gets through anyway writes nothing.
void tst_StaleStateOnDevice::copiedLoopGoesStale()
{
    QFETCH(QString, step);
    WindowOnDevice& w = shared.Take();
    AddPanel(w, panelAddress, connectTime);
    AddPanel(w, otherPanelAddress, connectTime);
    if (step == "offline") {
        WindowFixture::StartOffline(w.f.window, deviceConfiguration::FirePanel);
        systemConfiguration edited;
        edited.GetMainConfiguration()->GetZone(4).SetType(2);
        edited.GetMainConfiguration()->GetZone(4).SetMode(1);
        Load(w, edited);
    } else {
        w.Open();
        QVERIFY(w.Found(panelAddress) && w.Found(otherPanelAddress));
        QVERIFY(w.ConnectTo(panelAddress));
        w.f.CloseBoxes();
    }

    auto* label = w.f.window.findChild<QLabel*>("zoneCopyLabel");
    Button(w, 5, "copyButton")->click();
    QCOMPARE(label->text(), QString("Данные в буфере -> Шлейф 5"));
    QVERIFY(Button(w, 7, "pasteButton")->isEnabled());

    if (step == "load") {
        Load(w, systemConfiguration());
    } else if (step == "reconnect") {
        w.Press("GetConnect", panelAddress);
        QVERIFY(w.ConnectTo(panelAddress));
    } else if (step == "other") {
        QVERIFY(w.ConnectTo(otherPanelAddress));
    } else {
        w.f.window.findChild<QPushButton*>("offlineBtn")->click();
        QTRY_VERIFY(w.f.window.findChild<QPushButton*>("ethSearchButton")->isEnabled());
        w.Open();
        QVERIFY(w.Found(panelAddress));
        QVERIFY(w.ConnectTo(panelAddress));
    }
    w.f.CloseBoxes();

    QCOMPARE(label->text(), QString("Пустой буфер"));
    QCOMPARE(w.f.window.findChild<LoopsTab*>()->BufferedLoop(), -1);
    for (int row = 1; row <= deviceConfiguration::loopCount; ++row)
        QVERIFY2(!Button(w, row, "pasteButton")->isEnabled(), qPrintable(QString::number(row)));
    const ZoneSettings before = w.f.window.CurrentConfiguration()->GetZone(6);
    QSignalSpy pasted(Row(w, 7), &zoneLineWidget::ZoneModeTypeChanged);
    QVERIFY(QMetaObject::invokeMethod(Row(w, 7), "PasteGo"));
    QCOMPARE(pasted.size(), 0);
    QVERIFY(w.f.window.CurrentConfiguration()->GetZone(6) == before);
}

// A panel read at its bus address and disconnected: offline work on a panel then shows the window's
// own device, as in a fresh window, and the keys tab names no bus address of the panel gone.
void tst_StaleStateOnDevice::disconnectForgetsThePanelShown()
{
    WindowOnDevice& w = shared.Take();
    AddPanel(w, otherPanelAddress, connectTime);
    w.Open();
    QVERIFY(w.Found(otherPanelAddress));
    QVERIFY(w.ConnectTo(otherPanelAddress));
    w.f.CloseBoxes();
    QCOMPARE(w.f.window.SelectedDevice(), int(otherPanelAddress));

    w.Press("GetConnect", otherPanelAddress);
    QCOMPARE(w.WorkMode(), int(MainWindow::ModeNone));
    QCOMPARE(w.f.window.SelectedDevice(), 0);
    w.f.window.findChild<QPushButton*>("ethSearchButton")->click();
    WindowFixture::StartOffline(w.f.window, deviceConfiguration::FirePanel);
    QSignalSpy keyAddress(&w.f.window, &MainWindow::KeyDefenceAddrChanged);
    w.f.window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(TabView::KeysPage);
    QCOMPARE(keyAddress.count(), 1);
    QCOMPARE(keyAddress.at(0).at(0).toInt(), 0);
    w.f.window.findChild<QPushButton*>("offlineBtn")->click();
    QTRY_VERIFY(w.f.window.findChild<QPushButton*>("ethSearchButton")->isEnabled());
}

PROGRAM_WINDOW_TEST_MAIN(tst_StaleStateOnDevice)

#include "tst_StaleStateOnDevice.moc"
