/*
 * Runs the page that manages devices, panels and their 12-byte IDs against a real configuration
 * object, checking both the widgets and what is stored. Tests usually fill the configuration, bind
 * it, act through the page's own controls and then read both sides. Three views must agree: the
 * selector with its ID field, the table with one row per slot, and the list of IDs that the rows
 * offer. Slots count from 0 in the configuration and in widget names, but from 1 in the texts.
 * Panels share one slot range, with slots 0 to 5 for the Б kind and the А kind from slot 6 on.
 */
#include "tests/fixtures/ComboItems.h"
#include "editors/addressLineWidget.h"
#include "model/systemConfiguration.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the ID field shows for an unset ID; it is also handed to IdToText as the text to fall back
// on.
const QString unsetText = "ff ff ff ff ff ff ff ff ff ff ff ff";

// Consecutive bytes from the given one, so Id(0x10) is 10 11 12 and so on to 1b. Different first
// bytes give different IDs, and a byte in the wrong place would show.
QByteArray Id(quint8 first)
{
    QByteArray id(systemConfiguration::idBytes, '\0');
    for (int i = 0; i < id.size(); ++i)
        id[i] = char(first + i);
    return id;
}

// Uses the page's own conversion, so expectations built with it prove which ID is shown, not how
// it is spelled; the idToText rows check the spelling against literals.
QString Text(const QByteArray& id)
{
    return addressLineWidget::IdToText(id, unsetText);
}

struct Page
{
    // Declared before the page so that it outlives it; the page works on this object through a
    // pointer.
    systemConfiguration configuration;
    addressLineWidget page;

    template <class T>
    T* Find(const QString& name) const
    {
        // A missing widget ends the run with its name instead of a crash on a null pointer.
        T* child = page.findChild<T*>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }

    QComboBox* DeviceRow(int s) const { return Find<QComboBox>(QString("deviceRowList%1").arg(s)); }
    QComboBox* PiuRow(int s) const { return Find<QComboBox>(QString("piuRowList%1").arg(s)); }
    QComboBox* Devices() const { return Find<QComboBox>("devCmBx"); }
    QComboBox* Pius() const { return Find<QComboBox>("piuCmBx"); }
    // Sends real mouse events, so a disabled button ignores the click as it would for a user.
    void Click(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Separate from construction because the tests set up slots and IDs first and look at what
    // binding makes of them.
    void Bind(deviceConfiguration::Type type = deviceConfiguration::FireConsole, bool panels = true)
    {
        page.SetConfiguration(&configuration, type, panels);
    }

    // Devices 1 and 2, the second with an ID.
    void BindTwoDevices()
    {
        configuration.SetDevice(0, true);
        configuration.SetDevice(1, true);
        configuration.SetDeviceId(Id(0x10), 1);
        Bind();
    }

    void TypeId(const char* field, const QString& keys) const
    {
        // After clearing, the cursor must stand at the start so that the first key becomes the
        // first digit. Keys are given without the spaces that the field shows between bytes.
        auto* edit = Find<QLineEdit>(field);
        edit->clear();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, keys);
    }
};

}

class tst_addressLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void bindingShowsSlotsTablesAndFoundIds();
    void addTakesTheFirstFreeSlot();
    void addWhenFullStillEmitsCounts();
    void idToText_data();
    void idToText();
    void typedIdIsCompletedAndStored();
    void idHeldElsewhereIsRefused();
    void rowChoiceMovesAnIdBetweenSlots();
    void deleteMovesTheSelection();
    void panelTextsAreByteExact();
    void securityConsolePanels_data();
    void securityConsolePanels();
    void rebindingAfterResetStartsAfresh();
    void textsNamingNoSlotSelectNothing();
};

void tst_addressLineWidget::bindingShowsSlotsTablesAndFoundIds()
{
    Page p;
    p.configuration.SetDevice(0, true);
    p.configuration.SetDevice(2, true);
    p.configuration.SetDeviceId(Id(0x10), 0);
    // IDs read from the line are kept apart from assigned ones: slots 3 and 7 have no device here,
    // yet each has a found ID.
    p.configuration.SetReadDeviceId(Id(0x30), 3);
    p.configuration.SetReadDeviceId(Id(0x70), 7);
    QBitArray read(30);
    read.setBit(3);
    read.setBit(7);
    // The mask says which slots have a read ID, one bit for each of the 30 device slots.
    p.configuration.SetReadDeviceMask(read);
    // The spies are in place before binding because binding itself announces the counts and the
    // selection. It may do so more than once, so the last emission is what counts.
    QSignalSpy counts(&p.page, &addressLineWidget::DeviceCountChanged);
    QSignalSpy requests(&p.page, &addressLineWidget::DeviceChangeRequest);
    QSignalSpy piuRequests(&p.page, &addressLineWidget::PiuChangeRequest);

    p.Bind();

    QCOMPARE(Items(p.Devices()), QStringList({"Прибор не выбран", "Прибор 1", "Прибор 3"}));
    QCOMPARE(p.Devices()->currentIndex(), 0);
    QCOMPARE(p.Find<QLabel>("devCountLabel")->text(), QString("Активных приборов: 2"));
    QVERIFY(!counts.isEmpty());
    QCOMPARE(counts.last().at(0).value<QBitArray>(), p.configuration.GetDeviceMask());
    QCOMPARE(requests.last().at(0).toString(), QString("Прибор не выбран"));
    QCOMPARE(piuRequests.last().at(0).toString(), QString("Панели отсутствуют"));

    auto* table = p.Find<QGroupBox>("devTableGpBx");
    // Asked relative to the table because the table itself is disabled until a device is chosen;
    // plain isEnabled would be false for every row.
    QVERIFY(p.DeviceRow(0)->isEnabledTo(table));
    QVERIFY(!p.DeviceRow(1)->isEnabledTo(table));
    QVERIFY(p.DeviceRow(2)->isEnabledTo(table));
    // The unset entry comes first, then the assigned ID, then the found ones by slot. Even row 29,
    // which has no device, offers the same list.
    const QStringList entries{"ID не назначен", Text(Id(0x10)), Text(Id(0x30)), Text(Id(0x70))};
    QCOMPARE(Items(p.DeviceRow(29)), entries);
    QCOMPARE(p.DeviceRow(0)->currentText(), Text(Id(0x10)));
    QCOMPARE(p.DeviceRow(2)->currentIndex(), 0);
    // Nothing chosen yet: no ID to show or change.
    QVERIFY(!table->isEnabled());
    QVERIFY(!p.Find<QPushButton>("changeDevBtn")->isEnabled());

    for (int s : {3, 7}) {
        // The page is not shown in this test, so isVisible would be false throughout; isVisibleTo
        // asks whether the field would appear with the page.
        QVERIFY(p.Find<QLabel>(QString("foundDeviceLabel%1").arg(s))->isVisibleTo(&p.page));
        QCOMPARE(p.Find<QLabel>(QString("foundDeviceLabel%1").arg(s))->text(), QString("ID %1:").arg(s + 1));
        // The read IDs were chosen to match the slot: 3 gives 0x30 and 7 gives 0x70.
        QCOMPARE(p.Find<QLineEdit>(QString("foundDeviceField%1").arg(s))->text(), Text(Id(quint8(s * 0x10))));
    }
    QVERIFY(!p.Find<QLineEdit>("foundDeviceField1")->isVisibleTo(&p.page));
    auto* first = p.Find<QLineEdit>("foundDeviceField0");
    QVERIFY(!first->isEnabled());
    QCOMPARE(first->text(), QString("ID не найдены."));

    p.Devices()->setCurrentIndex(1);
    QCOMPARE(requests.last().at(0).toString(), QString("Прибор 1"));
    QCOMPARE(p.Find<QLineEdit>("devIDTxtBx")->text(), Text(Id(0x10)));
    QVERIFY(table->isEnabled());
    // Index 2 is device 3 in slot 2, since the selector skips the empty slot 1.
    p.Devices()->setCurrentIndex(2);
    // A device without an ID shows the unset ID.
    QCOMPARE(p.Find<QLineEdit>("devIDTxtBx")->text(), unsetText);
}

void tst_addressLineWidget::addTakesTheFirstFreeSlot()
{
    Page p;
    p.configuration.SetDevice(0, true);
    p.configuration.SetDevice(2, true);
    p.Bind();
    QSignalSpy requests(&p.page, &addressLineWidget::DeviceChangeRequest);

    p.Click("addDevBtn");

    QVERIFY(p.configuration.HasDevice(1));
    QCOMPARE(Items(p.Devices()), QStringList({"Прибор не выбран", "Прибор 1", "Прибор 2", "Прибор 3"}));
    // The new device takes the gap in slot 1 and is listed in slot order, not at the end, and the
    // selection moves to it.
    QCOMPARE(p.Devices()->currentIndex(), 2);
    QCOMPARE(requests.last().at(0).toString(), QString("Прибор 2"));
    QCOMPARE(p.Find<QLabel>("devCountLabel")->text(), QString("Активных приборов: 3"));
    // Selecting the new device opens the table as well, so the row is now enabled outright.
    QVERIFY(p.DeviceRow(1)->isEnabled());
}

void tst_addressLineWidget::addWhenFullStillEmitsCounts()
{
    Page p;
    // Fills all 30 device slots and the six Б panel slots, leaving the А panel slots free.
    for (quint16 s = 0; s < 30; ++s)
        p.configuration.SetDevice(s, true);
    for (quint16 s = 0; s < 6; ++s)
        p.configuration.SetPiu(s, true);
    p.Bind();
    QSignalSpy devices(&p.page, &addressLineWidget::DeviceCountChanged);
    QSignalSpy pius(&p.page, &addressLineWidget::PiuCountChanged);
    const QStringList before = Items(p.Devices());

    p.Click("addDevBtn");
    // A refused device add still announces both counts once, while a refused panel add below
    // announces the panel count alone.
    QCOMPARE(devices.count(), 1);
    QCOMPARE(pius.count(), 1);
    QCOMPARE(Items(p.Devices()), before);
    QCOMPARE(p.configuration.GetDeviceMask().count(true), 30);

    p.Click("addPiuBaseBtn");
    QCOMPARE(pius.count(), 2);
    QCOMPARE(devices.count(), 1);
    QCOMPARE(p.Pius()->count(), 7);

    // The А kind has its own range, so it still has room when the Б kind is full. Its first slot
    // is 6, and its numbering starts again at 1.
    p.Click("addPiuAutBtn");
    QVERIFY(p.configuration.HasPiu(6));
    QCOMPARE(p.Pius()->currentText(), QString("ПИУ-А 1"));
    QCOMPARE(p.Find<QLabel>("piuCountLabel")->text(), QString("Активных пиу: 7"));
}

void tst_addressLineWidget::idToText_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("all 0xff") << QByteArray(12, '\xFF') << unsetText;
    QTest::newRow("all zero") << QByteArray(12, '\0') << unsetText;
    // An ID counts as unset when each byte is either 00 or ff, in whatever mixture.
    QTest::newRow("zero and 0xff") << QByteArray::fromHex("00ff00ff00ff00ff00ff00ff") << unsetText;
    // The length has to be exactly 12 bytes; one short or one over falls back to the unset text.
    QTest::newRow("11 bytes") << QByteArray::fromHex("0102030405060708090a0b") << unsetText;
    QTest::newRow("13 bytes") << QByteArray::fromHex("0102030405060708090a0b0c0d") << unsetText;
    QTest::newRow("1 to 12") << QByteArray::fromHex("0102030405060708090a0b0c")
                             << QString("01 02 03 04 05 06 07 08 09 0a 0b 0c");
    // A single other byte makes it a real ID. The ff and 00 bytes around it are then shown as they
    // are, with hex digits in lower case.
    QTest::newRow("one byte set") << QByteArray::fromHex("ff00000000000000000000AB")
                                  << QString("ff 00 00 00 00 00 00 00 00 00 00 ab");
}

void tst_addressLineWidget::idToText()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, text);
    QCOMPARE(addressLineWidget::IdToText(id, unsetText), text);
}

void tst_addressLineWidget::typedIdIsCompletedAndStored()
{
    Page p;
    p.BindTwoDevices();
    p.Devices()->setCurrentIndex(1);

    p.TypeId("devIDTxtBx", "a");
    p.Click("changeDevBtn");

    // The missing digits are filled with zeros on the right: the lone key "a" becomes the first
    // byte a0 and the other eleven bytes are 00.
    const QByteArray expected = QByteArray::fromHex("a00000000000000000000000");
    QCOMPARE(p.configuration.GetDeviceId(0), expected);
    QCOMPARE(p.Find<QLineEdit>("devIDTxtBx")->text(), QString("a0 00 00 00 00 00 00 00 00 00 00 00"));
    // Every row list offers the IDs in the order of their slots, as a fresh page does, and row 0
    // shows the new one.
    QCOMPARE(Items(p.DeviceRow(5)), QStringList({"ID не назначен", Text(expected), Text(Id(0x10))}));
    QCOMPARE(p.DeviceRow(0)->currentText(), Text(expected));
    QCOMPARE(p.DeviceRow(1)->currentText(), Text(Id(0x10)));

    // Replaced, then removed by an ID that is not present.
    p.TypeId("devIDTxtBx", "b1");
    p.Click("changeDevBtn");
    QCOMPARE(Items(p.DeviceRow(5)), QStringList({"ID не назначен", QString("b1 00 00 00 00 00 00 00 00 00 00 00"),
                                                 Text(Id(0x10))}));
    QCOMPARE(p.DeviceRow(0)->currentIndex(), 1);
    // A lone "0" is completed to twelve zero bytes. These are stored as typed and not turned into
    // ff, but they count as no ID, so the entry leaves the row lists and row 0 falls back to index
    // 0.
    p.TypeId("devIDTxtBx", "0");
    p.Click("changeDevBtn");
    QCOMPARE(p.configuration.GetDeviceId(0), QByteArray(12, '\0'));
    QCOMPARE(Items(p.DeviceRow(5)), QStringList({"ID не назначен", Text(Id(0x10))}));
    QCOMPARE(p.DeviceRow(0)->currentIndex(), 0);
    QCOMPARE(p.DeviceRow(1)->currentText(), Text(Id(0x10)));
}

void tst_addressLineWidget::idHeldElsewhereIsRefused()
{
    Page p;
    p.BindTwoDevices();
    p.Devices()->setCurrentIndex(1);
    const QStringList rows = Items(p.DeviceRow(0));

    // Types device 2's ID while device 1 is selected, which must leave both devices and the row
    // lists as they were.
    p.TypeId("devIDTxtBx", Text(Id(0x10)).remove(' '));
    p.Click("changeDevBtn");

    QCOMPARE(p.configuration.GetDeviceId(0), QByteArray(12, '\xFF'));
    QCOMPARE(p.configuration.GetDeviceId(1), Id(0x10));
    QCOMPARE(Items(p.DeviceRow(0)), rows);
    QCOMPARE(p.DeviceRow(0)->currentIndex(), 0);
}

void tst_addressLineWidget::rowChoiceMovesAnIdBetweenSlots()
{
    Page p;
    for (quint16 s : {2, 4, 6})
        p.configuration.SetDevice(s, true);
    p.configuration.SetDeviceId(Id(0x20), 2);
    p.configuration.SetDeviceId(Id(0x60), 6);
    p.Bind();
    // Index 1 is device 3, the owner of Id(0x20), so the ID field can be seen to lose it when
    // another row takes it.
    p.Devices()->setCurrentIndex(1);

    // Goes through the row's own selection, as a user's choice would. Taking an ID that slot 2
    // holds is allowed here and moves it, whereas typing a held ID into the field is refused.
    p.DeviceRow(4)->setCurrentText(Text(Id(0x20)));

    QCOMPARE(p.configuration.GetDeviceId(4), Id(0x20));
    QCOMPARE(p.configuration.GetDeviceId(2), QByteArray(12, '\xFF'));
    QCOMPARE(p.DeviceRow(2)->currentIndex(), 0);
    // The field shows the ID of the device the selector shows, which gave its ID up.
    QCOMPARE(p.Devices()->currentText(), QString("Прибор 3"));
    QCOMPARE(p.Find<QLineEdit>("devIDTxtBx")->text(), unsetText);
    QCOMPARE(Items(p.DeviceRow(2)), QStringList({"ID не назначен", Text(Id(0x20)), Text(Id(0x60))}));

    // "ID не назначен" unsets that row alone.
    p.DeviceRow(6)->setCurrentIndex(0);
    QCOMPARE(p.configuration.GetDeviceId(6), QByteArray(12, '\xFF'));
    QCOMPARE(p.configuration.GetDeviceId(4), Id(0x20));
    // Id(0x60) has no slot left that holds it, so the rows stop offering it; Id(0x20) merely moved
    // and stays.
    QCOMPARE(Items(p.DeviceRow(2)), QStringList({"ID не назначен", Text(Id(0x20))}));
}

void tst_addressLineWidget::deleteMovesTheSelection()
{
    Page p;
    p.BindTwoDevices();
    QSignalSpy requests(&p.page, &addressLineWidget::DeviceChangeRequest);
    p.Devices()->setCurrentIndex(2);

    p.Click("delDevBtn");

    QVERIFY(!p.configuration.HasDevice(1));
    // Deleting the device also unsets its ID, so the row lists lose that entry and a device added
    // to the slot later does not inherit it.
    QCOMPARE(p.configuration.GetDeviceId(1), QByteArray(12, '\xFF'));
    QCOMPARE(Items(p.DeviceRow(0)), QStringList({"ID не назначен"}));
    // The last entry was deleted, so the selection steps back to the device before it.
    QCOMPARE(p.Devices()->currentText(), QString("Прибор 1"));
    QCOMPARE(requests.last().at(0).toString(), QString("Прибор 1"));

    p.Click("delDevBtn");
    QCOMPARE(Items(p.Devices()), QStringList({"Приборы отсутствуют"}));
    QCOMPARE(p.Find<QLabel>("devCountLabel")->text(), QString("Конфигурации отсутствуют"));
    QVERIFY(!p.Find<QPushButton>("delDevBtn")->isEnabled());

    // At the placeholder there is nothing to delete.
    const QBitArray mask = p.configuration.GetDeviceMask();
    p.Click("delDevBtn");
    QCOMPARE(p.configuration.GetDeviceMask(), mask);
}

void tst_addressLineWidget::panelTextsAreByteExact()
{
    Page p;
    // Slots 5 and 6 lie on either side of the boundary between the kinds: slot 5 is Б 6 and slot 6
    // is А 1. Slot 20 gives 20 - 5 = 15, so А 15.
    for (quint16 s : {5, 6, 20})
        p.configuration.SetPiu(s, true);
    p.configuration.SetPiuId(Id(0x60), 6);
    p.Bind();

    // The selector's А is Cyrillic, the row label's A Latin.
    const QString cyrillicA = QString(QChar(0x0410));
    QCOMPARE(Items(p.Pius()), QStringList({"Панель не выбрана", "ПИУ-Б 6", "ПИУ-" + cyrillicA + " 1",
                                           "ПИУ-" + cyrillicA + " 15"}));
    // Unlike the device selector, which starts at its placeholder, the panel selector starts at
    // the first panel.
    QCOMPARE(p.Pius()->currentIndex(), 1);
    QCOMPARE(p.Find<QLabel>("piuRowLabel5")->text(), QString("Панель 6") + QChar(0x0411));
    QCOMPARE(p.Find<QLabel>("piuRowLabel6")->text(), QString("Панель 1A"));
    QCOMPARE(p.Find<QLabel>("piuRowLabel20")->text(), QString("Панель 15A"));
    QCOMPARE(p.Find<QLabel>("piuRowLabel20")->text().back(), QChar(0x0041));
    QCOMPARE(p.Find<QLabel>("piuCountLabel")->text(), QString("Активных пиу: 3"));

    p.Pius()->setCurrentIndex(2);
    QCOMPARE(p.Find<QLineEdit>("piuIDTxtBx")->text(), Text(Id(0x60)));
    QCOMPARE(p.PiuRow(6)->currentText(), Text(Id(0x60)));

    p.Click("deletePiuBtn");
    QVERIFY(!p.configuration.HasPiu(6));
    QCOMPARE(p.configuration.GetPiuId(6), QByteArray(12, '\xFF'));
    // The next panel moves up into the deleted one's place and is selected.
    QCOMPARE(p.Pius()->currentText(), QString("ПИУ-" + cyrillicA + " 15"));
}

void tst_addressLineWidget::securityConsolePanels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("panels");
    // Expected state of both panel groups, followed by that of the button that adds an А panel.
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("automatic");
    // The panels flag is false here and the groups are still enabled: it matters for a security
    // console, not for a fire console.
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole) << false << true << true;
    QTest::newRow("security console with panels") << int(deviceConfiguration::SecurityConsole) << true << true
                                                  << false;
    // An А panel cannot be added on a security console in either case; the flag decides only about
    // the groups.
    QTest::newRow("security console without") << int(deviceConfiguration::SecurityConsole) << false << false
                                              << false;
}

void tst_addressLineWidget::securityConsolePanels()
{
    QFETCH(int, type);
    QFETCH(bool, panels);
    QFETCH(bool, groups);
    QFETCH(bool, automatic);
    Page p;
    p.configuration.SetPiu(1, true);
    p.Bind(deviceConfiguration::Type(type), panels);

    QCOMPARE(p.Find<QGroupBox>("piuGpBx")->isEnabled(), groups);
    QCOMPARE(p.Find<QGroupBox>("piuFoundGpBx")->isEnabled(), groups);
    QCOMPARE(p.Find<QPushButton>("addPiuAutBtn")->isEnabled(), automatic);
    // The selection rule runs last: the first panel is selected, so its table is open.
    QCOMPARE(p.Pius()->currentText(), QString("ПИУ-Б 2"));
    QVERIFY(p.Find<QGroupBox>("piuTableGpBx")->isEnabled());
}

void tst_addressLineWidget::rebindingAfterResetStartsAfresh()
{
    Page p;
    p.configuration.SetDevice(0, true);
    p.configuration.SetDevice(2, true);
    p.configuration.SetPiu(0, true);
    p.configuration.SetDeviceId(Id(0x10), 0);
    p.Bind();
    QSignalSpy piuRequests(&p.page, &addressLineWidget::PiuChangeRequest);

    p.page.Reset();
    QCOMPARE(Items(p.Devices()), QStringList({"Приборы отсутствуют"}));
    QCOMPARE(Items(p.Pius()), QStringList({"Панели отсутствуют"}));
    QCOMPARE(piuRequests.last().at(0).toString(), QString("Панели отсутствуют"));
    // Unbound, the controls leave the configuration alone.
    p.Click("addDevBtn");
    // Row 0 still belongs to a device with an ID in the old configuration, so a row that wrote
    // after Reset would erase that ID.
    p.DeviceRow(0)->setCurrentIndex(0);
    QVERIFY(!p.configuration.HasDevice(1));
    QCOMPARE(p.configuration.GetDeviceId(0), Id(0x10));

    systemConfiguration other;
    other.SetDevice(5, true);
    other.SetDeviceId(Id(0x50), 5);
    // Called directly because Bind would attach the fixture's own configuration again.
    p.page.SetConfiguration(&other, deviceConfiguration::FireConsole, true);
    QCOMPARE(Items(p.Devices()), QStringList({"Прибор не выбран", "Прибор 6"}));
    QCOMPARE(Items(p.Pius()), QStringList({"Панели отсутствуют"}));
    QCOMPARE(Items(p.DeviceRow(0)), QStringList({"ID не назначен", Text(Id(0x50))}));
    QCOMPARE(p.Find<QLabel>("devCountLabel")->text(), QString("Активных приборов: 1"));
    // Slot 0 had a device in the former configuration and has none in this one, so its row must
    // have been switched off again.
    QVERIFY(!p.DeviceRow(0)->isEnabledTo(p.Find<QGroupBox>("devTableGpBx")));

    p.Click("addDevBtn");
    QVERIFY(other.HasDevice(0));
    // Slot 1 is the first free one in the old configuration, so an add that went there would show
    // up here.
    QVERIFY(!p.configuration.HasDevice(1));
    QCOMPARE(p.Devices()->currentText(), QString("Прибор 1"));
}

void tst_addressLineWidget::textsNamingNoSlotSelectNothing()
{
    Page p;
    p.configuration.SetDevice(0, true);
    p.configuration.SetPiu(0, true);
    p.configuration.SetDeviceId(Id(0x10), 0);
    p.configuration.SetPiuId(Id(0x20), 0);
    p.Bind();
    p.Devices()->setCurrentIndex(1);
    auto* deviceId = p.Find<QLineEdit>("devIDTxtBx");
    auto* piuId = p.Find<QLineEdit>("piuIDTxtBx");
    QCOMPARE(piuId->text(), Text(Id(0x20)));

    // Device numbers run from 1 to 30, so these are one below, one above and no number at all. The
    // field must keep device 1's ID.
    for (const QString text : {"Прибор 0", "Прибор 31", "Прибор x"}) {
        p.page.DeviceChanged(text);
        QCOMPARE(deviceId->text(), Text(Id(0x10)));
    }
    // Numbers outside their kind's range: Б ends at 6 and А at 15, because slot 20 is А 15. The
    // last text has no selector prefix at all.
    for (const QString text : {"ПИУ-Б 7", "ПИУ-А 16", "ПИУ-Б 0", "Панель 3"}) {
        // The text is added to the real selector so that the page meets it through its normal
        // selection path.
        p.Pius()->addItem(text);
        p.Pius()->setCurrentText(text);
        // No panel is chosen: the box shows no panel's ID, panel 1's neither.
        QVERIFY(piuId->text().trimmed().isEmpty());
        // Nor can it be deleted or given an ID.
        p.Click("deletePiuBtn");
        // Panel 1 occupies slot 0, so a text wrongly resolved to slot 0 would delete it.
        QVERIFY(p.configuration.HasPiu(0));
    }
}

QTEST_MAIN(tst_addressLineWidget)
#include "tst_addressLineWidget.moc"
