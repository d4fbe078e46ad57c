#include "WindowOnDevice.h"

#include "editors/keyLineWidget.h"

namespace {

constexpr int requestWaitMs = 10000;
// A few rounds of the bus scan, which authorises the connected device once a round.
constexpr int authorisationWaitMs = 30000;

const QByteArray protectedKey = QByteArray::fromHex("33a1b2c3d4e5f600");

}

// The keys page in the window on the engine and an emulated security console: the two key requests.
class tst_KeyPageOnDevice : public QObject
{
    Q_OBJECT

private:
    static keyLineWidget* Page(WindowOnDevice& w) { return w.f.window.findChild<keyLineWidget*>("keyLine"); }

    template <class T>
    static T* Control(WindowOnDevice& w, const char* name)
    {
        return Page(w)->findChild<T*>(name);
    }

    // Connected to a security console and showing its fourth device, chosen as the user chooses it.
    static bool Connected(WindowOnDevice& w, EmulatedDevice*& device)
    {
        device = &w.AddDevice(consoleAddress, deviceConfiguration::SecurityConsole, 201);
        DeviceContent::OfConsole(SmallConsole(deviceConfiguration::SecurityConsole), deviceConfiguration::SecurityConsole, 201)
            .LoadInto(*device);
        w.Open();
        if (!w.Found(consoleAddress) || !w.ConnectTo(consoleAddress))
            return false;
        w.f.window.findChild<QComboBox*>("zoneDevCmBx")->setCurrentText("Прибор 4");
        return Control<QComboBox>(w, "devCmBx")->currentText() == "Прибор 4";
    }

private slots:
    void readKeyCanBeStoredAsProtected();
    void changedMasterKeyBecomesThePassword();
};

void tst_KeyPageOnDevice::readKeyCanBeStoredAsProtected()
{
    WindowOnDevice w;
    EmulatedDevice* device = nullptr;
    QVERIFY(Connected(w, device));
    device->keyCode = protectedKey;
    QPushButton* read = Control<QPushButton>(w, "getKeyBtn");
    QVERIFY(read->isEnabled());

    read->click();
    QLineEdit* field = Control<QLineEdit>(w, "keyTxtBx");
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, field->text(), QString("33 A1 B2 C3 D4 E5 F6"), requestWaitMs);
    ENGINE_TRY_COMPARE(w.run, w.Pending(), statusLineWidget::NoRequest);

    // The device reports protected-key initialisation on.
    QMetaObject::invokeMethod(&w.f.window, "SerialKeyDefenceStateChanged", Q_ARG(bool, true));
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
    WindowOnDevice w;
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

QTEST_MAIN(tst_KeyPageOnDevice)
#include "tst_KeyPageOnDevice.moc"
