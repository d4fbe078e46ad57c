/*
 * These Qt tests drive one editor page for keys the way a user and the main window do, then check
 * the bound settings and the signals the page sends. Test functions build a fresh fixture that
 * owns the settings and the page, so nothing carries over from one test to the next. They fill the
 * settings, bind them with an init call, pick a device and a row where needed, and then type,
 * click or call the page's slots. Results are read back from the settings objects, from signal
 * spies and from child widgets found by object name. The order matters: the page is told about
 * changes to zones, relays or devices by a separate call after binding.
 */
#include "tests/fixtures/ComboItems.h"
#include "editors/keyLineWidget.h"

#include "BuildSettings.h"
#include "app/DarkStyle.h"
#include "model/AreaSettings.h"
#include "model/RelaySettings.h"
#include "model/addrZoneSettings.h"
#include "model/deviceConfiguration.h"
#include "protocol/ItemTypes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Type = deviceConfiguration::Type;

// The first byte decides how a code is treated: 01 is stored without conditions on the connection,
// 33 needs a connection, initialisation switched on and a preceding read. Both codes are seven
// bytes long, while the lists hold longer rows, hence the left(7) in the comparisons.
const QByteArray plainCode = QByteArray::fromHex("01A1B2C3D4E5F6");
const QByteArray protectedCode = QByteArray::fromHex("33A1B2C3D4E5F6");
// The colour a waiting button takes on its lit ticks; on the ticks between it returns to
// QColor(53, 53, 53).
const QColor blinkColor(0, 180, 255);

// Gives the form in which the page shows a code: upper-case hex pairs with single spaces between
// them and none at the end, so bytes 01 A1 become "01 A1".
QString Text(const QByteArray& code)
{
    return QString::fromLatin1(code.toHex(' ').toUpper());
}

// The page bound to one device's parts, as the main window binds it.
struct KeyPage
{
    // Ten relays, so tests may index relays[0] to relays[9]; the relay name test relies on this
    // count.
    KeyPage() : relays(10) {}

    // The page receives pointers to the fixture's own objects, so a test can change them after
    // binding and read the page's writes straight from them.
    void InitPanel(int type, bool online = true) { page.Init(&addrZones, &areas, &relays, keys, type, online); }
    // Consoles also need the mask of connected devices, since their keys belong to a device as
    // well as to a row.
    void InitConsole(int type, const QBitArray& mask, bool online = true)
    {
        page.Init(&addrZones, &areas, &relays, keys, mask, type, online);
    }

    // Looks the widget up by object name and type. findChild returns null when either doesn't
    // match, so renaming a widget in the page makes the tests crash at first use instead of
    // failing a comparison.
    template <class T>
    T* Get(const char* name)
    {
        return page.findChild<T*>(name);
    }
    QLineEdit* KeyField() { return Get<QLineEdit>("keyTxtBx"); }
    QComboBox* Combo(const char* name) { return Get<QComboBox>(name); }
    QPushButton* Button(const char* name) { return Get<QPushButton>(name); }

    // Types key by key so that the field's input rules apply. The cursor is put back to the start
    // because the field keeps its separators even when cleared, and typing from a later position
    // would fill the wrong groups.
    void Type(const QString& text)
    {
        KeyField()->clear();
        KeyField()->setCursorPosition(0);
        QTest::keyClicks(KeyField(), text);
    }
    // Follows the user's path: whether the code is accepted is decided in the handler of the
    // button, not while typing.
    void Store(const QString& text)
    {
        Type(text);
        Button("setKeyBtn")->click();
    }
    void ShowKeyType(int index) { Combo("keyTypeCmBx")->setCurrentIndex(index); }

    // Takes device numbers counted from 1 and sets the bit one lower, so {1, 2} sets bits 0 and 1.
    // Numbers must lie between 1 and 30, the size of the mask.
    static QBitArray Mask(std::initializer_list<int> devices)
    {
        QBitArray mask(30);
        for (const int d : devices)
            mask.setBit(d - 1);
        return mask;
    }

    // Members are destroyed in reverse order, so the page, declared last, goes first and never
    // outlives the settings it points to. Keep it last.
    addrZoneSettings addrZones;
    AreaSettings areas;
    QVector<RelaySettings> relays;
    KeySettings keys;
    keyLineWidget page;
};

// Wraps items as a device's reply. An empty list gives a reply without items, which the page must
// cope with too.
Host Answer(const QList<packetItem>& items)
{
    Host answer;
    answer.SetItems(items);
    return answer;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared; a slot ending in _data supplies
// the rows for its namesake, and initTestCase runs once before the rest.
class tst_keyLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyEntry_data();
    void keyEntry();
    void completedGroupsShownOnRefusal();
    void duplicateInTheSameRow();
    void consoleCodesPerDevice();
    void consoleListFull();
    void deleteAllPanelOwnerKeys();
    void consoleDeleteCompactsInDeviceOrder();
    void typeChangeWithoutDevice();
    void zoneSelector();
    void zoneListShowsAndStoresNothing();
    void relayListShowsAndStoresNothing();
    void relayNames_data();
    void relayNames();
    void deviceSelector();
    void deviceListInNumberOrder_data();
    void deviceListInNumberOrder();
    void masterKeyAnswer_data();
    void masterKeyAnswer();
    void requestBlinksAndEnds();
    void defenceRequest();
    void cursorRule();
    void masterKeyField();
};

void tst_keyLineWidget::initTestCase()
{
    // The application takes ownership of the style, so it is not deleted here. It is set before
    // any page exists, so each page is built with it.
    QApplication::setStyle(new DarkStyle);
    // Spies store signal arguments as QVariant, which needs the struct registered; without this
    // the refusals could not be read back.
    qRegisterMetaType<keyLineWidget::ErrorStruct>();
}

void tst_keyLineWidget::keyEntry_data()
{
    // An error of -1 means the key must be accepted and "stored" holds the expected bytes. Any
    // other value is the expected refusal code, and "stored" then stays unused.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("defenceOn");
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("stored");

    const QByteArray none;
    QTest::newRow("empty field") << int(Type::SecurityPanel) << true << false << false << QString() << 1 << none;
    // Seven digits make three full groups and a lone 5. The 5 becomes 50, not 05, and the three
    // untouched groups become 00, giving 01 A1 B2 50 00 00 00.
    QTest::newRow("lone digit completed on the right")
        << int(Type::SecurityPanel) << true << false << false << "01A1B25" << -1 << QByteArray::fromHex("01a1b250000000");
    // Runs offline on purpose: a plain code needs no connection to be stored.
    QTest::newRow("plain key") << int(Type::SecurityPanel) << false << false << false << "01A1B2C3D4E5F6" << -1 << plainCode;
    // This row and the next two each break one of the three conditions for a 33 code and meet the
    // other two, so codes 2, 3 and 5 can be told apart: offline, initialisation off, not read
    // beforehand.
    QTest::newRow("protected offline") << int(Type::SecurityPanel) << false << true << true << "33A1B2C3D4E5F6" << 2 << none;
    QTest::newRow("protected, initialisation off")
        << int(Type::SecurityPanel) << true << false << true << "33A1B2C3D4E5F6" << 3 << none;
    QTest::newRow("protected typed by hand")
        << int(Type::SecurityPanel) << true << true << false << "33A1B2C3D4E5F6" << 5 << none;
    QTest::newRow("protected read just before")
        << int(Type::SecurityPanel) << true << true << true << "33A1B2C3D4E5F6" << -1 << protectedCode;
    // Same code and row as for the security panel, but the result has to land in the key table and
    // not among the owner codes.
    QTest::newRow("fire panel key table") << int(Type::FirePanel) << true << false << false << "01A1B2C3D4E5F6" << -1 << plainCode;
    // First byte 02 is refused with the same code 1 as an empty field.
    QTest::newRow("unknown family") << int(Type::FirePanel) << true << false << false << "02A1B2C3D4E5F6" << 1 << none;
}

void tst_keyLineWidget::keyEntry()
{
    QFETCH(int, type);
    QFETCH(bool, online);
    QFETCH(bool, defenceOn);
    QFETCH(bool, readFirst);
    QFETCH(QString, typed);
    QFETCH(int, error);
    QFETCH(QByteArray, stored);

    KeyPage p;
    p.InitPanel(type, online);
    // Picks the row before anything is stored; rows count from 0, and the stored row reported
    // further down must be this same 4.
    p.page.KeyNumberChanged(4);
    p.page.DefenceRequestAnswer(defenceOn);
    // The read code is shown before typing starts, and Store then clears the field and types the
    // same digits again. The page therefore has to remember the read key apart from the field's
    // text.
    if (readFirst)
        p.page.ShowReadKey(protectedCode, Text(protectedCode) + " ");
    // The spies start after the setup, so they count just what the store attempt sends.
    QSignalSpy errors(&p.page, &keyLineWidget::SetKeyError);
    QSignalSpy storedRows(&p.page, &keyLineWidget::SetKeyRequest);

    p.Store(typed);

    // Fire panels keep keys in the key table, the other type used here in the owner list. Only the
    // seven code bytes are compared.
    const QByteArray inList = type == Type::FirePanel ? p.keys.GetKeyTableItem(4).left(7) : p.keys.GetOwnerCode(4).left(7);
    if (error >= 0) {
        QCOMPARE(errors.count(), 1);
        const auto refusal = errors.at(0).at(0).value<keyLineWidget::ErrorStruct>();
        QCOMPARE(refusal.code, error);
        QCOMPARE(refusal.keyType, 3);
        // These refusals point at no existing row, so the position is 0; a duplicate reports the
        // row number counted from 1 instead.
        QCOMPARE(refusal.position, quint16(0));
        QVERIFY(refusal.report);
        QCOMPARE(storedRows.count(), 0);
        // A refusal must leave the row untouched, which for a fresh fixture means zeros.
        QCOMPARE(inList, QByteArray(7, '\0'));
        return;
    }
    QCOMPARE(errors.count(), 0);
    QCOMPARE(inList, stored);
    QCOMPARE(storedRows.count(), 1);
    QCOMPARE(storedRows.at(0).at(0).value<ushort>(), ushort(4));
    QCOMPARE(storedRows.at(0).at(1).toString(), Text(stored));
    // An accepted key empties the field. The six spaces left over are the separators between the
    // seven groups.
    QCOMPARE(p.KeyField()->text(), QString("      "));
}

void tst_keyLineWidget::completedGroupsShownOnRefusal()
{
    KeyPage p;
    p.InitPanel(Type::SecurityPanel);
    // The lone 5 becomes 50 and the six empty groups 00. The completed text stays in the field
    // after the refusal, so the user sees which code was judged.
    p.Store("5");
    QCOMPARE(p.KeyField()->text(), QString("50 00 00 00 00 00 00"));
}

void tst_keyLineWidget::duplicateInTheSameRow()
{
    KeyPage p;
    p.InitPanel(Type::SecurityPanel);
    p.ShowKeyType(1);
    p.page.KeyNumberChanged(6);
    // The first store succeeds and provides the duplicate for the second one.
    p.Store("01A1B2C3D4E5F6");
    QCOMPARE(p.keys.GetGzKey(6).left(7), plainCode);

    QSignalSpy errors(&p.page, &keyLineWidget::SetKeyError);
    // The search for duplicates includes the row being written, so storing the same code over
    // itself is refused as well.
    p.Store("01A1B2C3D4E5F6");
    QCOMPARE(errors.count(), 1);
    const auto refusal = errors.at(0).at(0).value<keyLineWidget::ErrorStruct>();
    QCOMPARE(refusal.code, 0);
    QCOMPARE(refusal.keyType, int(KeySettings::GzKeyType));
    // Row 6 is reported as 7, because positions in refusals count from 1 and 0 is left for "no
    // row".
    QCOMPARE(refusal.position, quint16(7));
}

void tst_keyLineWidget::consoleCodesPerDevice()
{
    KeyPage p;
    // On a console a code has to be unique within one device, not across the whole shared list, so
    // devices 1 and 2 may both hold it.
    p.InitConsole(Type::SecurityConsole, KeyPage::Mask({1, 2}));
    QSignalSpy errors(&p.page, &keyLineWidget::SetKeyError);
    for (const QString device : {"Прибор 1", "Прибор 2"}) {
        p.page.DeviceChanged(device);
        // The row is chosen after the device, as row numbers on a console count within the chosen
        // device.
        p.page.KeyNumberChanged(0);
        p.Store("01A1B2C3D4E5F6");
    }
    QCOMPARE(errors.count(), 0);
    // Groups the shared list by device, with device 1 at index 0 and device 2 at index 1.
    const QVector<KeySettings::DeviceKeys> index = p.keys.BuildDeviceKeyIndex();
    QCOMPARE(index.at(0).ownerKeys.size(), 1);
    QCOMPARE(index.at(1).ownerKeys.size(), 1);
    QCOMPARE(index.at(1).ownerKeys.at(0).code.left(7), plainCode);

    // Device 2 and row 0 are still selected from the last pass of the loop, so this repeats the
    // code within one device and gets the duplicate refusal, code 0.
    p.Store("01A1B2C3D4E5F6");
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<keyLineWidget::ErrorStruct>().code, 0);
}

void tst_keyLineWidget::consoleListFull()
{
    KeyPage p;
    // Fills each slot with a distinct key of device 1. A row is five fixed bytes, the slot number
    // with its low byte first, then the device number: slot 3 ends in 03 00 01. The two slot bytes
    // keep the codes different.
    for (quint16 slot = 0; slot < KeySettings::maxVpuGzKeys; ++slot)
        p.keys.SetVpuGzKey(QByteArray::fromHex("0100000000") + char(slot) + char(slot >> 8) + char(1), slot);
    p.InitConsole(Type::SecurityConsole, KeyPage::Mask({1, 2}));
    p.ShowKeyType(KeySettings::GzKeyType);
    p.page.DeviceChanged("Прибор 2");
    p.page.KeyNumberChanged(0);
    QSignalSpy messages(&p.page, &keyLineWidget::MessageRequest);
    QSignalSpy stored(&p.page, &keyLineWidget::SetKeyRequest);

    // Device 2 has no key of this type, so the store would need a free slot, and none is left. The
    // page answers with a message and sends no stored row.
    p.Store("01A1B2C3D4E5F6");

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QString("Операция отменена"));
    QCOMPARE(messages.at(0).at(1).toString(), QString("Использовано максимальное количество ключей выбранного типа."));
    QCOMPARE(stored.count(), 0);
    QVERIFY(p.keys.BuildDeviceKeyIndex().at(1).gzKeys.isEmpty());
    // The typed code stays in the field, unlike after a successful store, so the user doesn't lose
    // it.
    QCOMPARE(p.KeyField()->text(), Text(plainCode));

    // A device that already has keys of the type overwrites its row without counting.
    p.page.DeviceChanged("Прибор 1");
    // Device 1 owns the whole list, so its row 3 is also slot 3 of the shared list, which is where
    // the code is looked up below.
    p.page.KeyNumberChanged(3);
    p.Store("01A1B2C3D4E5F6");
    QCOMPARE(stored.count(), 1);
    QCOMPARE(p.keys.GetVpuGzItem(3).code, plainCode);
}

void tst_keyLineWidget::deleteAllPanelOwnerKeys()
{
    KeyPage p;
    // Uses the last row, 254, so a loop that stops one short would leave this key behind.
    p.keys.SetOwnerCode(plainCode, 254);
    // The setter takes the zone first, then the key and the channel, while the getter takes the
    // key and then the channel.
    p.keys.SetOwnerChannelArea(3, 254, 1);
    p.InitPanel(Type::SecurityPanel);
    QSignalSpy zones(&p.page, &keyLineWidget::ChannelAreaChanged);
    QSignalSpy rows(&p.page, &keyLineWidget::SetKeyRequest);

    p.Button("delAllKeyBtn")->click();

    // Signals go out for empty rows too: 255 rows with 4 channels each make 1020 zone changes,
    // next to one row change per key.
    QCOMPARE(zones.count(), 255 * 4);
    QCOMPARE(rows.count(), 255);
    QCOMPARE(rows.last().at(1).toString(), QString("Ключ не установлен"));
    QCOMPARE(zones.last().at(2).toString(), QString("Нет зоны"));
    // The full eight bytes must be zero, including the one after the code, and zone 0 means that
    // no zone is assigned.
    QCOMPARE(p.keys.GetOwnerCode(254), QByteArray(8, '\0'));
    QCOMPARE(p.keys.GetOwnerChannelArea(254, 1), quint8(0));
}

void tst_keyLineWidget::consoleDeleteCompactsInDeviceOrder()
{
    KeyPage p;
    const QByteArray codes[] = {QByteArray::fromHex("01000000000001"), QByteArray::fromHex("01000000000002"),
                                QByteArray::fromHex("01000000000003"), QByteArray::fromHex("01000000000004")};
    // The owners alternate, so the rows of one device are not next to each other: device 1 holds
    // slots 0 and 2, device 2 holds slots 1 and 3.
    const quint8 devices[] = {1, 2, 1, 2};
    for (quint16 slot = 0; slot < 4; ++slot) {
        p.keys.SetVpuOwnerCode(codes[slot], slot);
        p.keys.SetVpuOwnerDevice(slot, devices[slot]);
    }
    p.InitConsole(Type::CombinedConsole, KeyPage::Mask({1, 2}));
    p.page.DeviceChanged("Прибор 1");
    p.page.KeyNumberChanged(0);
    QList<QVector<int>> deleted;
    // Turns the arguments into plain integers, so a whole call can be compared at once together
    // with the number of calls.
    QObject::connect(&p.page, &keyLineWidget::DeleteKeyRequest, [&](KeySettings::KeyType type, ushort row, ushort device) {
        deleted << QVector<int>{type, row, device};
    });

    p.Button("delKeyBtn")->click();

    // The signal counts devices from 0, so device 1 appears as 0, next to row 0 within that
    // device.
    QCOMPARE(deleted, (QList<QVector<int>>{{KeySettings::OwnerKeyType, 0, 0}}));
    // Deleting code 1 leaves code 3 for device 1 and codes 2 and 4 for device 2. The list is
    // packed device by device, so code 3 moves ahead of code 2, and simply closing the gap would
    // give 2, 3, 4.
    const QByteArray expected[] = {codes[2], codes[1], codes[3]};
    const quint8 owners[] = {1, 2, 2};
    for (quint16 slot = 0; slot < 3; ++slot) {
        QCOMPARE(p.keys.GetVpuOwnerKey(slot).code.left(7), expected[slot]);
        QCOMPARE(p.keys.GetVpuOwnerKey(slot).device, owners[slot]);
    }
    // Device 0 marks the slot freed at the end of the packed list.
    QCOMPARE(p.keys.GetVpuOwnerKey(3).device, quint8(0));
}

void tst_keyLineWidget::typeChangeWithoutDevice()
{
    KeyPage p;
    p.InitConsole(Type::SecurityConsole, KeyPage::Mask({2}));
    QList<QVector<int>> asked;
    // The signal hands over the settings by non-const reference, which a QSignalSpy can't record,
    // so a lambda keeps the other two arguments.
    QObject::connect(&p.page, &keyLineWidget::KeySettingsChanged, [&](KeySettings::KeyType type, KeySettings&, ushort device) {
        asked << QVector<int>{type, device};
    });
    p.ShowKeyType(KeySettings::InstallerKeyType);
    // Without a chosen device the signal still goes out, carrying 65535, which is -1 in a ushort.
    // A receiver must test for it before using it as an index.
    QCOMPARE(asked, (QList<QVector<int>>{{KeySettings::InstallerKeyType, 65535}}));
}

void tst_keyLineWidget::zoneSelector()
{
    KeyPage p;
    // Zones are numbered from 0 in the settings and from 1 in the list, so 0 and 2 appear as 1 and
    // 3. Zones from the address settings join the same list: index 6 appears as 7.
    p.areas.SetZone(0, 0, true);
    p.areas.SetZone(2, 1, true);
    p.addrZones.SetEnabled(true);
    p.addrZones.SetMember(6, 10, true);
    p.InitPanel(Type::SecurityPanel);
    QCOMPARE(Items(p.Combo("areaCmBx")), QStringList({"Нет зон", "Зона 1", "Зона 3", "Зона 7"}));

    p.areas.SetZone(1, 4, true);
    // The page rebuilds its list in this call. The new zone must land between its neighbours and
    // not at the end.
    p.page.AreaMaskChanged();
    QCOMPARE(Items(p.Combo("areaCmBx")), QStringList({"Нет зон", "Зона 1", "Зона 2", "Зона 3", "Зона 7"}));

    // Choosing a zone stores it in the current channel and names it for the key table.
    p.keys.SetOwnerCode(plainCode, 0);
    p.page.KeyNumberChanged(0);
    QVERIFY(p.Combo("areaCmBx")->isEnabled());
    QSignalSpy zones(&p.page, &keyLineWidget::ChannelAreaChanged);
    // The spy is already running here, so the single signal counted below also proves that
    // changing the channel alone reports no zone change.
    p.Combo("channelCmBx")->setCurrentIndex(2);
    p.Combo("areaCmBx")->setCurrentText("Зона 7");
    // The key holds the zone number as shown, counted from 1, with no shift as in the zone
    // settings.
    QCOMPARE(p.keys.GetOwnerChannelArea(0, 2), quint8(7));
    QCOMPARE(zones.count(), 1);
    QCOMPARE(zones.at(0).at(2).toString(), QString("Зона 7"));
}

// The zone list follows the bound zones, each once and in order, whatever it listed before, and
// stores nothing: a key keeps a zone the list no longer offers, shown as no entry, since only the
// zone's end takes it from the key, and the configuration carries that.
void tst_keyLineWidget::zoneListShowsAndStoresNothing()
{
    KeyPage p;
    for (quint16 zone : {2, 3, 7})
        p.areas.SetZone(zone, zone, true);
    p.keys.SetOwnerCode(plainCode, 5);
    // Channel 0 gets zone 4 and channel 1 gets zone 3, which are indices 3 and 2 in the zone
    // settings. Both zones are about to vanish.
    p.keys.SetOwnerChannelArea(4, 5, 0);
    p.keys.SetOwnerChannelArea(3, 5, 1);
    p.InitPanel(Type::SecurityPanel);
    p.page.KeyNumberChanged(5);
    QCOMPARE(p.Combo("areaCmBx")->currentText(), QString("Зона 4"));
    QSignalSpy zones(&p.page, &keyLineWidget::ChannelAreaChanged);

    // Replaces the whole set between two updates, so no entry but the first can be kept: 3, 4 and
    // 8 go, while 1, 2, 5, 6 and 7 come.
    for (quint16 zone : {2, 3, 7})
        p.areas.DeleteArea(zone);
    for (quint16 zone : {0, 1, 4, 5, 6})
        p.areas.SetZone(zone, zone, true);
    p.page.AreaMaskChanged();

    QCOMPARE(Items(p.Combo("areaCmBx")), QStringList({"Нет зон", "Зона 1", "Зона 2", "Зона 5", "Зона 6", "Зона 7"}));
    // Index -1 shows that the stored zone isn't offered. Falling back to entry 0 would look like
    // "no zone" although the key still has one.
    QCOMPARE(p.Combo("areaCmBx")->currentIndex(), -1);
    QCOMPARE(p.keys.GetOwnerChannelArea(5, 0), quint8(4));
    QCOMPARE(p.keys.GetOwnerChannelArea(5, 1), quint8(3));
    // Rebuilding a combo box can change its current entry, and this must not be taken for a choice
    // by the user, or the key's zone would be overwritten.
    QCOMPARE(zones.count(), 0);

    for (quint16 zone : {0, 1, 4, 5, 6})
        p.areas.DeleteArea(zone);
    p.page.AreaMaskChanged();
    QCOMPARE(Items(p.Combo("areaCmBx")), QStringList({"Нет зон"}));
    QCOMPARE(p.keys.GetOwnerChannelArea(5, 0), quint8(4));
    QCOMPARE(zones.count(), 0);
}

// The access-control relay list follows the bound relays, each once and in order, and stores
// nothing: a relay that leaves access control leaves the keys through the configuration, and one a
// key names as read though it never served stays with the key.
void tst_keyLineWidget::relayListShowsAndStoresNothing()
{
    KeyPage p;
    // Type 6 is what puts a relay on the access-control list; the type 2 used further down takes
    // it off again.
    p.relays[0].SetType(6);
    p.relays[5].SetType(6);
    p.keys.SetOwnerCode(plainCode, 2);
    // Arguments are relay, key and channel, with relays counted from 1, so relay 6 is relays[5].
    // Relay 3 was never given type 6 and stands for a key read with a relay that doesn't serve.
    p.keys.SetOwnerSkdRelay(6, 2, 1);
    p.keys.SetOwnerSkdRelay(1, 2, 3);
    p.keys.SetOwnerSkdRelay(3, 2, 0);
    p.InitPanel(Type::SecurityPanel);
    QCOMPARE(Items(p.Combo("skdCmBx")), QStringList({"Не использовать", "ППКО. Реле 1", "ЛТ-К70/3. Реле 1"}));
    // Another key type is on display during the updates, so the owner keys must also stay intact
    // while they are not shown.
    p.ShowKeyType(KeySettings::InstallerKeyType);
    QSignalSpy zones(&p.page, &keyLineWidget::ChannelAreaChanged);

    p.relays[5].SetType(2);
    p.relays[3].SetType(6);
    p.page.RelayTypeChanged();
    QCOMPARE(Items(p.Combo("skdCmBx")), QStringList({"Не использовать", "ППКО. Реле 1", "ППКО. Реле 4 (О.К.)"}));

    p.relays[0].SetType(2);
    p.relays[3].SetType(2);
    p.page.RelayTypeChanged();
    QCOMPARE(Items(p.Combo("skdCmBx")), QStringList({"Не использовать"}));
    // Channels 0, 1 and 3 still hold relays 3, 6 and 1, even though none of them is listed any
    // more.
    for (const auto& [channel, relay] : {std::pair{0, 3}, std::pair{1, 6}, std::pair{3, 1}})
        QCOMPARE(p.keys.GetOwnerSkdRelay(2, quint16(channel)), quint8(relay));
    QCOMPARE(zones.count(), 0);
}

void tst_keyLineWidget::relayNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("first");
    // Counts the relays without the leading "not used" entry.
    QTest::addColumn<int>("listed");

    QTest::newRow("fire panel") << int(Type::FirePanel) << "ППКПиУ. Реле 1" << 10;
    QTest::newRow("security panel") << int(Type::SecurityPanel) << "ППКО. Реле 1" << 10;
    QTest::newRow("combined panel") << int(Type::CombinedPanel) << "ППКПиУ. Реле 1" << 10;
    QTest::newRow("security console") << int(Type::SecurityConsole) << "ППКО. Реле 1" << 10;
    QTest::newRow("combined console") << int(Type::CombinedConsole) << "ППКПиУ. Реле 1" << 10;
    // Ten relays have type 6 here as well, but this panel offers just the first three.
    QTest::newRow("K35: three relays") << int(Type::K35Panel) << "ППКО. Реле 1" << 3;
    QTest::newRow("bootloader: no device name") << int(Type::PanelBootloader) << ". Реле 1" << 10;
}

void tst_keyLineWidget::relayNames()
{
    QFETCH(int, type);
    QFETCH(QString, first);
    QFETCH(int, listed);

    KeyPage p;
    for (RelaySettings& relay : p.relays)
        relay.SetType(6);
    if (deviceConfiguration::IsConsole(type))
        p.InitConsole(type, KeyPage::Mask({}));
    else
        p.InitPanel(type);
    const QStringList items = Items(p.Combo("skdCmBx"));
    // One more than the relays, for the "not used" entry at index 0; the index in the list
    // therefore equals the relay number.
    QCOMPARE(items.size(), listed + 1);
    QCOMPARE(items.at(1), first);
    if (listed == 10) {
        // Takes the device name from the part before the first dot. For the bootloader that part
        // is empty, which gives ". Реле 4 (О.К.)".
        QCOMPARE(items.at(4), first.section('.', 0, 0) + ". Реле 4 (О.К.)");
        // Relay 9 belongs to an extension device, so its name is the same for the panel types
        // tested with ten relays.
        QCOMPARE(items.at(9), QString("ЗВ-K70/8(16). Реле 1"));
    }
}

void tst_keyLineWidget::deviceSelector()
{
    KeyPage p;
    p.InitConsole(Type::SecurityConsole, KeyPage::Mask({}));
    QCOMPARE(Items(p.Combo("devCmBx")), QStringList({"Нет приборов"}));

    // The order of the numbers given doesn't matter, as they only set bits. With devices present,
    // the first entry changes from "none" to "not chosen".
    p.page.DeviceMaskChanged(KeyPage::Mask({5, 2}));
    QCOMPARE(Items(p.Combo("devCmBx")), QStringList({"Не выбран", "Прибор 2", "Прибор 5"}));

    QSignalSpy requests(&p.page, &keyLineWidget::DeviceChangeRequest);
    // The page follows a change made elsewhere without asking for it again; a request here would
    // send the change back to its source.
    p.page.DeviceChanged("Прибор 5");
    QCOMPARE(p.Combo("devCmBx")->currentText(), QString("Прибор 5"));
    // This text differs from the list's own first entry, yet it must select that entry.
    p.page.DeviceChanged("Прибор не выбран");
    QCOMPARE(p.Combo("devCmBx")->currentIndex(), 0);
    QCOMPARE(requests.count(), 0);

    p.Combo("devCmBx")->setCurrentText("Прибор 2");
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QString("Прибор 2"));

    // Device 2 is still the chosen one when the devices vanish, so the list has to drop it along
    // with the rest.
    p.page.DeviceMaskChanged(KeyPage::Mask({}));
    QCOMPARE(Items(p.Combo("devCmBx")), QStringList({"Нет приборов"}));
}

void tst_keyLineWidget::deviceListInNumberOrder_data()
{
    QTest::addColumn<QBitArray>("before");
    QTest::addColumn<QBitArray>("after");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a gap filled") << KeyPage::Mask({1, 5}) << KeyPage::Mask({1, 3, 5})
                                  << QStringList{"Не выбран", "Прибор 1", "Прибор 3", "Прибор 5"};
    // The number of devices stays at three, so comparing counts would miss this change.
    QTest::newRow("one leaves as another comes") << KeyPage::Mask({2, 3, 5}) << KeyPage::Mask({3, 4, 5})
                                                 << QStringList{"Не выбран", "Прибор 3", "Прибор 4", "Прибор 5"};
    QTest::newRow("all replaced") << KeyPage::Mask({2, 5}) << KeyPage::Mask({1, 4, 5, 7})
                                  << QStringList{"Не выбран", "Прибор 1", "Прибор 4", "Прибор 5", "Прибор 7"};
}

// Whatever the list held before, it lists the devices in number order and the chosen one stays chosen.
void tst_keyLineWidget::deviceListInNumberOrder()
{
    QFETCH(QBitArray, before);
    QFETCH(QBitArray, after);
    QFETCH(QStringList, listed);
    KeyPage p;
    p.InitConsole(Type::SecurityConsole, before);
    p.page.DeviceChanged("Прибор 5");

    p.page.DeviceMaskChanged(after);

    QCOMPARE(Items(p.Combo("devCmBx")), listed);
    QCOMPARE(p.Combo("devCmBx")->currentText(), QString("Прибор 5"));
}

void tst_keyLineWidget::masterKeyAnswer_data()
{
    // Items 11 and 13 of the answer; an empty one is left out.
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("replaced");

    const QByteArray none;
    // The answer carries one byte per digit: 01 to 06 match the characters "123456" of the stored
    // key.
    QTest::newRow("matching digits") << QByteArray::fromHex("010203040506") << none << "Операция завершена"
                                     << "Мастерключ успешно изменен." << true;
    QTest::newRow("other digits") << QByteArray::fromHex("010203040509") << none << "Операция завершена"
                                  << "Мастерключ не установлен." << false;
    QTest::newRow("already set") << none << QByteArray::fromHex("0001") << "Операция прервана"
                                 << "Мастер ключ уже установлен выбранным значением." << false;
    // The same two bytes the other way round are not taken as "already set", so the flag counts in
    // the second byte.
    QTest::newRow("status without the flag") << none << QByteArray::fromHex("0100") << "Операция прервана"
                                             << "Ошибка изменения мастерключа." << false;
    QTest::newRow("no item") << none << none << "Операция прервана" << "Ошибка изменения мастерключа." << false;
}

void tst_keyLineWidget::masterKeyAnswer()
{
    QFETCH(QByteArray, digits);
    QFETCH(QByteArray, status);
    QFETCH(QString, header);
    QFETCH(QString, text);
    QFETCH(bool, replaced);
    QList<packetItem> items;
    if (!digits.isEmpty())
        items << packetItem(ItemTypes::masterKey, digits);
    if (!status.isEmpty())
        items << packetItem(ItemTypes::result, status);

    KeyPage p;
    // The key is stored before binding, so the page shows it and sends it with the request.
    p.keys.StoreMasterKey("123456");
    p.InitPanel(Type::SecurityPanel);
    QSignalSpy requests(&p.page, &keyLineWidget::KeyRequest);
    QSignalSpy messages(&p.page, &keyLineWidget::MessageRequest);
    QSignalSpy passwords(&p.page, &keyLineWidget::ReplaceConnectPassword);

    p.Button("setMasterKeyButton")->click();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<keyLineWidget::KeyLineRequest>(), keyLineWidget::MasterKeyChangeRequest);
    QCOMPARE(p.page.GetBoundMasterKey(), QByteArray("123456"));

    p.page.RequestAnswer(Answer(items));

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), header);
    QCOMPARE(messages.at(0).at(1).toString(), text);
    // The connection password follows the master key only when the device returned matching
    // digits; otherwise later connections would use a password the device doesn't have.
    QCOMPARE(passwords.count(), replaced ? 1 : 0);
    if (replaced)
        QCOMPARE(passwords.at(0).at(0).toByteArray(), QByteArray("123456"));
    // The request has ended: the next one goes out.
    p.Button("getKeyBtn")->click();
    QCOMPARE(requests.count(), 2);
}

void tst_keyLineWidget::requestBlinksAndEnds()
{
    KeyPage p;
    p.InitPanel(Type::SecurityPanel);
    p.page.show();
    // Waits until the window is really on screen before the button colours are checked.
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    QPushButton* button = p.Button("getKeyBtn");
    QSignalSpy messages(&p.page, &keyLineWidget::MessageRequest);

    // With no request running, both ending one and receiving an answer must do nothing, so a late
    // answer shows no message.
    p.page.EndRequest();
    p.page.RequestAnswer(Answer({}));
    QCOMPARE(messages.count(), 0);

    button->click();
    // Calls the blink handler by name, which gives one tick without waiting for a timer. The
    // handler must stay a slot or invokable method under this name. Odd ticks light the button,
    // even ones put it out.
    QMetaObject::invokeMethod(&p.page, "TaskHandler");
    QCOMPARE(button->palette().color(QPalette::Button), blinkColor);
    QMetaObject::invokeMethod(&p.page, "TaskHandler");
    QCOMPARE(button->palette().color(QPalette::Button), QColor(53, 53, 53));
    QMetaObject::invokeMethod(&p.page, "TaskHandler");
    QCOMPARE(button->palette().color(QPalette::Button), blinkColor);

    // One request runs at a time, so the second button gives a message while the first request
    // goes on.
    p.Button("setMasterKeyButton")->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(1).toString(), QString("Выполняется другой запрос. Подождите."));

    p.page.EndRequest();
    // The idle button next to it serves as the reference for the look to be restored.
    QCOMPARE(button->styleSheet(), p.Button("initKeyBtn")->styleSheet());
    p.page.EndRequest();
    button->click();
    QMetaObject::invokeMethod(&p.page, "TaskHandler");
    // An empty answer to a key read ends the request silently: the count stays at the one message
    // from before.
    p.page.RequestAnswer(Answer({}));
    QCOMPARE(messages.count(), 1);
    // A tick after the end must not light the button again.
    QMetaObject::invokeMethod(&p.page, "TaskHandler");
    QCOMPARE(button->palette().color(QPalette::Button), QColor(53, 53, 53));
}

void tst_keyLineWidget::defenceRequest()
{
    KeyPage p;
    p.InitPanel(Type::SecurityPanel);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    QPushButton* button = p.Button("initKeyBtn");
    const QString caption = button->text();
    QSignalSpy changes(&p.page, &keyLineWidget::DefenceChanged);
    QSignalSpy errors(&p.page, &keyLineWidget::SetKeyError);
    QSignalSpy timeOuts(&p.page, &keyLineWidget::DefenceTO);

    button->click();
    // The first change is still waiting for its answer, so the second click sends nothing and is
    // refused with code 4.
    button->click();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<keyLineWidget::ErrorStruct>().code, 4);

    // Nineteen ticks pass without a timeout, the last being odd and so lit. The twentieth reports
    // the timeout and restores the button with its old caption.
    for (int tick = 1; tick < 20; ++tick)
        QMetaObject::invokeMethod(&p.page, "DefenceHandler");
    QCOMPARE(timeOuts.count(), 0);
    QCOMPARE(button->palette().color(QPalette::Button), blinkColor);
    QMetaObject::invokeMethod(&p.page, "DefenceHandler");
    QCOMPARE(timeOuts.count(), 1);
    QCOMPARE(timeOuts.at(0).at(0).toBool(), false);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->palette().color(QPalette::Button), QColor(53, 53, 53));

    // The confirmed state flips the caption, and the next click then asks for the opposite, false.
    p.page.DefenceRequestAnswer(true);
    QCOMPARE(button->text(), QString("Отключить инициализацию \n    защищенных ключей"));
    button->click();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
}

void tst_keyLineWidget::cursorRule()
{
    KeyPage p;
    p.InitPanel(Type::SecurityPanel);
    QLineEdit* field = p.KeyField();
    // In an empty field the cursor may not stand among the blank groups and goes back to the
    // start.
    field->setCursorPosition(12);
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClicks(field, "01a");
    // The length counts the separators that text() keeps, not just the three digits typed.
    const int end = field->text().size();
    field->setCursorPosition(end + 5);
    QCOMPARE(field->cursorPosition(), end);
    field->setCursorPosition(1);
    QCOMPARE(field->cursorPosition(), 1);
}

void tst_keyLineWidget::masterKeyField()
{
    KeyPage p;
    QLineEdit* field = p.Get<QLineEdit>("masterKeyTxtBx");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    // 42 is the character code of the asterisk, which is why the masked text below reads "******".
    QVERIFY(field->styleSheet().contains("lineedit-password-character: 42"));
    // Nothing is bound yet, so the field falls back to the default password.
    p.page.Reset();
    QCOMPARE(field->text(), QString::fromLatin1(BuildSettings::defaultPassword));

    p.keys.StoreMasterKey("358271");
    p.InitPanel(Type::SecurityPanel);
    QCOMPARE(field->text(), QString("358271"));
    field->selectAll();
    QTest::keyClicks(field, "654321");
    QCOMPARE(p.page.GetBoundMasterKey(), QByteArray("654321"));
    QCOMPARE(field->displayText(), QString("******"));

    field->selectAll();
    QTest::keyClicks(field, "123");
    // Short input is padded with the character 0 to six digits in the settings, while the field
    // keeps showing what was typed.
    QCOMPARE(p.page.GetBoundMasterKey(), QByteArray("123000"));
    QCOMPARE(field->text(), QString("123"));
}

// The class has Q_OBJECT and lives in a .cpp, so the generated moc code must be included after it,
// or the program doesn't link.
QTEST_MAIN(tst_keyLineWidget)
#include "tst_keyLineWidget.moc"
