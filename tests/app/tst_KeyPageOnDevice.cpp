#include "FreshWindow.h"
#include "WrittenAndReadBack.h"

#include "editors/keyLineWidget.h"

#include <QDeadlineTimer>
#include <QTableWidget>

namespace {

constexpr int requestWaitMs = 10000;
// A few rounds of the bus scan, which authorises the connected device once a round.
constexpr int authorisationWaitMs = 30000;
// The page gives the protection switch up after 20 of its 500 ms ticks.
constexpr int protectionTimeoutMs = 20 * 500;

const QByteArray protectedKey = QByteArray::fromHex("33a1b2c3d4e5f600");
constexpr int codeColumn = 6;

}

// The keys page in the window on the engine and emulated devices: keys entered there and written
// are read back as entered; the key requests and protected-key initialisation reach the device.
class tst_KeyPageOnDevice : public QObject
{
    Q_OBJECT

    // One window on the emulator for every case, brought back between them as a user resets it.
    SharedWindow<WindowOnDevice> shared;

private:
    static keyLineWidget* Page(WindowOnDevice& w) { return w.f.window.findChild<keyLineWidget*>("keyLine"); }

    template <class T>
    static T* Control(WindowOnDevice& w, const char* name)
    {
        return Page(w)->findChild<T*>(name);
    }

    static QTableWidget* Table(WindowOnDevice& w) { return w.f.window.findChild<QTableWidget*>("keyTableWidget"); }

    // Connected to a console and showing its fourth device, chosen as the user chooses it.
    static bool Connected(WindowOnDevice& w, EmulatedDevice*& device, int type = deviceConfiguration::SecurityConsole)
    {
        device = &w.AddDevice(consoleAddress, type, 201);
        DeviceContent::OfConsole(SmallConsole(type), type, 201).LoadInto(*device);
        // Off guard: a security console is written only once it has said so.
        device->presenceItems[41] = QByteArray(8, '\0');
        w.Open();
        if (!w.Found(consoleAddress) || !w.ConnectTo(consoleAddress))
            return false;
        w.f.window.findChild<QComboBox*>("zoneDevCmBx")->setCurrentText("Прибор 4");
        return FourthDeviceShown(w);
    }

    static bool FourthDeviceShown(WindowOnDevice& w)
    {
        QComboBox* devices = Control<QComboBox>(w, "devCmBx");
        return !devices->isEnabled() || devices->currentText() == "Прибор 4";
    }

    // Enters a code on the row as the user does: the row chosen in the table, the code typed, the button pressed.
    static void EnterKey(WindowOnDevice& w, int row, const QString& code)
    {
        Table(w)->setCurrentCell(row, codeColumn);
        Control<QLineEdit>(w, "keyTxtBx")->setText(code);
        Control<QPushButton>(w, "setKeyBtn")->click();
    }

    static QString Shown(WindowOnDevice& w, int row) { return Table(w)->item(row, codeColumn)->text(); }

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void keyTableWrittenAndReadBack_data();
    void keyTableWrittenAndReadBack();
    void consoleListKeysWrittenAndReadBack();
    void keyAddedAfterADeviceRemovedWrittenAndReadBack_data();
    void keyAddedAfterADeviceRemovedWrittenAndReadBack();
    void readKeyCanBeStoredAsProtected();
    void changedMasterKeyBecomesThePassword();
    void protectionSwitchGivenUpOnSilentConsole();
};

void tst_KeyPageOnDevice::keyTableWrittenAndReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire panel") << int(deviceConfiguration::FirePanel);
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole);
}

// A code replaced, a key deleted and a reset flag set on the key table reach the device and come back.
void tst_KeyPageOnDevice::keyTableWrittenAndReadBack()
{
    QFETCH(int, type);
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = nullptr;
    quint16 address = consoleAddress;
    int version = 201;
    if (type == deviceConfiguration::FirePanel) {
        device = &w.AddFilledPanel(panelAddress);
        address = panelAddress;
        version = filledPanelVersion;
        w.Open();
        QVERIFY(w.Found(address));
        QVERIFY(w.ConnectTo(address));
    } else {
        QVERIFY(Connected(w, device, type));
    }
    EnterKey(w, 4, "01 11 22 33 44 55 66");
    QCOMPARE(Shown(w, 4), QString("01 11 22 33 44 55 66"));
    Table(w)->setCurrentCell(7, codeColumn);
    Control<QPushButton>(w, "delKeyBtn")->click();
    QCOMPARE(Shown(w, 7), KeySettings::NoKeyText());
    QCheckBox* reset = Table(w)->findChild<QCheckBox*>("chBxT2");
    const bool resetWas = reset->isChecked();
    reset->click();
    const DeviceContent entered = w.Content(type, version);

    QVERIFY(WrittenAndReadBack(w, address));
    QCOMPARE(DeviceContent::Of(*device).keys, entered.keys);
    QCOMPARE(w.Content(type, version).keys, entered.keys);
    QCOMPARE(Shown(w, 4), QString("01 11 22 33 44 55 66"));
    QCOMPARE(Shown(w, 7), KeySettings::NoKeyText());
    QCOMPARE(Table(w)->findChild<QCheckBox*>("chBxT2")->isChecked(), !resetWas);
}

// On a console whose owner list is full, device 4's first key replaced, its second deleted and a
// key added in the room that made: the console's lists keep them for device 4, in order.
void tst_KeyPageOnDevice::consoleListKeysWrittenAndReadBack()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = nullptr;
    QVERIFY(Connected(w, device));
    const auto ownerKeys = [&w] { return w.Configuration().GetKeySettings()->BuildDeviceKeyIndex().at(3).ownerKeys; };
    const int count = ownerKeys().size();
    QVERIFY(count > 2);
    const QString third = Shown(w, 2);
    EnterKey(w, 0, "01 10 20 30 40 50 60");
    Table(w)->setCurrentCell(1, codeColumn);
    Control<QPushButton>(w, "delKeyBtn")->click();
    QCOMPARE(Shown(w, 1), third);
    Control<QPushButton>(w, "AddKeyBtn")->click();
    QCOMPARE(Table(w)->currentRow(), count - 1);
    EnterKey(w, count - 1, "01 0A 0B 0C 0D 0E 0F");
    // The added key took a free slot; the write packs each device's keys to the front.
    systemConfiguration packed = w.Configuration();
    packed.GetKeySettings()->CompactKeys();
    const DeviceContent entered = DeviceContent::OfConsole(packed, deviceConfiguration::SecurityConsole, 201);

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QCOMPARE(DeviceContent::Of(*device).keys, entered.keys);
    QCOMPARE(w.Content(deviceConfiguration::SecurityConsole, 201).keys, entered.keys);
    w.f.window.findChild<QComboBox*>("zoneDevCmBx")->setCurrentText("Прибор 4");
    QVERIFY(FourthDeviceShown(w));
    QCOMPARE(ownerKeys().size(), count);
    QCOMPARE(Shown(w, 0), QString("01 10 20 30 40 50 60"));
    QCOMPARE(Shown(w, 1), third);
    QCOMPARE(Shown(w, count - 1), QString("01 0A 0B 0C 0D 0E 0F"));
}

void tst_KeyPageOnDevice::keyAddedAfterADeviceRemovedWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("keyType");
    QTest::newRow("owner keys") << "Ключ Хозяин";
    QTest::newRow("GZ keys") << "Ключ ГЗ";
    QTest::newRow("installer keys") << "Ключ Монтер";
}

// Device 4 removed frees its keys before device 18's: a key added on device 18 and given its code at
// once, on the row the add makes current, reaches the console after device 18's keys, and none of
// them is lost.
void tst_KeyPageOnDevice::keyAddedAfterADeviceRemovedWrittenAndReadBack()
{
    QFETCH(QString, keyType);
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = nullptr;
    QVERIFY(Connected(w, device));
    auto* addresses = w.f.window.findChild<QWidget*>("addressLine");
    addresses->findChild<QComboBox*>("devCmBx")->setCurrentText("Прибор 4");
    addresses->findChild<QPushButton*>("delDevBtn")->click();
    w.f.CloseBoxes();
    QVERIFY(!w.Configuration().HasDevice(3));
    const auto shownKeys = [&w, &keyType] {
        Choose(Control<QComboBox>(w, "keyTypeCmBx"), keyType);
        Choose(Control<QComboBox>(w, "devCmBx"), "Прибор 18");
        QStringList keys;
        for (int row = 0; row < Table(w)->rowCount() && !Table(w)->isRowHidden(row); ++row)
            keys << Shown(w, row).trimmed();
        return keys;
    };
    const QStringList held = shownKeys();
    QVERIFY(held.size() > 1);

    Control<QPushButton>(w, "AddKeyBtn")->click();
    QCOMPARE(Table(w)->currentRow(), held.size());
    Control<QLineEdit>(w, "keyTxtBx")->setText("01 0A 0B 0C 0D 0E 0F");
    Control<QPushButton>(w, "setKeyBtn")->click();
    const QStringList entered = QStringList(held) << "01 0A 0B 0C 0D 0E 0F";
    QCOMPARE(shownKeys(), entered);
    systemConfiguration packed = w.Configuration();
    packed.GetKeySettings()->CompactKeys();
    const DeviceContent written = DeviceContent::OfConsole(packed, deviceConfiguration::SecurityConsole, 201);

    QVERIFY(WrittenAndReadBack(w, consoleAddress));
    QCOMPARE(DeviceContent::Of(*device).keys, written.keys);
    QCOMPARE(shownKeys(), entered);
}

void tst_KeyPageOnDevice::readKeyCanBeStoredAsProtected()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = nullptr;
    QVERIFY(Connected(w, device));
    device->keyCode = protectedKey;
    QPushButton* read = Control<QPushButton>(w, "getKeyBtn");
    QVERIFY(read->isEnabled());

    read->click();
    QLineEdit* field = Control<QLineEdit>(w, "keyTxtBx");
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, field->text(), QString("33 A1 B2 C3 D4 E5 F6"), requestWaitMs);
    ENGINE_TRY_COMPARE(w.run, w.Pending(), statusLineWidget::NoRequest);

    // Initialisation is switched on at the device by the next poll of the bus.
    QPushButton* initialisation = Control<QPushButton>(w, "initKeyBtn");
    QVERIFY(initialisation->text().startsWith("Включить"));
    initialisation->click();
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, initialisation->text().startsWith("Отключить"), requestWaitMs);
    QCOMPARE(device->keyProtection.left(2), QByteArray::fromHex("0100"));
    w.f.CloseBoxes();
    QSignalSpy refusals(Page(w), &keyLineWidget::SetKeyError);
    Control<QPushButton>(w, "setKeyBtn")->click();
    QCOMPARE(refusals.count(), 0);
    const QVector<KeySettings::DeviceKeys> index = w.Configuration().GetKeySettings()->BuildDeviceKeyIndex();
    QVERIFY(!index.at(3).ownerKeys.isEmpty());
    QCOMPARE(index.at(3).ownerKeys.at(0).code.left(7), protectedKey.left(7));

    // A protected code typed by hand is not the one read.
    field->setText("33 A1 B2 C3 D4 E5 F7");
    Control<QPushButton>(w, "setKeyBtn")->click();
    QCOMPARE(refusals.count(), 1);
    QCOMPARE(refusals.at(0).at(0).value<keyLineWidget::ErrorStruct>().code, 5);
}

void tst_KeyPageOnDevice::changedMasterKeyBecomesThePassword()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = nullptr;
    QVERIFY(Connected(w, device));
    QSignalSpy passwords(Page(w), &keyLineWidget::ReplaceConnectPassword);
    QLineEdit* field = Control<QLineEdit>(w, "masterKeyTxtBx");
    field->selectAll();
    QTest::keyClicks(field, "654321");

    Control<QPushButton>(w, "setMasterKeyButton")->click();
    QVERIFY(w.WaitForBox("Операция завершена", requestWaitMs));
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция завершена / Мастерключ успешно изменен."});
    w.f.CloseBoxes();
    QCOMPARE(passwords.count(), 1);
    QCOMPARE(passwords.at(0).at(0).toByteArray(), QByteArray("654321"));
    QCOMPARE(device->masterKey, QByteArray::fromHex("060504030201"));
    QCOMPARE(device->password, QByteArray("654321"));

    // The device takes only the new key now, and the engine authorises with it.
    const int before = w.emulator.Log().size();
    const auto authorisedWithNewKey = [&] {
        const QList<DeviceEmulator::Request> log = w.emulator.Log();
        for (int i = before; i < log.size(); ++i) {
            const EmulatorFrame& frame = log.at(i).frame;
            if (frame.command == ScenarioCommand::Authorisation && frame.address == consoleAddress)
                return frame.Item(24) == QByteArray("654321");
        }
        return false;
    };
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, authorisedWithNewKey(), authorisationWaitMs);

    // Asking for the key it already holds changes nothing.
    Control<QPushButton>(w, "setMasterKeyButton")->click();
    QVERIFY(w.WaitForBox("Операция прервана", requestWaitMs));
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция прервана / Мастер ключ уже установлен выбранным значением."});
    QCOMPARE(passwords.count(), 1);
}

// The console hears nothing while initialisation is switched on: the page gives the switch up at its
// time-out to the millisecond, and the engine does not switch it on once the console hears again.
void tst_KeyPageOnDevice::protectionSwitchGivenUpOnSilentConsole()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = nullptr;
    QVERIFY(Connected(w, device));
    QPushButton* initialisation = Control<QPushButton>(w, "initKeyBtn");
    QVERIFY(initialisation->text().startsWith("Включить"));

    // Silent until heard again: the page gives up well before the link would count the console lost.
    device->silentUntil = QDeadlineTimer(QDeadlineTimer::Forever);
    initialisation->click();
    w.clock->Advance(protectionTimeoutMs - 1);
    QVERIFY(!WindowFixture::FindBox("Таймаут запроса"));
    w.clock->Advance(1);
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Таймаут запроса / Превышен интервал ожидания ответа на запрос."});
    QVERIFY(initialisation->text().startsWith("Включить"));
    w.f.CloseBoxes();

    device->silentUntil = QDeadlineTimer();
    w.Pass(protectionTimeoutMs);
    QVERIFY(!device->keyProtection.startsWith(char(1)));
    QVERIFY(initialisation->text().startsWith("Включить"));
}

WINDOW_TEST_MAIN(tst_KeyPageOnDevice)
#include "tst_KeyPageOnDevice.moc"
