#include "SavedAndOpened.h"

#include "editors/keyLineWidget.h"
#include "editors/piuLineWidget.h"
#include "model/ConfigStorage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

// After a key flag ticked, a key added or deleted, a console's devices gone, or a panel line or
// panel changed, the keys and panel tabs show what a second window as the program starts it shows
// on the file the first one saved.
class tst_KeysAndPanelsAsSaved : public QObject
{
    Q_OBJECT

private slots:
    void keyFlagsGoWithADeletedKey_data();
    void keyFlagsGoWithADeletedKey();
    void keyFlagsHeldOnlyWithAKey_data();
    void keyFlagsHeldOnlyWithAKey();
    void addedKeyWaitsOnThePageOnly_data();
    void addedKeyWaitsOnThePageOnly();
    void keyAddedAfterADeviceRemoved_data();
    void keyAddedAfterADeviceRemoved();
    void keyListsOfNoDevice_data();
    void keyListsOfNoDevice();
    void rowWithoutAKeyShowsNoChannel_data();
    void rowWithoutAKeyShowsNoChannel();
    void removedPanelLeavesItsLines();
    void changedPanelLineListsWhatItNames_data();
    void changedPanelLineListsWhatItNames();
};

namespace
{
constexpr int firePanel = deviceConfiguration::FirePanel;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int securityConsole = deviceConfiguration::SecurityConsole;
constexpr int securityPanel = deviceConfiguration::SecurityPanel;
constexpr int k35Panel = deviceConfiguration::K35Panel;
constexpr int codeColumn = 6;
constexpr quint8 resetFlag = 7;
constexpr quint8 soundFlag = 6;
constexpr quint8 loopKind = 1;
constexpr quint8 zoneKind = 4;
constexpr int accessRelayFunction = 6;
const QString firstKey = QStringLiteral("01 11 11 11 11 11 11");
const QString enteredKey = QStringLiteral("01 77 66 55 44 33 22");

// Key-table rows 1 and 2 hold a key each with both flags set.
systemConfiguration KeyedTable()
{
    systemConfiguration configuration;
    KeySettings& keys = *configuration.GetKeySettings();
    for (quint16 row : {0, 1}) {
        keys.SetKeyTableItem(QByteArray::fromHex("011020304050") + char(row + 1), row);
        keys.SetKeyTableFlag(row, resetFlag, true);
        keys.SetKeyTableFlag(row, soundFlag, true);
    }
    return configuration;
}

QCheckBox* FlagBox(MainWindow& window, const QString& name)
{
    return window.findChild<QTableWidget*>("keyTableWidget")->findChild<QCheckBox*>(name);
}

// Devices 1 to 3 with zones 1 to 3 on fire loops 1 to 3; base panels 1 and 2. On panel 1, line 1
// names zone 1 of device 1, line 2 zone 2 of device 5, which the installation lacks, and line 3
// loop 20 of device 1, which device 1 lacks.
systemConfiguration Panels()
{
    systemConfiguration configuration;
    for (quint16 slot : {0, 1, 2}) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        for (quint16 loop = 0; loop < 3; ++loop) {
            device->GetZone(loop).SetType(1);
            device->GetZone(loop).SetMode(0);
            device->GetAreas()->SetZone(loop, loop, true);
        }
    }
    configuration.SetPiu(0, true);
    configuration.SetPiu(1, true);
    PiuSettings& panel = *configuration.GetPiu(0);
    panel.SetLine({1, zoneKind, 1}, 0);
    panel.SetLine({2, zoneKind, 5}, 1);
    panel.SetLine({20, loopKind, 1}, 2);
    return configuration;
}

// Devices 1 and 2, each with zone 1 on loop 1 and relay 4 serving access control; device 1 holds one
// key of each type.
systemConfiguration KeyedDevices()
{
    systemConfiguration configuration;
    KeySettings& keys = *configuration.GetKeySettings();
    for (quint16 slot : {0, 1}) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->GetZone(0).SetType(1);
        device->GetZone(0).SetMode(0);
        device->GetAreas()->SetZone(0, 0, true);
        device->GetRelay(3).SetType(accessRelayFunction);
    }
    const QByteArray code = QByteArray::fromHex(firstKey.toLatin1());
    keys.AllocateKey(KeySettings::OwnerKeyType, 0);
    keys.SetVpuOwnerCode(code, 0);
    keys.SetVpuGzKey(code + char(1), 0);
    keys.SetVpuInstallerKey(code + char(1), 0);
    return configuration;
}

// Devices 1 and 2 as KeyedDevices gives them, and the panel itself with the same zone and relay 3
// serving access control: the owner key of device 1, and the panel's owner key on row 1, read zone 1
// and relay 3 on their first channel.
systemConfiguration KeysWithAChannel()
{
    systemConfiguration configuration = KeyedDevices();
    deviceConfiguration* panel = configuration.GetMainConfiguration();
    panel->GetZone(0).SetType(1);
    panel->GetZone(0).SetMode(0);
    panel->GetAreas()->SetZone(0, 0, true);
    constexpr quint16 relay = 2;
    for (deviceConfiguration* device : {panel, configuration.GetDevice(0)})
        device->GetRelay(relay).SetType(accessRelayFunction);
    KeySettings& keys = *configuration.GetKeySettings();
    keys.SetOwnerCode(QByteArray::fromHex(firstKey.toLatin1()), 0);
    keys.SetOwnerChannelArea(1, 0, 0);
    keys.SetOwnerSkdRelay(relay + 1, 0, 0);
    keys.SetVpuOwnerChannelArea(1, 0, 0);
    keys.SetVpuOwnerSkdRelay(relay + 1, 0, 0);
    return configuration;
}

// Devices 1 to 3, each holding three keys of every kind, "01 0d 0k AA BB CC DD" the device d's k-th.
systemConfiguration ThreeKeysEach()
{
    systemConfiguration configuration;
    KeySettings& keys = *configuration.GetKeySettings();
    for (quint8 device = 1; device <= 3; ++device) {
        configuration.SetDevice(device - 1, true);
        for (quint8 key = 1; key <= 3; ++key) {
            const quint16 entry = quint16((device - 1) * 3 + key - 1);
            const QByteArray code =
                QByteArray::fromHex("01") + char(device) + char(key) + QByteArray::fromHex("aabbccdd");
            keys.SetVpuOwnerCode(code, entry);
            keys.SetVpuOwnerDevice(entry, device);
            keys.SetVpuGzKey(code + char(device), entry);
            keys.SetVpuInstallerKey(code + char(device), entry);
        }
    }
    return configuration;
}

// The key codes of the rows the key table shows.
QStringList ShownKeys(MainWindow& window)
{
    auto* table = window.findChild<QTableWidget*>("keyTableWidget");
    QStringList keys;
    for (int row = 0; row < table->rowCount(); ++row)
        if (!table->isRowHidden(row))
            keys << table->item(row, codeColumn)->text().trimmed();
    return keys;
}

// What a save of the configuration holds, record by record: the file itself is encrypted anew each time.
QStringList SavedRecords(systemConfiguration& configuration, int type)
{
    ConfigStorage storage;
    storage.ParseFile(storage.BuildConfigFile(configuration, type));
    QStringList records;
    for (const ConfigRecord& record : storage.GetRecords())
        records << QString("section %1 index %2: %3").arg(record.section).arg(record.index).arg(QString(record.payload.toHex()));
    return records;
}

keyLineWidget* KeyPage(MainWindow& window)
{
    return window.findChild<keyLineWidget*>("keyLine");
}

QComboBox* PageList(MainWindow& window, const char* page, const char* list)
{
    return window.findChild<QWidget*>(page)->findChild<QComboBox*>(list);
}

// The keys tab on the device's keys of the kind, chosen as the user chooses them.
void ShowKeysOf(MainWindow& window, const QString& keyType, const QString& device)
{
    ShowTab(window, "Ключи");
    Choose(PageList(window, "keyLine", "keyTypeCmBx"), keyType);
    Choose(PageList(window, "keyLine", "devCmBx"), device);
}

// The device taken off the address table as the user takes it off, the boxes closed.
void RemoveDevice(ProgramWindow& p, const QString& device)
{
    ShowTab(p.window, "Адресация");
    Choose(PageList(p.window, "addressLine", "devCmBx"), device);
    p.window.findChild<QWidget*>("addressLine")->findChild<QPushButton*>("delDevBtn")->click();
    TakeBoxes(p);
}

QList<QComboBox*> LineBoxes(MainWindow& window)
{
    return window.findChild<piuLineWidget*>("piuLine")->findChildren<QComboBox*>();
}

}  // namespace

void tst_KeysAndPanelsAsSaved::keyFlagsGoWithADeletedKey_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("deleted");
    QTest::newRow("fire panel, the current key") << firePanel << "delKeyBtn" << QList<int>{0};
    QTest::newRow("fire panel, every key") << firePanel << "delAllKeyBtn" << QList<int>{0, 1};
    QTest::newRow("fire console, the current key") << fireConsole << "delKeyBtn" << QList<int>{0};
    QTest::newRow("fire console, every key") << fireConsole << "delAllKeyBtn" << QList<int>{0, 1};
}

// A deleted key takes its reset and sound flags with it, on its row's boxes as in the table; a code
// entered on the row then shows the flags it is written with.
void tst_KeysAndPanelsAsSaved::keyFlagsGoWithADeletedKey()
{
    QFETCH(int, type);
    QFETCH(QString, button);
    QFETCH(QList<int>, deleted);
    ProgramWindow p;
    StartOn(p, type, KeyedTable());
    MainWindow& window = p.window;
    ShowTab(window, "Ключи");
    auto* table = window.findChild<QTableWidget*>("keyTableWidget");
    QVERIFY(FlagBox(window, "chBxT0")->isChecked() && FlagBox(window, "chBxS1")->isChecked());

    table->setCurrentCell(0, codeColumn);
    window.findChild<QPushButton*>(button)->click();
    for (int row : {0, 1}) {
        const bool kept = !deleted.contains(row);
        QCOMPARE(FlagBox(window, QString("chBxT%1").arg(row))->isChecked(), kept);
        QCOMPARE(FlagBox(window, QString("chBxS%1").arg(row))->isChecked(), kept);
    }
    table->setCurrentCell(0, codeColumn);
    window.findChild<QLineEdit*>("keyTxtBx")->setText("01 77 66 55 44 33 22");
    window.findChild<QPushButton*>("setKeyBtn")->click();
    QCOMPARE(table->item(0, codeColumn)->text(), QString("01 77 66 55 44 33 22"));

    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, type), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    const KeySettings& saved = *fresh.window.Configuration().GetKeySettings();
    QVERIFY(!saved.GetKeyTableFlag(0, resetFlag) && !saved.GetKeyTableFlag(0, soundFlag));
    ShowTab(fresh.window, "Ключи");
    for (const char* box : {"chBxT0", "chBxS0", "chBxT1", "chBxS1"})
        QVERIFY2(FlagBox(window, box)->isChecked() == FlagBox(fresh.window, box)->isChecked(), box);
}

void tst_KeysAndPanelsAsSaved::keyFlagsHeldOnlyWithAKey_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("keyed");
    QTest::newRow("fire panel, reset of a key") << firePanel << "chBxT1" << true;
    QTest::newRow("fire panel, sound off without a key") << firePanel << "chBxS5" << false;
    QTest::newRow("fire console, reset without a key") << fireConsole << "chBxT5" << false;
    QTest::newRow("fire console, sound off of a key") << fireConsole << "chBxS0" << true;
}

// A row holds its reset and sound flags only with its key, as a file and the device keep them: a
// row without a key offers neither, and the saved file shows what the boxes show.
void tst_KeysAndPanelsAsSaved::keyFlagsHeldOnlyWithAKey()
{
    QFETCH(int, type);
    QFETCH(QString, box);
    QFETCH(bool, keyed);
    ProgramWindow p;
    StartOn(p, type, KeyedTable());
    ShowTab(p.window, "Ключи");
    QCheckBox* flag = FlagBox(p.window, box);
    const bool was = flag->isChecked();
    QCOMPARE(flag->isEnabled(), keyed);

    flag->click();
    QCOMPARE(flag->isChecked(), keyed ? !was : was);

    ProgramWindow fresh;
    SaveAndOpen(p, fresh, type);
    ShowTab(fresh.window, "Ключи");
    QCOMPARE(FlagBox(fresh.window, box)->isChecked(), flag->isChecked());
    QCOMPARE(FlagBox(fresh.window, box)->isEnabled(), keyed);
}

void tst_KeysAndPanelsAsSaved::addedKeyWaitsOnThePageOnly_data()
{
    QTest::addColumn<QString>("keyType");
    QTest::newRow("owner keys") << "Ключ Хозяин";
    QTest::newRow("GZ keys") << "Ключ ГЗ";
    QTest::newRow("installer keys") << "Ключ Монтер";
}

// A key added on a console's device and left without a code while another row gets one: the page
// keeps the added row waiting for its code, and the save holds what a window on the saved file
// holds, an owner key's empty entry left out as its reading leaves it out.
void tst_KeysAndPanelsAsSaved::addedKeyWaitsOnThePageOnly()
{
    QFETCH(QString, keyType);
    ProgramWindow p;
    StartOn(p, securityConsole, KeyedDevices());
    MainWindow& window = p.window;
    ShowKeysOf(window, keyType, "Прибор 1");
    auto* table = window.findChild<QTableWidget*>("keyTableWidget");

    window.findChild<QPushButton*>("AddKeyBtn")->click();
    QCOMPARE(table->currentRow(), 1);
    table->setCurrentCell(0, codeColumn);
    window.findChild<QLineEdit*>("keyTxtBx")->setText(enteredKey);
    window.findChild<QPushButton*>("setKeyBtn")->click();
    QCOMPARE(table->item(0, codeColumn)->text().trimmed(), enteredKey);
    QVERIFY(!table->isRowHidden(1));
    QCOMPARE(table->item(1, codeColumn)->text(), KeySettings::NoKeyText());

    ProgramWindow fresh;
    SaveAndOpen(p, fresh, securityConsole);
    QCOMPARE(SavedRecords(window.Configuration(), securityConsole),
             SavedRecords(fresh.window.Configuration(), securityConsole));
}

void tst_KeysAndPanelsAsSaved::keyAddedAfterADeviceRemoved_data()
{
    addedKeyWaitsOnThePageOnly_data();
}

// Device 1 removed leaves its entries free before device 2's keys: a key added on device 2 is its new
// last row, the one the add makes current, so a code entered there adds a key and replaces none, as a
// window on the saved file shows.
void tst_KeysAndPanelsAsSaved::keyAddedAfterADeviceRemoved()
{
    QFETCH(QString, keyType);
    ProgramWindow p;
    StartOn(p, securityConsole, ThreeKeysEach());
    MainWindow& window = p.window;
    RemoveDevice(p, "Прибор 1");
    QVERIFY(!window.Configuration().HasDevice(0));
    ShowKeysOf(window, keyType, "Прибор 2");
    const QStringList held = ShownKeys(window);
    QCOMPARE(held, QStringList({"01 02 01 AA BB CC DD", "01 02 02 AA BB CC DD", "01 02 03 AA BB CC DD"}));
    auto* table = window.findChild<QTableWidget*>("keyTableWidget");

    window.findChild<QPushButton*>("AddKeyBtn")->click();
    QCOMPARE(TakeBoxes(p), QStringList());
    QCOMPARE(ShownKeys(window), QStringList(held) << KeySettings::NoKeyText());
    QCOMPARE(table->currentRow(), 3);
    window.findChild<QLineEdit*>("keyTxtBx")->setText(enteredKey);
    window.findChild<QPushButton*>("setKeyBtn")->click();
    QCOMPARE(TakeBoxes(p), QStringList());
    const QStringList entered = QStringList(held) << enteredKey;
    QCOMPARE(ShownKeys(window), entered);

    ProgramWindow fresh;
    SaveAndOpen(p, fresh, securityConsole);
    ShowKeysOf(fresh.window, keyType, "Прибор 2");
    QCOMPARE(ShownKeys(fresh.window), entered);
    const QString difference = Unlike(*KeyPage(window), *KeyPage(fresh.window));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_KeysAndPanelsAsSaved::keyListsOfNoDevice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("fire console, every device deleted") << fireConsole << true;
    QTest::newRow("security console, every device deleted") << securityConsole << true;
    QTest::newRow("security console, no device chosen") << securityConsole << false;
}

// With no device to show, the key page's zone and access relay lists offer none, whichever device
// they listed before, as a window on the saved file shows them.
void tst_KeysAndPanelsAsSaved::keyListsOfNoDevice()
{
    QFETCH(int, type);
    QFETCH(bool, deleted);
    ProgramWindow p;
    StartOn(p, type, KeyedDevices());
    MainWindow& window = p.window;
    ShowTab(window, "Адресация");
    Choose(PageList(window, "addressLine", "devCmBx"), "Прибор 1");
    ShowTab(window, "Ключи");
    QComboBox* zones = PageList(window, "keyLine", "areaCmBx");
    QComboBox* relays = PageList(window, "keyLine", "skdCmBx");
    QVERIFY(zones->findText("Зона 1") > 0 && relays->count() > 1);

    if (deleted) {
        for (const char* device : {"Прибор 1", "Прибор 2"})
            RemoveDevice(p, device);
        QVERIFY(!window.Configuration().HasDevice(0) && !window.Configuration().HasDevice(1));
    } else {
        Choose(PageList(window, "keyLine", "devCmBx"), "Не выбран");
    }
    ShowTab(window, "Ключи");
    QCOMPARE(Items(zones), QStringList{"Нет зон"});
    QCOMPARE(Items(relays), QStringList{"Не использовать"});

    if (!deleted)
        return;
    ProgramWindow fresh;
    SaveAndOpen(p, fresh, type);
    ShowTab(fresh.window, "Ключи");
    const QString difference = Unlike(*KeyPage(window), *KeyPage(fresh.window));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_KeysAndPanelsAsSaved::rowWithoutAKeyShowsNoChannel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("keyless");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("keyType");
    const QString owner = QStringLiteral("Ключ Хозяин");
    const QString gz = QStringLiteral("Ключ ГЗ");
    QTest::newRow("security console, a device without keys") << securityConsole << "Прибор 2" << 0 << false << owner;
    QTest::newRow("security console, the key deleted") << securityConsole << "Прибор 1" << 0 << true << owner;
    QTest::newRow("security panel, a row without a key") << securityPanel << QString() << 3 << false << owner;
    QTest::newRow("security panel, the key deleted") << securityPanel << QString() << 0 << true << owner;
    QTest::newRow("K35 panel, a row without a key") << k35Panel << QString() << 3 << false << owner;
    QTest::newRow("security console, another key type") << securityConsole << "Прибор 1" << 1 << false << gz;
    QTest::newRow("security console, another key type, no device") << securityConsole << "Не выбран" << -1 << false << gz;
    QTest::newRow("security panel, another key type") << securityPanel << QString() << 1 << false << gz;
}

// A row without an owner key, chosen or left by a deleted key after a key whose channel reads a zone
// and an access relay, or a key of a type without reader channels, shows what a window on the saved
// file shows there, not the key seen before.
void tst_KeysAndPanelsAsSaved::rowWithoutAKeyShowsNoChannel()
{
    QFETCH(int, type);
    QFETCH(QString, keyless);
    QFETCH(int, row);
    QFETCH(bool, deleted);
    QFETCH(QString, keyType);
    const bool console = deviceConfiguration::IsConsole(type);
    const auto showRow = [console](MainWindow& window, const QString& device, int row, const QString& keyType) {
        ShowTab(window, "Ключи");
        Choose(PageList(window, "keyLine", "keyTypeCmBx"), keyType);
        if (console)
            Choose(PageList(window, "keyLine", "devCmBx"), device);
        if (row >= 0)
            window.findChild<QTableWidget*>("keyTableWidget")->setCurrentCell(row, codeColumn);
        ProgramWindow::Settle();
    };
    ProgramWindow p;
    StartOn(p, type, KeysWithAChannel());
    MainWindow& window = p.window;
    showRow(window, "Прибор 1", 0, "Ключ Хозяин");
    QCOMPARE(PageList(window, "keyLine", "areaCmBx")->currentText(), QString("Зона 1"));
    QVERIFY(PageList(window, "keyLine", "skdCmBx")->currentIndex() > 0);

    if (deleted)
        window.findChild<QPushButton*>("delKeyBtn")->click();
    showRow(window, keyless, row, keyType);
    if (row >= 0 && keyType == "Ключ Хозяин")
        QCOMPARE(window.findChild<QTableWidget*>("keyTableWidget")->item(row, codeColumn)->text(), KeySettings::NoKeyText());

    ProgramWindow fresh;
    SaveAndOpen(p, fresh, type);
    showRow(fresh.window, keyless, row, keyType);
    QCOMPARE(PageList(window, "keyLine", "areaCmBx")->currentText(), QString("Нет зон"));
    const QString difference = Unlike(*KeyPage(window), *KeyPage(fresh.window));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Base panel 1, shown, taken off the address table: its page edits nothing and shows no line; the
// base panel added next in its place starts empty, as a window on the saved file shows it.
void tst_KeysAndPanelsAsSaved::removedPanelLeavesItsLines()
{
    ProgramWindow p;
    StartOn(p, fireConsole, Panels());
    MainWindow& window = p.window;
    ShowEntry(window, "ПИУ-К70Б", "piuBaseCmBx", "Панель-Б 1");
    auto* page = window.findChild<piuLineWidget*>("piuLine");
    QCOMPARE(LineBoxes(window).at(1)->currentText(), QString("Зона 1"));

    ShowTab(window, "Адресация");
    auto* addresses = WindowChild<QWidget>(window, "addressLine");
    Choose(addresses->findChild<QComboBox*>("piuCmBx"), "ПИУ-Б 1");
    addresses->findChild<QPushButton*>("deletePiuBtn")->click();
    ShowTab(window, "ПИУ-К70Б");

    QVERIFY(!page->isEnabledTo(&window));
    const QList<QComboBox*> boxes = LineBoxes(window);
    for (QComboBox* box : boxes)
        QVERIFY2(box->currentIndex() == 0, qPrintable(box->currentText()));
    // What a line's list is told now reaches no panel.
    Choose(boxes.at(6), "Прибор 1");
    addresses->findChild<QPushButton*>("addPiuBaseBtn")->click();
    QVERIFY(window.Configuration().HasPiu(0));
    for (quint16 line = 0; line < 4; ++line)
        QCOMPARE(window.Configuration().GetPiu(0)->GetLine(line).device, quint8(0));

    ProgramWindow fresh;
    SaveAndOpen(p, fresh, fireConsole);
    for (MainWindow* shown : {&window, &fresh.window})
        ShowEntry(*shown, "ПИУ-К70Б", "piuBaseCmBx", "Панель-Б 1");
    const QString difference = Unlike(*page, *fresh.window.findChild<piuLineWidget*>("piuLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_KeysAndPanelsAsSaved::changedPanelLineListsWhatItNames_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("deviceList");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("gone");
    QTest::newRow("an absent device replaced") << 1 << true << "Прибор 1" << "Прибор 5";
    QTest::newRow("an absent device given up") << 1 << true << "Не выбран" << "Прибор 5";
    QTest::newRow("an absent item replaced") << 2 << false << "Зона 2" << "Шлейф 20";
    QTest::newRow("an absent item given up") << 2 << false << "Не выбран" << "Шлейф 20";
}

// A line that named what the installation lacks, changed: its lists offer what the configuration
// holds and the line names now, as a window on the saved file shows them.
void tst_KeysAndPanelsAsSaved::changedPanelLineListsWhatItNames()
{
    QFETCH(int, line);
    QFETCH(bool, deviceList);
    QFETCH(QString, chosen);
    QFETCH(QString, gone);
    ProgramWindow p;
    StartOn(p, fireConsole, Panels());
    MainWindow& window = p.window;
    ShowEntry(window, "ПИУ-К70Б", "piuBaseCmBx", "Панель-Б 1");
    QComboBox* box = LineBoxes(window).at(2 * line + (deviceList ? 0 : 1));
    QVERIFY(box->findText(gone) > 0);

    Choose(box, chosen);

    QCOMPARE(box->findText(gone), -1);
    ProgramWindow fresh;
    SaveAndOpen(p, fresh, fireConsole);
    ShowEntry(fresh.window, "ПИУ-К70Б", "piuBaseCmBx", "Панель-Б 1");
    const QString difference =
        Unlike(*window.findChild<piuLineWidget*>("piuLine"), *fresh.window.findChild<piuLineWidget*>("piuLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

PROGRAM_WINDOW_TEST_MAIN(tst_KeysAndPanelsAsSaved)
#include "tst_KeysAndPanelsAsSaved.moc"
