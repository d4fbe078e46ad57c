#include "app/MainWindow.h"
#include "app/tabs/AddressTab.h"
#include "editors/addressLineWidget.h"
#include "editors/areaLineWidget.h"

#include "FreshWindow.h"
#include "StandInView.h"
#include "WindowFixture.h"
#include "WindowTestSupport.h"
#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// Bits are zero-based and must lie below size, since setBit does not grow the array. Mask(30, {0,
// 2}) marks the slots listed as "Прибор 1" and "Прибор 3". The cases use 30 bits for devices and
// 24 for panels.
QBitArray Mask(int size, const QList<int>& bits)
{
    QBitArray mask(size);
    for (int bit : bits)
        mask.setBit(bit);
    return mask;
}

// These lists show the same devices and follow one common choice, so the cases check them together
// in a loop.
const char* const deviceComboNames[] = {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx",
                                        "dirDevCmBx",  "netDevCmBx",  "expDevCmBx"};
// The tabs that follow the device choice of a console, in this order.
const int deviceTabs[] = {2, 3, 4, 5, 7, 8, 9, 10, 11};

// Gives one digit for each entry of deviceTabs, in that order, so a failed comparison shows which
// tab differs. "111010011" means that tabs 5, 8 and 9 are closed and the others in the list are
// open. Tabs are found by index, so moving a tab in the form changes the meaning of the digits.
QString EnabledDeviceTabs(const QTabWidget& tabs)
{
    QString enabled;
    for (int tab : deviceTabs)
        enabled += tabs.isTabEnabled(tab) ? '1' : '0';
    return enabled;
}

}

class tst_MainWindowLists : public QObject
{
    Q_OBJECT

private:
    // A window offline or connected to a device of the type, as a user starts it; a connected
    // console tells its version first.
    struct Fixture
    {
        explicit Fixture(MainWindow& window) : window(window) {}
        // Any mode other than ModeConnected starts offline work. The version is used only when
        // connecting, which is why offline rows can pass 0.
        Fixture(MainWindow& window, int type, int mode, quint16 version = WindowFixture::readableVersion)
            : window(window)
        {
            if (mode == MainWindow::ModeConnected)
                WindowFixture::Connect(window, type, 0, WindowFixture::connectPassword, version);
            else
                WindowFixture::StartOffline(window, type);
        }
        template<class T>
        T* Find(const char* name) { return WindowChild<T>(window, name); }
        systemConfiguration& config() { return window.Configuration(); }
        // The leading :: is needed: inside the struct the member's name hides the free function,
        // and the call with an argument would not compile.
        QString EnabledDeviceTabs() { return ::EnabledDeviceTabs(*Find<QTabWidget>("tabWidget")); }
        // Borrowed, not owned. Destroying a Fixture undoes nothing; the reset in cleanup() does
        // that.
        MainWindow& window;
    };

    // One window for every case, brought back between them as a user resets it; it has a port and
    // a host address, so that the reset can close a link and empty the status line's list.
    SharedWindow<TestWindow> shared;

    MainWindow& Shared() { return shared.Take(); }

    // No connect reaches a connected combined console: no read of one can be built. What its device
    // lists decide is checked on their controller, over the window's form on a bare window and a view
    // that stands for the connected console.
    struct CombinedConsoleLists : StandInView
    {
        // The lists are cleared in the constructor's body because tab must be built first. The
        // cases then start with lists holding no devices.
        CombinedConsoleLists() : StandInView(deviceConfiguration::CombinedConsole) { tab.ClearLists(); }
        // As a member of the derived struct it is built after the StandInView base, so the form
        // and the view it is given already exist.
        AddressTab tab{*this, form, nullptr};
    };

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void deviceListsFollowTheMask();
    void reAddedEntriesReturnToTheirPlace_data();
    void reAddedEntriesReturnToTheirPlace();
    void removedDeviceLosesItsKeysOnSomeConsoles_data();
    void removedDeviceLosesItsKeysOnSomeConsoles();
    void combinedConsoleForgetsTheKeysOfARemovedDevice();
    void removingTheOnlyBasePanelClearsIt();
    void choosingADeviceOpensItsTabs_data();
    void choosingADeviceOpensItsTabs();
    void combinedConsoleChoiceOpensEveryDeviceTab();
    void choosingNoDeviceClosesTheTabs_data();
    void choosingNoDeviceClosesTheTabs();
    // Qt Test finds the rows by the case's name with _data added, so the shared rows need this
    // forwarding function.
    void combinedConsoleChoosingNoDeviceClosesTheTabs_data() { choosingNoDeviceClosesTheTabs_data(); }
    void combinedConsoleChoosingNoDeviceClosesTheTabs();
    void choiceRebindsTheShownDevice();
    void pageBoundToARemovedSlotStaysValid();
    void repeatCountIsLimited_data();
    void repeatCountIsLimited();
    void oneChannelAtATime();
    void panelNumberIsStoredByChannel_data();
    void panelNumberIsStoredByChannel();
    void optionsChangeNothingWithoutADevice();
    void resetInIdleDoesNothing();
    void resetReturnsToIdleInPlace();
};

void tst_MainWindowLists::initTestCase() { shared.Build(nullptr, WindowFixture::Lists()); }

void tst_MainWindowLists::cleanup()
{
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowLists::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowLists::deviceListsFollowTheMask()
{
    Fixture f(Shared(), deviceConfiguration::FireConsole, 1);
    // The third device arrives first and the first one joins later. The lists must follow slot
    // order, so the newcomer has to go in ahead of the entry already there.
    f.window.DeviceMaskChanged(Mask(30, {2}));
    f.window.DeviceMaskChanged(Mask(30, {0, 2}));
    for (const char* name : deviceComboNames)
        QCOMPARE(Items(f.Find<QComboBox>(name)), (QStringList{"Не выбран", "Прибор 1", "Прибор 3"}));
    QCOMPARE(f.window.findChild<AddressTab*>()->DeviceMask(), Mask(30, {0, 2}));

    f.config().GetDevice(2)->GetNetwork()->SetDevNum(77);
    f.config().GetDevice(0)->GetNetwork()->SetDevNum(78);
    // Slot 2 leaves the mask, so its number must fall from 77 to 0. Slot 0 is still listed and
    // must keep 78.
    f.window.DeviceMaskChanged(Mask(30, {0}));
    for (const char* name : deviceComboNames)
        QCOMPARE(Items(f.Find<QComboBox>(name)), (QStringList{"Не выбран", "Прибор 1"}));
    QCOMPARE(f.config().GetDevice(2)->GetNetwork()->GetDevNum(), quint16(0));
    QCOMPARE(f.config().GetDevice(0)->GetNetwork()->GetDevNum(), quint16(78));

    // With no device left, the entry for no choice gives way to a single text saying that there
    // are none, and slot 0 is cleared in turn.
    f.window.DeviceMaskChanged(Mask(30, {}));
    for (const char* name : deviceComboNames)
        QCOMPARE(Items(f.Find<QComboBox>(name)), QStringList{"Нет приборов"});
    QCOMPARE(f.config().GetDevice(0)->GetNetwork()->GetDevNum(), quint16(0));
}

void tst_MainWindowLists::reAddedEntriesReturnToTheirPlace_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("firstSlot");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("none");
    QTest::newRow("devices") << "zoneDevCmBx" << 0 << "Прибор %1" << "Не выбран";
    QTest::newRow("base panels") << "piuBaseCmBx" << 0 << "Панель-Б %1" << "Не выбрана";
    // Base and automatic panels share one mask. The automatic ones begin at bit 6, so "Панель-А 1"
    // is bit 6.
    QTest::newRow("automatic panels") << "piuAutCmBx" << 6 << "Панель-А %1" << "Не выбрана";
}

void tst_MainWindowLists::reAddedEntriesReturnToTheirPlace()
{
    QFETCH(QString, combo);
    QFETCH(int, firstSlot);
    QFETCH(QString, entry);
    QFETCH(QString, none);
    Fixture f(Shared(), deviceConfiguration::FireConsole, 1);
    const bool devices = combo == "zoneDevCmBx";
    // Turns the numbers shown to the user, which start at 1, into mask bits: automatic panel 3
    // becomes 6 + 3 - 1 = 8. Each call passes the whole mask, so leaving a number out removes that
    // entry.
    const auto apply = [&](const QList<int>& numbers) {
        QList<int> listed;
        for (int number : numbers)
            listed.append(firstSlot + number - 1);
        if (devices)
            f.window.DeviceMaskChanged(Mask(30, listed));
        else
            f.window.PiuMaskChanged(Mask(24, listed));
    };

    apply({1, 2, 3, 4, 5});
    // Takes an entry out of the middle. Were it simply appended on its return, it would stand
    // after number 5 and the comparison of the whole list would fail.
    apply({1, 2, 4, 5});
    QVERIFY(!Items(f.Find<QComboBox>(qPrintable(combo))).contains(entry.arg(3)));
    apply({1, 2, 3, 4, 5});

    QStringList expected{none};
    for (int number = 1; number <= 5; ++number)
        expected.append(entry.arg(number));
    QCOMPARE(Items(f.Find<QComboBox>(qPrintable(combo))), expected);
}

void tst_MainWindowLists::removedDeviceLosesItsKeysOnSomeConsoles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("keysLeft");
    QTest::newRow("fire console keeps them") << 4 << 1;
    QTest::newRow("security console") << 5 << 0;
}

void tst_MainWindowLists::removedDeviceLosesItsKeysOnSomeConsoles()
{
    QFETCH(int, type);
    QFETCH(int, keysLeft);
    Fixture f(Shared(), type, 2);
    f.window.DeviceMaskChanged(Mask(30, {1, 2}));
    // A key goes to the device about to be removed and another to the one that stays. The second
    // shows that the removal touches no other device's keys.
    f.config().GetKeySettings()->AllocateKey(KeySettings::OwnerKeyType, 2);
    f.config().GetKeySettings()->AllocateKey(KeySettings::OwnerKeyType, 1);

    f.window.DeviceMaskChanged(Mask(30, {1}));

    // The index is built after the mask has changed, so it counts the keys that are left.
    // Positions in it are device slots, the same numbers that AllocateKey was given.
    const QVector<KeySettings::DeviceKeys> keys = f.config().GetKeySettings()->BuildDeviceKeyIndex();
    QCOMPARE(keys[2].ownerPositions.size(), keysLeft);
    QCOMPARE(keys[1].ownerPositions.size(), 1);
}

void tst_MainWindowLists::combinedConsoleForgetsTheKeysOfARemovedDevice()
{
    // Repeats the removal on the controller alone. A combined console must behave like the
    // security console here: the removed device's key goes, the other stays.
    CombinedConsoleLists lists;
    lists.tab.DeviceMaskChanged(Mask(30, {1, 2}));
    lists.configuration.GetKeySettings()->AllocateKey(KeySettings::OwnerKeyType, 2);
    lists.configuration.GetKeySettings()->AllocateKey(KeySettings::OwnerKeyType, 1);

    lists.tab.DeviceMaskChanged(Mask(30, {1}));

    const QVector<KeySettings::DeviceKeys> keys = lists.configuration.GetKeySettings()->BuildDeviceKeyIndex();
    QCOMPARE(keys[2].ownerPositions.size(), 0);
    QCOMPARE(keys[1].ownerPositions.size(), 1);
}

void tst_MainWindowLists::removingTheOnlyBasePanelClearsIt()
{
    Fixture f(Shared(), deviceConfiguration::FireConsole, 1);
    // Bit 1 is the second base panel. Bit 7 is the second automatic one, since 7 - 6 + 1 = 2, so
    // each list gets one entry from the same mask.
    f.window.PiuMaskChanged(Mask(24, {1, 7}));
    QCOMPARE(Items(f.Find<QComboBox>("piuBaseCmBx")), (QStringList{"Не выбрана", "Панель-Б 2"}));
    f.config().GetPiu(1)->SetAutLine(5, 0);
    f.config().GetPiu(7)->SetAutLine(6, 0);

    f.window.PiuMaskChanged(Mask(24, {7}));

    QCOMPARE(Items(f.Find<QComboBox>("piuBaseCmBx")), QStringList{"Нет панелей"});
    QCOMPARE(Items(f.Find<QComboBox>("piuAutCmBx")), (QStringList{"Не выбрана", "Панель-А 2"}));
    // Only the removed panel loses its line. The automatic panel stays in the mask and keeps its
    // 6, although the base list is now empty.
    QCOMPARE(f.config().GetPiu(1)->GetAutLine(0), quint16(0));
    QCOMPARE(f.config().GetPiu(7)->GetAutLine(0), quint16(6));
    QCOMPARE(f.window.findChild<AddressTab*>()->PiuMask(), Mask(24, {7}));
}

void tst_MainWindowLists::choosingADeviceOpensItsTabs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("tabs");
    QTest::newRow("fire console offline") << 4 << 1 << 0 << "111111111";
    QTest::newRow("security console offline") << 5 << 1 << 0 << "111010011";
    // Compared with 2.01 only the fifth digit differs, which is tab 7: on a connected security
    // console it is closed at version 200 and open at 201. Offline, without a version, it is open
    // as well.
    QTest::newRow("security console 2.00") << 5 << 2 << 200 << "111000011";
    QTest::newRow("security console 2.01") << 5 << 2 << 201 << "111010011";
    // The window's part of a combined console's choice: only a security console's version keeps its
    // panels closed.
    QTest::newRow("fire console 2.00") << 4 << 2 << 200 << "111111111";
}

void tst_MainWindowLists::choosingADeviceOpensItsTabs()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, version);
    QFETCH(QString, tabs);
    Fixture f(Shared(), type, mode, quint16(version));
    f.window.DeviceMaskChanged(Mask(30, {1, 4}));

    // The device is chosen by its text, where numbering starts at 1, so "Прибор 2" selects slot 1.
    // Every device list must then show it, though none of them was touched directly.
    f.window.ExternDeviceNumChanged("Прибор 2");

    QCOMPARE(f.window.SelectedDevice(), 1);
    // Compares pointers: the window must work on the slot itself and not on a copy, or edits would
    // miss the configuration.
    QCOMPARE(f.window.CurrentConfiguration(), f.config().GetDevice(1));
    QCOMPARE(f.EnabledDeviceTabs(), tabs);
    for (const char* name : deviceComboNames)
        QCOMPARE(f.Find<QComboBox>(name)->currentText(), QString("Прибор 2"));
}

void tst_MainWindowLists::combinedConsoleChoiceOpensEveryDeviceTab()
{
    CombinedConsoleLists lists;
    lists.tab.DeviceMaskChanged(Mask(30, {1, 4}));

    lists.tab.ChooseDevice("Прибор 2");

    QCOMPARE(lists.selected, 1);
    QCOMPARE(EnabledDeviceTabs(*lists.form.tabWidget), QString("111111111"));
    for (const char* name : deviceComboNames)
        QCOMPARE(WindowChild<QComboBox>(lists.host, name)->currentText(), QString("Прибор 2"));
}

void tst_MainWindowLists::choosingNoDeviceClosesTheTabs_data()
{
    QTest::addColumn<int>("currentTab");
    QTest::addColumn<int>("afterwards");
    // Tab 4 closes along with the choice, so the current page moves to tab 1. Tab 0 does not
    // depend on a device, so in the next row it stays current.
    QTest::newRow("from the relay tab") << 4 << 1;
    QTest::newRow("from the link tab") << 0 << 0;
}

void tst_MainWindowLists::choosingNoDeviceClosesTheTabs()
{
    QFETCH(int, currentTab);
    QFETCH(int, afterwards);
    Fixture f(Shared(), deviceConfiguration::FireConsole, 2);
    f.window.DeviceMaskChanged(Mask(30, {0}));
    f.window.ExternDeviceNumChanged("Прибор 1");
    f.Find<QTabWidget>("tabWidget")->setCurrentIndex(currentTab);

    f.window.ExternDeviceNumChanged("Не выбран");

    QCOMPARE(f.window.SelectedDevice(), -1);
    // No choice means slot -1 and a null current configuration, so code using it has to check for
    // null. The device itself is still in the mask; the lists only return to their first entry.
    QCOMPARE(f.window.CurrentConfiguration(), nullptr);
    QCOMPARE(f.EnabledDeviceTabs(), QString("000000000"));
    QCOMPARE(f.Find<QTabWidget>("tabWidget")->currentIndex(), afterwards);
    QCOMPARE(f.Find<QComboBox>("relayDevCmBx")->currentIndex(), 0);
}

void tst_MainWindowLists::combinedConsoleChoosingNoDeviceClosesTheTabs()
{
    QFETCH(int, currentTab);
    QFETCH(int, afterwards);
    CombinedConsoleLists lists;
    lists.tab.DeviceMaskChanged(Mask(30, {0}));
    lists.tab.ChooseDevice("Прибор 1");
    lists.form.tabWidget->setCurrentIndex(currentTab);

    lists.tab.ChooseDevice("Не выбран");

    QCOMPARE(lists.selected, -1);
    QCOMPARE(EnabledDeviceTabs(*lists.form.tabWidget), QString("000000000"));
    QCOMPARE(lists.form.tabWidget->currentIndex(), afterwards);
    QCOMPARE(lists.form.relayDevCmBx->currentIndex(), 0);
}

void tst_MainWindowLists::choiceRebindsTheShownDevice()
{
    Fixture f(Shared(), deviceConfiguration::FireConsole, 1);
    // The values are written straight into slot 1 while it is not shown. The choice below is what
    // has to bring them into the widgets.
    deviceConfiguration* second = f.config().GetDevice(1);
    second->GetAreas()->SetZone(3, 0, true);
    second->SetMainBoardRealiz(2);
    second->GetExpanded()->tarkesh = 1;
    f.window.DeviceMaskChanged(Mask(30, {0, 1}));

    f.window.ExternDeviceNumChanged("Прибор 2");

    QVERIFY(f.window.findChild<ZonesTab*>()->UsedAreaMasks()[1].testBit(3));
    // findText returns -1 when the text is missing, so the check rejects that as well as a match
    // at the very first place. Area 3 is listed as "Зона 4" because the texts count from 1.
    QVERIFY(f.Find<QComboBox>("areaDelCmBx")->findText("Зона 4") > 0);
    QVERIFY(!f.window.findChild<ZonesTab*>()->Rows()[3]->isHidden());
    QCOMPARE(f.Find<QComboBox>("mainBoardRealizCmBx")->currentIndex(), 2);
    QVERIFY(f.Find<QCheckBox>("tarkeshChBx")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("contactIdChBx")->isChecked());
}

void tst_MainWindowLists::pageBoundToARemovedSlotStaysValid()
{
    Fixture f(Shared(), deviceConfiguration::FireConsole, 1);
    auto* addressPage = f.Find<addressLineWidget>("addressLine");
    // The mask comes in by the page's own signal, so the connection between page and window is
    // tested along with the handling.
    emit addressPage->DeviceCountChanged(Mask(30, {2}));
    f.window.ExternDeviceNumChanged("Прибор 3");
    // This pointer is kept across the removal below, as a page bound to the device would keep it.
    ExpandedSettings* bound = f.window.CurrentConfiguration()->GetExpanded();
    f.window.ContactIdRepCountChanged(9);
    QCOMPARE(bound->cidRepeatCount, quint16(9));

    emit addressPage->DeviceCountChanged(Mask(30, {}));

    // The slot is cleared in place and not replaced: the address is the same, while the count has
    // gone from 9 back to 2.
    QCOMPARE(f.config().GetDevice(2)->GetExpanded(), bound);
    QCOMPARE(bound->cidRepeatCount, quint16(2));
    // An empty mask does not cut the binding, so this edit still reaches the old slot. Choosing
    // "Не выбран" does cut it, as optionsChangeNothingWithoutADevice shows.
    f.window.ContactIdRepCountChanged(5);
    QCOMPARE(bound->cidRepeatCount, quint16(5));
}

void tst_MainWindowLists::repeatCountIsLimited_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("below") << 1 << 2;
    QTest::newRow("inside") << 7 << 7;
    QTest::newRow("above") << 16 << 15;
    // 65539 cut to 16 bits is 3, which lies inside the limits and is stored. So the cut comes
    // before the limiting; the other way round the result would be 15.
    QTest::newRow("wraps as 16 bits") << 65536 + 3 << 3;
}

void tst_MainWindowLists::repeatCountIsLimited()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    Fixture f(Shared(), deviceConfiguration::FirePanel, 1);
    f.window.ContactIdRepCountChanged(value);
    QCOMPARE(int(f.window.CurrentConfiguration()->GetExpanded()->cidRepeatCount), stored);
}

void tst_MainWindowLists::oneChannelAtATime()
{
    Fixture f(Shared(), deviceConfiguration::FirePanel, 1);
    ExpandedSettings* expanded = f.window.CurrentConfiguration()->GetExpanded();
    auto* usart = f.Find<QCheckBox>("usartChBx");
    auto* tarkesh = f.Find<QCheckBox>("tarkeshChBx");
    auto* contactId = f.Find<QCheckBox>("contactIdChBx");
    {
        // With their signals blocked, both boxes can be ticked at once, a state the window's own
        // handling would not leave standing. The blockers end with this scope, so the toggles that
        // follow are heard.
        const QSignalBlocker quietUsart(usart);
        const QSignalBlocker quietTarkesh(tarkesh);
        usart->setChecked(true);
        tarkesh->setChecked(true);
    }
    // No handler ran for the two boxes, so the configuration is brought into line with them by
    // hand. Otherwise the zeros expected below would prove nothing.
    expanded->SetUsart(1);
    expanded->tarkesh = 1;

    contactId->setChecked(true);

    QVERIFY(!usart->isChecked());
    QVERIFY(!tarkesh->isChecked());
    QCOMPARE(int(expanded->contactId), 1);
    QCOMPARE(int(expanded->GetUsart()), 0);
    QCOMPARE(int(expanded->tarkesh), 0);
    // isEnabledTo looks at the flags of the field and of its parents below the window, so the
    // answer does not depend on whether the window itself is enabled.
    QVERIFY(f.Find<QLineEdit>("ciPanelNumberTxBx")->isEnabledTo(&f.window));
    QVERIFY(f.Find<QWidget>("ciRepCountSpBx")->isEnabledTo(&f.window));
    QCOMPARE(f.Find<QLineEdit>("ciPanelNumberTxBx")->maxLength(), 4);

    tarkesh->setChecked(true);
    QVERIFY(!contactId->isChecked());
    QCOMPARE(int(expanded->contactId), 0);
    QCOMPARE(int(expanded->tarkesh), 1);
    QVERIFY(!f.Find<QWidget>("ciRepCountSpBx")->isEnabledTo(&f.window));
    // Nineteen characters and a closing zero fill the 20 bytes of tarkeshId. With Contact ID the
    // same field takes only 4.
    QCOMPARE(f.Find<QLineEdit>("ciPanelNumberTxBx")->maxLength(), 19);
}

void tst_MainWindowLists::panelNumberIsStoredByChannel_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("account");
    QTest::addColumn<QByteArray>("tarkeshId");
    const QByteArray empty(20, '\0');
    QTest::newRow("Contact ID in hexadecimal") << "contactIdChBx" << "1F" << 0x1F << empty;
    // Text that is not a hexadecimal number stores 0 and does not leave the old account in place.
    // The row above reads "1F" as 0x1F, which is 31.
    QTest::newRow("Contact ID not a number") << "contactIdChBx" << "zz" << 0 << empty;
    QTest::newRow("Tarkesh number") << "tarkeshChBx" << "123" << 0 << QByteArray("123").leftJustified(20, '\0');
    // Of the 23 characters the first 19 are kept, and the twentieth byte stays zero as the end of
    // the text.
    QTest::newRow("Tarkesh number cut to 19")
        << "tarkeshChBx" << "12345678901234567890123" << 0 << QByteArray("1234567890123456789").append('\0');
}

void tst_MainWindowLists::panelNumberIsStoredByChannel()
{
    QFETCH(QString, channel);
    QFETCH(QString, text);
    QFETCH(int, account);
    QFETCH(QByteArray, tarkeshId);
    Fixture f(Shared(), deviceConfiguration::FirePanel, 1);
    ExpandedSettings* expanded = f.window.CurrentConfiguration()->GetExpanded();
    // A value that no row expects as its result from Contact ID. It tells a stored 0 from no write
    // at all, and the Tarkesh rows must leave it alone.
    expanded->cidAccount = 0x77;
    f.Find<QCheckBox>(qPrintable(channel))->setChecked(true);

    // Called directly and not typed into the field, whose length limit would shorten the long text
    // before the window saw it.
    f.window.ContactIdPanelNumChanged(text);

    QCOMPARE(int(expanded->cidAccount), channel == "contactIdChBx" ? account : 0x77);
    // The length is given explicitly because the id holds zero bytes, at which a plain conversion
    // would stop. All 20 bytes count, so remains behind the text would show up.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(expanded->tarkeshId), 20), tarkeshId);
}

void tst_MainWindowLists::optionsChangeNothingWithoutADevice()
{
    Fixture f(Shared(), deviceConfiguration::FireConsole, 1);
    f.window.DeviceMaskChanged(Mask(30, {0}));
    f.window.ExternDeviceNumChanged("Не выбран");
    // A newly built configuration supplies the expected defaults, so the case does not repeat them
    // as numbers.
    const deviceConfiguration untouched;

    f.Find<QCheckBox>("contactIdChBx")->setChecked(true);
    f.window.ContactIdRepCountChanged(9);
    f.window.ContactIdPanelNumChanged("1F");

    // Goes through every slot, not just the listed one, so an edit that landed in some other
    // device would also be caught.
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
        const ExpandedSettings* expanded = f.config().GetDevice(slot)->GetExpanded();
        QCOMPARE(expanded->contactId, untouched.GetExpanded()->contactId);
        QCOMPARE(expanded->cidRepeatCount, untouched.GetExpanded()->cidRepeatCount);
        QCOMPARE(expanded->cidAccount, untouched.GetExpanded()->cidAccount);
    }
    // The network tab itself is closed without a device, so only the field's own flag tells.
    QVERIFY(!f.Find<QLineEdit>("ciPanelNumberTxBx")->testAttribute(Qt::WA_ForceDisabled));
}

void tst_MainWindowLists::resetInIdleDoesNothing()
{
    // A window of its own, idle since it was built, with no offline work or connection started in
    // it before.
    TestWindow window(nullptr, NoPorts());
    QSignalSpy addressChanged(&window, &MainWindow::RequestChangeConnAddr);
    // Used as a marker: a real reset sets the selection to 0, as resetReturnsToIdleInPlace checks,
    // so a -1 that survives shows that none was carried out.
    window.SetSelectedDevice(-1);
    window.StatusLineRequest(statusLineWidget::Disconnect, 0);
    QCOMPARE(addressChanged.count(), 0);
    QCOMPARE(window.SelectedDevice(), -1);
}

void tst_MainWindowLists::resetReturnsToIdleInPlace()
{
    Fixture f(Shared(), deviceConfiguration::FireConsole, MainWindow::ModeOffline);
    QCOMPARE(f.window.Mode(), int(MainWindow::ModeOffline));

    f.window.DeviceMaskChanged(Mask(30, {0, 3}));
    f.window.PiuMaskChanged(Mask(24, {0, 6}));
    f.window.ExternDeviceNumChanged("Прибор 4");
    f.window.AreaAdd();
    // These addresses are taken before the reset and compared afterwards, to show that the
    // configuration is emptied where it stands and not built anew.
    systemConfiguration* before = &f.window.Configuration();
    deviceConfiguration* shown = f.window.CurrentConfiguration();
    ZoneSettings* loop = &shown->GetZone(3);
    shown->GetNetwork()->SetDevNum(41);
    // The spies are set up only after the window has been filled, so each count of 1 below belongs
    // to the reset alone.
    QSignalSpy addressChanged(&f.window, &MainWindow::RequestChangeConnAddr);
    QSignalSpy configReset(&f.window, qOverload<>(&MainWindow::RequestResetConfig));
    QSignalSpy journalReset(&f.window, &MainWindow::RequestResetJournMonitor);

    // Pressed during offline work, the button ends it, which is how a user gets to this reset.
    f.Find<QPushButton>("offlineBtn")->click();

    QCOMPARE(f.window.Mode(), 0);
    QCOMPARE(int(f.window.ConnectedType()), 0);
    QCOMPARE(f.window.ConnectedAddress(), quint16(0xAAAA));
    // Idle selects slot 0, whereas -1 stands for a choice of no device on a console. The address
    // returns to 0xAAAA, which is also sent out once by signal.
    QCOMPARE(f.window.SelectedDevice(), 0);
    QCOMPARE(addressChanged.count(), 1);
    QCOMPARE(addressChanged.at(0).at(0).toInt(), 0xAAAA);
    QCOMPARE(configReset.count(), 1);
    QCOMPARE(journalReset.count(), 1);
    QVERIFY(!f.window.UiConnected());
    for (const char* name : deviceComboNames)
        QCOMPARE(Items(f.Find<QComboBox>(name)), QStringList{"Нет приборов"});
    QCOMPARE(Items(f.Find<QComboBox>("piuBaseCmBx")), QStringList{"Нет панелей"});
    QCOMPARE(Items(f.Find<QComboBox>("piuAutCmBx")), QStringList{"Нет панелей"});
    QCOMPARE(f.window.findChild<AddressTab*>()->DeviceMask().count(true), 0);
    QCOMPARE(f.window.findChild<ZonesTab*>()->UsedAreaMasks()[3].count(true), 0);
    // Pages bound before the reset still point at live parts of the one configuration.
    QCOMPARE(&f.window.Configuration(), before);
    QCOMPARE(&before->GetDevice(3)->GetZone(3), loop);
    // The number 41 given to this slot before the reset is gone, although the slot is still the
    // same object.
    QCOMPARE(before->GetDevice(3)->GetNetwork()->GetDevNum(), quint16(0));
    // Writes through the pointer taken before the reset, putting back the value just read, so the
    // old binding is used without changing anything.
    loop->SetType(loop->GetType());
    QCOMPARE(f.Find<QLabel>("connectLabel")->text(), QString("Статус подключения: Подключение отсутствует."));
}

WINDOW_TEST_MAIN(tst_MainWindowLists)
#include "tst_MainWindowLists.moc"
