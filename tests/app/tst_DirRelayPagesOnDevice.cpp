#include "FreshWindow.h"
#include "WindowOnDevice.h"
#include "WrittenAndReadBack.h"

#include "editors/areaLineWidget.h"
#include "editors/dirLineWidget.h"
#include "editors/relayLineWidget.h"
#include "editors/zoneLineWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// The direction and relay pages in the window on the engine and an emulated panel: bound to what
// was read, refreshed by the loops, zones and relays tabs through the window's wiring, their edits
// written.
class tst_DirRelayPagesOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void editsOfAReadPanelAreWritten();
    void viewingEveryRelayAndDirectionWritesWhatWasRead();
    void loopModeChangeTakesTheLoopOutOfItsDirections();

private:
    SharedWindow<WindowOnDevice> shared;

    // A connected fire panel whose relays take functions the page treats each its own way, and whose
    // directions hold only what they may: every loop of its mode (loop 1 a control loop of direction 1),
    // every zone, relays 3 and 4.
    static EmulatedDevice& AddViewedPanel(WindowOnDevice& w);
    static void ViewEveryEntry(QComboBox* box);
    static void EditDirection(MainWindow& window, deviceConfiguration& panel);
    // The user's edits on the relays and loops tabs of the fire panel.
    static void ChooseRelayFunction(MainWindow& window, int relay, const QString& function);
    static void ChooseLoop(MainWindow& window, int loop, const QString& type, const QString& mode);
    // The first loop that the panel's board variants and address loop leave to the user.
    static int EditableLoop(MainWindow& window);
    static zoneLineWidget* LoopRow(MainWindow& window, int loop);
};

zoneLineWidget* tst_DirRelayPagesOnDevice::LoopRow(MainWindow& window, int loop)
{
    for (zoneLineWidget* row : window.findChildren<zoneLineWidget*>()) {
        if (!row->isHidden() && row->findChild<QLabel*>("nameLabel")->text() == QString("Шлейф %1").arg(loop + 1))
            return row;
    }
    return nullptr;
}

int tst_DirRelayPagesOnDevice::EditableLoop(MainWindow& window)
{
    for (int loop = 0; loop < deviceConfiguration::loopCount; ++loop) {
        if (LoopRow(window, loop))
            return loop;
    }
    return -1;
}

void tst_DirRelayPagesOnDevice::ChooseRelayFunction(MainWindow& window, int relay, const QString& function)
{
    auto* tab = window.findChild<QWidget*>("relayTab");
    tab->findChild<QComboBox*>("relayNumCmBx")->setCurrentText(QString("ППКПиУ. Реле %1").arg(relay + 1));
    tab->findChild<QComboBox*>("relayTypeCmBx")->setCurrentText(function);
}

void tst_DirRelayPagesOnDevice::ChooseLoop(MainWindow& window, int loop, const QString& type, const QString& mode)
{
    zoneLineWidget* row = LoopRow(window, loop);
    QVERIFY2(row, qPrintable(QString("no row edits loop %1").arg(loop + 1)));
    row->findChild<QComboBox*>("cmBx1")->setCurrentText(type);
    if (!mode.isEmpty())
        row->findChild<QComboBox*>("cmBx2")->setCurrentText(mode);
}

// The directions tab starts over with one new direction, which binds the page.
void tst_DirRelayPagesOnDevice::EditDirection(MainWindow& window, deviceConfiguration& panel)
{
    auto* page = window.findChild<dirLineWidget*>("dirLine");
    const int loop = EditableLoop(window);
    ChooseRelayFunction(window, 1, "Реле управления");
    ChooseLoop(window, loop, "Нормально-замкнутый", "Контрольный");
    window.findChild<QPushButton*>("dirDelAllBtn")->click();
    window.findChild<QPushButton*>("addDirBtn")->click();
    QCOMPARE(window.findChild<QComboBox*>("dirCmBx")->currentText(), QString("Направление 1"));
    QCOMPARE(panel.GetDir(0).GetMode(), int(DirSettings::ModeAutomatic));

    auto* relayButton = page->findChild<QPushButton*>("relayButton2");
    auto* loopButton = page->findChild<QPushButton*>(QString("zoneButton%1").arg(loop + 1));
    relayButton->click();
    loopButton->click();
    QVERIFY(panel.GetDir(0).HasRelay(1));
    QVERIFY(panel.GetDir(0).HasControlZone(quint16(loop)));
    page->findChild<QLineEdit*>("keyNumTxtBx")->setText("17");

    ChooseRelayFunction(window, 1, "Реле пожар");
    QVERIFY(!relayButton->isEnabled());
    QVERIFY(!panel.GetDir(0).HasRelay(1));
    ChooseLoop(window, loop, "Нормально-замкнутый", "Пожарный");
    QVERIFY(!loopButton->isEnabled());
    QCOMPARE(loopButton->text(), QString("Шлейф %1 \nпожарный").arg(loop + 1));
    QVERIFY(!panel.GetDir(0).HasControlZone(quint16(loop)));
    ChooseLoop(window, loop, "Нормально-замкнутый", "Контрольный");
    loopButton->click();
    QVERIFY(panel.GetDir(0).HasControlZone(quint16(loop)));
    QCOMPARE(panel.GetDir(0).GetKey(), quint8(17));
}

void tst_DirRelayPagesOnDevice::editsOfAReadPanelAreWritten()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));

    MainWindow& window = w.f.window;
    deviceConfiguration& panel = *w.Configuration().GetMainConfiguration();
    RelaySettings& relay = panel.GetRelay(0);
    auto* page = window.findChild<relayLineWidget*>("relayLine");
    auto* delay = page->findChild<QSpinBox*>("delaySpinBx");
    auto* button = page->findChild<QPushButton*>("pushButton1");
    QCOMPARE(delay->value(), int(relay.GetDelay()));

    // The panel's variants from its noise may offer no loop row: the user picks the full boards.
    window.findChild<QComboBox*>("mainBoardRealizCmBx")->setCurrentText("К70/8");
    window.findChild<QComboBox*>("expBoardRealizCmBx")->setCurrentText("ЗВ-К70/16");
    const int loop = EditableLoop(window);
    QVERIFY(loop >= 0);
    const QString loopName = QString("Шлейф %1").arg(loop + 1);
    auto* loopButton = page->findChild<QPushButton*>(QString("pushButton%1").arg(loop + 1));
    ChooseRelayFunction(window, 0, "Реле сброс");
    ChooseLoop(window, loop, "Нормально-замкнутый", "Пожарный");
    QVERIFY(loopButton->isEnabled());
    QCOMPARE(loopButton->text(), loopName + "\nпожарный");
    loopButton->click();
    QVERIFY(relay.TestBit(uint(loop)));
    ChooseLoop(window, loop, "Отключен", QString());
    QVERIFY(!loopButton->isEnabled());
    QCOMPARE(loopButton->text(), loopName + "\nотключен");
    QVERIFY(!relay.TestBit(uint(loop)));

    ChooseRelayFunction(window, 0, "Реле пожар");
    ChooseLoop(window, loop, "Нормально-замкнутый", "Пожарный");
    auto* zoneLoop = window.findChild<areaLineWidget*>("areaLine1")->findChild<QPushButton*>(QString("pushButton%1").arg(loop + 1));
    QVERIFY(!panel.GetAreas()->GetZones(0).testBit(loop));
    zoneLoop->click();
    QVERIFY(panel.GetAreas()->Exists(0));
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

EmulatedDevice& tst_DirRelayPagesOnDevice::AddViewedPanel(WindowOnDevice& w)
{
    EmulatedDevice& device = w.AddDevice(panelAddress, deviceConfiguration::FirePanel, filledPanelVersion);
    PanelSetup panel = FilledPanel(deviceConfiguration::FirePanel);
    deviceConfiguration& dev = panel.device;
    // Network and extended settings as a new device has them, which their pages keep.
    *dev.GetNetwork() = NetworkSettings();
    *dev.GetExpanded() = ExpandedSettings();
    dev.GetAddrZones()->SetEnabled(false);
    // Every loop on its board: none is reset by the loops tab.
    dev.SetMainBoardRealiz(0);
    dev.SetExpBoardRealiz(0);
    dev.GetZone(0).SetType(1);
    dev.GetZone(0).SetMode(2);
    // 7 is no function of the lists, 14 none known at all.
    const int functions[deviceConfiguration::relayCount] = {0, 1, 2, 3, 4, 7, 8, 9, 12, 14};
    for (quint16 i = 0; i < deviceConfiguration::relayCount; ++i) {
        RelaySettings& relay = dev.GetRelay(i);
        relay.SetType(functions[i]);
        relay.SetMask(0xFFA5A5A5);
        relay.SetDelay(30);
        relay.SetDuration(60);
        relay.SetDurOn(500);
        relay.SetDurOff(700);
        relay.SetPause(5);
        relay.SetRepeat(3);
        relay.SetMode(quint8(i % 5));
    }
    constexpr int dirs = deviceConfiguration::dirCount;
    for (quint16 d = 0; d < dirs; ++d) {
        DirSettings& dir = dev.GetDir(d);
        dir.SetMode(d % 2);
        dir.SetKey(quint8(7 * d));
        // Channel, silence on even ones, reserve, launch after the one two on, no activation with
        // the one three on, always automatic on odd ones.
        dir.SetOptions(quint32(d % 5) | (d % 2 ? 0u : 0x20u) | 0x40u | (quint32((d + 1) % dirs + 1) << 8) | 0x80u
                       | (1u << (16 + (d + 2) % dirs)));
        dir.SetFlags(quint16(0x8000 | (1u << ((d + 3) % dirs)) | (d % 2 ? 0x4000 : 0)));
        dir.SetRelayMask(d == 0 ? 0x4 : d == 1 ? 0x8 : 0);
        quint32 control = 0;
        quint32 technological = 0;
        quint32 zones = 0;
        for (quint16 i = 0; i < deviceConfiguration::loopCount; ++i) {
            const ZoneSettings& loop = dev.GetZone(i);
            if (loop.GetType() != 0 && loop.GetMode() == 2 && i % dirs == d)
                control |= 1u << i;
            if (loop.GetType() != 0 && loop.GetMode() == 1)
                technological |= 1u << i;
            if (dev.GetAreas()->Exists(i))
                zones |= 1u << i;
        }
        dir.SetControlZoneMask(control);
        dir.SetTechZoneMask(technological);
        dir.SetAreaMask(zones);
    }
    DeviceContent::OfPanel(dev, panel.keys, deviceConfiguration::FirePanel, filledPanelVersion).LoadInto(device);
    w.Open();
    if (!w.Found(panelAddress) || !w.ConnectTo(panelAddress))
        qFatal("the panel did not connect");
    return device;
}

void tst_DirRelayPagesOnDevice::ViewEveryEntry(QComboBox* box)
{
    for (int i = 0; i < box->count(); ++i)
        box->setCurrentIndex(i);
}

// Looking at every relay and every direction, one after another, changes nothing the panel holds.
void tst_DirRelayPagesOnDevice::viewingEveryRelayAndDirectionWritesWhatWasRead()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& device = AddViewedPanel(w);
    const DeviceContent held = DeviceContent::Of(device);
    MainWindow& window = w.f.window;
    QCOMPARE(WindowChild<QComboBox>(window, "dirCmBx")->count(), deviceConfiguration::dirCount + 1);
    for (int round = 0; round < 2; ++round) {
        ViewEveryEntry(WindowChild<QComboBox>(window, "relayNumCmBx"));
        ViewEveryEntry(WindowChild<QComboBox>(window, "dirCmBx"));
    }
    QVERIFY(Written(w, panelAddress));
    QStringList differences = held.DifferencesFrom(DeviceContent::Of(device));
    differences.removeAll(QStringLiteral("master key"));
    QCOMPARE(differences, QStringList());
}

// A control loop of direction 1 made technological on the loops tab leaves the direction, whether
// it is shown then or not, and is not written as a member.
void tst_DirRelayPagesOnDevice::loopModeChangeTakesTheLoopOutOfItsDirections()
{
    WindowOnDevice& w = shared.Take();
    AddViewedPanel(w);
    MainWindow& window = w.f.window;
    deviceConfiguration& panel = *w.Configuration().GetMainConfiguration();
    // Loop 1 is always on the loops tab with the address loop off.
    constexpr int loop = 0;
    QVERIFY(panel.GetDir(0).HasControlZone(loop));
    auto* dirs = WindowChild<QComboBox>(window, "dirCmBx");
    dirs->setCurrentText("Направление 1");
    auto* button = window.findChild<dirLineWidget*>("dirLine")->findChild<QPushButton*>(QString("zoneButton%1").arg(loop + 1));
    const QColor member(29, 140, 16);
    QCOMPARE(button->palette().color(QPalette::Button), member);
    const auto heldAnywhere = [&panel] {
        for (const DirSettings& dir : *panel.GetDirs()) {
            if (dir.HasControlZone(quint16(loop)) || dir.HasTechZone(quint16(loop)))
                return true;
        }
        return false;
    };

    // Changed while another direction is shown.
    dirs->setCurrentText("Направление 2");
    auto* mode = window.findChild<zoneLineWidget*>(QString("zoneLine%1").arg(loop + 1))->findChild<QComboBox*>("cmBx2");
    mode->setCurrentText("Технологический");
    QCOMPARE(panel.GetZone(quint16(loop)).GetMode(), 1);
    QVERIFY(!heldAnywhere());
    dirs->setCurrentText("Направление 1");
    QVERIFY(button->palette().color(QPalette::Button) != member);

    // Changed while its direction is shown.
    mode->setCurrentText("Контрольный");
    QVERIFY(!heldAnywhere());
    button->click();
    QVERIFY(panel.GetDir(0).HasControlZone(quint16(loop)));
    mode->setCurrentText("Технологический");
    QVERIFY(!heldAnywhere());
    QVERIFY(button->palette().color(QPalette::Button) != member);
    button->click();
    QVERIFY(panel.GetDir(0).HasTechZone(quint16(loop)));
    button->click();
    QVERIFY(!heldAnywhere());

    QVERIFY(WrittenAndReadBack(w, panelAddress));
    QCOMPARE(w.Configuration().GetMainConfiguration()->GetZone(quint16(loop)).GetMode(), 1);
    for (const DirSettings& dir : *w.Configuration().GetMainConfiguration()->GetDirs())
        QVERIFY(!dir.HasControlZone(quint16(loop)) && !dir.HasTechZone(quint16(loop)));
}

WINDOW_TEST_MAIN(tst_DirRelayPagesOnDevice)
#include "tst_DirRelayPagesOnDevice.moc"
