/*
 * Follows one relay from reading through editing to writing in a running window. The test connects
 * to the emulated panel, changes the relay, loop and zone settings, emits the row signals by hand,
 * and watches the relay page's first button follow. Only after these edits does it start the
 * write, confirm the box and compare the device's content with what the window holds.
 */
#include "WindowOnDevice.h"

#include "editors/areaLineWidget.h"
#include "editors/relayLineWidget.h"
#include "editors/zoneLineWidget.h"

#include <QSpinBox>

// The relay page in the window on the engine and an emulated panel: bound to what was read,
// refreshed by the loops and zones tabs through the window's wiring, its edits written.
class tst_RelayPageOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void editsOfAReadPanelAreWritten();
};

void tst_RelayPageOnDevice::editsOfAReadPanelAreWritten()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));

    MainWindow& window = w.f.window;
    deviceConfiguration& panel = *w.Configuration().GetMainConfiguration();
    // relay and loop refer into the window's own configuration, so a click on the page can be
    // checked through them directly.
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
    // Switching the loop off must also take it out of the relay: bit 0, set by the click, has to
    // be cleared, not just hidden behind a disabled button.
    loop.SetType(0);
    emit loopRow->ZoneModeTypeChanged(0);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Шлейф 1\nотключен"));
    QVERIFY(!relay.TestBit(0));

    relay.SetType(1);
    // With type 1 the same button and bit 0 stand for zone 1 instead of loop 1.
    page->SetRelayType(1);
    panel.GetAreas()->SetZone(0, 0, true);
    emit window.findChild<areaLineWidget*>("areaLine1")->AreaIntersection({}, {}, {});
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("Зона 1"));
    button->click();
    delay->setValue(42);
    QVERIFY(relay.TestBit(0));
    QCOMPARE(relay.GetDelay(), quint16(42));

    // Attached before the press, since the request is counted right after it with no wait between.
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

QTEST_MAIN(tst_RelayPageOnDevice)
#include "tst_RelayPageOnDevice.moc"
