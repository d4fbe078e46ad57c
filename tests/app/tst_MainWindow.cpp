/*
 * Checks the main window from outside: which tabs, buttons, lists and captions it shows once
 * built, while ports are polled, and as it moves between idle, offline and connected modes. Port
 * names and host addresses come from fake providers, so the machine's own ports play no part.
 * Cases that begin at the idle window take a shared one, and cleanup() resets the shared windows
 * after each case and fails it if the reset leaves a difference or Qt complained about a
 * connection. Cases about construction, polling, destruction or a state the reset cannot undo
 * build a window of their own.
 */
#include "tests/fixtures/ComboItems.h"
#include "app/MainWindow.h"
#include "app/tabs/DirectionsTab.h"
#include "FreshWindow.h"
#include "WindowFixture.h"
#include "WindowTestSupport.h"
#include "editors/zoneLineWidget.h"
#include "model/ZoneSettings.h"

#include "editors/ipLineWidget.h"

#include "BuildSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Filled by the message handler and read in cleanup(). Nothing empties it, so a text caught in one
// case is reported again by the cases after it; the first failure is the one to look at.
QStringList connectionWarnings;

// Qt reports a failed connect() only as a run-time message that begins with "QObject::", so this
// handler turns such a message into something a case can fail on. Debug and info messages are
// ignored even if they contain that text, and nothing is passed on to the log.
void CatchConnectionWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && text.contains("QObject::"))
        connectionWarnings.append(text);
}

// The lambdas hold their own copies of the lists, so the providers stay usable after the arguments
// are gone and give the same answer at each poll.
PortLists FakeLists(const QStringList& ports, const QStringList& addresses)
{
    PortLists lists;
    lists.portNames = [ports] { return ports; };
    lists.hostAddresses = [addresses] { return addresses; };
    return lists;
}

// Searches the whole widget tree by object name. The assertion stops a debug build at a name that
// no longer exists; where assertions are compiled out, the caller gets a null pointer instead.
template<class T>
T* Find(const QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(name);
    Q_ASSERT(widget);
    return widget;
}

}

// QTest runs the private slots in the order they are declared, and cleanup() after each case and
// each row of a data-driven case. A case may therefore leave a shared window offline or connected,
// but it must take back by hand what a user's reset would not undo.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private:
    // One window for the cases that start from the idle window, brought back between them as a
    // user resets it. Construction, destruction and the first port poll are under test in windows
    // of their own.
    SharedWindow<TestWindow> shared;
    // The device slot a page chooses survives a disconnect: the cases that choose one share a
    // window of their own.
    SharedWindow<TestWindow> choosing;

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void constructionLeavesTheIdleWindow();
    void emptyProvidersShowPlaceholders();
    void pollKeepsTheChosenPort();
    void reconnectingTheUiDoublesNoLink();
    void keysTabAnnouncesTheDevice_data();
    void keysTabAnnouncesTheDevice();
    void networkModeGatesUsart();
    void destroyingTheWindowDropsOpenBoxes();
    void setModeEnablesTabsByTypeAndMode_data();
    void setModeEnablesTabsByTypeAndMode();
    void setModeWithoutTypeChangesNothing();
    void setModeAnnouncesTheShownDevice();
    void setModeIdleDropsTheType();
    void panelCombosChooseTheSlot();
};

void tst_MainWindow::initTestCase()
{
    // Installed before the windows are built, so that warnings from their construction are caught
    // too; they surface in the cleanup of the first case.
    qInstallMessageHandler(CatchConnectionWarnings);
    // A signal spy stores arguments by their meta type, so the struct must be registered before a
    // case spies on RequestSetConfig and reads the value back.
    qRegisterMetaType<SerialPortK70::ConfigStruct>();
    shared.Build(nullptr, FakeLists({"COM1"}, {"127.0.0.1"}));
    choosing.Build(nullptr, FakeLists({"COM1"}, {"127.0.0.1"}));
}

void tst_MainWindow::cleanup()
{
    // Both windows are reset before anything is checked: a failing QVERIFY2 leaves the function at
    // once, and a reset placed after it would be skipped, passing the leftovers on to the next
    // case.
    const QString difference = shared.Reset() + choosing.Reset();
    QVERIFY2(connectionWarnings.isEmpty(), qPrintable(connectionWarnings.join('\n')));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindow::cleanupTestCase()
{
    // Only here, after the last cleanup(), because each cleanup() still resets both windows.
    shared.Drop();
    choosing.Drop();
}

void tst_MainWindow::constructionLeavesTheIdleWindow()
{
    TestWindow window(nullptr, FakeLists({"COM10", "COM2"}, {"127.0.0.1", "10.0.0.5"}));

    QVERIFY(Find<QTabWidget>(window, "tabWidget")->isTabEnabled(0));
    // Tab 0 is the one place open to an idle window. The tab number is passed as the failure text,
    // since the loop would otherwise not tell which tab was wrong.
    for (int tab = 1; tab < Find<QTabWidget>(window, "tabWidget")->count(); ++tab)
        QVERIFY2(!Find<QTabWidget>(window, "tabWidget")->isTabEnabled(tab), qPrintable(QString::number(tab)));
    QCOMPARE(Find<QTabWidget>(window, "tabWidget")->currentIndex(), 0);
    QCOMPARE(Find<QLabel>(window, "connectLabel")->text(), QString("Статус подключения: Подключение отсутствует."));
    QVERIFY(!Find<QWidget>(window, "statusLine")->isEnabled());
    QVERIFY(!Find<QPushButton>(window, "saveBtn")->isEnabled());
    QVERIFY(!Find<QPushButton>(window, "loadBtn")->isEnabled());
    QVERIFY(Find<QPushButton>(window, "offlineBtn")->isEnabled());
    QCOMPARE(window.SelectedDevice(), 0);
    // 0xAAAA is what the window holds while no device is connected. Zero would not do, because a
    // console is connected at address 0.
    QCOMPARE(window.ConnectedAddress(), quint16(0xAAAA));
    QCOMPARE(window.Mode(), 0);
    QCOMPARE(int(window.ConnectedType()), 0);
    QVERIFY(!window.State().pagesBound);

    // The provider gave COM10 first. The expected order follows the number, not the text, by which
    // "COM10" would come before "COM2".
    QCOMPARE(Items(Find<QComboBox>(window, "comCmBx")), (QStringList{"COM2", "COM10"}));
    QCOMPARE(Items(Find<QComboBox>(window, "sourceIpCmBx")), (QStringList{"127.0.0.1", "10.0.0.5"}));
    QVERIFY(Find<QPushButton>(window, "searchBtn")->isEnabled());
    QVERIFY(Find<QPushButton>(window, "ethSearchButton")->isEnabled());
    QCOMPARE(Find<ipLineWidget>(window, "targetIpWidget")->GetIpText(), QString("192.168.1.100"));
    QCOMPARE(Find<QSpinBox>(window, "ciRepCountSpBx")->minimum(), 2);
    QCOMPARE(Find<QSpinBox>(window, "ciRepCountSpBx")->maximum(), 15);
    // isHidden() reads the box's own flag, so the answer does not depend on whether its tab or the
    // window is on screen, as isVisible() would.
    QVERIFY(Find<QCheckBox>(window, "usartChBx")->isHidden());
    QVERIFY(Find<QLabel>(window, "versionLabel")->text().endsWith(QString(BuildSettings::programVersion) + "dp"));

    // A list with nothing to offer holds one placeholder item instead of being empty, and the
    // wording differs between devices, panels and rules.
    for (QComboBox* box : {Find<QComboBox>(window, "zoneDevCmBx"), Find<QComboBox>(window, "areaDevCmBx"), Find<QComboBox>(window, "relayDevCmBx"), Find<QComboBox>(window, "dirDevCmBx")})
        QCOMPARE(Items(box), QStringList{"Нет приборов"});
    for (QComboBox* box : {Find<QComboBox>(window, "piuBaseCmBx"), Find<QComboBox>(window, "piuAutCmBx")})
        QCOMPARE(Items(box), QStringList{"Нет панелей"});
    for (QComboBox* box : {Find<QComboBox>(window, "ruleDirCmBx"), Find<QComboBox>(window, "ruleRelayCmBx")})
        QCOMPARE(Items(box), QStringList{"Нет правил"});

    QCOMPARE(window.findChild<LoopsTab*>()->Rows().size(), 24);
    const ZonesTab* zones = window.findChild<ZonesTab*>();
    QCOMPARE(zones->Rows().size(), 24);
    // There are 255 masks, so 254 is the last valid index; the 24 entries of that mask match the
    // 24 zone rows.
    QCOMPARE(zones->UsedAreaMasks().size(), 255);
    QCOMPARE(window.findChild<DirectionsTab*>()->UsedDirMasks().size(), 255);
    QCOMPARE(zones->UsedAreaMasks()[254].size(), 24);
    QCOMPARE(window.State().keyFromDevice.size(), 8);
    // Minus one means that no loop has been copied yet. Loop numbers start at 0, so 0 could not
    // serve as the mark.
    QCOMPARE(window.findChild<LoopsTab*>()->BufferedLoop(), -1);
    QVERIFY(window.findChild<QTimer*>("portPollTimer")->isActive());
    // The interval right after construction. It becomes 300 once ComInfoCheck() has run, as the
    // poll case checks.
    QCOMPARE(window.findChild<QTimer*>("portPollTimer")->interval(), 500);

    QCOMPARE(Find<QPushButton>(window, "searchBtn")->toolTip(), QString("Открыть порт"));
    QCOMPARE(Find<QPushButton>(window, "ethSearchButton")->toolTip(), QString("Подключиться по ethernet"));
    QCOMPARE(Find<QPushButton>(window, "offlineBtn")->toolTip(), QString("Оффлайн режим"));
    QCOMPARE(Find<QTabWidget>(window, "tabWidget")->tabBar()->styleSheet(),
             QString("QTabBar:disabled {color : rgb(127, 127, 127);} QTabBar {color : rgb(0, 180, 255);}"));
    QCOMPARE(Find<QFrame>(window, "line_7")->styleSheet(), QString("QFrame {background-color : rgb(0, 180, 255);}"));
    QVERIFY(Find<QFrame>(window, "line_6")->styleSheet().isEmpty());

    // validate() takes both arguments by reference and may change them, so they have to be
    // variables. Invalid, unlike Intermediate, means that the letter is refused while typing and
    // not merely seen as an unfinished number.
    QString text = "0A";
    int position = 0;
    QCOMPARE(Find<QLineEdit>(window, "ciPanelNumberTxBx")->validator()->validate(text, position), QValidator::Invalid);
}

void tst_MainWindow::emptyProvidersShowPlaceholders()
{
    TestWindow window(nullptr, FakeLists({}, {}));
    QCOMPARE(Items(Find<QComboBox>(window, "comCmBx")), QStringList{"Нет портов"});
    QCOMPARE(Items(Find<QComboBox>(window, "sourceIpCmBx")), QStringList{"Нет адаптеров"});
    // The placeholder is an ordinary list item and could be taken for a name, so the buttons that
    // would use it have to be off.
    QVERIFY(!Find<QPushButton>(window, "searchBtn")->isEnabled());
    QVERIFY(!Find<QPushButton>(window, "ethSearchButton")->isEnabled());
}

void tst_MainWindow::pollKeepsTheChosenPort()
{
    QStringList ports{"COM3", "COM1"};
    PortLists lists;
    // Captured by reference, unlike in FakeLists(): assigning to ports changes what the next poll
    // finds. The list is declared before the window and so outlives it, which matters because the
    // window's timer may poll at any time.
    lists.portNames = [&ports] { return ports; };
    lists.hostAddresses = [] { return QStringList{"127.0.0.1"}; };
    TestWindow window(nullptr, lists);
    Find<QComboBox>(window, "comCmBx")->setCurrentText("COM3");

    // COM1 goes and COM2 comes, while the chosen COM3 is in both lists, so the choice has to
    // survive the refill of the combo box.
    ports = QStringList{"COM3", "COM2"};
    // Called directly, so that the case need not wait for the timer.
    window.ComInfoCheck();
    QCOMPARE(Items(Find<QComboBox>(window, "comCmBx")), (QStringList{"COM2", "COM3"}));
    QCOMPARE(Find<QComboBox>(window, "comCmBx")->currentText(), QString("COM3"));
    QCOMPARE(window.findChild<QTimer*>("portPollTimer")->interval(), 300);

    // With the chosen port gone as well there is nothing to keep, and the box falls back to the
    // placeholder.
    ports.clear();
    window.ComInfoCheck();
    QCOMPARE(Items(Find<QComboBox>(window, "comCmBx")), QStringList{"Нет портов"});
    QVERIFY(!Find<QPushButton>(window, "searchBtn")->isEnabled());
}

void tst_MainWindow::reconnectingTheUiDoublesNoLink()
{
    MainWindow& window = shared.Take();
    QSignalSpy buffered(&window, &MainWindow::ZoneBufferChanged);
    ZoneSettings loop(deviceConfiguration::FirePanel, 3);

    // Starting offline binds the pages to the window and leaving unbinds them. The same signal is
    // emitted after each step: no announcement may come while unbound, and exactly one after the
    // second start. A count of 2 would mean that the links of the first start had stayed.
    WindowFixture::StartOffline(window, deviceConfiguration::FirePanel);
    QVERIFY(window.State().pagesBound);
    // In offline mode this button ends the editing, so the click brings the window back to idle.
    Find<QPushButton>(window, "offlineBtn")->click();
    QVERIFY(!window.State().pagesBound);
    emit window.findChild<LoopsTab*>()->Rows()[3]->CopyButtonPressed(3, loop);
    QCOMPARE(buffered.count(), 0);

    WindowFixture::StartOffline(window, deviceConfiguration::FirePanel);
    emit window.findChild<LoopsTab*>()->Rows()[3]->CopyButtonPressed(3, loop);
    QCOMPARE(buffered.count(), 1);
    // The flag says that the buffer is now filled, and the buffered loop is the 3 that the row's
    // signal carried.
    QCOMPARE(buffered.takeFirst().at(0).toBool(), true);
    QCOMPARE(window.findChild<LoopsTab*>()->BufferedLoop(), 3);
}

void tst_MainWindow::keysTabAnnouncesTheDevice_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("address");
    // On tab 6 the slot number itself is announced, here 4. Slot 31 in the next row is announced
    // as 0xFFFF instead.
    QTest::newRow("keys tab, device 4") << 6 << 4 << true << 4;
    QTest::newRow("keys tab, panel address above 30") << 6 << 31 << true << 0xFFFF;
    // The -1 is never compared: the case reads the address only when the tab counts as selected.
    QTest::newRow("another tab") << 3 << 4 << false << -1;
}

void tst_MainWindow::keysTabAnnouncesTheDevice()
{
    QFETCH(int, tab);
    QFETCH(int, device);
    QFETCH(bool, selected);
    QFETCH(int, address);
    MainWindow& window = choosing.Take();
    // The slot is set before the spies exist, so only what the tab change itself announces is
    // counted.
    window.SetSelectedDevice(device);
    QSignalSpy menu(&window, &MainWindow::KeyMenuSelected);
    QSignalSpy defence(&window, &MainWindow::KeyDefenceAddrChanged);

    window.TabIndexChanged(tab);
    // Set by hand on an idle window, where no user leaves a slot: the case takes it back itself.
    window.SetSelectedDevice(0);

    // The spies are read after the slot is put back, since a failed comparison leaves the function
    // and would skip that step. The counts therefore also show that going back to slot 0 announces
    // nothing more.
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).toBool(), selected);
    QCOMPARE(defence.count(), selected ? 1 : 0);
    if (selected)
        QCOMPARE(defence.at(0).at(0).toInt(), address);
}

void tst_MainWindow::networkModeGatesUsart()
{
    MainWindow& window = shared.Take();
    // Checked beforehand, so that network mode 1 has a tick to clear. Mode 2 must leave it alone.
    Find<QCheckBox>(window, "usartChBx")->setChecked(true);
    window.NetworkModeChanged(2);
    // The network tab itself is off in the idle window, so only the box's own flag tells.
    QVERIFY(!Find<QCheckBox>(window, "usartChBx")->testAttribute(Qt::WA_ForceDisabled));
    QVERIFY(Find<QCheckBox>(window, "usartChBx")->isChecked());
    window.NetworkModeChanged(1);
    QVERIFY(Find<QCheckBox>(window, "usartChBx")->testAttribute(Qt::WA_ForceDisabled));
    QVERIFY(!Find<QCheckBox>(window, "usartChBx")->isChecked());
}

void tst_MainWindow::destroyingTheWindowDropsOpenBoxes()
{
    // Made on the heap, so that the case itself decides when the window is destroyed, with a box
    // still open.
    auto* window = new TestWindow(nullptr, FakeLists({}, {}));
    Find<QPushButton>(*window, "offlineBtn")->click();
    QPointer<MessageBox> box(WindowFixture::FindBox("Предварительная настройка"));
    QVERIFY(box);
    QSignalSpy declined(box.data(), &MessageBox::Decline);

    delete window;

    // The pointer turns null by itself when the box is destroyed. The spy outlives its sender and
    // keeps the one Decline that the box sent while going down with the window.
    QVERIFY(box.isNull());
    QCOMPARE(declined.count(), 1);
}

// The window as a user brings it into a mode: the offline start, a connect to a panel and to a
// bootloader. The tab table and the network tab hold the rows no user reaches.
void tst_MainWindow::setModeEnablesTabsByTypeAndMode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    // One character for each tab, counted from 0, with '1' for enabled: "010000100000010" opens
    // tabs 1, 6 and 13.
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("usart");
    QTest::addColumn<QString>("caption");
    QTest::newRow("fire panel offline") << 1 << 1 << "001111100011010" << 2 << true << "Оффлайн режим: \"ППКПиУ\".";
    QTest::newRow("security panel offline") << 2 << 1 << "001110100011010" << 2 << false << "Оффлайн режим: \"ППКО\".";
    QTest::newRow("K35 offline") << 7 << 1 << "001110100011010" << 2 << false << "Оффлайн режим: \"ППКО К35\"";
    QTest::newRow("fire console offline") << 4 << 1 << "010000100000010" << 1 << true
                                          << "Оффлайн режим: \"ВПУ-К70/700\".";
    // Compared with the offline row of the same panel, a connection adds tabs 0, 12 and 14. An
    // empty caption means that the label is not compared.
    QTest::newRow("fire panel connected, before USART") << 1 << 2 << "101111100011111" << 0 << false << "";
    QTest::newRow("bootloader connected") << 8 << 2 << "100000000000100" << 0 << false << "";
}

void tst_MainWindow::setModeEnablesTabsByTypeAndMode()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, tabs);
    QFETCH(int, current);
    QFETCH(bool, usart);
    QFETCH(QString, caption);
    MainWindow& window = shared.Take();
    QTabWidget* tabWidget = Find<QTabWidget>(window, "tabWidget");

    // Mode 1 is reached through the offline choice, mode 2 through a full connect with a password,
    // so the whole way into the mode is under test and not just SetMode().
    if (mode == 1)
        WindowFixture::StartOffline(window, type);
    else
        WindowFixture::Connect(window, type, WindowFixture::someDevice, WindowFixture::connectPassword);

    // Gathered into one string, so that a failure prints the pattern of all tabs and not just the
    // first wrong one.
    QString enabled;
    for (int tab = 0; tab < tabWidget->count(); ++tab)
        enabled += tabWidget->isTabEnabled(tab) ? '1' : '0';
    QCOMPARE(enabled, tabs);
    QCOMPARE(tabWidget->currentIndex(), current);
    QCOMPARE(window.Mode(), mode);
    QVERIFY(window.State().pagesBound);
    QCOMPARE(!Find<QCheckBox>(window, "usartChBx")->isHidden(), usart);
    QVERIFY(Find<QPushButton>(window, "saveBtn")->isEnabled());
    // Offline, the button must stay usable because it also ends the mode; while connected it is
    // off.
    QCOMPARE(Find<QPushButton>(window, "offlineBtn")->isEnabled(), mode == 1);
    if (!caption.isEmpty())
        QCOMPARE(Find<QLabel>(window, "connectLabel")->text(), caption);
}

void tst_MainWindow::setModeWithoutTypeChangesNothing()
{
    MainWindow& window = shared.Take();
    QSignalSpy announced(&window, &MainWindow::RequestSetConfig);
    // An idle window has no device type, and without one both modes are refused: the mode stays 0,
    // no page is bound and no configuration is announced.
    window.SetMode(2, true);
    window.SetMode(1, true);
    QCOMPARE(window.Mode(), 0);
    QCOMPARE(announced.count(), 0);
    QVERIFY(!Find<QPushButton>(window, "saveBtn")->isEnabled());
    QVERIFY(!window.State().pagesBound);
}

void tst_MainWindow::setModeAnnouncesTheShownDevice()
{
    MainWindow& window = shared.Take();
    deviceConfiguration* dev = window.Configuration().GetMainConfiguration();
    // The types differ from one entry to the next, so a shifted or swapped index shows up: zones
    // run 0, 1, 2, 3, 0 and so on, relays 1 to 10.
    for (quint16 i = 0; i < 24; ++i)
        dev->GetZone(i).SetType(i % 4);
    for (quint16 i = 0; i < 10; ++i)
        dev->GetRelay(i).SetType(i + 1);
    WindowFixture::Connect(window, deviceConfiguration::FirePanel, 5, WindowFixture::connectPassword);
    // Created after the connect, which switches the mode and announces a configuration of its own.
    QSignalSpy announced(&window, &MainWindow::RequestSetConfig);

    // The second argument decides whether the switch is announced: false sends nothing, true sends
    // the configuration once.
    window.SetMode(2, false);
    QCOMPARE(announced.count(), 0);
    window.SetMode(2, true);

    QCOMPARE(announced.count(), 1);
    const auto config = announced.at(0).at(0).value<SerialPortK70::ConfigStruct>();
    for (quint16 i = 0; i < 24; ++i) {
        QCOMPARE(int(config.zoneTypes[i]), dev->GetZone(i).GetType());
        QCOMPARE(int(config.zoneModes[i]), dev->GetZone(i).GetMode());
    }
    // Compared with the numbers set before the connect and not with the configuration, so a
    // connect that lost them would be noticed here.
    for (quint16 i = 0; i < 10; ++i)
        QCOMPARE(int(config.relayTypes[i]), int(i + 1));
    QCOMPARE(announced.at(0).at(1).toInt(), 5);
}

void tst_MainWindow::setModeIdleDropsTheType()
{
    // Set idle straight, the window keeps its pages bound, which a user's way back to idle never
    // leaves and so no reset undoes.
    TestWindow window(nullptr, FakeLists({"COM1"}, {"127.0.0.1"}));
    WindowFixture::StartOffline(window, deviceConfiguration::SecurityPanel);
    window.SetMode(0, true);
    QCOMPARE(int(window.ConnectedType()), 0);
    QCOMPARE(window.Mode(), 0);
    QVERIFY(!Find<QPushButton>(window, "saveBtn")->isEnabled());
    QCOMPARE(Find<QLabel>(window, "connectLabel")->text(), QString("Статус подключения: Подключение отсутствует."));
    QTabWidget* tabWidget = Find<QTabWidget>(window, "tabWidget");
    QVERIFY(tabWidget->isTabEnabled(0));
    // Tab 2 is where offline editing of a security panel opens, so finding it closed shows that
    // the tabs were set anew for the idle mode.
    QVERIFY(!tabWidget->isTabEnabled(2));
}

void tst_MainWindow::panelCombosChooseTheSlot()
{
    MainWindow& window = shared.Take();
    QWidget* basePage = window.findChild<QWidget*>("piuLine");
    QWidget* autPage = window.findChild<QWidget*>("piuAutLine");

    // The text is passed straight to the slot: one that ends in a number enables the page, while
    // "not chosen" or the placeholder disables it. isEnabledTo() the parent leaves out the tab
    // above, which is off in an idle window.
    window.BasePiuNumChanged("Панель-Б 3");
    QVERIFY(basePage->isEnabledTo(basePage->parentWidget()));
    window.BasePiuNumChanged("Не выбрана");
    QVERIFY(!basePage->isEnabledTo(basePage->parentWidget()));
    window.AutPiuNumChanged("Панель-А 1");
    QVERIFY(autPage->isEnabledTo(autPage->parentWidget()));
    window.AutPiuNumChanged("Нет панелей");
    QVERIFY(!autPage->isEnabledTo(autPage->parentWidget()));
}

// The class with Q_OBJECT lives in a .cpp file, so its generated meta-object code has to be
// included below; without it the test would not link.
WINDOW_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
