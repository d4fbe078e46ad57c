/*
 * Checks KeySettings, which holds a key table, owner, GZ and installer keys, and longer console
 * lists whose entries name a device from 1 to 30. The tests write entries through setters or
 * decoders, then compare getters, display texts, encoded bytes or the per-device index. That index
 * is a snapshot: it is built after the writes it should show, and its slot d stands for device d +
 * 1. Allocation and compaction are judged by how they place entries in the console lists. Helpers
 * at the top build entries and flatten a device's view into lists that can be compared.
 */
#include "model/KeySettings.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace {

// These two texts must match the class's answers character for character, as the tests compare
// whole strings.
const QString noKey = QStringLiteral("Ключ не установлен");
const QString noZone = QStringLiteral("Нет зоны");

// fromHex skips characters that are not hex digits, so the spaces in the literals only mark off
// the parts of an entry.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A console owner key as stored: code 8, zones 4, relays 2, device 1.
QByteArray VpuOwnerEntry(const char *code, quint8 device)
{
    // Gives 8 + 4 + 2 + 1 = 15 bytes. The code must be written as 16 hex digits; a shorter one
    // would shift zones, relays and device to the left.
    return Hex(code) + Hex("0506070895 21") + char(device);
}

// A console list of the kind laid out by the text, one word an entry from position 0: "." free, a
// number the device (1..30) whose key it holds. Every key has a code of its own, an owner key also a
// zone and a relay of its own.
void LayOut(KeySettings &keys, KeySettings::KeyType type, const QString &layout)
{
    const QStringList words = layout.split(' ');
    for (int p = 0; p < words.size(); ++p) {
        if (words.at(p) == QLatin1String("."))
            continue;
        const quint8 device = quint8(words.at(p).toUInt());
        // Seven bytes beginning with the accepted family 0x01. Device and position are part of the
        // code, so two keys never look alike and a moved key can be recognised.
        const QByteArray code = Hex("01") + char(device) + char(p) + Hex("aabbccdd");
        switch (type) {
        case KeySettings::OwnerKeyType:
            keys.SetVpuOwnerCode(code, quint16(p));
            keys.SetVpuOwnerDevice(quint16(p), device);
            keys.SetVpuOwnerChannelArea(quint8(p + 1), quint16(p), 1);
            // Relay numbers run from 1 to 10 and so fit the four bits that a relay has in the
            // entry.
            keys.SetVpuOwnerSkdRelay(quint8(p % 10 + 1), quint16(p), 2);
            break;
        case KeySettings::GzKeyType:
            // Here the device is not set separately: it travels as the eighth byte, behind the
            // seven bytes of the code.
            keys.SetVpuGzKey(code + char(device), quint16(p));
            break;
        case KeySettings::InstallerKeyType:
            keys.SetVpuInstallerKey(code + char(device), quint16(p));
            break;
        }
    }
}

// Device slot d's keys of the kind as its view lists them, row by row: each whole entry in hex.
QStringList Rows(const KeySettings &keys, KeySettings::KeyType type, int d)
{
    // Copies the view, because the index it comes from is a temporary that is gone after this
    // statement.
    const KeySettings::DeviceKeys view = keys.BuildDeviceKeyIndex().at(d);
    QStringList rows;
    if (type == KeySettings::OwnerKeyType) {
        // An owner row joins code, zones and relays, so a test notices when a key moves without
        // the zones or relays that belong to it.
        for (const KeySettings::VpuOwnerKeyItem &item : view.ownerKeys)
            rows << QString((item.code + item.zones + item.relays).toHex()) + '/' + QString::number(item.device);
        return rows;
    }
    for (const KeySettings::VpuKeyItem &item : type == KeySettings::GzKeyType ? view.gzKeys : view.installerKeys)
        rows << QString(item.code.toHex()) + '/' + QString::number(item.device);
    return rows;
}

// Gives the positions in the console list where device slot d's keys lie. Together with Rows this
// tells a key that changed its place from one that changed its content.
QVector<quint16> Seats(const KeySettings &keys, KeySettings::KeyType type, int d)
{
    const KeySettings::DeviceKeys view = keys.BuildDeviceKeyIndex().at(d);
    switch (type) {
    case KeySettings::GzKeyType:
        return view.gzPositions;
    case KeySettings::InstallerKeyType:
        return view.installerPositions;
    default:
        return view.ownerPositions;
    }
}

} // namespace

class tst_KeySettings : public QObject
{
    Q_OBJECT

private slots:
    void newRecordHoldsNoKeys()
    {
        const KeySettings keys;
        // 0 and 254 are the first and last entries of the lists read here, 29 below is the last of
        // the 30-entry lists, and 1999 is the last console owner entry.
        for (quint16 i : {0, 254}) {
            QCOMPARE(keys.KeyTableText(i), noKey);
            QCOMPARE(keys.OwnerChannelAreaText(i, 3), noZone);
        }
        for (int type = 0; type < 3; ++type)
            QCOMPARE(keys.KeyText(KeySettings::KeyType(type), 29), noKey);
        QCOMPARE(keys.GetMasterKey(), QByteArray(6, '\0'));
        const QVector<KeySettings::DeviceKeys> index = keys.BuildDeviceKeyIndex();
        QCOMPARE(index.size(), 30);
        for (const KeySettings::DeviceKeys &view : index)
            QVERIFY(view.ownerKeys.isEmpty() && view.gzKeys.isEmpty() && view.installerKeys.isEmpty());
        QCOMPARE(keys.EncodeVpuOwnerKey(1999), QByteArray(15, '\0'));
    }

    // The same family rule guards the key table and both owner lists; byte 7 starts as 0xC0.
    void familyRuleDecidesWhatIsStored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("stored");
        // Byte 0 is the family, and 0x01 and 0x33 are accepted. Seven bytes cover positions 0 to 6
        // only, so the 0xC0 at position 7 stays.
        QTest::newRow("protected 7 bytes keeps option byte") << Hex("33112233445566") << Hex("33112233445566c0");
        QTest::newRow("plain 7 bytes keeps option byte") << Hex("01aabbccddeeff") << Hex("01aabbccddeeffc0");
        QTest::newRow("8 bytes overwrite option byte") << Hex("0111223344556601") << Hex("0111223344556601");
        // Two bytes replace 01 ff at the start; the five ff bytes behind them and the 0xC0 stay as
        // they were.
        QTest::newRow("short key overwrites its bytes only") << Hex("0199") << Hex("0199ffffffffffc0");
        QTest::newRow("longer key grows the entry") << Hex("011122334455667788") << Hex("011122334455667788");
        // A refused family clears all eight bytes, the option byte included, rather than leaving
        // the old key in place.
        QTest::newRow("family 0x02 empties") << Hex("02112233445566") << QByteArray(8, '\0');
        QTest::newRow("family 0x00 empties") << Hex("00112233445566") << QByteArray(8, '\0');
        QTest::newRow("empty input empties") << QByteArray() << QByteArray(8, '\0');
    }

    void familyRuleDecidesWhatIsStored()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, stored);
        // The ff filling and the 0xC0 make visible which old bytes survive a write.
        const QByteArray before = Hex("01ffffffffffffc0");
        KeySettings keys;
        keys.SetKeyTableItem(before, 5);
        keys.SetOwnerCode(before, 5);
        keys.SetVpuOwnerCode(before, 5);
        // Zone 9 and device 4 are set beforehand to show that writing a code, even one that
        // empties it, leaves the other parts of an owner entry alone.
        keys.SetOwnerChannelArea(9, 5, 0);
        keys.SetVpuOwnerDevice(5, 4);

        keys.SetKeyTableItem(bytes, 5);
        keys.SetOwnerCode(bytes, 5);
        keys.SetVpuOwnerCode(bytes, 5);

        QCOMPARE(keys.GetKeyTableItem(5), stored);
        QCOMPARE(keys.GetOwnerCode(5), stored);
        QCOMPARE(keys.GetVpuOwnerKey(5).code, stored);
        QCOMPARE(keys.GetOwnerChannelArea(5, 0), quint8(9));
        QCOMPARE(keys.GetVpuOwnerKey(5).device, quint8(4));
        // Whatever the entry holds, it travels as exactly eight bytes.
        QCOMPARE(keys.EncodeKeyTableItem(5).size(), 8);
        // 8 code bytes, 4 zones and 2 relay bytes make 14; a console entry adds the device and has
        // 15. The row that grows the code to nine bytes must not lengthen these.
        QCOMPARE(keys.EncodeOwnerKey(5).size(), 14);
        QCOMPARE(keys.EncodeVpuOwnerKey(5).size(), 15);
    }

    void keyTableFlagsLiveInTheOptionByte()
    {
        KeySettings keys;
        keys.SetKeyTableItem(Hex("33112233445566"), 7);
        keys.SetKeyTableFlag(7, 7, true);
        // Seven key bytes on a new entry leave the option byte at 0. Bit 7 makes it 0x80, bit 6
        // makes it 0xC0, and clearing bit 6 returns it to 0x80 without touching bit 7.
        keys.SetKeyTableFlag(7, 6, true);
        keys.SetKeyTableFlag(7, 6, false);
        QCOMPARE(keys.GetKeyTableItem(7), Hex("3311223344556680"));
        QVERIFY(keys.GetKeyTableFlag(7, 7));
        QVERIFY(!keys.GetKeyTableFlag(7, 6));
        // Bit 8 lies outside the option byte and row 255 outside the table. Both writes are
        // ignored, and neither may end up in row 7.
        keys.SetKeyTableFlag(7, 8, true);
        keys.SetKeyTableFlag(255, 7, true);
        QCOMPARE(keys.GetKeyTableItem(7), Hex("3311223344556680"));
        QVERIFY(!keys.GetKeyTableFlag(255, 7));
    }

    void keyTexts_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("seven pairs, upper case") << Hex("33abcdef012345") << QStringLiteral("33 AB CD EF 01 23 45");
        QTest::newRow("option byte never shows") << Hex("01020304050607c0") << QStringLiteral("01 02 03 04 05 06 07");
        QTest::newRow("foreign family") << Hex("3402030405060700") << noKey;
    }

    void keyTexts()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, text);
        KeySettings keys;
        // Fills the first key table entry, so an unknown kind or an empty list that fell back to
        // it would show a key text instead of noKey.
        keys.SetKeyTableItem(Hex("01000000000000"), 0);
        keys.SetGzKey(code, 3);
        keys.SetOwnerCode(code, 3);
        keys.SetVpuOwnerCode(code, 3);
        keys.SetVpuOwnerDevice(3, 2);
        QCOMPARE(keys.KeyText(KeySettings::GzKeyType, 3), text);
        QCOMPARE(keys.KeyText(KeySettings::OwnerKeyType, 3), text);
        const QVector<KeySettings::DeviceKeys> index = keys.BuildDeviceKeyIndex();
        // Device 2 is slot 1 of the index, and its only owner key is row 0 there, although it lies
        // at position 3 of the list.
        QCOMPARE(keys.VpuKeyText(index, KeySettings::OwnerKeyType, 0, 1), text);
        QCOMPARE(keys.KeyText(KeySettings::InstallerKeyType, 3), noKey);
        QCOMPARE(keys.KeyText(KeySettings::KeyType(3), 3), noKey);
    }

    // Each list gets a first key with its own digits, so the text shows both that entry 0 was read
    // and that it came from the right list. Setters behave differently: past the list they change
    // nothing.
    void outOfRangeGettersReadTheirOwnFirstEntry()
    {
        KeySettings keys;
        keys.SetKeyTableItem(Hex("01111111111111"), 0);
        keys.SetOwnerCode(Hex("01222222222222"), 0);
        keys.SetGzKey(Hex("01333333333333"), 0);
        keys.SetInstallerKey(Hex("01444444444444"), 0);
        keys.SetOwnerChannelArea(7, 0, 1);
        QCOMPARE(keys.KeyTableText(300), QStringLiteral("01 11 11 11 11 11 11"));
        QCOMPARE(keys.KeyText(KeySettings::GzKeyType, 40), QStringLiteral("01 33 33 33 33 33 33"));
        QCOMPARE(keys.KeyText(KeySettings::InstallerKeyType, 30), QStringLiteral("01 44 44 44 44 44 44"));
        QCOMPARE(keys.KeyText(KeySettings::OwnerKeyType, 255), QStringLiteral("01 22 22 22 22 22 22"));
        QCOMPARE(keys.GetOwnerChannelArea(255, 1), quint8(7));
        QCOMPARE(keys.OwnerChannelAreaText(0, 1), QStringLiteral("Зона 7"));
        // The number getter falls back to entry 0 for index 255 and gives 7, but the text for the
        // same index reports no zone. Callers cannot swap one for the other at the limits.
        QCOMPARE(keys.OwnerChannelAreaText(255, 1), noZone);
        QCOMPARE(keys.GetOwnerChannelArea(0, 4), quint8(0));
    }

    void relayNibblesKeepTheirNeighbour()
    {
        KeySettings keys;
        // Even channels use the low four bits of a byte and odd channels the high four. Channels 0
        // and 1 with 5 and 9 give 0x95, and channel 3 with 10 gives 0xA0 in the second byte.
        keys.SetOwnerSkdRelay(5, 2, 0);
        keys.SetOwnerSkdRelay(9, 2, 1);
        keys.SetOwnerSkdRelay(10, 2, 3);
        QCOMPARE(keys.GetOwnerSkdRelays(2), Hex("95a0"));
        QCOMPARE(keys.GetOwnerSkdRelay(2, 0), quint8(5));
        QCOMPARE(keys.GetOwnerSkdRelay(2, 1), quint8(9));
        QCOMPARE(keys.GetOwnerSkdRelay(2, 3), quint8(10));
        // A value wider than four bits keeps to its nibble; a fifth channel or an index past the list
        // changes nothing.
        keys.SetOwnerSkdRelay(0x1F, 2, 2);
        keys.SetOwnerSkdRelay(3, 2, 4);
        keys.SetOwnerSkdRelay(3, 255, 0);
        QCOMPARE(keys.GetOwnerSkdRelays(2), Hex("95af"));

        keys.SetVpuOwnerSkdRelay(5, 1999, 0);
        keys.SetVpuOwnerSkdRelay(9, 1999, 1);
        // Index 2000 is one past the console owner list, so this write is dropped and reading the
        // same index gives 0.
        keys.SetVpuOwnerSkdRelay(9, 2000, 0);
        QCOMPARE(keys.GetVpuOwnerKey(1999).relays, Hex("9500"));
        QCOMPARE(keys.GetVpuOwnerSkdRelay(1999, 0), quint8(5));
        QCOMPARE(keys.GetVpuOwnerSkdRelay(2000, 0), quint8(0));
    }

    void consoleEntriesNeedADevice_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("device");
        QTest::newRow("device 7") << Hex("33aabbccddeeff07") << Hex("33aabbccddeeff") << 7;
        QTest::newRow("device 30") << Hex("01aabbccddeeff1e") << Hex("01aabbccddeeff") << 30;
        QTest::newRow("device 0 frees") << Hex("33aabbccddeeff00") << QByteArray(7, '\0') << 0;
        QTest::newRow("device 31 frees") << Hex("33aabbccddeeff1f") << QByteArray(7, '\0') << 0;
        // 0x80 is -128 as a signed char, so a signed comparison with 30 alone would let it
        // through; it has to be judged as 128.
        QTest::newRow("device 0x80 frees") << Hex("33aabbccddeeff80") << QByteArray(7, '\0') << 0;
        // With the eighth byte missing the device counts as 0, which frees the entry although the
        // code itself is complete.
        QTest::newRow("7 bytes pad to device 0") << Hex("33aabbccddeeff") << QByteArray(7, '\0') << 0;
        // The record checks only the device; the family is the key page's business.
        QTest::newRow("no family check") << Hex("02aabbccddeeff05") << Hex("02aabbccddeeff") << 5;
    }

    void consoleEntriesNeedADevice()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, code);
        QFETCH(int, device);
        KeySettings keys;
        // Entry 254 first holds a key of device 3, so a refused write has to clear the old key and
        // not merely skip the new one.
        keys.SetVpuGzKey(Hex("01010101010101 03"), 254);
        keys.SetVpuInstallerKey(Hex("01010101010101 03"), 254);
        keys.SetVpuGzKey(bytes, 254);
        keys.SetVpuInstallerKey(bytes, 254);
        for (const KeySettings::VpuKeyItem &item : {keys.GetVpuGzItem(254), keys.GetVpuInstallerItem(254)}) {
            QCOMPARE(item.code, code);
            QCOMPARE(int(item.device), device);
        }
    }

    void consoleSettersIgnoreIndexesPastTheList()
    {
        KeySettings keys;
        keys.SetVpuGzKey(Hex("01aabbccddeeff07"), 255);
        keys.SetVpuOwnerDevice(2000, 5);
        keys.SetVpuOwnerChannelArea(4, 2000, 0);
        // Device 31 is refused and the entry stays free, while 30, set further down, is the
        // highest number accepted.
        keys.SetVpuOwnerDevice(4, 31);
        keys.SetVpuOwnerChannelArea(4, 1999, 3);
        QCOMPARE(keys.GetVpuGzItem(255).code, QByteArray(7, '\0'));
        QCOMPARE(keys.GetVpuOwnerKey(0).device, quint8(0));
        QCOMPARE(keys.GetVpuOwnerKey(4).device, quint8(0));
        // Entry 1999 and channel 3 are the last valid pair, so this write has to arrive.
        QCOMPARE(keys.GetVpuOwnerChannelArea(1999, 3), quint8(4));
        QCOMPARE(keys.GetVpuOwnerChannelArea(2000, 3), quint8(0));
        keys.SetVpuOwnerDevice(4, 30);
        QCOMPARE(keys.GetVpuOwnerKey(4).device, quint8(30));
    }

    // Compaction sorts each console list by device number, keeps the order within a device and
    // closes the gaps. Owner keys of devices 3, 1, 3 and 9 at 0, 1, 2 and 1500 become 1, 3, 3 and
    // 9 at 0 to 3.
    void compactionPacksDeviceByDevice()
    {
        KeySettings keys;
        const QByteArray first = VpuOwnerEntry("0111111111111100", 3);
        const QByteArray second = VpuOwnerEntry("0122222222222200", 1);
        const QByteArray third = VpuOwnerEntry("0133333333333300", 3);
        keys.DecodeVpuOwnerKey(first, 0);
        keys.DecodeVpuOwnerKey(second, 1);
        keys.DecodeVpuOwnerKey(third, 2);
        // A code on a free entry belongs to no device and is dropped.
        keys.SetVpuOwnerCode(Hex("01444444444444"), 3);
        keys.SetVpuOwnerDevice(3, 0);
        keys.DecodeVpuOwnerKey(VpuOwnerEntry("0155555555555500", 9), 1500);
        keys.SetVpuGzKey(Hex("01aaaaaaaaaaaa02"), 10);
        keys.SetVpuGzKey(Hex("01bbbbbbbbbbbb01"), 20);
        keys.SetVpuInstallerKey(Hex("01cccccccccccc1e"), 254);

        // Taken before compaction, so its positions describe the old places. After CompactKeys
        // such an index no longer fits the list and has to be built again.
        const QVector<KeySettings::DeviceKeys> index = keys.BuildDeviceKeyIndex();
        QCOMPARE(index.at(2).ownerPositions, QVector<quint16>({0, 2}));
        QCOMPARE(index.at(0).ownerPositions, QVector<quint16>({1}));
        QCOMPARE(index.at(8).ownerPositions, QVector<quint16>({1500}));

        keys.CompactKeys();

        QCOMPARE(keys.EncodeVpuOwnerKey(0), second);
        QCOMPARE(keys.EncodeVpuOwnerKey(1), first);
        QCOMPARE(keys.EncodeVpuOwnerKey(2), third);
        QCOMPARE(keys.EncodeVpuOwnerKey(3), VpuOwnerEntry("0155555555555500", 9));
        // The places that keys have left must be wiped in full, or a key would exist twice.
        for (quint16 i : {4, 1500, 1999})
            QCOMPARE(keys.EncodeVpuOwnerKey(i), QByteArray(15, '\0'));
        // Device 1 was stored at 20, behind device 2 at 10, and still comes first: the device
        // number decides, not the old position.
        QCOMPARE(keys.GetVpuGzItem(0).code, Hex("01bbbbbbbbbbbb"));
        QCOMPARE(keys.GetVpuGzItem(1).code, Hex("01aaaaaaaaaaaa"));
        QCOMPARE(keys.GetVpuGzItem(20).device, quint8(0));
        QCOMPARE(keys.GetVpuInstallerItem(0).device, quint8(30));
        QCOMPARE(keys.GetVpuInstallerItem(254).device, quint8(0));
    }

    void allocationTakesTheFirstFreeEntry()
    {
        KeySettings keys;
        // A code alone does not occupy an entry. With device 0 it counts as free, so the
        // allocation below takes entry 0 and keeps the code already there.
        keys.SetVpuOwnerCode(Hex("01aaaaaaaaaaaa"), 0);
        keys.AllocateKey(KeySettings::OwnerKeyType, 4);
        QCOMPARE(keys.GetVpuOwnerKey(0).device, quint8(5));
        QCOMPARE(keys.GetVpuOwnerKey(0).code, Hex("01aaaaaaaaaaaa00"));
        // Device slots run from 0 to 29, so slot 30 allocates nothing, and neither does the
        // unknown kind after it. Entry 1 therefore stays free.
        keys.AllocateKey(KeySettings::OwnerKeyType, 30);
        keys.AllocateKey(KeySettings::KeyType(3), 0);
        QCOMPARE(keys.GetVpuOwnerKey(1).device, quint8(0));

        keys.SetVpuGzKey(Hex("01aaaaaaaaaaaa02"), 0);
        keys.AllocateKey(KeySettings::GzKeyType, 29);
        QCOMPARE(keys.GetVpuGzItem(0).device, quint8(2));
        QCOMPARE(keys.GetVpuGzItem(1).device, quint8(30));

        for (quint16 i = 0; i < KeySettings::maxVpuInstallerKeys; ++i)
            keys.AllocateKey(KeySettings::InstallerKeyType, 0);
        // All 255 entries belong to device 1 by now. A further request finds no free entry and
        // must not take one from its owner.
        keys.AllocateKey(KeySettings::InstallerKeyType, 1);
        const QVector<KeySettings::DeviceKeys> index = keys.BuildDeviceKeyIndex();
        QCOMPARE(index.at(0).installerKeys.size(), 255);
        QVERIFY(index.at(1).installerKeys.isEmpty());
    }

    void addedKeyIsTheDevicesLast_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<quint16>("firstFree");
        const QList<QPair<int, QString>> kinds = {
            {KeySettings::OwnerKeyType, "owner"},
            {KeySettings::GzKeyType, "GZ"},
            {KeySettings::InstallerKeyType, "installer"}};
        for (const auto &kind : kinds) {
            // Adds the kind as the first column and returns the row, so each line below supplies
            // only the layout and the expected entry. Five layouts for three kinds make 15 rows.
            const auto row = [&kind](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(kind.second), name) << kind.first;
            };
            // quint16 is spelled out because the type of each value has to match its column
            // exactly.
            row("free entries before the device's keys") << ". . 2 2 2" << quint16(0);
            row("a free entry between them") << "2 . 3 2 ." << quint16(1);
            row("free entries after them") << "2 2 3 . ." << quint16(3);
            row("among another device's keys") << "3 2 . 3 2 1" << quint16(2);
            row("the device's first key") << "3 . 3" << quint16(1);
        }
    }

    // A key added is the device's last of its kind, in the first free entry, whatever gaps a removed
    // device left: the key page's new row is that key, and no other key moves in any device's rows.
    void addedKeyIsTheDevicesLast()
    {
        QFETCH(int, type);
        QFETCH(QString, layout);
        QFETCH(quint16, firstFree);
        const KeySettings::KeyType kind = KeySettings::KeyType(type);
        constexpr int device = 1;
        KeySettings keys;
        LayOut(keys, kind, layout);
        // Kept as the state to compare with; this relies on copies of KeySettings sharing no
        // changes.
        const KeySettings before = keys;

        keys.AllocateKey(kind, device);

        // For every other device both the rows and the positions must be the same as before.
        for (int d = 0; d < KeySettings::maxDevice; ++d) {
            if (d == device)
                continue;
            QCOMPARE(Rows(keys, kind, d), Rows(before, kind, d));
            QCOMPARE(Seats(keys, kind, d), Seats(before, kind, d));
        }
        // An empty row has as many zero digits as the kind has bytes: 28 for an owner's 14 and 14
        // for the 7 code bytes of the others. The "/2" appended below is the number of device slot
        // 1.
        const QString empty = kind == KeySettings::OwnerKeyType ? QString(28, '0') : QString(14, '0');
        QCOMPARE(Rows(keys, kind, device), Rows(before, kind, device) << empty + "/2");
        // Positions are expected in ascending order while the empty row is expected last. With ".
        // . 2 2 2" the device holds 2, 3, 4 before and 0, 2, 3, 4 after, and the empty key is
        // listed fourth, not first. The free entry is thus claimed without the new key heading the
        // list.
        QVector<quint16> seats = Seats(before, kind, device) << firstFree;
        std::sort(seats.begin(), seats.end());
        QCOMPARE(Seats(keys, kind, device), seats);
    }

    void perDeviceTexts()
    {
        KeySettings keys;
        keys.SetVpuGzKey(Hex("01aaaaaaaaaaaa04"), 7);
        keys.SetVpuGzKey(Hex("33bbbbbbbbbbbb04"), 9);
        keys.DecodeVpuOwnerKey(VpuOwnerEntry("0111111111111100", 4), 12);
        // Zone 0 means that no zone is set, so channel 1 of this key must read as noZone.
        keys.SetVpuOwnerChannelArea(0, 12, 1);
        const QVector<KeySettings::DeviceKeys> index = keys.BuildDeviceKeyIndex();
        QCOMPARE(keys.VpuKeyText(index, KeySettings::GzKeyType, 1, 3), QStringLiteral("33 BB BB BB BB BB BB"));
        // Device 4 has two GZ keys, so row 2 gives noKey. Row 255 on the next line is treated
        // differently and falls back to the device's first key.
        QCOMPARE(keys.VpuKeyText(index, KeySettings::GzKeyType, 2, 3), noKey);
        QCOMPARE(keys.VpuKeyText(index, KeySettings::GzKeyType, 255, 3), QStringLiteral("01 AA AA AA AA AA AA"));
        QCOMPARE(keys.VpuKeyText(index, KeySettings::InstallerKeyType, 0, 3), noKey);
        // Slot 30 is one past the last device and must give noKey instead of reading beyond the
        // index.
        QCOMPARE(keys.VpuKeyText(index, KeySettings::GzKeyType, 0, 30), noKey);
        QCOMPARE(keys.VpuKeyText(index, KeySettings::KeyType(5), 0, 3), noKey);
        // Zone texts read the live entry behind the view's position.
        QCOMPARE(keys.VpuOwnerChannelAreaText(index, 0, 0, 3), QStringLiteral("Зона 5"));
        QCOMPARE(keys.VpuOwnerChannelAreaText(index, 0, 1, 3), noZone);
        QCOMPARE(keys.VpuOwnerChannelAreaText(index, 1, 0, 3), noZone);
        QCOMPARE(keys.VpuOwnerChannelAreaText(index, 0, 0, 30), noZone);
    }

    // Hand-built from the entry layouts: code 01 11 22 33 44 55 66, byte 7 0x80, zones 05..08,
    // relays 95 21, device 7 (console GZ/installer code 33 AA BB CC DD EE FF).
    void entriesTravelPairSwappedByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("sent");
        // Each pair of bytes trades places: 01 11 22 33 44 55 66 80 goes out as 11 01 33 22 55 44
        // 80 66.
        QTest::newRow("key table") << 0 << Hex("1101332255448066");
        // Only the eight code bytes are swapped; zones and relays follow in their stored order.
        QTest::newRow("panel owner: code only") << 1 << Hex("1101332255448066 0506070895 21");
        QTest::newRow("console owner: as stored") << 2 << Hex("0111223344556680 0506070895 21 07");
        QTest::newRow("panel GZ") << 3 << Hex("1101332255448066");
        QTest::newRow("panel installer") << 4 << Hex("1101332255448066");
        // The device is byte 7 in the record, but the swap of the last pair puts 07 before ff, so
        // it is sent as byte 6.
        QTest::newRow("console GZ: device at 6") << 5 << Hex("aa33ccbbeedd07ff");
        QTest::newRow("console installer") << 6 << Hex("aa33ccbbeedd07ff");
    }

    void entriesTravelPairSwappedByKind()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, sent);
        const QByteArray code = Hex("0111223344556680");
        const QByteArray vpuCode = Hex("33aabbccddeeff07");
        KeySettings keys;
        keys.SetKeyTableItem(code, 200);
        keys.SetOwnerKey({code, Hex("05060708"), Hex("9521")}, 200);
        keys.DecodeVpuOwnerKey(VpuOwnerEntry("0111223344556680", 7), 200);
        keys.SetGzKey(code, 20);
        keys.SetInstallerKey(code, 20);
        keys.SetVpuGzKey(vpuCode, 200);
        keys.SetVpuInstallerKey(vpuCode, 200);

        // Serves both records, the filled one and the one read back. The kind numbers here, in the
        // decoding switch below and in the data rows have to agree.
        const auto encode = [kind](const KeySettings &from, quint16 i) {
            switch (kind) {
            case 0: return from.EncodeKeyTableItem(i);
            case 1: return from.EncodeOwnerKey(i);
            case 2: return from.EncodeVpuOwnerKey(i);
            case 3: return from.EncodeGzKey(i);
            case 4: return from.EncodeInstallerKey(i);
            case 5: return from.EncodeVpuGzKey(i);
            default: return from.EncodeVpuInstallerKey(i);
            }
        };
        // Panel GZ and installer lists end at index 29, so those keys were stored at 20 while the
        // other lists use 200.
        const quint16 i = (kind == 3 || kind == 4) ? 20 : 200;
        QCOMPARE(encode(keys, i), sent);

        KeySettings back;
        switch (kind) {
        case 0: back.DecodeKeyTableItem(sent, 3); break;
        case 1: back.DecodeOwnerKey(sent, 3); break;
        case 2: back.DecodeVpuOwnerKey(sent, 3); break;
        case 3: back.DecodeGzKey(sent, 3); break;
        case 4: back.DecodeInstallerKey(sent, 3); break;
        case 5: back.DecodeVpuGzKey(sent, 3); break;
        default: back.DecodeVpuInstallerKey(sent, 3); break;
        }
        // Encoding the decoded entry must reproduce the bytes sent. The entry after it must stay
        // empty, which shows that decoding wrote to index 3 alone.
        QCOMPARE(encode(back, 3), sent);
        QCOMPARE(encode(back, 4), QByteArray(sent.size(), '\0'));
    }

    // Reading back judges every entry on its own bytes; a short entry reads as zero-padded.
    void readBackRefusesWhatIsNoKey_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("stored");
        // The pairs are swapped before the family is judged: 11 02 becomes 02 11, and 0x02 is no
        // accepted family.
        QTest::newRow("key table, foreign family") << 0 << Hex("1102332255448066") << QByteArray(8, '\0');
        QTest::newRow("key table, short") << 0 << Hex("1101") << Hex("0111000000000000");
        QTest::newRow("panel owner, no key: zones and relays dropped")
            << 1 << Hex("1100332255448066 0506070895 21") << QByteArray(14, '\0');
        // Nine bytes arrive. The first eight swap to 33 11 22 33 44 55 66 80, the ninth is the
        // first zone, and the missing zones and relays become zero.
        QTest::newRow("panel owner, short") << 1 << Hex("1133 3322554480 66 05") << Hex("3311223344556680 0500000000 00");
        QTest::newRow("console owner, device 0") << 2 << VpuOwnerEntry("0111223344556680", 0) << QByteArray(15, '\0');
        QTest::newRow("console owner, device 31") << 2 << VpuOwnerEntry("0111223344556680", 31) << QByteArray(15, '\0');
        QTest::newRow("console owner, foreign family") << 2 << VpuOwnerEntry("3411223344556680", 5) << QByteArray(15, '\0');
        // The device is the last byte of the entry. Cut off, it reads as 0, and the whole entry is
        // dropped although its code is valid.
        QTest::newRow("console owner, short") << 2 << Hex("0111223344556680 05") << QByteArray(15, '\0');
        // The device sits in byte 6 as sent, and 0x1F is 31, one above the highest.
        QTest::newRow("console GZ, device 0x1F") << 5 << Hex("aa33ccbbeedd1fff") << QByteArray(8, '\0');
    }

    void readBackRefusesWhatIsNoKey()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, stored);
        KeySettings keys;
        // Entry 1 of each list is filled first, so a refused entry has to erase what was there.
        keys.SetKeyTableItem(Hex("0199999999999999"), 1);
        keys.SetOwnerKey({Hex("0199999999999999"), Hex("01020304"), Hex("1111")}, 1);
        keys.DecodeVpuOwnerKey(VpuOwnerEntry("0199999999999999", 2), 1);
        keys.SetVpuGzKey(Hex("0199999999999903"), 1);
        switch (kind) {
        case 0:
            keys.DecodeKeyTableItem(sent, 1);
            QCOMPARE(keys.GetKeyTableItem(1), stored);
            break;
        case 1: {
            keys.DecodeOwnerKey(sent, 1);
            const KeySettings::OwnerKeyItem item = keys.GetOwnerKey(1);
            QCOMPARE(item.code + item.zones + item.relays, stored);
            break;
        }
        case 2:
            keys.DecodeVpuOwnerKey(sent, 1);
            QCOMPARE(keys.EncodeVpuOwnerKey(1), stored);
            break;
        default:
            keys.DecodeVpuGzKey(sent, 1);
            QCOMPARE(keys.EncodeVpuGzKey(1), stored);
            break;
        }
    }

    // What the reading above leaves empty, a save never holds: a flag on a key-table row without a
    // key, an owner entry given to a device before its key.
    void whatReadsBackEmptyIsNeverHeld()
    {
        KeySettings keys;
        // The row has no key, so both flags must be ignored; otherwise its option byte would
        // become 0xC0.
        keys.SetKeyTableFlag(3, 7, true);
        keys.SetKeyTableFlag(3, 6, true);
        QCOMPARE(keys.GetKeyTableItem(3), QByteArray(8, '\0'));
        QVERIFY(!keys.GetKeyTableFlag(3, 7));

        keys.AllocateKey(KeySettings::OwnerKeyType, 4);
        keys.SetVpuOwnerChannelArea(2, 0, 0);
        QCOMPARE(keys.GetVpuOwnerKey(0).device, quint8(5));
        // The entry belongs to device 5 in memory but is sent as zeros while it has no code. As
        // soon as the code is stored, device and zone 2, which were kept meanwhile, are sent with
        // it.
        QCOMPARE(keys.EncodeVpuOwnerKey(0), QByteArray(15, '\0'));
        keys.SetVpuOwnerCode(Hex("01aaaaaaaaaaaa"), 0);
        QCOMPARE(keys.EncodeVpuOwnerKey(0), Hex("01aaaaaaaaaaaa00 0200000000 00") + char(5));
    }

    // Compacted, the console owner list travels as a read gives it back, whatever waits for its key.
    void compactedOwnerKeysReadBackInPlace()
    {
        KeySettings keys;
        keys.AllocateKey(KeySettings::OwnerKeyType, 0);
        keys.SetVpuOwnerCode(Hex("01aaaaaaaaaaaa"), 0);
        keys.AllocateKey(KeySettings::OwnerKeyType, 1);
        keys.SetVpuOwnerCode(Hex("01bbbbbbbbbbbb"), 1);
        // This third entry belongs to device 1 and has no code. Sorting by device alone would
        // place it between the two keys, and it would be sent as zeros. The second compaction
        // would then move device 2's key from 2 to 1, so reading would not match. Compaction
        // therefore has to put entries without a code behind the keys.
        keys.AllocateKey(KeySettings::OwnerKeyType, 0);
        keys.CompactKeys();
        KeySettings read;
        for (quint16 i = 0; i < 3; ++i)
            read.DecodeVpuOwnerKey(keys.EncodeVpuOwnerKey(i), i);
        read.CompactKeys();
        for (quint16 i = 0; i < 3; ++i)
            QCOMPARE(read.EncodeVpuOwnerKey(i), keys.EncodeVpuOwnerKey(i));
        // Device 2's key stands directly behind device 1's, with the waiting entry after both.
        QCOMPARE(keys.GetVpuOwnerKey(1).code, Hex("01bbbbbbbbbbbb00"));
    }

    void decodersIgnoreIndexesPastTheList()
    {
        KeySettings keys;
        const QByteArray entry = Hex("1101332255448066 0506070895 21 07");
        keys.DecodeKeyTableItem(entry, 255);
        keys.DecodeOwnerKey(entry, 255);
        keys.DecodeVpuOwnerKey(entry, 2000);
        keys.DecodeGzKey(entry, 30);
        keys.DecodeInstallerKey(entry, 30);
        keys.DecodeVpuGzKey(entry, 255);
        keys.DecodeVpuInstallerKey(entry, 255);
        // Looks at entry 0 of every list, because getters fall back to it for a bad index. A
        // decoder doing the same would leave its bytes here.
        QCOMPARE(keys.EncodeKeyTableItem(0) + keys.EncodeOwnerKey(0) + keys.EncodeVpuOwnerKey(0) + keys.EncodeGzKey(0)
                     + keys.EncodeInstallerKey(0) + keys.EncodeVpuGzKey(0) + keys.EncodeVpuInstallerKey(0),
                 QByteArray(8 + 14 + 15 + 8 + 8 + 8 + 8, '\0'));
        // Past the list an encoder still returns an entry of full length, all zeros, so the size
        // of what is sent does not change.
        QCOMPARE(keys.EncodeGzKey(30), QByteArray(8, '\0'));
        QCOMPARE(keys.EncodeOwnerKey(255), QByteArray(14, '\0'));
    }

    void swapTradesEveryPairLikeByteSwappedWords()
    {
        const QByteArray bytes = Hex("0102030405060708");
        QByteArray reference;
        for (int k = 0; k < bytes.size(); k += 2) {
            // Builds the expected bytes by another route: 01 02 is read as 0x0201, swapped to
            // 0x0102 and written low byte first as 02 01. The result does not depend on the host's
            // byte order.
            const quint16 swapped = qbswap(qFromLittleEndian<quint16>(bytes.constData() + k));
            reference.append(char(swapped & 0xFF)).append(char(swapped >> 8));
        }
        QCOMPARE(KeySettings::SwapBytePairs(bytes), reference);
        // With an odd length the last byte has no partner and stays where it is.
        QCOMPARE(KeySettings::SwapBytePairs(Hex("010203")), Hex("020103"));
        // Swapping twice restores the input, which is why the same operation suits both sending
        // and reading back.
        QCOMPARE(KeySettings::SwapBytePairs(KeySettings::SwapBytePairs(bytes)), bytes);
    }

    void masterKeyIsSixBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("six digits") << QByteArray("123456") << QByteArray("123456");
        QTest::newRow("seven digits cut") << QByteArray("1234567") << QByteArray("123456");
        // The length is given explicitly because the literal would otherwise end at its first zero
        // byte.
        QTest::newRow("two digits padded") << QByteArray("12") << QByteArray("12\0\0\0\0", 6);
        QTest::newRow("empty") << QByteArray() << QByteArray(6, '\0');
    }

    void masterKeyIsSixBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, stored);
        KeySettings keys;
        // Six nines are stored first, so a shorter key that left old digits behind would be
        // noticed.
        keys.StoreMasterKey("999999");
        keys.StoreMasterKey(bytes);
        QCOMPARE(keys.GetMasterKey(), stored);
    }

    void copiesAreIndependent()
    {
        KeySettings original;
        original.SetKeyTableItem(Hex("01111111111111"), 3);
        original.StoreMasterKey("123456");
        KeySettings copy = original;
        // A code of family 0x00 empties the entry in the copy; the original must still hold its
        // key.
        copy.SetKeyTableItem(Hex("00"), 3);
        copy.AllocateKey(KeySettings::OwnerKeyType, 0);
        copy.StoreMasterKey("654321");
        const KeySettings &same = copy;
        // same refers to copy itself, so this is a self-assignment, and it must not lose the
        // contents.
        copy = same;
        QCOMPARE(copy.GetMasterKey(), QByteArray("654321"));
        // The original shows its seven key bytes and an option byte of 0, although the copy's
        // entry was emptied.
        QCOMPARE(original.GetKeyTableItem(3), Hex("0111111111111100"));
        QCOMPARE(original.GetVpuOwnerKey(0).device, quint8(0));
        QCOMPARE(original.GetMasterKey(), QByteArray("123456"));
    }
};

QTEST_APPLESS_MAIN(tst_KeySettings)
#include "tst_KeySettings.moc"
