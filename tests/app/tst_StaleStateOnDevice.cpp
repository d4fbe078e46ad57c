#include "OfflineWindow.h"
#include "ProgramTestMain.h"
#include "WindowOnDevice.h"

#include "app/tabs/LoopsTab.h"
#include "editors/zoneLineWidget.h"
#include "model/DeviceTime.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

constexpr quint16 otherPanelAddress = 5;
const QDateTime connectTime(QDate(2026, 3, 4), QTime(5, 6, 7));

}

// What the window holds over from one configuration to the next: a loop copied from one
// configuration is pasted into no other.
class tst_StaleStateOnDevice : public QObject
{
    Q_OBJECT

private:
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

    QTemporaryDir dir;
    QString path = dir.filePath("configuration");

private slots:
    void copiedLoopGoesStale_data();
    void copiedLoopGoesStale();
};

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
    WindowOnDevice w;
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

PROGRAM_WINDOW_TEST_MAIN(tst_StaleStateOnDevice)

#include "tst_StaleStateOnDevice.moc"
