#include "FreshWindow.h"
#include "WindowOnDevice.h"

#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "model/AreaSettings.h"
#include "model/ZoneSettings.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QSpinBox>

namespace {

constexpr int modeWaitMs = 10000;
// The page gives a request up after 15 of its 800 ms ticks.
constexpr int pageTimeoutMs = 15 * 800;
constexpr quint16 confModeItem = 71;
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

// A fire panel with a smoke sensor in contact, found and connected in the window; null when not.
EmulatedDevice* ConnectSensorPanel(WindowOnDevice& w)
{
    EmulatedDevice& device = w.AddDevice(panelAddress, deviceConfiguration::FirePanel, 203);
    device.sensor = smokeSensor;
    w.Open();
    if (!w.Found(panelAddress) || !w.ConnectTo(panelAddress))
        return nullptr;
    return &device;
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

    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void sensorAddressIsSetInConfigurationMode();
    void panelThatHearsNothingLeavesTheModeOff();
    void addressLoopOfferedAbove201_data();
    void addressLoopOfferedAbove201();
    void zoneMembershipIsWrittenToTheDevice();
};

void tst_ZonePagesOnDevice::sensorAddressIsSetInConfigurationMode()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* connected = ConnectSensorPanel(w);
    QVERIFY(connected);
    EmulatedDevice& device = *connected;
    addrZoneWidget* page = AddrZonePage();
    QVERIFY(page);
    auto* modeButton = Child<QPushButton>(page, "setAddrModeButton");
    auto field = [page](const char* name) { return Child<QLineEdit>(page, name); };
    QStringList messages;
    // The window outlives the case: so must not the connection.
    const QObject caseScope;
    connect(page, &addrZoneWidget::MessageRequest, &caseScope, [&messages](const QString& h, const QString&) { messages << h; });

    // No address can be asked for before the mode is on.
    const QList<QWidget*> details = {Child<QSpinBox>(page, "newAddrSpinBx"), Child<QPushButton>(page, "updateAddrButton"),
                                     Child<QPushButton>(page, "cancelButton")};
    for (QWidget* detail : details)
        QVERIFY2(!detail->isEnabled(), qPrintable(detail->objectName()));

    modeButton->click();
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, modeButton->toolTip(), modeOnTip, modeWaitMs);
    QVERIFY(device.confMode);
    for (QWidget* detail : details)
        QVERIFY2(detail->isEnabled(), qPrintable(detail->objectName()));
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

// The panel hears nothing for a while (well under the 25 s after which the link counts as lost) while
// a switch-on, an address change and a switch-off wait for it: the page gives each up, and once the
// panel hears again the panel, the engine and the page all have the mode off, the address unchanged.
void tst_ZonePagesOnDevice::panelThatHearsNothingLeavesTheModeOff()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* connected = ConnectSensorPanel(w);
    QVERIFY(connected);
    EmulatedDevice& device = *connected;
    w.f.window.findChild<QCheckBox*>("addrLineChBx")->setChecked(true);
    addrZoneWidget* page = AddrZonePage();
    QVERIFY(page);
    auto* modeButton = Child<QPushButton>(page, "setAddrModeButton");
    QStringList messages;
    // The window outlives the case: so must not the connection.
    const QObject caseScope;
    connect(page, &addrZoneWidget::MessageRequest, &caseScope,
            [&messages](const QString& header, const QString& text) { messages << header + " / " + text; });
    const QStringList timedOut{"Наладка датчиков / Превышено время ожидания."};

    // Silent until heard again: the page gives up well before the link would count the panel lost.
    const auto silence = [&device] { device.silentUntil = QDeadlineTimer(QDeadlineTimer::Forever); };
    const auto hear = [&device] { device.silentUntil = QDeadlineTimer(); };
    // The page's wait runs out on the manual clock, not a millisecond early.
    const auto pageGivesUp = [&] {
        w.clock->Advance(pageTimeoutMs - 1);
        QVERIFY(messages.isEmpty());
        w.clock->Advance(1);
    };
    // The engine asks for no mode: its last poll of the panel carries no mode item.
    const auto engineAsksNothing = [&w] {
        const QList<DeviceEmulator::Request>& log = w.emulator.Log();
        for (int i = log.size() - 1; i >= 0; --i) {
            const EmulatorFrame& frame = log.at(i).frame;
            if (frame.address == panelAddress && frame.command == ScenarioCommand::PresenceCheck)
                return !frame.HasItem(confModeItem);
        }
        return false;
    };
    const auto allOff = [&] {
        ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, !device.confMode && engineAsksNothing(), modeWaitMs);
        QCOMPARE(modeButton->toolTip(), modeOffTip);
        QCOMPARE(quint8(device.sensor.at(2)), quint8(5));
    };
    // Pressed until the page takes it: after a request given up, until the engine's answer to the
    // switch-off it still held.
    const auto pressWhenFree = [&] {
        return w.Within(modeWaitMs, [&] {
            messages.clear();
            modeButton->click();
            return messages.isEmpty();
        });
    };
    const auto switchedOn = [&] {
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, modeButton->toolTip(), modeOnTip, modeWaitMs);
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, Child<QLineEdit>(page, "currentAddrTxtBx")->text(), QString("5"), modeWaitMs);
        QVERIFY(device.confMode);
    };

    // A switch-on given up.
    silence();
    modeButton->click();
    pageGivesUp();
    QCOMPARE(messages, timedOut);
    QCOMPARE(modeButton->toolTip(), modeOffTip);
    hear();
    allOff();

    // An address change cancelled.
    QVERIFY(pressWhenFree());
    switchedOn();
    silence();
    Child<QSpinBox>(page, "newAddrSpinBx")->setValue(9);
    Child<QPushButton>(page, "updateAddrButton")->click();
    Child<QPushButton>(page, "cancelButton")->click();
    QCOMPARE(modeButton->toolTip(), modeOffTip);
    hear();
    allOff();

    // A switch-off given up.
    QVERIFY(pressWhenFree());
    switchedOn();
    silence();
    modeButton->click();
    pageGivesUp();
    QCOMPARE(messages, timedOut);
    hear();
    allOff();

    QVERIFY(pressWhenFree());
    switchedOn();
}

void tst_ZonePagesOnDevice::addressLoopOfferedAbove201_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("offered");
    QTest::newRow("fire panel 2.01") << int(deviceConfiguration::FirePanel) << 201 << false;
    QTest::newRow("fire panel 2.02") << int(deviceConfiguration::FirePanel) << 202 << true;
    QTest::newRow("fire panel 2.03") << int(deviceConfiguration::FirePanel) << 203 << true;
    QTest::newRow("fire console 2.01") << int(deviceConfiguration::FireConsole) << 201 << false;
    QTest::newRow("fire console 2.02") << int(deviceConfiguration::FireConsole) << 202 << true;
}

// The firmware version the status line read decides: a panel's own at its bus address, for a
// console the console's.
void tst_ZonePagesOnDevice::addressLoopOfferedAbove201()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(bool, offered);
    WindowOnDevice& w = shared.Take();
    const bool console = deviceConfiguration::IsConsole(type);
    const quint16 address = console ? consoleAddress : panelAddress;
    EmulatedDevice& device = w.AddDevice(address, type, version);
    if (console)
        DeviceContent::OfConsole(SmallConsole(type), type, version).LoadInto(device);
    w.Open();
    QVERIFY(w.Found(address));
    QVERIFY(w.ConnectTo(address));
    QCOMPARE(!w.f.window.findChild<QCheckBox*>("addrLineChBx")->isHidden(), offered);
}

// Loops are taken into zones on the zones tab, one of them taken over by a second zone, and written.
void tst_ZonePagesOnDevice::zoneMembershipIsWrittenToTheDevice()
{
    WindowOnDevice& w = shared.Take();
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

WINDOW_TEST_MAIN(tst_ZonePagesOnDevice)
#include "tst_ZonePagesOnDevice.moc"
