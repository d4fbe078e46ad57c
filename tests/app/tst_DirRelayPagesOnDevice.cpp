#include "WindowOnDevice.h"

#include "editors/areaLineWidget.h"
#include "editors/dirLineWidget.h"
#include "editors/relayLineWidget.h"
#include "editors/zoneLineWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

// The direction and relay pages in the window on the engine and an emulated panel: bound to what
// was read, refreshed by the loops, zones and relays tabs through the window's wiring, their edits
// written.
class tst_DirRelayPagesOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void editsOfAReadPanelAreWritten();

private:
    static void EditDirection(MainWindow& window, deviceConfiguration& panel);
};

// The directions tab starts over with one new direction, which binds the page.
void tst_DirRelayPagesOnDevice::EditDirection(MainWindow& window, deviceConfiguration& panel)
{
    auto* page = window.findChild<dirLineWidget*>("dirLine");
    panel.GetRelay(1).SetType(2);
    ZoneSettings& loop = (*panel.GetZones())[2];
    loop.SetType(1);
    loop.SetMode(2);
    window.findChild<QPushButton*>("dirDelAllBtn")->click();
    window.findChild<QPushButton*>("addDirBtn")->click();
    QCOMPARE(window.findChild<QComboBox*>("dirCmBx")->currentText(), QString("Направление 1"));
    QCOMPARE(panel.GetDir(0).GetMode(), int(DirSettings::ModeAutomatic));

    auto* relayButton = page->findChild<QPushButton*>("relayButton2");
    auto* loopButton = page->findChild<QPushButton*>("zoneButton3");
    relayButton->click();
    loopButton->click();
    QVERIFY(panel.GetDir(0).HasRelay(1));
    QVERIFY(panel.GetDir(0).HasControlZone(2));
    page->findChild<QLineEdit*>("keyNumTxtBx")->setText("17");

    // What the relays tab does after a function change.
    panel.GetRelay(1).SetType(1);
    emit page->RelayStateChanged(1);
    QVERIFY(!relayButton->isEnabled());
    QVERIFY(!panel.GetDir(0).HasRelay(1));
    loop.SetMode(0);
    emit window.findChild<zoneLineWidget*>("zoneLine3")->ZoneModeTypeChanged(2);
    QVERIFY(!loopButton->isEnabled());
    QCOMPARE(loopButton->text(), QString("Шлейф 3 \nпожарный"));
    QVERIFY(!panel.GetDir(0).HasControlZone(2));
    loop.SetMode(2);
    emit window.findChild<zoneLineWidget*>("zoneLine3")->ZoneModeTypeChanged(2);
    loopButton->click();
    QVERIFY(panel.GetDir(0).HasControlZone(2));
    QCOMPARE(panel.GetDir(0).GetKey(), quint8(17));
}

void tst_DirRelayPagesOnDevice::editsOfAReadPanelAreWritten()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));

    MainWindow& window = w.f.window;
    deviceConfiguration& panel = *w.Configuration().GetMainConfiguration();
    RelaySettings& relay = panel.GetRelay(0);
    ZoneSettings& loop = (*panel.GetZones())[0];
    auto* page = window.findChild<relayLineWidget*>("relayLine");
    auto* delay = page->findChild<QSpinBox*>("delaySpinBx");
    auto* button = page->findChild<QPushButton*>("pushButton1");
    QCOMPARE(delay->value(), int(relay.GetDelay()));

    // What the relays tab does on a function change.
    relay.SetType(8);
    page->SetRelayType(8);
    loop.SetType(1);
    loop.SetMode(0);
    zoneLineWidget* loopRow = window.findChild<zoneLineWidget*>("zoneLine1");
    emit loopRow->ZoneModeTypeChanged(0);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("Шлейф 1\nпожарный"));
    button->click();
    QVERIFY(relay.TestBit(0));
    loop.SetType(0);
    emit loopRow->ZoneModeTypeChanged(0);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Шлейф 1\nотключен"));
    QVERIFY(!relay.TestBit(0));

    relay.SetType(1);
    page->SetRelayType(1);
    panel.GetAreas()->SetZone(0, 0, true);
    emit window.findChild<areaLineWidget*>("areaLine1")->AreaIntersection({}, {}, {});
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("Зона 1"));
    button->click();
    delay->setValue(42);
    QVERIFY(relay.TestBit(0));
    QCOMPARE(relay.GetDelay(), quint16(42));
    EditDirection(window, panel);
    if (QTest::currentTestFailed())
        return;

    QSignalSpy requests(w.StatusLine(), &statusLineWidget::RequestToPort);
    w.Press("GetInfo", panelAddress);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().at(0).value<statusLineWidget::RequestType>(), statusLineWidget::WriteFirePanel);
    WindowFixture::Accept(WindowFixture::FindBox("Запись конфигурации устройства"));
    QVERIFY(w.WaitForBox("Операция завершена"));
    QStringList differences = w.Content(deviceConfiguration::FirePanel, filledPanelVersion)
                                  .DifferencesFrom(DeviceContent::Of(device));
    // A configuration write never carries the master key.
    differences.removeAll(QStringLiteral("master key"));
    QCOMPARE(differences, QStringList());
}

WINDOW_TEST_MAIN(tst_DirRelayPagesOnDevice)
#include "tst_DirRelayPagesOnDevice.moc"
