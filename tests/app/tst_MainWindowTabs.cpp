/*
 * Drives the main window's direction, relay, rule and key controls in offline work and checks what
 * they show and what configuration they leave behind. Apart from one case that builds its own
 * unbound window, the cases take the single shared window through Offline(), which restarts it for
 * a device type. A typical case then loads a prepared configuration, works the widgets by object
 * name or calls a tab's slot, and compares list items, labels, message texts and the
 * configuration, live or read back through Saved(). As the window outlives a case, cleanup() must
 * reset it between cases.
 */
#include "FreshWindow.h"
#include "OfflineWindow.h"
#include "WindowFixture.h"
#include "app/tabs/KeysTab.h"
#include "editors/dirLineWidget.h"
#include "editors/keyLineWidget.h"

#include <QCheckBox>
#include <QTableWidget>

namespace {

// Builds a configuration whose direction modes come from the list by position, so {0, 2, 1} gives
// index 0 mode 0, index 1 mode 2 and index 2 mode 1. The modes go to the main configuration, where
// slot is ignored, or with console set to the device in that slot. The cases below rely on mode 2
// keeping a direction out of the window's list.
systemConfiguration WithDirModes(std::initializer_list<int> modes, quint16 slot = 0, bool console = false)
{
    systemConfiguration configuration;
    deviceConfiguration* dev = console ? configuration.GetDevice(slot) : configuration.GetMainConfiguration();
    int d = 0;
    for (int mode : modes)
        dev->SetDirMode(mode, quint16(d++));
    // A console device must also be marked present, which the main configuration does not need.
    // Marking it after its modes are set keeps them: directionsFollowTheShownDevice() still finds
    // direction 1 in use.
    if (console)
        configuration.SetDevice(slot, true);
    return configuration;
}

// A console installation with its first device, which the window then shows: the rules tab needs one.
systemConfiguration WithDevice()
{
    systemConfiguration configuration;
    configuration.SetDevice(0, true);
    return configuration;
}

// Gives eight bytes: seven fixed ones from the hex text and a last one chosen by the caller. The
// last byte carries the key's flags, so Code(0x40) is a key with only bit 6 set.
QByteArray Code(quint8 last)
{
    return QByteArray::fromHex("01000000000000") + QByteArray(1, char(last));
}

// A console GZ key entry: the code, then the owning device (slot + 1).
QByteArray VpuKey(quint8 device, bool withCode)
{
    // Both branches give seven bytes, six from the hex text plus the device number or seven zeros,
    // and the owner byte makes eight. Zeros stand for a key whose code is not set yet. Coded keys
    // of one device are identical, which is enough here because the cases depend on how many
    // entries there are.
    QByteArray entry = withCode ? QByteArray::fromHex("01AABBCCDDEE") + QByteArray(1, char(device)) : QByteArray(7, 0);
    return entry + QByteArray(1, char(device));
}

}

// Qt Test runs the private slots in the order they are declared, calling cleanup() after each test
// function and after each data row. A slot ending in _data supplies the rows for the slot of the
// same name. Since the window is shared, a new case should begin with Offline() and not count on
// anything an earlier case loaded.
class tst_MainWindowTabs : public QObject
{
    Q_OBJECT

private:
    // One window for every case: offline work ended as a user ends it, and started again for the
    // case's device type.
    SharedWindow<OfflineWindow> shared;

    // Restarts offline work for the given device type and returns a reference to the shared
    // window, not a new one. The type is a plain int so that data rows can pass numbers directly.
    // Widgets should be looked up after this call, as the cases do.
    OfflineWindow& Offline(int type)
    {
        OfflineWindow& f = shared.Take();
        f.StartAgain(type);
        return f;
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void directionsListTheDirectionsInUse();
    void directionAddDeleteAndDeleteAll();
    void directionsFollowTheShownDevice();
    void relayListsByType_data();
    void relayListsByType();
    void relayFunctionIsStoredAndAnnounced();
    void relayWithoutListedFunctionShowsNone();
    void rulesListTheirMasks();
    void rulesAddFillsTheFirstGapAndStopsAtSixty();
    void deletedRuleComesBackCleared();
    void ruleButtonsDoNothingUnbound();
    void fireKeyTableColumnsRowsAndFlags();
    void securityKeyTableRowsByKeyType();
    void consoleKeyAdditions_data();
    void consoleKeyAdditions();
    void keyErrorTexts_data();
    void keyErrorTexts();
    void keyDeleteMovesTheCurrentCell();
    void keyDefenceRequestAndTimeOut();
};

// Calls cleanup() by hand because Qt Test does not run it after initTestCase(). If the reset
// reports a difference here, initTestCase() itself fails and Qt Test skips the test functions.
void tst_MainWindowTabs::initTestCase()
{
    // The first case finds it reset like every other.
    BuildShared(shared);
    cleanup();
}

// Reset() describes in text whatever still differs after the reset, and an empty text means
// nothing does. Checking it here puts the failure on the case that left the difference rather than
// on a later one.
void tst_MainWindowTabs::cleanup()
{
    const QString difference = shared.Reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowTabs::cleanupTestCase() { shared.Drop(); }

void tst_MainWindowTabs::directionsListTheDirectionsInUse()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    // Indexes 0 and 2 have modes other than 2, so the list holds its placeholder plus directions 1
    // and 3: the number shown is the index plus one. The total counts the two directions and not
    // the placeholder.
    f.Load(WithDirModes({0, 2, 1, 2, 2, 2, 2, 2}));

    auto* combo = f.Find<QComboBox>("dirCmBx");
    QCOMPARE(Items(combo), (QStringList{"Направление не выбрано", "Направление 1", "Направление 3"}));
    QCOMPARE(f.Find<QLabel>("dirTotalLabel")->text(), QString("Количество активных направлений: 2"));
    // Loading leaves the placeholder selected, and with no direction chosen the line editor must
    // stay disabled.
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(!f.Find<dirLineWidget>("dirLine")->isEnabled());
}

void tst_MainWindowTabs::directionAddDeleteAndDeleteAll()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    f.Load(WithDirModes({0, 2, 1, 2, 2, 2, 2, 2}));
    auto* combo = f.Find<QComboBox>("dirCmBx");
    deviceConfiguration* dev = f.window.CurrentConfiguration();

    // Adding takes the lowest unused direction, here index 1 between the used 0 and 2. It also
    // selects the new entry, gives it automatic mode and thereby enables the line editor.
    f.Find<QPushButton>("addDirBtn")->click();
    QCOMPARE(Items(combo), (QStringList{"Направление не выбрано", "Направление 1", "Направление 2", "Направление 3"}));
    QCOMPARE(combo->currentText(), QString("Направление 2"));
    QCOMPARE(dev->GetDir(1).GetMode(), int(DirSettings::ModeAutomatic));
    QVERIFY(f.Find<dirLineWidget>("dirLine")->isEnabled());
    QCOMPARE(f.Find<QLabel>("dirTotalLabel")->text(), QString("Количество активных направлений: 3"));

    // Deletion acts on the selected entry, so direction 3 is chosen first. Its stored mode, at
    // index 2, must become ModeNone as well as its name leaving the list.
    combo->setCurrentText("Направление 3");
    f.Find<QPushButton>("deleteDirBtn")->click();
    QCOMPARE(dev->GetDir(2).GetMode(), int(DirSettings::ModeNone));
    QCOMPARE(Items(combo), (QStringList{"Направление не выбрано", "Направление 1", "Направление 2"}));

    // With the placeholder selected there is nothing to delete: the click must give a refusal and
    // leave the three entries alone.
    combo->setCurrentIndex(0);
    f.Find<QPushButton>("deleteDirBtn")->click();
    QCOMPARE(OfflineWindow::Texts(true),
             QStringList{"Операция отменена / Не выбрано направление для удаления."});
    // The check after the add loop expects no message texts, so this refusal has to be gone by
    // then.
    OfflineWindow::CloseBoxes();
    QCOMPARE(combo->count(), 3);

    // Two directions are in use, so six of the nine clicks fill the free ones and the other three
    // find no room. Those must change nothing and raise no message: eight directions plus the
    // placeholder make nine entries.
    for (int i = 0; i < 9; ++i)
        f.Find<QPushButton>("addDirBtn")->click();
    QCOMPARE(combo->count(), 9);
    QCOMPARE(f.Find<QLabel>("dirTotalLabel")->text(), QString("Количество активных направлений: 8"));
    QVERIFY(OfflineWindow::Texts().isEmpty());

    f.Find<QPushButton>("dirDelAllBtn")->click();
    QCOMPARE(Items(combo), QStringList{"Направление не выбрано"});
    QCOMPARE(f.Find<QLabel>("dirTotalLabel")->text(), QString("Количество активных направлений: 0"));
    QVERIFY(!f.Find<dirLineWidget>("dirLine")->isEnabled());
    for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d)
        QCOMPARE(dev->GetDir(d).GetMode(), int(DirSettings::ModeNone));
    // The checks above read the window's working configuration; this one makes sure the deletion
    // also reaches what is saved.
    QCOMPARE(f.Saved().GetMainConfiguration()->GetDir(0).GetMode(), int(DirSettings::ModeNone));
}

void tst_MainWindowTabs::directionsFollowTheShownDevice()
{
    OfflineWindow& f = Offline(deviceConfiguration::FireConsole);
    // Device 1 uses only index 0, and device 2 gets modes only at indexes 4 and 6. The sets do not
    // overlap, so a list left over from the other device would show up. Device 2's other
    // directions are never set, so the case also relies on untouched directions counting as
    // unused.
    systemConfiguration configuration = WithDirModes({0, 2, 2, 2, 2, 2, 2, 2}, 0, true);
    configuration.SetDevice(1, true);
    configuration.GetDevice(1)->SetDirMode(DirSettings::ModeManual, 4);
    configuration.GetDevice(1)->SetDirMode(DirSettings::ModeAutomatic, 6);
    f.Load(configuration);

    auto* combo = f.Find<QComboBox>("dirCmBx");
    f.Find<QComboBox>("dirDevCmBx")->setCurrentText("Прибор 1");
    QCOMPARE(Items(combo), (QStringList{"Направление не выбрано", "Направление 1"}));
    f.Find<QComboBox>("dirDevCmBx")->setCurrentText("Прибор 2");
    QCOMPARE(Items(combo), (QStringList{"Направление не выбрано", "Направление 5", "Направление 7"}));
    QCOMPARE(f.Find<QLabel>("dirTotalLabel")->text(), QString("Количество активных направлений: 2"));
}

// Each row gives a device type with the exact relay names and functions expected for it. Four
// types have five board relays followed by five module relays; the K35 panel has three board
// relays and no modules. The order matters, because a relay's place in the list is its index in
// the configuration.
void tst_MainWindowTabs::relayListsByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("functions");

    const QStringList modules{"ЛТ-К70/3. Реле 1", "ЛТ-К70/3. Реле 2", "ЛТ-К70/3. Реле 3", "ЗВ-K70/8(16). Реле 1",
                              "ЗВ-K70/8(16). Реле 2"};
    const QStringList fireFunctions{"Отключено",     "Реле пожар",    "Реле управления",
                                    "Табло автоматика", "Реле неисправность", "Реле сброс",
                                    "Реле внимание", "Реле оповещение", "Реле СЗУ"};
    const QStringList securityFunctions{"Отключено", "Реле неисправность", "Выход СЗУ",
                                        "Реле СКД",  "Выход СЗУ-Световой", "Выход СЗУ-Зоны"};
    // Builds the board's relay names from a prefix that depends on the device family. The count
    // must not exceed five, the number of suffixes.
    const auto board = [](const QString& prefix, int count) {
        QStringList names;
        const char* suffixes[] = {". Реле 1", ". Реле 2", ". Реле 3", ". Реле 4 (О.К.)", ". Реле 5 (О.К.)"};
        for (int i = 0; i < count; ++i)
            names << prefix + suffixes[i];
        return names;
    };
    QTest::newRow("fire panel") << 1 << board("ППКПиУ", 5) + modules << fireFunctions;
    QTest::newRow("fire console") << 4 << board("ППКПиУ", 5) + modules << fireFunctions;
    QTest::newRow("security panel") << 2 << board("ППКО", 5) + modules << securityFunctions;
    QTest::newRow("security console") << 5 << board("ППКО", 5) + modules << securityFunctions;
    QTest::newRow("K35 panel") << 7 << board("ППКО", 3) << securityFunctions;
}

void tst_MainWindowTabs::relayListsByType()
{
    QFETCH(int, type);
    QFETCH(QStringList, names);
    QFETCH(QStringList, functions);
    OfflineWindow& f = Offline(type);
    QCOMPARE(Items(f.Find<QComboBox>("relayNumCmBx")), names);
    QCOMPARE(Items(f.Find<QComboBox>("relayTypeCmBx")), functions);
}

// Giving a relay the function that the key line's relay list looks for must store it and also add
// the relay to that list. The relay used follows five board relays and three relays of the first
// module, so its index is 8.
void tst_MainWindowTabs::relayFunctionIsStoredAndAnnounced()
{
    OfflineWindow& f = Offline(deviceConfiguration::SecurityPanel);
    auto* skdRelays = f.Find<keyLineWidget>("keyLine")->findChild<QComboBox*>("skdCmBx");
    const QString relay = "ЗВ-K70/8(16). Реле 1";

    f.Find<QComboBox>("relayNumCmBx")->setCurrentText(relay);
    QCOMPARE(skdRelays->findText(relay), -1);
    f.Find<QComboBox>("relayTypeCmBx")->setCurrentText("Реле СКД");

    // The stored value is a function code and not the position in the function list: this function
    // stands at position 3 of the security list but is stored as 6.
    QCOMPARE(f.window.CurrentConfiguration()->GetRelayType(8), 6);
    // Above zero means the relay was found and is not the list's first entry; before the change
    // findText() gave -1.
    QVERIFY(skdRelays->findText(relay) > 0);
    QCOMPARE(f.Saved().GetMainConfiguration()->GetRelayType(8), 6);
}

// A stored function code that the security list does not offer must show as no selection and must
// not be overwritten just by being shown. Code 6 is offered and serves as the contrast; codes 7
// and 1 are not.
void tst_MainWindowTabs::relayWithoutListedFunctionShowsNone()
{
    OfflineWindow& f = Offline(deviceConfiguration::SecurityPanel);
    systemConfiguration configuration;
    configuration.GetMainConfiguration()->SetRelayType(0, 6);
    configuration.GetMainConfiguration()->SetRelayType(1, 7);
    configuration.GetMainConfiguration()->SetRelayType(2, 1);
    f.Load(configuration);
    auto* relays = f.Find<QComboBox>("relayNumCmBx");
    auto* functions = f.Find<QComboBox>("relayTypeCmBx");
    QCOMPARE(functions->currentText(), QString("Реле СКД"));

    relays->setCurrentIndex(1);
    QCOMPARE(functions->currentIndex(), -1);
    relays->setCurrentIndex(2);
    QCOMPARE(functions->currentIndex(), -1);
    // Selecting the relays has moved the function list to -1. Reading the codes back proves that
    // this change of display was not stored as a new function.
    QCOMPARE(f.window.CurrentConfiguration()->GetRelayType(1), 7);
    QCOMPARE(f.window.CurrentConfiguration()->GetRelayType(2), 1);

    // Rebinding shows the stored code the same way and keeps it.
    f.Load(f.Saved());
    relays->setCurrentIndex(1);
    QCOMPARE(functions->currentIndex(), -1);
    QCOMPARE(f.window.CurrentConfiguration()->GetRelayType(1), 7);
}

void tst_MainWindowTabs::rulesListTheirMasks()
{
    OfflineWindow& f = Offline(deviceConfiguration::FireConsole);
    systemConfiguration configuration = WithDevice();
    // Setting a device and a direction is enough for a rule to count as present. Indexes 0, 1 and
    // 4 appear as rules 1, 2 and 5, so the numbering keeps its gaps instead of closing up.
    for (quint16 rule : {0, 1, 4}) {
        configuration.GetDirRule(rule)->SetDevice(1);
        configuration.GetDirRule(rule)->SetDirection(1);
    }
    f.Load(configuration);

    auto* combo = f.Find<QComboBox>("ruleDirCmBx");
    // The first entry depends on the content: a list with rules starts with a "not selected"
    // entry, while an empty one, like the relay list below, holds only a "no rules" entry.
    QCOMPARE(Items(combo).mid(0, 1), QStringList{"Не выбрано"});
    QCOMPARE(Items(combo).mid(1), (QStringList{"Правило 1", "Правило 2", "Правило 5"}));
    QCOMPARE(f.Find<QLabel>("ruleDirLabel")->text(), QString("Всего правил для направлений: 3."));
    QCOMPARE(Items(f.Find<QComboBox>("ruleRelayCmBx")), QStringList{"Нет правил"});
    QCOMPARE(f.Find<QLabel>("ruleRelayLabel")->text(), QString("Всего правил для реле \"Пожар\": 0."));
}

void tst_MainWindowTabs::rulesAddFillsTheFirstGapAndStopsAtSixty()
{
    OfflineWindow& f = Offline(deviceConfiguration::FireConsole);
    systemConfiguration configuration = WithDevice();
    for (quint16 rule : {0, 1, 4}) {
        configuration.GetDirRule(rule)->SetDevice(1);
        configuration.GetDirRule(rule)->SetDirection(1);
    }
    f.Load(configuration);
    auto* combo = f.Find<QComboBox>("ruleDirCmBx");

    // Indexes 0, 1 and 4 are taken, so the new rule gets index 2. It appears as rule 3, in its
    // numeric place before rule 5, and becomes the current one.
    f.Find<QPushButton>("addDirRuleBtn")->click();
    QCOMPARE(Items(combo).mid(1), (QStringList{"Правило 1", "Правило 2", "Правило 3", "Правило 5"}));
    QCOMPARE(combo->currentText(), QString("Правило 3"));

    auto* relayCombo = f.Find<QComboBox>("ruleRelayCmBx");
    // One click more than the limit: the relay list starts empty, sixty clicks each add a rule and
    // the last adds none. The count of 61 is sixty rules plus the first entry, which puts rule 60
    // at position 60.
    for (int i = 0; i < 61; ++i)
        f.Find<QPushButton>("addRelayRuleBtn")->click();
    QCOMPARE(relayCombo->count(), 61);
    QCOMPARE(relayCombo->itemText(60), QString("Правило 60"));
    QCOMPARE(f.Find<QLabel>("ruleRelayLabel")->text(), QString("Всего правил для реле \"Пожар\": 60."));

    // Deleting every rule of a list leaves the "no rules" placeholder.
    for (int i = 0; i < 4; ++i) {
        // Position 0 is not a rule, so position 1 is the first one left. It is selected again in
        // each pass because the deletion changes the list. Four passes cover the three loaded
        // rules and the one added above.
        combo->setCurrentIndex(1);
        f.Find<QPushButton>("delDirRuleBtn")->click();
    }
    QCOMPARE(Items(combo), QStringList{"Нет правил"});
    QCOMPARE(f.Find<QLabel>("ruleDirLabel")->text(), QString("Всего правил для направлений: 0."));
}

void tst_MainWindowTabs::deletedRuleComesBackCleared()
{
    OfflineWindow& f = Offline(deviceConfiguration::FireConsole);
    systemConfiguration configuration = WithDevice();
    // Device 3 and direction 2 are nonzero so that a setting surviving the deletion would differ
    // from the zeros expected at the end. As this is the only rule, the add after the deletion
    // takes the first gap, index 0, and so reuses the same entry.
    configuration.GetDirRule(0)->SetDevice(3);
    configuration.GetDirRule(0)->SetDirection(2);
    f.Load(configuration);
    auto* combo = f.Find<QComboBox>("ruleDirCmBx");

    combo->setCurrentText("Правило 1");
    f.Find<QPushButton>("delDirRuleBtn")->click();
    f.Find<QPushButton>("addDirRuleBtn")->click();
    QCOMPARE(combo->currentText(), QString("Правило 1"));
    // Adding sets only the presence bit: the deleted rule's settings are gone.
    const systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetDirRule(0)->GetDevice(), quint8(0));
    QCOMPARE(saved.GetDirRule(0)->GetDirection(), quint8(0));
}

// Uses a window of its own because Offline() would start offline work and bind a configuration.
// With nothing bound, the four slots must return without touching the rule list or its total.
void tst_MainWindowTabs::ruleButtonsDoNothingUnbound()
{
    TestWindow window(nullptr, NoPorts());
    auto* combo = window.findChild<QComboBox*>("ruleDirCmBx");
    const QStringList before = Items(combo);
    // The buttons' slots, called as their permanent connections would before any binding.
    window.DirRuleAdd();
    window.DirRuleDel();
    window.RelayRuleAdd();
    window.RelayRuleDel();
    QCOMPARE(Items(combo), before);
    QCOMPARE(window.findChild<QLabel*>("ruleDirLabel")->text(), QString("Всего правил для направлений: 0."));
}

void tst_MainWindowTabs::fireKeyTableColumnsRowsAndFlags()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    systemConfiguration configuration;
    // The key sits at index 10, so it appears in row 10 and its flag check boxes have names ending
    // in 10. Bit 6 of its last byte is set and bit 7 is clear, which is why the first box below is
    // checked and the second is not.
    configuration.GetKeySettings()->SetKeyTableItem(Code(0x40), 10);
    f.Load(configuration);
    auto* table = f.Find<QTableWidget>("keyTableWidget");

    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->rowCount(), 255);
    // A fire panel hides columns 2 to 5 and shows 0, 1 and 6, the last being the key code.
    for (int c = 0; c < 7; ++c)
        QCOMPARE(table->isColumnHidden(c), c >= 2 && c <= 5);
    for (int r = 0; r < 255; ++r)
        QVERIFY(!table->isRowHidden(r));
    QCOMPARE(table->horizontalHeaderItem(6)->text(), QString("Код ключа"));
    // Seven bytes written as two digits each with six spaces between them make 20 characters, so
    // the comparison stops before the last byte, which holds the flags.
    QCOMPARE(table->item(10, 6)->text().left(20), QString("01 00 00 00 00 00 00"));
    QCOMPARE(table->item(4, 6)->text(), QString("Ключ не установлен"));
    QVERIFY(f.Find<QCheckBox>("chBxS10")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("chBxT10")->isChecked());

    // Checking the second box must set bit 7 in the saved key and leave bit 6 as it was loaded.
    f.Find<QCheckBox>("chBxT10")->setChecked(true);
    const systemConfiguration saved = f.Saved();
    QVERIFY(saved.GetKeySettings()->GetKeyTableFlag(10, 7));
    QVERIFY(saved.GetKeySettings()->GetKeyTableFlag(10, 6));
}

// The table always has its full set of rows, and the key type decides how many are visible, so
// shownRows counts the rows not hidden. Switching to GZ keys cuts 255 visible rows to 30 and hides
// columns 2 to 5, of which column 2 was visible before.
void tst_MainWindowTabs::securityKeyTableRowsByKeyType()
{
    OfflineWindow& f = Offline(deviceConfiguration::SecurityPanel);
    auto* table = f.Find<QTableWidget>("keyTableWidget");
    const auto shownRows = [table] {
        int n = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            n += table->isRowHidden(r) ? 0 : 1;
        return n;
    };
    QCOMPARE(shownRows(), 255);
    QVERIFY(!table->isColumnHidden(2));

    KeySettings keys;
    f.window.findChild<KeysTab*>()->KeyTableRepaint(KeySettings::GzKeyType, keys, 0);
    QCOMPARE(shownRows(), 30);
    for (int c = 2; c <= 5; ++c)
        QVERIFY(table->isColumnHidden(c));
    // A change of key type makes the first key-code cell current.
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->currentColumn(), 6);
}

// Rows vary how many GZ entries the chosen device and the other device hold, and whether the
// chosen device's last key has a code. An empty refusal means the addition must succeed. In the
// last row the chosen device has one key, far below its limit of 30, but 1 + 254 = 255 entries use
// up the whole type.
void tst_MainWindowTabs::consoleKeyAdditions_data()
{
    QTest::addColumn<int>("keyType");
    QTest::addColumn<int>("ownKeys");
    QTest::addColumn<bool>("lastHasCode");
    QTest::addColumn<int>("otherKeys");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("first owner key") << 0 << 0 << false << 0 << "Установите код для предыдущего ключа.";
    QTest::newRow("previous without code") << 1 << 2 << false << 0 << "Установите код для предыдущего ключа.";
    QTest::newRow("previous with code") << 1 << 2 << true << 0 << "";
    QTest::newRow("device full") << 1 << 30 << true << 0 << "Использовано максимальное количество ключей для выбранного прибора.";
    QTest::newRow("type full") << 1 << 1 << true << 254
                               << "Использовано максимальное количество ключей выбранного типа.";
}

void tst_MainWindowTabs::consoleKeyAdditions()
{
    QFETCH(int, keyType);
    QFETCH(int, ownKeys);
    QFETCH(bool, lastHasCode);
    QFETCH(int, otherKeys);
    QFETCH(QString, refusal);

    OfflineWindow& f = Offline(deviceConfiguration::SecurityConsole);
    systemConfiguration configuration;
    configuration.SetDevice(0, true);
    configuration.SetDevice(1, true);
    KeySettings* keys = configuration.GetKeySettings();
    quint16 entry = 0;
    // The other device's keys come first and the chosen device's follow, so with 254 others the
    // own key is entry 254. The table must therefore pick out a device's keys by their owner byte
    // and not by their place in the store.
    for (int i = 0; i < otherKeys; ++i)
        keys->SetVpuGzKey(VpuKey(2, true), entry++);
    // Only the last own key can lack a code: with two keys and lastHasCode false, the first has
    // one and the second does not. That is the state in which a further key is refused.
    for (int i = 0; i < ownKeys; ++i)
        keys->SetVpuGzKey(VpuKey(1, i + 1 < ownKeys || lastHasCode), entry++);
    f.Load(configuration);
    // The addition is counted for the device being shown, so device 1, owner byte 1, has to be
    // selected before the request.
    f.Find<QComboBox>("relayDevCmBx")->setCurrentText("Прибор 1");

    f.window.findChild<KeysTab*>()->KeyAddRequest(KeySettings::KeyType(keyType), 0);
    auto* table = f.Find<QTableWidget>("keyTableWidget");
    if (refusal.isEmpty()) {
        QVERIFY(OfflineWindow::Texts().isEmpty());
        // With two own keys in rows 0 and 1, the new one opens in row 2 with its code cell
        // current, and row 3 stays hidden: one addition reveals just one more row.
        QCOMPARE(table->currentRow(), ownKeys);
        QCOMPARE(table->currentColumn(), 6);
        QVERIFY(!table->isRowHidden(ownKeys));
        QVERIFY(table->isRowHidden(ownKeys + 1));
    } else {
        QCOMPARE(OfflineWindow::Texts(true), QStringList{"Операция отменена / " + refusal});
    }
}

// Pairs an error code with the message expected for a device type and key type. Only the duplicate
// message, code 0, depends on these: the security console and K35 rows name the key type, while
// the fire panel row gives the position alone.
void tst_MainWindowTabs::keyErrorTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("keyType");
    QTest::addColumn<QString>("shown");

    QTest::newRow("duplicate, security console")
        << 5 << 0 << 0 << "Операция отменена / Ключ уже существует. Тип: Хозяин. Позиция 12.";
    QTest::newRow("duplicate, K35 GZ") << 7 << 0 << 1 << "Операция отменена / Ключ уже существует. Тип: ГЗ. Позиция 12.";
    QTest::newRow("duplicate, fire panel") << 1 << 0 << 0 << "Операция отменена / Ключ уже существует. Позиция 12.";
    QTest::newRow("family") << 1 << 1 << 0 << "Операция отменена / Код ключа должен начинаться на 0х01 либо 0х33.";
    QTest::newRow("offline protected")
        << 1 << 2 << 0 << "Операция отменена / В оффлайн режиме запрещено добавлять защищенные ключи.";
    QTest::newRow("initialisation off")
        << 2 << 3 << 0 << "Операция отменена / Инициализация защищенных ключей отключена.";
    QTest::newRow("busy") << 2 << 4 << 0 << "Планировщик занят / Уже выполняется другой запрос, подождите.";
    QTest::newRow("by hand") << 2 << 5 << 0 << "Операция отменена / Защищенные ключи невозможно ввести вручную.";
}

void tst_MainWindowTabs::keyErrorTexts()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, keyType);
    QFETCH(QString, shown);

    OfflineWindow& f = Offline(type);
    auto* keyLine = f.Find<keyLineWidget>("keyLine");
    keyLineWidget::ErrorStruct error;
    error.code = code;
    error.keyType = keyType;
    // Set for every row, though only the duplicate messages show it.
    error.position = 12;
    error.report = false;
    // The signal is emitted directly, so no real key entry is needed. The same error goes out
    // twice: with report false it must raise no message, and with report true exactly the expected
    // one.
    emit keyLine->SetKeyError(error);
    QVERIFY(OfflineWindow::Texts().isEmpty());
    error.report = true;
    emit keyLine->SetKeyError(error);
    QCOMPARE(OfflineWindow::Texts(true), QStringList{shown});
}

// A delete request for 5 made from row 7 must bring the current cell to row 4, taking the black
// highlight along and clearing it from row 7. From row 0, which lies before the deleted place, the
// same request must leave the current cell where it is.
void tst_MainWindowTabs::keyDeleteMovesTheCurrentCell()
{
    OfflineWindow& f = Offline(deviceConfiguration::FirePanel);
    auto* table = f.Find<QTableWidget>("keyTableWidget");
    auto* keys = f.window.findChild<KeysTab*>();

    table->setCurrentCell(7, 6);
    keys->KeyDeleteRequest(KeySettings::OwnerKeyType, 5, 0);
    QCOMPARE(table->currentRow(), 4);
    QCOMPARE(table->item(4, 6)->background().color(), QColor(Qt::black));
    QCOMPARE(table->item(7, 6)->background().style(), Qt::NoBrush);

    table->setCurrentCell(0, 6);
    keys->KeyDeleteRequest(KeySettings::OwnerKeyType, 5, 0);
    QCOMPARE(table->currentRow(), 0);
}

void tst_MainWindowTabs::keyDefenceRequestAndTimeOut()
{
    OfflineWindow& f = Offline(deviceConfiguration::SecurityPanel);
    auto* keyLine = f.Find<keyLineWidget>("keyLine");
    // A QSignalSpy records only what is emitted after it is created, so the spies are set up
    // before the first request.
    QSignalSpy defence(&f.window, &MainWindow::RequestSetKeyDefence);
    QSignalSpy pending(&f.window, &MainWindow::RequestSetKeyDefenceReq);
    QSignalSpy sent(&f.window, &MainWindow::RequestSetKeyDefenceSended);
    QSignalSpy address(&f.window, &MainWindow::KeyDefenceAddrChanged);
    QSignalSpy answer(&f.window, &MainWindow::DefenceKeyChanged);

    emit keyLine->DefenceChanged(true);
    // takeFirst() removes the record it returns, so the checks after the timeout read the next
    // emission and not this one again.
    QCOMPARE(defence.takeFirst().at(0).toBool(), true);
    QCOMPARE(pending.takeFirst().at(0).toBool(), true);
    QCOMPARE(address.takeFirst().at(0).toInt(), 0);
    QVERIFY(OfflineWindow::Texts().isEmpty());

    // A timeout must end the pending and sent states, raise the defence value again, report it as
    // the answer and tell the user. The request itself, above, raised no message.
    emit keyLine->DefenceTO(true);
    QCOMPARE(defence.takeFirst().at(0).toBool(), true);
    QCOMPARE(pending.takeFirst().at(0).toBool(), false);
    QCOMPARE(sent.takeFirst().at(0).toBool(), false);
    QCOMPARE(answer.takeFirst().at(0).toBool(), true);
    QCOMPARE(OfflineWindow::Texts(true), QStringList{"Таймаут запроса / Превышен интервал ожидания ответа на запрос."});
}

// The moc file included next is required because the class with Q_OBJECT is defined in this source
// file and not in a header; without it the class's meta-object code would be missing at link time.
WINDOW_TEST_MAIN(tst_MainWindowTabs)
#include "tst_MainWindowTabs.moc"
