#include "WindowOnDevice.h"

#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "model/AreaSettings.h"
#include "model/ZoneSettings.h"

#include <QSpinBox>

namespace {

constexpr int modeWaitMs = 10000;
const QString resultHeader = "Операция завершена";
const QString modeOnTip = "Выключить режим настройки";
const QString modeOffTip = "Включить режим настройки";
// In contact, address 5, a smoke detector, serial number 1234, made in July 2021.
const QByteArray smokeSensor = QByteArray::fromHex("01000501d2040715");

// The addressable-loop page stands above the loop rows of the window.
addrZoneWidget* AddrZonePage()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* page = widget->findChild<addrZoneWidget*>())
            return page;
    }
    return nullptr;
}

template <typename T>
T* Child(QWidget* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}

}

// The loop and zone pages in the window joined to the engine, on an emulated fire panel.
class tst_ZonePagesOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void sensorAddressIsSetInConfigurationMode();
    void zoneMembershipIsWrittenToTheDevice();
};

void tst_ZonePagesOnDevice::sensorAddressIsSetInConfigurationMode()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddDevice(panelAddress, deviceConfiguration::FirePanel, 203);
    device.sensor = smokeSensor;
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    addrZoneWidget* page = AddrZonePage();
    QVERIFY(page);
    auto* modeButton = Child<QPushButton>(page, "setAddrModeButton");
    auto field = [page](const char* name) { return Child<QLineEdit>(page, name); };
    QStringList messages;
    connect(page, &addrZoneWidget::MessageRequest, [&messages](const QString& h, const QString&) { messages << h; });

    modeButton->click();
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, modeButton->toolTip(), modeOnTip, modeWaitMs);
    QVERIFY(device.confMode);
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, field("currentAddrTxtBx")->text(), QString("5"), modeWaitMs);
    QCOMPARE(field("numberTxtBx")->text(), QString("1234"));
    QCOMPARE(field("factoryTxtBx")->text(), QString("07:2021"));
    QCOMPARE(field("sensTypeTxtBx")->text(), QString("Дымовой"));

    Child<QSpinBox>(page, "newAddrSpinBx")->setValue(9);
    Child<QPushButton>(page, "updateAddrButton")->click();
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, field("currentAddrTxtBx")->text(), QString("9"), modeWaitMs);
    QCOMPARE(quint8(device.sensor.at(2)), quint8(9));
    w.Pass(100);

    // A change given up leaves page, engine and device out of the mode, the address unchanged.
    Child<QSpinBox>(page, "newAddrSpinBx")->setValue(12);
    Child<QPushButton>(page, "updateAddrButton")->click();
    Child<QPushButton>(page, "cancelButton")->click();
    QCOMPARE(modeButton->toolTip(), modeOffTip);
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, !device.confMode, modeWaitMs);
    QCOMPARE(quint8(device.sensor.at(2)), quint8(9));
    QVERIFY(messages.isEmpty());

    // Once the engine has finished the switch-off, the mode can be asked for again.
    QVERIFY(w.Within(modeWaitMs, [&] {
        messages.clear();
        modeButton->click();
        return messages.isEmpty();
    }));
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, modeButton->toolTip(), modeOnTip, modeWaitMs);
    modeButton->click();
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, modeButton->toolTip(), modeOffTip, modeWaitMs);
    QVERIFY(!device.confMode);
}

// Loops are taken into zones on the zones tab, one of them taken over by a second zone, and written.
void tst_ZonePagesOnDevice::zoneMembershipIsWrittenToTheDevice()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddDevice(panelAddress, deviceConfiguration::FirePanel, 203);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    deviceConfiguration& dev = *w.Configuration().GetMainConfiguration();
    for (quint16 k = 0; k < 3; ++k)
        dev.GetZone(k).SetType(1);
    auto* addArea = w.f.window.findChild<QPushButton*>("addAreaBtn");
    auto loop = [&w](int zone, int member) {
        return w.f.window.findChild<areaLineWidget*>(QString("areaLine%1").arg(zone))
            ->findChild<QPushButton*>(QString("pushButton%1").arg(member));
    };
    auto linkedBox = [&w](int zone) {
        return w.f.window.findChild<areaLineWidget*>(QString("areaLine%1").arg(zone))->findChild<QCheckBox*>("connectChkBx");
    };

    addArea->click();
    loop(1, 1)->click();
    loop(1, 2)->click();
    linkedBox(1)->click();
    QVERIFY(dev.GetAreas()->IsLinked(0));
    addArea->click();
    QCOMPARE(loop(2, 1)->palette().color(QPalette::Button), QColor(0, 80, 255));
    loop(2, 2)->click();
    loop(2, 3)->click();
    QVERIFY(!linkedBox(1)->isEnabled());
    linkedBox(2)->click();
    QCOMPARE(loop(1, 2)->palette().color(QPalette::Button), QColor(0, 80, 255));
    QVERIFY(!loop(1, 4)->isEnabled());

    const AreaSettings* areas = dev.GetAreas();
    QCOMPARE(areas->EncodeZones(0), QByteArray::fromHex("01000000"));
    QCOMPARE(areas->EncodeZones(1), QByteArray::fromHex("06000000"));
    QCOMPARE(areas->EncodeLinked(), QByteArray::fromHex("02000000"));

    const DeviceContent written = w.Content(deviceConfiguration::FirePanel, 203);
    w.Press("GetInfo", panelAddress);
    MessageBox* confirmation = WindowFixture::FindBox("Запись конфигурации устройства");
    QVERIFY(confirmation);
    WindowFixture::Accept(confirmation);
    QVERIFY(w.WaitForBox(resultHeader));
    QStringList differences = written.DifferencesFrom(DeviceContent::Of(device));
    differences.removeAll(QStringLiteral("master key"));
    QCOMPARE(differences, QStringList());
}

QTEST_MAIN(tst_ZonePagesOnDevice)
#include "tst_ZonePagesOnDevice.moc"
