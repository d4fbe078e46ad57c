/*
 * Checks the address page from both ends: the lists and fields it shows after a load, and the
 * configuration that a save gives back after edits. Each case loads a configuration built in code
 * into an offline console window, works the page by its buttons and combos, then compares lists on
 * this and other tabs or the saved result. Slots count from zero in the configuration and from one
 * in the lists, so slot 0 is shown as "Прибор 1".
 */
#include "OfflineWindow.h"
#include "editors/addressLineWidget.h"

#include <QLineEdit>

// The address tables page in an offline console's window: what it shows of a loaded
// configuration, how its choices reach the other tabs, and what its edits leave in the saved file.
class tst_AddressPageInWindow : public QObject
{
    Q_OBJECT

private slots:
    void addressesEditedAndSaved();
    void loadingAgainShowsOnlyTheNewFile();
    void addedPanelTakesItsPlaceInTheLists();
};

namespace
{
QByteArray Id(quint8 first)
{
    // The bytes count up from the first, so IDs with different starts differ in each byte:
    // Id(0x10) runs from 10 to 1b in hex.
    QByteArray id(systemConfiguration::idBytes, '\0');
    for (int i = 0; i < id.size(); ++i)
        id[i] = char(first + i);
    return id;
}

struct AddressPage
{
    // Lookups start at the page, not the window, so a widget of the same name on another tab is
    // not picked up.
    explicit AddressPage(OfflineWindow& f)
        : page(f.Find<addressLineWidget>("addressLine"))
    {
    }

    template <class T>
    T* Find(const char* name) const
    {
        return page->findChild<T*>(name);
    }

    void Click(const char* name) const { Find<QPushButton>(name)->click(); }

    addressLineWidget* page;
};
}  // namespace

void tst_AddressPageInWindow::addressesEditedAndSaved()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration;
    configuration.SetDevice(0, true);
    configuration.SetDevice(1, true);
    configuration.SetDeviceId(Id(0x10), 0);
    configuration.SetPiu(0, true);
    f.Load(configuration);
    AddressPage p(f);
    auto* devices = p.Find<QComboBox>("devCmBx");
    QCOMPARE(Items(devices), QStringList({"Прибор не выбран", "Прибор 1", "Прибор 2"}));
    QCOMPARE(Items(p.Find<QComboBox>("piuCmBx")), QStringList({"Панель не выбрана", "ПИУ-Б 1"}));

    // A device chosen here is the one every tab shows.
    devices->setCurrentText("Прибор 2");
    QCOMPARE(f.Find<QComboBox>("zoneDevCmBx")->currentText(), QString("Прибор 2"));
    auto* idField = p.Find<QLineEdit>("devIDTxtBx");
    // The field is emptied and the cursor set to its start, so the typed digits fill it from the
    // first place. The 24 hex digits make 12 bytes, 0a to 15, the same as Id(0x0a).
    idField->clear();
    idField->setCursorPosition(0);
    QTest::keyClicks(idField, "0a0b0c0d0e0f101112131415");
    p.Click("changeDevBtn");

    // Slots 0 and 1 are taken, so the new device gets slot 2 and becomes the chosen one.
    p.Click("addDevBtn");
    QCOMPARE(devices->currentText(), QString("Прибор 3"));
    QVERIFY(Items(f.Find<QComboBox>("zoneDevCmBx")).contains("Прибор 3"));
    p.Click("addPiuAutBtn");
    QVERIFY(Items(f.Find<QComboBox>("piuAutCmBx")).size() > 1);

    // The first device is chosen again before the delete, as adding had moved the choice to the
    // third.
    devices->setCurrentText("Прибор 1");
    p.Click("delDevBtn");
    QVERIFY(!Items(f.Find<QComboBox>("zoneDevCmBx")).contains("Прибор 1"));

    const systemConfiguration saved = f.Saved();
    // Slots 0 and 1 were loaded, 2 was added and 0 deleted, which leaves 1 and 2.
    QCOMPARE(saved.GetDeviceMask().count(true), 2);
    QVERIFY(saved.HasDevice(1) && saved.HasDevice(2));
    // The deleted device had an ID of its own, so the FF bytes show that the delete cleared it as
    // well.
    QCOMPARE(saved.GetDeviceId(0), QByteArray(12, '\xFF'));
    QCOMPARE(saved.GetDeviceId(1), Id(0x0a));
    // Panel 0 comes from the load and panel 6 from the add button: the automatic panels start at
    // slot 6.
    QVERIFY(saved.HasPiu(0) && saved.HasPiu(6));
    QCOMPARE(saved.GetPiuMask().count(true), 2);
}

void tst_AddressPageInWindow::loadingAgainShowsOnlyTheNewFile()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration first;
    first.SetDevice(0, true);
    first.SetDevice(2, true);
    first.SetDeviceId(Id(0x10), 0);
    first.SetPiu(1, true);
    f.Load(first);

    // The second configuration shares no slot with the first and has no panel, so anything left
    // over from the first would show in the lists.
    systemConfiguration second;
    second.SetDevice(4, true);
    second.SetDeviceId(Id(0x40), 4);
    f.Load(second);

    AddressPage p(f);
    // Slot 4 is listed as the fifth device, and slots 0 and 2 of the first file are gone.
    QCOMPARE(Items(p.Find<QComboBox>("devCmBx")), QStringList({"Прибор не выбран", "Прибор 5"}));
    QCOMPARE(Items(p.Find<QComboBox>("piuCmBx")), QStringList({"Панели отсутствуют"}));
    QCOMPARE(Items(p.Find<QComboBox>("deviceRowList0")), QStringList({"ID не назначен", "40 41 42 43 44 45 46 47 48 49 4a 4b"}));
    QCOMPARE(p.Find<QLabel>("devCountLabel")->text(), QString("Активных приборов: 1"));

    p.Find<QComboBox>("devCmBx")->setCurrentText("Прибор 5");
    QCOMPARE(p.Find<QLineEdit>("devIDTxtBx")->text(), QString("40 41 42 43 44 45 46 47 48 49 4a 4b"));
    // Saving checks the data behind the lists too: slot 0 had an ID in the first file and must be
    // back to FF bytes.
    const systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetDeviceMask().count(true), 1);
    QCOMPARE(saved.GetDeviceId(4), Id(0x40));
    QCOMPARE(saved.GetDeviceId(0), QByteArray(12, '\xFF'));
}

// A panel added into a gap among the automatic panels is listed in its place, also where the base
// panels leave gaps of their own.
void tst_AddressPageInWindow::addedPanelTakesItsPlaceInTheLists()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration;
    // Slot 0 is a base panel, 6 and 8 are the first and third automatic ones. The gap at 7 is what
    // the add button has to fill.
    for (quint16 slot : {0, 6, 8})
        configuration.SetPiu(slot, true);
    f.Load(configuration);
    AddressPage p(f);
    p.Click("addPiuAutBtn");
    QCOMPARE(Items(p.Find<QComboBox>("piuCmBx")),
             QStringList({"Панель не выбрана", "ПИУ-Б 1", "ПИУ-А 1", "ПИУ-А 2", "ПИУ-А 3"}));
    // The added panel is also the chosen one, though it is not last in the list.
    QCOMPARE(p.Find<QComboBox>("piuCmBx")->currentText(), QString("ПИУ-А 2"));
    // The other tab lists only the automatic panels and under its own wording, but in the same
    // order.
    QCOMPARE(Items(f.Find<QComboBox>("piuAutCmBx")), QStringList({"Не выбрана", "Панель-А 1", "Панель-А 2", "Панель-А 3"}));
}

WINDOW_TEST_MAIN(tst_AddressPageInWindow)
#include "tst_AddressPageInWindow.moc"
