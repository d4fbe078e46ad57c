#include "ProgramTestMain.h"
#include "RoundTrip.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "app/tabs/TabView.h"
#include "editors/ListItems.h"
#include "editors/keyLineWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {

constexpr int securityConsole = deviceConfiguration::SecurityConsole;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int version = 201;
constexpr int codeColumn = 6;
constexpr int firstChannelColumn = 2;
const QString firstKey = QStringLiteral("01 11 11 11 11 11 11");
const QString secondKey = QStringLiteral("01 22 22 22 22 22 22");
const QString enteredKey = QStringLiteral("01 33 33 33 33 33 33");
const QString tableKey = QStringLiteral("01 44 44 44 44 44 44");
constexpr quint8 resetFlagBit = 7;

// The key edits a user makes on device 1's key, or on a fire console's key table.
enum Edit { ZoneChosen, KeyDeleted, AllKeysDeleted, CodeSet, ResetFlagSet };

// Where the user leaves every device unchosen; a fire console's key page has no device list.
enum Place { KeyPage, LoopsPage };

QByteArray Code(const QString& text)
{
    return QByteArray::fromHex(text.toLatin1());
}

quint16 OwnerSlot(const systemConfiguration& configuration, int device)
{
    return configuration.GetKeySettings()->BuildDeviceKeyIndex().at(device).ownerPositions.at(0);
}

// Devices 1 and 2, each with zone 1 on loop 1 and one owner key of its own; the key table, a fire
// console's own, holds a key in row 1.
systemConfiguration Installation()
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {});
    KeySettings& keys = *configuration.GetKeySettings();
    keys.SetKeyTableItem(Code(tableKey), 0);
    for (quint16 device : {0, 1}) {
        deviceConfiguration* dev = configuration.GetDevice(device);
        dev->GetZone(0).SetType(1);
        dev->GetZone(0).SetMode(3);
        dev->GetAreas()->SetZone(0, 0, true);
        keys.AllocateKey(KeySettings::OwnerKeyType, device);
        keys.SetVpuOwnerCode(Code(device == 0 ? firstKey : secondKey), OwnerSlot(configuration, device));
    }
    return configuration;
}

// The installation as the edit of device 1's key leaves it, packed as a write sends it.
systemConfiguration Edited(Edit edit)
{
    systemConfiguration configuration = Installation();
    KeySettings& keys = *configuration.GetKeySettings();
    const quint16 slot = OwnerSlot(configuration, 0);
    switch (edit) {
    case ZoneChosen:
        keys.SetVpuOwnerChannelArea(1, slot, 0);
        break;
    case KeyDeleted:
    case AllKeysDeleted:
        configuration.DeleteDeviceKeys(0);
        break;
    case CodeSet:
        keys.SetVpuOwnerCode(Code(enteredKey), slot);
        break;
    case ResetFlagSet:
        break;
    }
    keys.CompactKeys();
    return configuration;
}

// The installation as the edit of a fire console's key table row 1 leaves it.
systemConfiguration TableEdited(Edit edit)
{
    systemConfiguration configuration = Installation();
    KeySettings& keys = *configuration.GetKeySettings();
    switch (edit) {
    case KeyDeleted:
    case AllKeysDeleted:
        keys.SetKeyTableItem(QByteArray(KeySettings::entrySize, '\0'), 0);
        break;
    case CodeSet:
        keys.SetKeyTableItem(Code(enteredKey), 0);
        break;
    case ResetFlagSet:
        keys.SetKeyTableFlag(0, resetFlagBit, true);
        break;
    case ZoneChosen:
        break;
    }
    return configuration;
}

keyLineWidget* Page(MainWindow& window)
{
    return window.findChild<keyLineWidget*>("keyLine");
}

template <class T>
T* Control(MainWindow& window, const char* name)
{
    return Page(window)->findChild<T*>(name);
}

QTableWidget* Table(MainWindow& window)
{
    return WindowChild<QTableWidget>(window, "keyTableWidget");
}

// The controls that edit the shown device's keys.
const char* const keyControls[] = {"keyTxtBx", "setKeyBtn", "AddKeyBtn", "delKeyBtn", "delAllKeyBtn",
                                   "channelCmBx", "areaCmBx", "skdCmBx"};

QStringList Enabled(MainWindow& window)
{
    QStringList enabled;
    for (const char* name : keyControls) {
        if (Control<QWidget>(window, name)->isEnabled())
            enabled << name;
    }
    return enabled;
}

QStringList ShownRows(MainWindow& window)
{
    QStringList rows;
    QTableWidget* table = Table(window);
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!table->isRowHidden(r))
            rows << table->item(r, codeColumn)->text();
    }
    return rows;
}

bool DeviceTabsEnabled(MainWindow& window)
{
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    return tabs->isTabEnabled(TabView::LoopsPage) && tabs->isTabEnabled(TabView::ZonesPage);
}

void ChooseOnKeyPage(MainWindow& window, const QString& device)
{
    ShowTab(window, "Ключи");
    Choose(Control<QComboBox>(window, "devCmBx"), device);
}

// The edit made on the key page's current key, row 1 of the table.
void Make(MainWindow& window, Edit edit)
{
    switch (edit) {
    case ZoneChosen:
        Choose(Control<QComboBox>(window, "areaCmBx"), "Зона 1");
        break;
    case KeyDeleted:
        Control<QPushButton>(window, "delKeyBtn")->click();
        break;
    case AllKeysDeleted:
        Control<QPushButton>(window, "delAllKeyBtn")->click();
        break;
    case CodeSet:
        Control<QLineEdit>(window, "keyTxtBx")->setText(enteredKey);
        Control<QPushButton>(window, "setKeyBtn")->click();
        break;
    case ResetFlagSet:
        Table(window)->findChild<QCheckBox*>("chBxT0")->click();
        break;
    }
}

// Where a fire console's device is chosen while the device tabs are disabled.
void ChooseOnAddressPage(MainWindow& window, const QString& device)
{
    ShowTab(window, "Адресация");
    Choose(window.findChild<QWidget*>("addressLine")->findChild<QComboBox*>("devCmBx"), device);
    ShowTab(window, "Ключи");
}

}

// On a console's key page, whichever way the user leaves every device unchosen and comes back: the
// page shows the chosen device's keys, offers no key edit while no device is chosen (a fire
// console's own key table excepted), and every key edit made there reaches the chosen device, or
// the fire console's table, and the write.
class tst_KeyPageFollowsDevice : public QObject
{
    Q_OBJECT

    SharedWindow<WindowOnDevice> shared;

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void keysWhileNoDeviceIsChosen_data();
    void keysWhileNoDeviceIsChosen();
    void keyEditReachesTheChosenDevice_data();
    void keyEditReachesTheChosenDevice();
    void keyTableEditedWithNoDeviceChosen_data();
    void keyTableEditedWithNoDeviceChosen();

private:
    EmulatedDevice& Connect(int type = securityConsole)
    {
        WindowOnDevice& w = shared.Take();
        EmulatedDevice& device = w.AddDevice(consoleAddress, type, version);
        DeviceContent::OfConsole(Installation(), type, version).LoadInto(device);
        // Off guard: a security console is written only once it has said so.
        device.presenceItems[RoundTrip::guardItem] = QByteArray(8, '\0');
        w.Open();
        if (!w.Found(consoleAddress) || !w.ConnectTo(consoleAddress))
            qFatal("the console did not connect");
        return device;
    }

    // Прибор 2, then no device, then the key page shown again.
    void ChooseAndComeBack(MainWindow& window, Place place)
    {
        if (Control<QComboBox>(window, "devCmBx")->isEnabled())
            ChooseOnKeyPage(window, "Прибор 2");
        else
            ChooseOnAddressPage(window, "Прибор 2");
        if (place == KeyPage)
            ChooseOnKeyPage(window, ListItems::notChosen);
        else
            ShowEntry(window, "Шлейфы", "zoneDevCmBx", ListItems::notChosen);
        QCOMPARE(window.findChild<QTabWidget*>("tabWidget")->currentIndex(), int(TabView::AddressPage));
        ShowTab(window, "Ключи");
    }
};

void tst_KeyPageFollowsDevice::keysWhileNoDeviceIsChosen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("firstRows");
    QTest::addColumn<QStringList>("editing");
    QTest::addColumn<bool>("ownTable");
    const QStringList allControls = {std::begin(keyControls), std::end(keyControls)};
    const QStringList keyTable = QStringList{tableKey} + QVector<QString>(254, KeySettings::NoKeyText()).toList();
    const QStringList tableEditing = {"keyTxtBx", "setKeyBtn", "delKeyBtn", "delAllKeyBtn"};
    QTest::newRow("security console, on the key page") << securityConsole << int(KeyPage) << QStringList{firstKey}
                                                       << allControls << false;
    QTest::newRow("security console, on the loops page") << securityConsole << int(LoopsPage) << QStringList{firstKey}
                                                         << allControls << false;
    QTest::newRow("fire console, on the loops page") << fireConsole << int(LoopsPage) << keyTable << tableEditing << true;
}

// While no device is chosen the key table shows no device's keys and no key control is enabled, but
// a fire console's own key table stays shown and edited; choosing a device again shows its keys
// and enables what the choice disabled, the device tabs too.
void tst_KeyPageFollowsDevice::keysWhileNoDeviceIsChosen()
{
    QFETCH(int, type);
    QFETCH(int, place);
    QFETCH(QStringList, firstRows);
    QFETCH(QStringList, editing);
    QFETCH(bool, ownTable);
    Connect(type);
    MainWindow& window = shared.Take().f.window;
    const bool keysPerDevice = type == securityConsole;
    const auto choose = keysPerDevice ? ChooseOnKeyPage : ChooseOnAddressPage;
    choose(window, "Прибор 1");
    QCOMPARE(ShownRows(window), firstRows);
    QCOMPARE(Enabled(window), editing);

    ChooseAndComeBack(window, Place(place));

    QCOMPARE(Control<QComboBox>(window, "devCmBx")->currentText(), ListItems::notChosen);
    QCOMPARE(Control<QComboBox>(window, "devCmBx")->isEnabled(), keysPerDevice);
    QCOMPARE(ShownRows(window), ownTable ? firstRows : QStringList());
    QCOMPARE(Enabled(window), ownTable ? editing : QStringList());
    QVERIFY(!DeviceTabsEnabled(window));

    choose(window, "Прибор 1");
    QCOMPARE(ShownRows(window), firstRows);
    QCOMPARE(Enabled(window), editing);
    QVERIFY(DeviceTabsEnabled(window));
    if (keysPerDevice) {
        ChooseOnKeyPage(window, "Прибор 2");
        QCOMPARE(ShownRows(window), QStringList{secondKey});
    }
}

void tst_KeyPageFollowsDevice::keyEditReachesTheChosenDevice_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("zone");
    QTest::newRow("zone 1 on channel 1") << int(ZoneChosen) << QStringList{firstKey} << "Зона 1";
    QTest::newRow("current key deleted") << int(KeyDeleted) << QStringList{KeySettings::NoKeyText()} << "Нет зоны";
    QTest::newRow("all keys deleted") << int(AllKeysDeleted) << QStringList{KeySettings::NoKeyText()} << "Нет зоны";
    QTest::newRow("code set") << int(CodeSet) << QStringList{enteredKey} << "Нет зоны";
}

// Прибор 2, no device, Прибор 1, all on the key page: the edit of device 1's key shows on its row,
// is held for device 1 alone and is what the write sends.
void tst_KeyPageFollowsDevice::keyEditReachesTheChosenDevice()
{
    QFETCH(int, edit);
    QFETCH(QStringList, shown);
    QFETCH(QString, zone);
    EmulatedDevice& device = Connect();
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ChooseAndComeBack(window, KeyPage);
    ChooseOnKeyPage(window, "Прибор 1");
    QCOMPARE(ShownRows(window), QStringList{firstKey});

    Make(window, Edit(edit));
    QCOMPARE(WindowFixture::Boxes(), QStringList());

    QCOMPARE(ShownRows(window), shown);
    QCOMPARE(Table(window)->item(0, firstChannelColumn)->text(), zone);
    systemConfiguration held = w.Configuration();
    held.GetKeySettings()->CompactKeys();
    const DeviceContent expected = DeviceContent::OfConsole(Edited(Edit(edit)), securityConsole, version);
    QCOMPARE(DeviceContent::OfConsole(held, securityConsole, version).keys, expected.keys);
    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    QCOMPARE(DeviceContent::Of(device).keys, expected.keys);
    WindowFixture::Accept(result);
}

void tst_KeyPageFollowsDevice::keyTableEditedWithNoDeviceChosen_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("reset");
    QTest::newRow("code set") << int(CodeSet) << enteredKey << false;
    QTest::newRow("key deleted") << int(KeyDeleted) << KeySettings::NoKeyText() << false;
    QTest::newRow("all keys deleted") << int(AllKeysDeleted) << KeySettings::NoKeyText() << false;
    QTest::newRow("reset function ticked") << int(ResetFlagSet) << tableKey << true;
}

// Прибор 2, then no device, on a fire console: the edit of its own key table's row 1 shows there, is
// held and is what the write sends.
void tst_KeyPageFollowsDevice::keyTableEditedWithNoDeviceChosen()
{
    QFETCH(int, edit);
    QFETCH(QString, shown);
    QFETCH(bool, reset);
    EmulatedDevice& device = Connect(fireConsole);
    WindowOnDevice& w = shared.Take();
    MainWindow& window = w.f.window;
    ChooseAndComeBack(window, LoopsPage);
    QCOMPARE(Control<QComboBox>(window, "devCmBx")->currentText(), ListItems::notChosen);

    Make(window, Edit(edit));
    QCOMPARE(WindowFixture::Boxes(), QStringList());

    QCOMPARE(ShownRows(window).value(0), shown);
    QCOMPARE(Table(window)->findChild<QCheckBox*>("chBxT0")->isChecked(), reset);
    const DeviceContent expected = DeviceContent::OfConsole(TableEdited(Edit(edit)), fireConsole, version);
    QCOMPARE(DeviceContent::OfConsole(w.Configuration(), fireConsole, version).keys, expected.keys);
    MessageBox* result = Written(w, consoleAddress);
    QVERIFY(result);
    QCOMPARE(DeviceContent::Of(device).keys, expected.keys);
    WindowFixture::Accept(result);
}

PROGRAM_WINDOW_TEST_MAIN(tst_KeyPageFollowsDevice)
#include "tst_KeyPageFollowsDevice.moc"
