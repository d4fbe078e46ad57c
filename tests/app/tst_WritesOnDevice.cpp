#include "DanglingReferences.h"
#include "FreshWindow.h"
#include "ProgramTestMain.h"
#include "ProgramWindow.h"
#include "RoundTrip.h"
#include "WindowTestSupport.h"

#include "editors/addressLineWidget.h"
#include "editors/keyLineWidget.h"
#include "editors/piuLineWidget.h"
#include "model/ConfigStorage.h"

#include <QFile>

namespace {

constexpr quint16 remoteConsoleAddress = 4;
constexpr int consoleVersion = 201;
// Long enough for a write the window should not have started to reach the device.
constexpr int settleMs = 5000;
const QString writeHeader = "Запись конфигурации устройства";

// The console at address 0, read, with devices added on the address page: those have no ID. It
// holds devices 4 and 18 with their IDs.
EmulatedDevice& ConnectWithIdlessDevices(WindowOnDevice& w, int added)
{
    EmulatedDevice& console = w.AddSmallConsole(consoleAddress, consoleVersion);
    w.Open();
    if (!w.Found(consoleAddress) || !w.ConnectTo(consoleAddress))
        return console;
    auto* page = w.f.window.findChild<addressLineWidget*>("addressLine");
    for (int i = 0; i < added; ++i)
        page->findChild<QPushButton*>("addDevBtn")->click();
    return console;
}

// The blocks of a device slot's configuration and of a panel slot's lines.
QMap<QPair<quint16, int>, QByteArray> SlotBlocks(const DeviceContent& content, int device, int panel)
{
    using namespace BlockItem;
    const QList<quint16> deviceItems{loopTypes,  areas,   relays,   directions, loopParams,
                                     relayModes, network, expanded, sms,        addrZones};
    QMap<QPair<quint16, int>, QByteArray> held;
    for (auto block = content.blocks.cbegin(); block != content.blocks.cend(); ++block) {
        const quint16 item = block.key().first;
        const int slot = block.key().second;
        if ((deviceItems.contains(item) && slot == device) || (item == piuLines && slot == panel))
            held.insert({item, slot}, block.value());
    }
    return held;
}

QStringList Changes(const DeviceContent& before, const EmulatedDevice& device)
{
    return before.DifferencesFrom(DeviceContent::Of(device));
}

// The authorisations the device received since the log held that many requests.
int AuthorisationsSince(const DeviceEmulator& emulator, int logged)
{
    int count = 0;
    const QList<DeviceEmulator::Request> log = emulator.Log();
    for (int i = logged; i < log.size(); ++i)
        count += log[i].frame.command == ScenarioCommand::Authorisation;
    return count;
}

// A configuration file's records, each as its section, index and payload in hex; the salt aside.
QStringList FileRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"no file " + path};
    ConfigStorage storage;
    storage.ParseFile(file.readAll());
    QStringList records;
    for (const ConfigRecord& record : storage.GetRecords())
        records << QStringLiteral("section %1 index %2: %3").arg(record.section).arg(record.index).arg(QString(record.payload.toHex()));
    return records;
}

// The boxes on screen as "header / text", then closed as the user closes them.
QStringList BoxesClosed(MainWindow& window)
{
    const QStringList boxes = WindowFixture::Boxes();
    WindowFixture::CloseBoxesOf(window);
    return boxes;
}

// A fire console as this program writes one: devices 1 and 2, device 1 with zone 1 on its guarded
// loop 1, and the panels given; every other slot has twelve zero bytes for its ID.
systemConfiguration ZonedConsole(const QList<quint16>& panels)
{
    systemConfiguration installation = KeptInstallation({0, 1}, panels);
    deviceConfiguration& first = *installation.GetDevice(0);
    first.GetZone(0).SetType(1);
    first.GetZone(0).SetMode(1);
    first.GetAreas()->SetZone(0, 0, true);
    return installation;
}

// A click on the password box's accept button while the field holds less than a password.
void AcceptTooEarly(WindowOnDevice& w, const QString& typed)
{
    MessageBox* box = w.WaitForBox("Авторизация");
    QVERIFY(box);
    auto* field = box->findChild<QLineEdit*>("firstTxtBx");
    field->clear();
    QTest::keyClicks(field, typed);
    QTest::mouseClick(box->findChild<QPushButton*>("applyBtn"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

// What a write reaches: only the device connected now, with what was read from it, and nothing a
// user was not told of.
class tst_WritesOnDevice : public QObject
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
    void disconnectedRowOffersNoWrite();
    void writeReachesOnlyTheDeviceConnectedNow();
    void writeWithDevicesWithoutIdAsksOnlyItsConfirmation();
    void passwordBoxSendsNothingBeforeAPassword();
    void statusLineSendsNoShortPassword_data();
    void statusLineSendsNoShortPassword();
    void deviceWithoutIdKeepsWhatNamesIt_data();
    void deviceWithoutIdKeepsWhatNamesIt();
    void slotAddedWithoutIdHoldsWhatTheWindowShowed_data();
    void slotAddedWithoutIdHoldsWhatTheWindowShowed();
    void addedDeviceLetsGoOfWhatItLacks_data();
    void addedDeviceLetsGoOfWhatItLacks();
    void writeNamesTheRulesItSendsWithoutSources_data();
    void writeNamesTheRulesItSendsWithoutSources();
    void readConsoleSavesAsItsFileOpens_data();
    void readConsoleSavesAsItsFileOpens();
};

// A console away from address 0: its row, not row 0, returns to the disconnected look.
void tst_WritesOnDevice::disconnectedRowOffersNoWrite()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& console = w.AddSmallConsole(remoteConsoleAddress, consoleVersion);
    const DeviceContent held = DeviceContent::Of(console);
    w.Open();
    QVERIFY(w.Found(remoteConsoleAddress));
    QVERIFY(w.ConnectTo(remoteConsoleAddress));

    QCOMPARE(w.NextPress("GetConnect", remoteConsoleAddress), statusLineWidget::Disconnect);
    QCOMPARE(w.WorkMode(), 0);
    QCOMPARE(w.NextPress("GetInfo", remoteConsoleAddress), statusLineWidget::InfoRead);
    w.Pass(settleMs);
    QVERIFY(!WindowFixture::FindBox(writeHeader));
    QCOMPARE(Changes(held, console), QStringList());
}

void tst_WritesOnDevice::writeReachesOnlyTheDeviceConnectedNow()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& console = w.AddSmallConsole(remoteConsoleAddress, consoleVersion);
    EmulatedDevice& panel = w.AddFilledPanel(panelAddress);
    const DeviceContent consoleHeld = DeviceContent::Of(console);
    w.Open();
    QVERIFY(w.Found(remoteConsoleAddress) && w.Found(panelAddress));
    QVERIFY(w.ConnectTo(remoteConsoleAddress));
    QCOMPARE(w.NextPress("GetConnect", remoteConsoleAddress), statusLineWidget::Disconnect);
    QVERIFY(w.ConnectTo(panelAddress));

    QCOMPARE(w.NextPress("GetInfo", remoteConsoleAddress), statusLineWidget::InfoRead);
    ENGINE_TRY_VERIFY(w.run, w.Pending() == statusLineWidget::NoRequest);
    w.f.CloseBoxes();
    // A write asked for another row than the connected one is refused by the window itself.
    emit w.StatusLine()->RequestToPort(statusLineWidget::WriteVpu, remoteConsoleAddress);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция отменена / Операция невозможна."});
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
    w.f.CloseBoxes();

    const DeviceContent written = w.Content(deviceConfiguration::FirePanel, filledPanelVersion);
    MessageBox* result = Written(w, panelAddress);
    QVERIFY(result);
    QCOMPARE(WindowFixture::BoxText(result), QString("Операция завершена / Конфигурация успешно записана."));
    WindowFixture::Accept(result);
    w.Pass(settleMs);
    QCOMPARE(Changes(consoleHeld, console), QStringList());
    QStringList panelChanges = Changes(written, panel);
    // A configuration write never carries the master key.
    panelChanges.removeAll(QStringLiteral("master key"));
    QCOMPARE(panelChanges, QStringList());
}

// Devices without an ID are written as every other listed device: the write asks only its own
// confirmation, and declined it sends nothing.
void tst_WritesOnDevice::writeWithDevicesWithoutIdAsksOnlyItsConfirmation()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& console = ConnectWithIdlessDevices(w, 2);
    const DeviceContent held = DeviceContent::Of(console);
    QCOMPARE(w.Configuration().GetDeviceMask().count(true), 4);

    QCOMPARE(w.NextPress("GetInfo", consoleAddress), statusLineWidget::WriteVpu);
    QCOMPARE(WindowFixture::Boxes(),
             QStringList{writeHeader + " / Конфигурация устройства будет перезаписана, а устройство - перезагружено. Продолжить?"});
    WindowFixture::FindBox(writeHeader)->findChild<QPushButton*>("closBtn")->click();
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Запрос отменен / Вы отменили запрос на запись программы."});
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
    QCOMPARE(w.WorkMode(), 2);
    w.Pass(settleMs);
    QCOMPARE(Changes(held, console), QStringList());
}

// Connecting, then a double click on the write confirmation, whose second click lands on the
// password box that replaces it.
void tst_WritesOnDevice::passwordBoxSendsNothingBeforeAPassword()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& panel = w.AddFilledPanel(panelAddress);
    const DeviceContent held = DeviceContent::Of(panel);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    w.UsePassword(QString());
    int logged = w.emulator.Log().size();
    w.Press("GetConnect", panelAddress);
    AcceptTooEarly(w, QString());
    AcceptTooEarly(w, "12345");
    w.Pass(settleMs);
    QCOMPARE(AuthorisationsSince(w.emulator, logged), 0);
    WindowFixture::Accept(WindowFixture::FindBox("Авторизация"), devicePassword);
    MessageBox* connected = w.WaitForBox("Соединение установлено");
    QVERIFY(connected);
    WindowFixture::Accept(connected);
    QCOMPARE(w.WorkMode(), 2);

    QCOMPARE(w.NextPress("GetInfo", panelAddress), statusLineWidget::WriteFirePanel);
    MessageBox* confirmation = WindowFixture::FindBox(writeHeader);
    QVERIFY(confirmation);
    QTest::mouseClick(confirmation->findChild<QPushButton*>("applyBtn"), Qt::LeftButton);
    logged = w.emulator.Log().size();
    AcceptTooEarly(w, QString());
    w.Pass(settleMs);
    QCOMPARE(AuthorisationsSince(w.emulator, logged), 0);
    QVERIFY(WindowFixture::FindBox("Авторизация"));
    QCOMPARE(w.Pending(), statusLineWidget::WriteFirePanel);
    QCOMPARE(Changes(held, panel), QStringList());
}

void tst_WritesOnDevice::statusLineSendsNoShortPassword_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("typed");
    QTest::newRow("connect, three characters") << false << "123";
    QTest::newRow("connect, none") << false << "";
    QTest::newRow("write, two characters") << true << "12";
}

// "Автоввод пароля" ticked with less than a password in the status line's own field: the connect or
// the write sends the device no password at all, and the user learns why.
void tst_WritesOnDevice::statusLineSendsNoShortPassword()
{
    QFETCH(bool, writing);
    QFETCH(QString, typed);
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& panel = w.AddFilledPanel(panelAddress);
    const DeviceContent held = DeviceContent::Of(panel);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    if (writing) {
        QVERIFY(w.ConnectTo(panelAddress));
        w.f.CloseBoxes();
    }
    auto* field = w.StatusLine()->findChild<QLineEdit*>("passwordTxtBx");
    w.StatusLine()->findChild<QCheckBox*>("autoPasswChBx")->setChecked(true);
    field->clear();
    QTest::keyClicks(field, typed);
    const int logged = w.emulator.Log().size();

    if (writing) {
        QCOMPARE(w.NextPress("GetInfo", panelAddress), statusLineWidget::WriteFirePanel);
        MessageBox* confirmation = WindowFixture::FindBox(writeHeader);
        QVERIFY(confirmation);
        WindowFixture::Accept(confirmation);
    } else {
        w.Press("GetConnect", panelAddress);
    }
    w.Pass(settleMs);

    QCOMPARE(AuthorisationsSince(w.emulator, logged), 0);
    QCOMPARE(WindowFixture::Boxes(),
             QStringList{"Запрос отменен / Пароль для автоввода должен содержать шесть символов."});
    QCOMPARE(w.Pending(), statusLineWidget::NoRequest);
    QCOMPARE(w.WorkMode(), writing ? int(MainWindow::ModeConnected) : int(MainWindow::ModeNone));
    QCOMPARE(Changes(held, panel), QStringList());
}

void tst_WritesOnDevice::deviceWithoutIdKeepsWhatNamesIt_data()
{
    QTest::addColumn<bool>("takenOnPage");
    QTest::newRow("read without an ID") << false;
    QTest::newRow("ID taken away on the address page") << true;
}

// A security console with devices 2 and 4: device 2's two owner keys, its "ГЗ" key, its installer
// key and three lines of panel 1 that name it. Device 2 has no ID as read, or loses it on the
// address page. The write sends its own settings as read: the console keeps listing it, and
// everything it holds of it and that names it stays as it was.
void tst_WritesOnDevice::deviceWithoutIdKeepsWhatNamesIt()
{
    QFETCH(bool, takenOnPage);
    constexpr int type = deviceConfiguration::SecurityConsole;
    constexpr quint8 device2 = 2;
    systemConfiguration installation = KeptInstallation({1, 3}, {0});
    // The loops of security devices, as the console keeps them.
    for (quint16 slot : {1, 3}) {
        for (ZoneSettings& loop : *installation.GetDevice(slot)->GetZones()) {
            loop.SetDevType(ZoneSettings::KindSecurity);
            loop.SetMode(3);
        }
    }
    if (!takenOnPage)
        installation.ClearDeviceId(device2 - 1);
    KeySettings& keys = *installation.GetKeySettings();
    for (quint16 i = 0; i < 2; ++i) {
        keys.SetVpuOwnerCode(Key(0x01, 40 + i), i);
        keys.SetVpuOwnerDevice(i, device2);
        keys.SetVpuOwnerChannelArea(1, i, 0);
    }
    QByteArray gz = Key(0x01, 50, KeySettings::vpuKeyEntrySize);
    gz[KeySettings::codeSize] = char(device2);
    keys.SetVpuGzKey(gz, 0);
    QByteArray installer = Key(0x33, 60, KeySettings::vpuKeyEntrySize);
    installer[KeySettings::codeSize] = char(device2);
    keys.SetVpuInstallerKey(installer, 0);
    LinesNaming(installation, 0, device2);
    const DeviceContent held = DeviceContent::OfConsole(installation, type, consoleVersion);

    WindowOnDevice& w = shared.Take();
    EmulatedDevice& console = w.AddDevice(consoleAddress, type, consoleVersion);
    held.LoadInto(console);
    console.presenceItems[RoundTrip::guardItem] = QByteArray(8, '\0');
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    if (takenOnPage)
        w.f.window.findChild<QComboBox*>("deviceRowList1")->setCurrentText("ID не назначен");

    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    WindowFixture::Accept(result);
    const QStringList idList{QStringLiteral("block %1 of %2").arg(BlockItem::idLists).arg(BlockItem::deviceIdList)};
    QCOMPARE(Changes(held, console), takenOnPage ? idList : QStringList());
    const QSet<QString> dangling = DanglingReferences(DeviceContent::Of(console), type) - DanglingReferences(held, type);
    QCOMPARE(QStringList(dangling.cbegin(), dangling.cend()), QStringList());
    QVERIFY(ReadBack(w, consoleAddress));
    QVERIFY(w.Configuration().HasDevice(device2 - 1));
}

void tst_WritesOnDevice::slotAddedWithoutIdHoldsWhatTheWindowShowed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("device");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("listed");
    QTest::newRow("fire console, device 3 given direction 1 and a rule aimed at it")
        << int(deviceConfiguration::FireConsole) << true << 2 << QByteArray("07000000");
    QTest::newRow("fire console, base panel 2 given a line")
        << int(deviceConfiguration::FireConsole) << false << 1 << QByteArray("03000000");
    QTest::newRow("security console, device 3 as added")
        << int(deviceConfiguration::SecurityConsole) << true << 2 << QByteArray("07000000");
    QTest::newRow("security console, base panel 2 given a line")
        << int(deviceConfiguration::SecurityConsole) << false << 1 << QByteArray("03000000");
}

// A console as this program writes one, with base panel 1, whose empty slot still holds what a
// removed device or panel left there: device 1's loops and zone, or lines naming device 5's zone 1
// and device 1's loop 1. A device or panel added there has no ID; the write lists it, sends what
// the window shows of it, and names nothing, so that the console read anew shows what the window
// showed, and a rule aimed at the device reads back aimed at its direction.
void tst_WritesOnDevice::slotAddedWithoutIdHoldsWhatTheWindowShowed()
{
    QFETCH(int, type);
    QFETCH(bool, device);
    QFETCH(int, slot);
    QFETCH(QByteArray, listed);
    constexpr quint8 loopLine = 1;
    constexpr quint8 zoneLine = 4;
    const bool fire = type == deviceConfiguration::FireConsole;
    systemConfiguration installation = ZonedConsole({0});
    // A security console's panel line names a loop of device 2, guarded as a security loop.
    if (!fire) {
        ZoneSettings& loop = installation.GetDevice(1)->GetZone(0);
        loop.SetType(1);
        loop.SetDevType(ZoneSettings::KindSecurity);
        loop.SetMode(3);
    }
    DeviceContent content = DeviceContent::OfConsole(installation, type, consoleVersion);
    if (device) {
        const auto first = SlotBlocks(content, 0, -1);
        for (auto block = first.cbegin(); block != first.cend(); ++block)
            content.blocks.insert({block.key().first, slot}, block.value());
    } else {
        installation.GetPiu(quint16(slot))->SetLine({1, zoneLine, 5}, 0);
        installation.GetPiu(quint16(slot))->SetLine({1, loopLine, 1}, 1);
        content.blocks.insert({BlockItem::piuLines, slot}, ConfigStorage::EncodePiuLines(installation, quint16(slot)));
    }

    WindowOnDevice& w = shared.Take();
    const EmulatedDevice& console = w.ConnectHolding(consoleAddress, type, consoleVersion, content);
    MainWindow& window = w.f.window;
    ShowTab(window, "Адресация");
    window.findChild<addressLineWidget*>("addressLine")->findChild<QPushButton*>(device ? "addDevBtn" : "addPiuBaseBtn")->click();
    const QString panel = QStringLiteral("Панель-Б %1").arg(slot + 1);
    if (device && fire) {
        ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 3");
        WindowChild<QPushButton>(window, "addDirBtn")->click();
        ShowTab(window, "Правила");
        WindowChild<QPushButton>(window, "addDirRuleBtn")->click();
        auto* rules = window.findChild<QWidget*>("rulesLine");
        Choose(rules->findChild<QComboBox*>("dirDevCmBx"), "Прибор 3");
        Choose(rules->findChild<QComboBox*>("dirNumCmBx"), "Направление 1");
        Choose(rules->findChild<QComboBox*>("dirSourceAreaAddCmBx"), "Прибор 1");
        rules->findChild<QPushButton*>("addAreaDevBtn")->click();
        Choose(rules->findChild<QComboBox*>("dirSourceAreaCmBx"), "Прибор 1");
        rules->findChild<QPushButton*>("zoneButton1_2")->click();
        QCOMPARE(WindowFixture::Boxes(), QStringList());
    }
    const auto lineTexts = [&window, &panel] {
        ShowEntry(window, "ПИУ-К70Б", "piuBaseCmBx", panel);
        QStringList texts;
        for (const QComboBox* box : window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>().mid(0, 4))
            texts << box->currentText();
        return texts;
    };
    QStringList lines;
    if (!device) {
        ShowEntry(window, "ПИУ-К70Б", "piuBaseCmBx", panel);
        const QList<QComboBox*> boxes = window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>();
        Choose(boxes.at(0), "Прибор 2");
        Choose(boxes.at(1), boxes.at(1)->itemText(1));
        lines = lineTexts();
        QCOMPARE(lines.mid(2), QStringList({"Не выбран", "Не выбран"}));
    }
    const DeviceContent shown = w.Content(type, consoleVersion);

    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    QCOMPARE(WindowFixture::BoxText(result), QString("Операция завершена / Конфигурация успешно записана."));
    WindowFixture::Accept(result);
    const int idList = device ? BlockItem::deviceIdList : BlockItem::piuIdList;
    const QByteArray ids = console.blocks.value({BlockItem::idLists, idList});
    QCOMPARE(ids.mid(slot * systemConfiguration::idBytes, systemConfiguration::idBytes).toHex(),
             QByteArray(systemConfiguration::idBytes, '\xFF').toHex());
    QCOMPARE(console.blocks.value({BlockItem::idLists, device ? BlockItem::deviceMask : BlockItem::piuMask}).toHex(), listed);
    QCOMPARE(SlotBlocks(DeviceContent::Of(console), device ? slot : -1, device ? -1 : slot),
             SlotBlocks(shown, device ? slot : -1, device ? -1 : slot));

    QVERIFY(ReadBack(w, consoleAddress));
    const systemConfiguration& back = w.Configuration();
    if (!device) {
        QVERIFY(back.HasPiu(quint16(slot)));
        QCOMPARE(lineTexts(), lines);
        QCOMPARE(back.GetPiu(quint16(slot))->GetLine(1).device, quint8(0));
        return;
    }
    QVERIFY(back.HasDevice(quint16(slot)));
    if (!fire)
        return;
    QVERIFY(back.GetDevice(quint16(slot))->GetDirs()->at(0).GetMode() != DirSettings::ModeNone);
    QCOMPARE(back.GetDirRule(0)->GetDevice(), quint8(slot + 1));
    ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
    auto* rules = window.findChild<QWidget*>("rulesLine");
    QCOMPARE(rules->findChild<QComboBox*>("dirDevCmBx")->currentText(), QString("Прибор 3"));
    QCOMPARE(rules->findChild<QComboBox*>("dirNumCmBx")->currentText(), QString("Направление 1"));
}

void tst_WritesOnDevice::addedDeviceLetsGoOfWhatItLacks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("loop");
    QTest::newRow("security console, a key's channel and lines naming zone 1 and loop 2")
        << int(deviceConfiguration::SecurityConsole) << 1 << 2;
    QTest::newRow("fire console, lines naming zone 2 and loop 5") << int(deviceConfiguration::FireConsole) << 2 << 5;
    QTest::newRow("fire console, lines naming zone 1 and loop 2") << int(deviceConfiguration::FireConsole) << 1 << 2;
}

// A console with devices 1 and 2 whose records name device 3, which it does not list: on a security
// console an owner key (01 88 88 88 88 88 83) whose channel 1 names the zone, and lines of base panel 1 naming the zone
// and the loop. "Добавить прибор" adds device 3, which has neither: the key page and the panel's
// page show no zone or loop of it at once, the key stays, and the console written and read anew
// names nothing its devices lack.
void tst_WritesOnDevice::addedDeviceLetsGoOfWhatItLacks()
{
    QFETCH(int, type);
    QFETCH(int, zone);
    QFETCH(int, loop);
    constexpr quint8 zoneLine = 4;
    constexpr quint8 loopLine = 1;
    constexpr quint8 device3 = 3;
    const QString zoneText = QStringLiteral("Зона %1").arg(zone);
    const QString loopText = QStringLiteral("Шлейф %1").arg(loop);
    systemConfiguration installation = KeptInstallation({0, 1}, {0});
    KeySettings& keys = *installation.GetKeySettings();
    keys.SetVpuOwnerCode(QByteArray::fromHex("01888888888883"), 0);
    keys.SetVpuOwnerDevice(0, device3);
    keys.SetVpuOwnerChannelArea(quint8(zone), 0, 0);
    installation.GetPiu(0)->SetLine({quint8(zone), zoneLine, device3}, 0);
    installation.GetPiu(0)->SetLine({quint8(loop), loopLine, device3}, 1);
    const DeviceContent held = DeviceContent::OfConsole(installation, type, consoleVersion);

    WindowOnDevice& w = shared.Take();
    const EmulatedDevice& console = w.ConnectHolding(consoleAddress, type, consoleVersion, held);
    MainWindow& window = w.f.window;
    ShowTab(window, "Адресация");
    auto* address = window.findChild<addressLineWidget*>("addressLine");
    address->findChild<QPushButton*>("addDevBtn")->click();
    QCOMPARE(address->findChild<QComboBox*>("devCmBx")->currentText(), QString("Прибор 3"));
    const auto shown = [&window, type] {
        QStringList texts;
        if (type == deviceConfiguration::SecurityConsole) {
            ShowTab(window, "Ключи");
            Choose(window.findChild<keyLineWidget*>("keyLine")->findChild<QComboBox*>("devCmBx"), "Прибор 3");
            const QTableWidget* table = WindowChild<QTableWidget>(window, "keyTableWidget");
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* item = table->item(0, column))
                    texts << item->text();
        }
        ShowEntry(window, "ПИУ-К70Б", "piuBaseCmBx", "Панель-Б 1");
        for (const QComboBox* box : window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>().mid(0, 4))
            texts << box->currentText();
        return texts.join(", ");
    };
    const QString added = shown();
    QVERIFY2(!added.contains(zoneText) && !added.contains(loopText), qPrintable(added));
    if (type == deviceConfiguration::SecurityConsole)
        QVERIFY2(added.contains("01 88 88 88 88 88 83", Qt::CaseInsensitive), qPrintable(added));

    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    WindowFixture::Accept(result);
    const QSet<QString> dangling = DanglingReferences(DeviceContent::Of(console), type) - DanglingReferences(held, type);
    QCOMPARE(QStringList(dangling.cbegin(), dangling.cend()), QStringList());
    QVERIFY(ReadBack(w, consoleAddress));
    QVERIFY(w.Configuration().HasDevice(device3 - 1));
    if (type == deviceConfiguration::SecurityConsole)
        QCOMPARE(w.Configuration().GetKeySettings()->GetVpuOwnerKey(0).device, device3);
    const QString back = shown();
    QVERIFY2(!back.contains(zoneText) && !back.contains(loopText), qPrintable(back));
}

void tst_WritesOnDevice::writeNamesTheRulesItSendsWithoutSources_data()
{
    QTest::addColumn<bool>("everyKind");
    QTest::addColumn<bool>("unusable");
    QTest::addColumn<QString>("named");
    const QString rule = QStringLiteral("Правило\u00A0");
    const QString cutLead = "\nИсточники, которых нет в установке или которые правило не может использовать, не "
                            "записываются в прибор. Записаны без них правила ";
    const QString leftOutLead = "\nПравила без прибора-назначения, направления, реле или источников в установке, "
                                "которые правило может использовать, не записываются в прибор. Не записаны правила ";
    QTest::newRow("direction rule 6: a source device not in the installation")
        << false << false << cutLead + "для направлений: " + rule + "6.";
    QTest::newRow("a zone and a loop device 1 lacks, a rule left out whole")
        << true << false
        << leftOutLead + "для направлений: " + rule + "3." + cutLead + "для направлений: " + rule + "1, " + rule
               + "6; для реле \"Пожар\": " + rule + "2.";
    QTest::newRow("a fire loop of device 1 and zone 1 of the rule's own target device")
        << false << true
        << leftOutLead + "для направлений: " + rule + "5." + cutLead + "для направлений: " + rule + "4, " + rule
               + "6; для реле \"Пожар\": " + rule + "3.";
}

// A fire console whose rules name sources the installation lacks or the rule cannot use, as a console
// may hold them: device 6, not listed; zone 2 of device 1, which has only zone 1; loop 2 of device 1,
// not in use; fire loop 3 of device 1; zone 1 of device 2, the rules' target. Written unedited, the
// box names every rule the console gets otherwise than the rules page shows it, and the rules read
// back are what the box says.
void tst_WritesOnDevice::writeNamesTheRulesItSendsWithoutSources()
{
    QFETCH(bool, everyKind);
    QFETCH(bool, unusable);
    QFETCH(QString, named);
    constexpr int type = deviceConfiguration::FireConsole;
    constexpr quint8 device1 = 1;
    constexpr quint8 device2 = 2;
    constexpr quint8 device6 = 6;
    systemConfiguration installation = ZonedConsole({});
    installation.GetDevice(1)->SetRelayType(0, 1);
    const auto aimed = [&installation](quint16 r) {
        DirRuleSettings& rule = *installation.GetDirRule(r);
        rule.SetDevice(device2);
        rule.SetDirection(1);
        rule.SetAreaSource(0, device1);
        rule.SetAreaMask(0, 0x1);
        return &rule;
    };
    aimed(5)->SetAreaSource(1, device6);
    installation.GetDirRule(5)->SetAreaMask(1, 0x1);
    if (everyKind) {
        aimed(0)->SetZoneSource(0, device1);
        installation.GetDirRule(0)->SetZoneMask(0, 0x3);
        aimed(2)->SetAreaSource(0, device6);
        RelayRuleSettings& relayRule = *installation.GetRelayRule(1);
        relayRule.SetDevice(device2);
        relayRule.SetRelay(1);
        relayRule.SetAreaSource(0, device1);
        relayRule.SetAreaMask(0, 0x3);
    }
    if (unusable) {
        deviceConfiguration& first = *installation.GetDevice(0);
        first.GetZone(2).SetType(1);
        first.GetZone(2).SetMode(0);
        deviceConfiguration& target = *installation.GetDevice(1);
        target.GetZone(0).SetType(1);
        target.GetZone(0).SetMode(1);
        target.GetAreas()->SetZone(0, 0, true);
        aimed(3)->SetZoneSource(0, device1);
        installation.GetDirRule(3)->SetZoneMask(0, 0x4);
        DirRuleSettings& ownTarget = *installation.GetDirRule(4);
        ownTarget.SetDevice(device2);
        ownTarget.SetDirection(1);
        ownTarget.SetAreaSource(0, device2);
        ownTarget.SetAreaMask(0, 0x1);
        RelayRuleSettings& relayRule = *installation.GetRelayRule(2);
        relayRule.SetDevice(device2);
        relayRule.SetRelay(1);
        relayRule.SetAreaSource(0, device1);
        relayRule.SetAreaMask(0, 0x1);
        relayRule.SetAreaSource(1, device2);
        relayRule.SetAreaMask(1, 0x1);
    }
    installation.UpdateRuleMasks();
    // What the console can hold of them.
    systemConfiguration kept = installation;
    kept.GetDirRule(5)->SetAreaSource(1, 0);
    kept.GetDirRule(5)->SetAreaMask(1, 0);
    if (everyKind) {
        kept.GetDirRule(0)->SetZoneMask(0, 0x1);
        kept.GetDirRule(2)->Clear();
        kept.GetRelayRule(1)->SetAreaMask(0, 0x1);
    }
    if (unusable) {
        kept.GetDirRule(3)->SetZoneSource(0, 0);
        kept.GetDirRule(3)->SetZoneMask(0, 0);
        kept.GetDirRule(4)->Clear();
        kept.GetRelayRule(2)->SetAreaSource(1, 0);
        kept.GetRelayRule(2)->SetAreaMask(1, 0);
    }

    WindowOnDevice& w = shared.Take();
    w.ConnectHolding(consoleAddress, type, consoleVersion, DeviceContent::OfConsole(installation, type, consoleVersion));
    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    QCOMPARE(WindowFixture::BoxText(result), "Операция завершена / Конфигурация успешно записана." + named);
    for (quint16 r = 0; r < systemConfiguration::ruleCount; ++r) {
        QCOMPARE(w.Configuration().GetDirRule(r)->Encode(), installation.GetDirRule(r)->Encode());
        QCOMPARE(w.Configuration().GetRelayRule(r)->Encode(), installation.GetRelayRule(r)->Encode());
    }
    WindowFixture::Accept(result);

    QVERIFY(ReadBack(w, consoleAddress));
    for (quint16 r = 0; r < systemConfiguration::ruleCount; ++r) {
        QCOMPARE(w.Configuration().GetDirRule(r)->Encode().toHex(), kept.GetDirRule(r)->Encode().toHex());
        QCOMPARE(w.Configuration().GetRelayRule(r)->Encode().toHex(), kept.GetRelayRule(r)->Encode().toHex());
    }
}

void tst_WritesOnDevice::readConsoleSavesAsItsFileOpens_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole);
    QTest::newRow("security console") << int(deviceConfiguration::SecurityConsole);
}

// The console lists devices in two of its thirty slots. The window that read it saves a file; a
// window as the program starts it, connected to the same console, opens that file and saves it
// again: record for record the same, the slots that hold no device included, so that a device the
// user adds there starts alike in both.
void tst_WritesOnDevice::readConsoleSavesAsItsFileOpens()
{
    QFETCH(int, type);
    WindowOnDevice& w = shared.Take();
    EmulatedDevice& console = w.AddDevice(consoleAddress, type, consoleVersion);
    DeviceContent::OfConsole(SmallConsole(type), type, consoleVersion).LoadInto(console);
    w.Open();
    QVERIFY(w.Found(consoleAddress));
    QVERIFY(w.ConnectTo(consoleAddress));
    QTemporaryDir dir;
    const QString first = dir.filePath("first");
    const auto name = [first](QWidget*, const QString&, const QString&) { return first; };
    w.f.window.SetFileNames({name, name});
    w.f.window.findChild<QPushButton*>("saveBtn")->click();
    QCOMPARE(BoxesClosed(w.f.window), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});

    ProgramWindow opened;
    opened.Connect(type, consoleAddress, consoleVersion, &w.Configuration());
    opened.Open(first);
    QCOMPARE(BoxesClosed(opened.window), QStringList{"Загрузка завершена / Конфигурация успешно загружена."});
    opened.path = dir.filePath("second");
    opened.window.findChild<QPushButton*>("saveBtn")->click();
    QCOMPARE(BoxesClosed(opened.window), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    QCOMPARE(FileRecords(opened.path), FileRecords(first));
}

PROGRAM_WINDOW_TEST_MAIN(tst_WritesOnDevice)
#include "tst_WritesOnDevice.moc"
