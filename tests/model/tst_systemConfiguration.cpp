/*
 * Checks the installation model that holds devices, panels, IDs, masks, rules and keys. Free
 * helpers build an installation, either filled or full of cross references, and compare two of
 * them through their getters and encoded blocks, or list the references as text. A typical test
 * changes an installation, then compares it with a copy taken before or with one built afresh.
 * Where a test has a partner ending in _data, Qt Test runs it once for each row of that partner.
 * Installations are created inside the test that uses them, so tests need no order among
 * themselves.
 */
#include "model/ConfigStorage.h"
#include "model/systemConfiguration.h"
#include "tests/model/ConfigurationFixture.h"

#include <QTest>

namespace {

// An ID slot that holds nothing reads as twelve 0xFF bytes. Defaults, cleared slots and reads past
// the last slot are compared with this value.
const QByteArray emptyId(12, '\xFF');

// Id(0x21) gives 21 followed by eleven FF. Pass a byte other than 0x00 and 0xFF, because an ID
// made up of those two does not count as present.
QByteArray Id(char first)
{
    return QByteArray(1, first) + QByteArray(11, '\xFF');
}

// An ID block in which only the given slots hold an ID, the rest empty.
QByteArray IdBlock(const QList<int> &present)
{
    QByteArray block;
    // Thirty slots of 12 bytes make 360 bytes. A present slot i is filled with 0x10 + i, so slot
    // 29 holds 0x2D throughout; the fill differs from slot to slot, and an ID stored in the wrong
    // slot shows up.
    for (int i = 0; i < 30; ++i)
        block += present.contains(i) ? QByteArray(12, char(0x10 + i)) : emptyId;
    return block;
}

QByteArray OwnerCode(char tag)
{
    // The tag replaces the last of the eight bytes: tag 5 gives 01 02 03 04 05 06 07 05. It is
    // passed as a one-byte array so that a tag of zero still counts as a byte.
    return QByteArray::fromHex("0102030405060700").replace(7, 1, QByteArray(1, tag));
}

// Console key entry: 7 code bytes and the device number.
QByteArray VpuKey(char tag, quint8 device)
{
    // VpuKey(0x11, 3) gives 33 11 00 00 00 00 00 03: the tag is the second byte and the device
    // number is appended as the eighth.
    return QByteArray::fromHex("33000000000000").replace(1, 1, QByteArray(1, tag)) + char(device);
}

// Compares the four ID sets over 30 slots whatever the masks say, so an ID left in an unlisted
// slot still counts as a difference.
bool SameIds(const systemConfiguration &a, const systemConfiguration &b)
{
    for (quint16 i = 0; i < 30; ++i) {
        if (a.GetDeviceId(i) != b.GetDeviceId(i) || a.GetPiuId(i) != b.GetPiuId(i)
            || a.GetReadDeviceId(i) != b.GetReadDeviceId(i) || a.GetReadPiuId(i) != b.GetReadPiuId(i))
            return false;
    }
    return true;
}

// An installation whose every part differs from the defaults.
systemConfiguration FilledInstallation()
{
    systemConfiguration s;
    s.SetDevice(2, true);
    s.SetPiu(7, true);
    s.SetReadDeviceMask(BitMask::ToBits(0x5, 30));
    s.SetDeviceId(Id(0x21), 2);
    s.SetPiuId(Id(0x22), 7);
    s.SetReadDeviceId(Id(0x23), 0);
    s.SetReadPiuId(Id(0x24), 1);
    *s.GetDevice(2) = FilledConfiguration();
    s.GetMainConfiguration()->SetType(deviceConfiguration::FireConsole);
    s.GetKeySettings()->SetVpuGzKey(VpuKey(0x11, 3), 0);
    // An automatic line packs the direction into the high byte and the device into the low one:
    // 0x0203 is direction 2 of device 3.
    s.GetPiu(7)->SetAutLine(0x0203, 4);
    // Rules name a device by its number, which is one more than its slot: device 3 is the device
    // in slot 2, filled above.
    s.GetDirRule(10)->SetDevice(3);
    s.GetDirRule(10)->SetDirection(2);
    s.GetRelayRule(20)->SetDevice(3);
    s.GetRelayRule(20)->SetRelay(1);
    // The rules were edited through their pointers, so the masks have to be brought in line
    // afterwards. Bit 10 of the direction rules and bit 20 of the relay rules are set here.
    s.UpdateRuleMasks();
    return s;
}

// Compares contents, not addresses. Of the keys it looks at the first console key entry alone, the
// one FilledInstallation sets, so a test that changes other keys needs its own comparison, as
// deleteDeviceKeys has.
bool SameInstallation(const systemConfiguration &a, const systemConfiguration &b)
{
    for (quint16 d = 0; d < 30; ++d) {
        if (!SameConfiguration(*a.GetDevice(d), *b.GetDevice(d)))
            return false;
    }
    // Stops at 21 because GetPiu gives panel 0 for a higher slot; going on would compare that
    // panel again.
    for (quint16 p = 0; p < 21; ++p) {
        if (a.GetPiu(p)->EncodeLines() != b.GetPiu(p)->EncodeLines()
            || a.GetPiu(p)->EncodeAutLines() != b.GetPiu(p)->EncodeAutLines())
            return false;
    }
    for (quint16 r = 0; r < 60; ++r) {
        if (a.GetDirRule(r)->Encode() != b.GetDirRule(r)->Encode()
            || a.GetRelayRule(r)->Encode() != b.GetRelayRule(r)->Encode())
            return false;
    }
    // The masks are compared as bit arrays, so a different length is a difference too, even when
    // the same bits are set.
    return a.GetDeviceMask() == b.GetDeviceMask() && a.GetPiuMask() == b.GetPiuMask()
        && a.GetReadDeviceMask() == b.GetReadDeviceMask() && a.GetReadPiuMask() == b.GetReadPiuMask()
        && a.GetDirRuleMask() == b.GetDirRuleMask() && a.GetRelayRuleMask() == b.GetRelayRuleMask()
        && SameIds(a, b) && SameConfiguration(*a.GetMainConfiguration(), *b.GetMainConfiguration())
        && a.GetKeySettings()->EncodeVpuGzKey(0) == b.GetKeySettings()->EncodeVpuGzKey(0);
}


// Zone 3 (index 2) and direction 2 (index 1) of devices 5 and 7 (slots 4 and 6) and of the main
// configuration, named by directions, keys, rules and panel lines; zone 6 and direction 1 beside them.
systemConfiguration ReferringInstallation()
{
    systemConfiguration s;
    // A reference, not a copy: the key changes below must land in the installation that is
    // returned.
    KeySettings &keys = *s.GetKeySettings();
    for (deviceConfiguration *dev : {s.GetDevice(4), s.GetDevice(6), s.GetMainConfiguration()}) {
        DirSettings &first = dev->GetDir(0);
        first.SetArea(2, true);
        first.SetArea(5, true);
        // Reserve directions are numbered from 1, while flags and options count from 0. Reserve 2,
        // flag 1 and option 17 (16 + 1) all point to direction 2.
        first.SetReserveDir(2);
        first.SetFlag(1, true);
        first.SetOption(17, true);
        DirSettings &second = dev->GetDir(1);
        second.SetArea(2, true);
        // Direction 2 points back at direction 1. These references must outlive the deletion of
        // direction 2, which takes what points to it and not what it points to.
        second.SetReserveDir(1);
        second.SetFlag(0, true);
        // Relay 1 is activated by zones, relay 2 by security loops.
        dev->GetRelay(0).SetType(1);
        // Bits 2 and 5 stand for zones 3 and 6; deleting zone 3 must clear the first and leave the
        // second.
        dev->GetRelay(0).SetMask(1u << 2 | 1u << 5);
        dev->GetRelay(1).SetType(5);
        // The same bit 2 as in relay 1, but here it means loop 3. Deleting zone 3 must therefore
        // leave it alone.
        dev->GetRelay(1).SetMask(1u << 2);
    }
    // Zones are given by number, from 1, while key and channel are indexes: zone 3 goes to channel
    // 1 of the first panel key, zone 6 to channel 2.
    keys.SetOwnerChannelArea(3, 0, 0);
    keys.SetOwnerChannelArea(6, 0, 1);
    for (quint8 device : {5, 7}) {
        // Device 5 takes rule and key 0, device 7 takes 1. The two sets are alike, so a deletion
        // that reaches into the wrong device shows in the set of device 7.
        const quint16 r = device == 5 ? 0 : 1;
        keys.SetVpuOwnerCode(OwnerCode(char(device)), r);
        keys.SetVpuOwnerDevice(r, device);
        keys.SetVpuOwnerChannelArea(3, r, 0);
        keys.SetVpuOwnerChannelArea(6, r, 1);
        DirRuleSettings &dirRule = *s.GetDirRule(r);
        dirRule.SetDevice(device);
        dirRule.SetDirection(2);
        dirRule.SetAreaSource(0, device);
        dirRule.SetAreaMask(0, 1u << 2 | 1u << 5);
        // Source 1 names loop 3 of the same device. It shares its number with zone 3 and must
        // survive the deletion of that zone, but not that of the device.
        dirRule.SetZoneSource(1, device);
        dirRule.SetZoneMask(1, 1u << 2);
        // Source 2 is zone 3 of device 9, which no test deletes. It shows that a source is matched
        // by its device and not by the zone bit alone.
        dirRule.SetAreaSource(2, 9);
        dirRule.SetAreaMask(2, 1u << 2);
        RelayRuleSettings &relayRule = *s.GetRelayRule(r);
        relayRule.SetDevice(device);
        relayRule.SetRelay(1);
        relayRule.SetAreaSource(0, device);
        relayRule.SetAreaMask(0, 1u << 2 | 1u << 5);
        const quint16 line = device == 5 ? 0 : 4;
        PiuSettings &panel = *s.GetPiu(1);
        // An entry is number, type, device. Type 4 with number 3 goes with zone 3 and type 3 with
        // number 2 goes with direction 2; type 1 with number 3 outlives both and goes with the
        // device.
        panel.SetLine({3, 4, device}, line);
        panel.SetLine({6, 4, device}, line + 1);
        panel.SetLine({2, 3, device}, line + 2);
        panel.SetLine({3, 1, device}, line + 3);
        // Slot 9 lies in the automatic group, slots 6 to 20, whose lines hold a packed direction
        // and device: 0x0205 is direction 2 of device 5.
        PiuSettings &automatic = *s.GetPiu(9);
        automatic.SetAutLine(quint16(0x0200 | device), line);
        automatic.SetAutLine(quint16(0x0100 | device), line + 1);
    }
    s.UpdateRuleMasks();
    return s;
}

// Every reference the installation above can hold, one line each.
QStringList References(const systemConfiguration &s)
{
    QStringList found;
    // Slot -1 stands for the main configuration, which has no device slot of its own.
    const auto owner = [&s](int slot) {
        return slot < 0 ? s.GetMainConfiguration() : s.GetDevice(quint16(slot));
    };
    // Looks at the three owners that ReferringInstallation fills. A reference placed in another
    // slot, panel or rule would go unnoticed until the loops here are widened.
    for (int slot : {4, 6, -1}) {
        for (quint16 d = 0; d < 8; ++d) {
            const DirSettings &dir = owner(slot)->GetDirs()->at(d);
            const QString name = QString("slot %1 dir %2").arg(slot).arg(d + 1);
            for (quint16 z = 0; z < 24; ++z) {
                if (dir.HasArea(z))
                    found << name + QString(" zone %1").arg(z + 1);
            }
            for (uint n = 0; n < 8; ++n) {
                // Flags 0 to 7 and options 16 to 23 each name one of the eight directions, so
                // index n is printed as direction n + 1.
                if (dir.GetFlag(n))
                    found << name + QString(" interlock %1").arg(n + 1);
                if (dir.GetOption(16 + n))
                    found << name + QString(" launch after %1").arg(n + 1);
            }
            if (dir.GetReserveDir())
                found << name + QString(" reserve %1").arg(dir.GetReserveDir());
        }
        for (quint16 r = 0; r < 2; ++r) {
            for (uint b = 0; b < 24; ++b) {
                // The bit is printed without saying whether it means a zone or a loop; the relay
                // number in the text tells the two apart, since relay 1 is set up for zones and
                // relay 2 for loops.
                if (owner(slot)->GetRelays()->at(r).TestBit(b))
                    found << QString("slot %1 relay %2 bit %3").arg(slot).arg(r + 1).arg(b + 1);
            }
        }
    }
    const KeySettings &keys = *s.GetKeySettings();
    for (quint16 j = 0; j < 4; ++j) {
        if (keys.GetOwnerChannelArea(0, j))
            found << QString("panel key channel %1 zone %2").arg(j + 1).arg(keys.GetOwnerChannelArea(0, j));
        for (quint16 r = 0; r < 2; ++r) {
            // The text carries the device number read from the key itself, so a key that lost its
            // device would change its line and fail the comparison.
            if (keys.GetVpuOwnerChannelArea(r, j))
                found << QString("device %1 key channel %2 zone %3")
                             .arg(keys.GetVpuOwnerKey(r).device).arg(j + 1).arg(keys.GetVpuOwnerChannelArea(r, j));
        }
    }
    for (quint16 r = 0; r < 2; ++r) {
        const DirRuleSettings &dirRule = *s.GetDirRule(r);
        const RelayRuleSettings &relayRule = *s.GetRelayRule(r);
        // The target is printed even when it is zero. A rule that loses its target thus gives a
        // changed line and not a missing one, which is what the changed column of the deletion
        // rows expects.
        found << QString("dir rule %1 target %2 dir %3").arg(r).arg(dirRule.GetDevice()).arg(dirRule.GetDirection());
        found << QString("relay rule %1 target %2 relay %3").arg(r).arg(relayRule.GetDevice()).arg(relayRule.GetRelay());
        // Being listed in the mask is a line of its own, so a rule that dropped out of the mask
        // would be noticed apart from its contents.
        if (s.HasDirRule(r))
            found << QString("dir rule %1 listed").arg(r);
        if (s.HasRelayRule(r))
            found << QString("relay rule %1 listed").arg(r);
        for (quint16 j = 0; j < 10; ++j) {
            for (quint16 k = 0; k < 24; ++k) {
                if (dirRule.HasArea(j, k))
                    found << QString("dir rule %1 device %2 zone %3").arg(r).arg(dirRule.GetAreaSource(j)).arg(k + 1);
                if (dirRule.HasZone(j, k))
                    found << QString("dir rule %1 device %2 loop %3").arg(r).arg(dirRule.GetZoneSource(j)).arg(k + 1);
                if (relayRule.HasArea(j, k))
                    found << QString("relay rule %1 device %2 zone %3").arg(r).arg(relayRule.GetAreaSource(j)).arg(k + 1);
            }
        }
    }
    for (quint16 i = 0; i < 8; ++i) {
        const PiuSettings::LineEntry entry = s.GetPiu(1)->GetLine(i);
        // Device 0 marks a free line, which gives no text.
        if (entry.device)
            found << QString("line %1 device %2 type %3 number %4").arg(i).arg(entry.device).arg(entry.type).arg(entry.number);
        if (const quint16 aut = s.GetPiu(9)->GetAutLine(i))
            found << QString("aut line %1 device %2 dir %3").arg(i).arg(aut & 0xFF).arg(aut >> 8);
    }
    return found;
}

} // namespace

// Lets the enum travel through the test table by addColumn and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(systemConfiguration::SlotState)

class tst_systemConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const systemConfiguration s;
        QCOMPARE(s.GetDeviceMask(), QBitArray(30));
        // The panel masks have 24 bits although there are 6 + 15 = 21 panels; bits 21 to 23 belong
        // to no panel.
        QCOMPARE(s.GetPiuMask(), QBitArray(24));
        QCOMPARE(s.GetReadDeviceMask(), QBitArray(30));
        QCOMPARE(s.GetReadPiuMask(), QBitArray(24));
        QCOMPARE(s.GetDirRuleMask(), QBitArray(60));
        QCOMPARE(s.GetRelayRuleMask(), QBitArray(60));
        for (quint16 i = 0; i < 30; ++i) {
            QCOMPARE(s.GetDeviceId(i), emptyId);
            QCOMPARE(s.GetPiuId(i), emptyId);
            QCOMPARE(s.GetReadDeviceId(i), emptyId);
            QCOMPARE(s.GetReadPiuId(i), emptyId);
            QVERIFY(SameConfiguration(*s.GetDevice(i), deviceConfiguration()));
        }
        QVERIFY(SameConfiguration(*s.GetMainConfiguration(), deviceConfiguration()));
        for (quint16 r = 0; r < 60; ++r) {
            QVERIFY(!s.GetDirRule(r)->IsSet());
            QVERIFY(!s.GetRelayRule(r)->IsSet());
        }
        QCOMPARE(s.GetBasePiuCount(), 6);
        QCOMPARE(s.GetAutPiuCount(), 15);
        QVERIFY(!s.AnyDevice() && !s.AnyPiu() && !s.AnyReadDeviceId() && !s.AnyReadPiuId());
    }

    void slotsOutOfRange()
    {
        systemConfiguration s;
        QVERIFY(s.GetDevice(29) != nullptr);
        // Beyond the last slot, devices and rules give a null pointer, which callers have to
        // check.
        QVERIFY(s.GetDevice(30) == nullptr);
        QVERIFY(s.GetDevice(65535) == nullptr);
        // Panels differ from devices here: a slot from 21 on gives panel 0 and not null, so a
        // caller gets a real panel and can change it by mistake.
        QCOMPARE(s.GetPiu(21), s.GetPiu(0));
        QCOMPARE(s.GetPiu(25), s.GetPiu(0));
        QVERIFY(s.GetPiu(20) != s.GetPiu(0));
        QVERIFY(s.GetDirRule(59) != nullptr);
        QVERIFY(s.GetDirRule(60) == nullptr);
        QVERIFY(s.GetRelayRule(60) == nullptr);

        // Starting from a filled installation lets the comparison below show damage to existing
        // contents as well as stray additions.
        const systemConfiguration before = FilledInstallation();
        s = before;
        s.SetDevice(30, true);
        // 24 is the first index outside the panel mask. Bits 21 to 23 can still be set, although
        // no panel stands behind them.
        s.SetPiu(24, true);
        s.SetDirRule(60, true);
        s.SetRelayRule(65535, true);
        s.SetDeviceId(Id(1), 30);
        s.SetPiuId(Id(1), 30);
        s.SetReadDeviceId(Id(1), 30);
        s.SetReadPiuId(Id(1), 65535);
        s.ClearDeviceId(30);
        s.ClearPiuId(30);
        s.ResetDevice(30);
        s.ClearPiu(21);
        // Must not end up in panel 0, even though GetPiu(21) hands that panel out.
        s.ParsePiuLines(Counting(32), 21);
        s.ParseDirRule(Counting(102), 60);
        s.ParseRelayRule(Counting(52), 60);
        s.DeleteDeviceKeys(30);
        QVERIFY(SameInstallation(s, before));
        QVERIFY(!s.HasDevice(30) && !s.HasPiu(24) && !s.HasDirRule(60) && !s.HasRelayRule(60));
        QVERIFY(!s.HasReadDeviceId(30) && !s.HasReadPiuId(30));
        QCOMPARE(s.GetDeviceId(30), emptyId);
    }

    void idPresence_data()
    {
        // An ID is present once one of its bytes is neither 0x00 nor 0xFF. The row with 0xFE in
        // the last byte shows that the search has to reach the end, and the alternating row that a
        // mixture of the two values is still no ID.
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("present");
        QTest::newRow("all 0x00") << QByteArray(12, '\0') << false;
        QTest::newRow("all 0xFF") << emptyId << false;
        QTest::newRow("00 FF 00 ...") << QByteArray::fromHex("00ff00ff00ff00ff00ff00ff") << false;
        QTest::newRow("01 then FF") << Id(0x01) << true;
        QTest::newRow("FE in the last byte") << QByteArray(11, '\0') + '\xFE' << true;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void idPresence()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, present);
        QCOMPARE(systemConfiguration::IsIdPresent(id), present);
    }

    void slotStates_data()
    {
        using State = systemConfiguration::SlotState;
        // The state comes from the mask bit and the ID together. Without the bit the slot is
        // absent whatever ID it holds; with the bit, the ID decides between the other two states.
        const QByteArray zeros(12, '\0');
        const QByteArray mixed = QByteArray::fromHex("00ff00ff00ff00ff00ff00ff");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<State>("state");
        QTest::addColumn<QByteArray>("onWire");
        // An absent slot goes out as zeros, even when an ID is left behind in it. A listed slot
        // that holds zeros goes out as 0xFF instead, so the two cannot be confused; other bytes go
        // out as held.
        QTest::newRow("absent, empty ID") << false << emptyId << State::Absent << zeros;
        QTest::newRow("absent, an ID left behind") << false << Id(0x01) << State::Absent << zeros;
        QTest::newRow("listed, empty ID") << true << emptyId << State::ListedWithoutId << emptyId;
        QTest::newRow("listed, zeros a write left") << true << zeros << State::ListedWithoutId << emptyId;
        QTest::newRow("listed, zeros and 0xFF, as held") << true << mixed << State::ListedWithoutId << mixed;
        QTest::newRow("listed, an ID") << true << Id(0x01) << State::Identified << Id(0x01);
    }

    // Devices and panels alike.
    void slotStates()
    {
        QFETCH(bool, listed);
        QFETCH(QByteArray, held);
        QFETCH(systemConfiguration::SlotState, state);
        QFETCH(QByteArray, onWire);
        systemConfiguration s;
        s.SetDevice(4, listed);
        s.SetDeviceId(held, 4);
        s.SetPiu(20, listed);
        s.SetPiuId(held, 20);
        QCOMPARE(s.DeviceSlot(4), state);
        QCOMPARE(s.PiuSlot(20), state);
        // Compared as hex text so that a failure prints readable bytes.
        QCOMPARE(s.DeviceIdOnWire(4).toHex(), onWire.toHex());
        QCOMPARE(s.PiuIdOnWire(20).toHex(), onWire.toHex());
        // Beyond the panel slots, a mask bit lists nothing.
        s.SetPiu(21, true);
        QCOMPARE(s.PiuSlot(21), systemConfiguration::SlotState::Absent);
    }

    void idsAreKeptAtTwelveBytes_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("stored");
        // IDs are brought to twelve bytes when stored: three bytes of 07 are followed by nine FF,
        // and of fifteen bytes the last three are dropped.
        QTest::newRow("twelve") << QByteArray(12, '\x07') << QByteArray(12, '\x07');
        QTest::newRow("short") << QByteArray(3, '\x07') << QByteArray(3, '\x07') + QByteArray(9, '\xFF');
        QTest::newRow("long") << QByteArray(12, '\x07') + "xyz" << QByteArray(12, '\x07');
        QTest::newRow("empty") << QByteArray() << emptyId;
    }

    void idsAreKeptAtTwelveBytes()
    {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, stored);
        systemConfiguration s;
        s.SetDeviceId(id, 4);
        s.SetPiuId(id, 5);
        s.SetReadDeviceId(id, 6);
        s.SetReadPiuId(id, 7);
        QCOMPARE(s.GetDeviceId(4), stored);
        QCOMPARE(s.GetPiuId(5), stored);
        QCOMPARE(s.GetReadDeviceId(6), stored);
        QCOMPARE(s.GetReadPiuId(7), stored);
        // The slot next to the one written must stay empty.
        QCOMPARE(s.GetDeviceId(3), emptyId);
        s.ClearDeviceId(4);
        s.ClearPiuId(5);
        QCOMPARE(s.GetDeviceId(4), emptyId);
        QCOMPARE(s.GetPiuId(5), emptyId);
    }

    void idBlocks()
    {
        systemConfiguration s;
        const QByteArray block = IdBlock({0, 29});
        QVERIFY(s.ParseDeviceIds(block));
        QVERIFY(s.ParsePiuIds(block));
        QCOMPARE(s.GetDeviceId(29), QByteArray(12, char(0x10 + 29)));
        QCOMPARE(s.GetPiuId(0), QByteArray(12, char(0x10)));
        QCOMPARE(s.GetDeviceId(1), emptyId);
        // The stored IDs carry no mask of their own.
        QVERIFY(!s.AnyDevice() && !s.AnyPiu());

        // Taken after the valid blocks were read, so that a refused block can be shown to leave
        // the stored IDs as they were.
        const systemConfiguration before = s;
        for (int size : {0, 359, 361}) {
            // The 360-byte block is cut to 0 or 359 bytes, or padded with one zero to 361; the
            // last argument allows the cutting. Slot 3 is empty in the stored IDs, so a partial
            // read before the refusal would show.
            QVERIFY(!s.ParseDeviceIds(IdBlock({3}).leftJustified(size, '\0', true)));
            QVERIFY(!s.ParseReadDeviceIds(IdBlock({3}).leftJustified(size, '\0', true)));
        }
        QVERIFY(!s.ParsePiuIds(block + '\0'));
        QVERIFY(!s.ParseReadPiuIds(block.left(359)));
        QVERIFY(SameInstallation(s, before));
    }

    void readIdBlockRebuildsItsMask()
    {
        systemConfiguration s;
        // The masks start full, so the test shows bits being cleared for slots without an ID, not
        // just set for slot 3.
        s.SetReadDeviceMask(QBitArray(30, true));
        s.SetReadPiuMask(QBitArray(24, true));
        QByteArray block = IdBlock({3});
        // Slot 5 starts at byte 60. Its mixture of 00 and FF is no ID, so its mask bit stays
        // clear, yet the bytes are stored as they came.
        block.replace(12 * 5, 12, QByteArray::fromHex("00ff00ff00ff00ff00ff00ff"));
        QVERIFY(s.ParseReadDeviceIds(block));
        QVERIFY(s.ParseReadPiuIds(block));
        QBitArray expected(30);
        expected.setBit(3);
        QCOMPARE(s.GetReadDeviceMask(), expected);
        QCOMPARE(s.GetReadPiuMask(), expected); // 30 bits once read
        QVERIFY(s.HasReadDeviceId(3) && !s.HasReadDeviceId(5));
        QCOMPARE(s.GetReadDeviceId(5), QByteArray::fromHex("00ff00ff00ff00ff00ff00ff"));
    }

    void readMaskSetters()
    {
        systemConfiguration s;
        // The setters fit a mask to its own length: five bits grow to 30 with the rest clear, and
        // forty bits are cut to 24.
        s.SetReadDeviceMask(QBitArray(5, true));
        s.SetReadPiuMask(QBitArray(40, true));
        QCOMPARE(s.GetReadDeviceMask().size(), 30);
        QCOMPARE(s.GetReadDeviceMask().count(true), 5);
        QCOMPARE(s.GetReadPiuMask(), QBitArray(24, true));
        QVERIFY(s.AnyReadDeviceId() && s.AnyReadPiuId());
    }

    void maskBlocks_data()
    {
        QTest::addColumn<bool>("piu");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("accepted");
        // The expected mask reads the block with the lowest byte first. For the accepted device
        // block, 06 00 00 FF is 0xFF000006, and cutting it to 30 bits gives 0x3F000006. A refused
        // block leaves bits 29 and 0, which is 0x20000001.
        QTest::addColumn<quint32>("mask");
        // Before each row: device mask bits 29 and 0, panel mask bits 23 and 0.
        QTest::newRow("device 4 bytes") << false << QByteArray::fromHex("060000ff") << true << 0x3F000006u;
        QTest::newRow("device 3 bytes") << false << QByteArray::fromHex("060000") << false << 0x20000001u;
        QTest::newRow("device 5 bytes") << false << QByteArray::fromHex("06000000ff") << false << 0x20000001u;
        // A panel block writes the 21 panel bits and leaves the others alone: ones in bits 0 to 20
        // give 0x1FFFFF, and the earlier bit 23 adds 0x800000, making 0x9FFFFF.
        QTest::newRow("panel 3 bytes") << true << QByteArray::fromHex("ffffff") << true << 0x9FFFFFu;
        // A fourth byte is accepted but has no effect. Bit 1 is set, bit 0 is cleared and bit 23
        // stays, giving 0x800002.
        QTest::newRow("panel 4 bytes") << true << QByteArray::fromHex("020000ff") << true << 0x800002u;
        QTest::newRow("panel 2 bytes") << true << QByteArray::fromHex("ffff") << false << 0x800001u;
        QTest::newRow("panel 5 bytes") << true << QByteArray::fromHex("ffffffffff") << false << 0x800001u;
    }

    void maskBlocks()
    {
        QFETCH(bool, piu);
        QFETCH(QByteArray, block);
        QFETCH(bool, accepted);
        QFETCH(quint32, mask);
        systemConfiguration s;
        s.SetDevice(0, true);
        s.SetDevice(29, true);
        s.SetPiu(0, true);
        s.SetPiu(23, true);
        QCOMPARE(piu ? s.ParsePiuMask(block) : s.ParseDeviceMask(block), accepted);
        QCOMPARE(piu ? s.GetPiuMask() : s.GetDeviceMask(), BitMask::ToBits(mask, piu ? 24 : 30));
    }

    void masksAreEditedInPlace()
    {
        systemConfiguration s;
        // The getter returns the mask itself, so callers can change it without a setter, and
        // HasDevice sees the change at once.
        s.GetDeviceMask().setBit(4);
        s.GetPiuMask().setBit(6);
        QVERIFY(s.HasDevice(4) && s.AnyDevice());
        QVERIFY(s.HasPiu(6));
    }

    void panelGroups_data()
    {
        // Bits 0 to 5 are the base panels and 6 to 20 the automatic ones. The rows test both edges
        // of both groups; -1 means that no panel is set.
        QTest::addColumn<int>("bit");
        QTest::addColumn<bool>("base");
        QTest::addColumn<bool>("aut");
        QTest::newRow("none") << -1 << false << false;
        QTest::newRow("first base") << 0 << true << false;
        QTest::newRow("last base") << 5 << true << false;
        QTest::newRow("first automatic") << 6 << false << true;
        QTest::newRow("last automatic") << 20 << false << true;
    }

    void panelGroups()
    {
        QFETCH(int, bit);
        QFETCH(bool, base);
        QFETCH(bool, aut);
        systemConfiguration s;
        if (bit >= 0)
            s.SetPiu(quint16(bit), true);
        QCOMPARE(s.AnyBasePiu(), base);
        QCOMPARE(s.AnyAutPiu(), aut);
        QCOMPARE(s.AnyPiu(), base || aut);
    }

    void piuLines()
    {
        systemConfiguration s;
        // A short block is read as if zeros followed: 10 bytes plus 278 zeros make the 288 bytes
        // that DecodeLines is given below.
        s.ParsePiuLines(Counting(10), 5);
        PiuSettings expected;
        QVERIFY(expected.DecodeLines(Counting(10) + QByteArray(278, '\0')));
        QCOMPARE(s.GetPiu(5)->EncodeLines(), expected.EncodeLines());
        QVERIFY(s.GetPiu(5)->GetLine(0).number != 0);

        // Slot 6 is the first automatic panel, so the same call now reads automatic lines. These
        // take 32 bytes, and the other 8 are ignored.
        s.ParsePiuLines(Counting(40), 6);
        QVERIFY(expected.DecodeAutLines(Counting(32)));
        QCOMPARE(s.GetPiu(6)->EncodeAutLines(), expected.EncodeAutLines());

        s.ClearPiu(5);
        QCOMPARE(s.GetPiu(5)->EncodeLines(), PiuSettings().EncodeLines());
    }

    void rulesAndTheirMasks()
    {
        systemConfiguration s;
        // Device 3, direction 2, then zeros; the lenient read extends the block.
        s.ParseDirRule(QByteArray::fromHex("0302"), 0);
        s.ParseDirRule(QByteArray::fromHex("0102"), 59);
        s.ParseRelayRule(QByteArray::fromHex("0401"), 5);
        s.ParseRelayRule(QByteArray::fromHex("0400"), 6); // no relay: not set
        s.SetDirRule(7, true);                            // stale bit
        QVERIFY(s.GetDirRule(0)->IsSet());
        // The masks are rebuilt from the rules and not added to. Bit 7 goes because its rule is
        // empty, and bit 6 stays clear because a rule without a relay is not set.
        s.UpdateRuleMasks();
        QBitArray dirs(60);
        dirs.setBit(0);
        dirs.setBit(59);
        QBitArray relays(60);
        relays.setBit(5);
        QCOMPARE(s.GetDirRuleMask(), dirs);
        QCOMPARE(s.GetRelayRuleMask(), relays);
        QVERIFY(s.HasDirRule(59) && !s.HasDirRule(7) && s.HasRelayRule(5));
    }

    void deleteDeviceKeys()
    {
        systemConfiguration s;
        KeySettings &keys = *s.GetKeySettings();
        // Slot 2 is device 3, slot 3 device 4; their keys interleave in the lists.
        for (quint16 p = 0; p < 4; ++p) {
            // Entries 0 and 2 belong to device 3, entries 1 and 3 to device 4.
            const quint8 device = p % 2 == 0 ? 3 : 4;
            keys.SetVpuOwnerCode(OwnerCode(char(p)), p);
            keys.SetVpuOwnerDevice(p, device);
            for (quint16 j = 0; j < 4; ++j) {
                // Zones and relays start at 1 and 2 so that no channel is zero beforehand, and a
                // wiped entry can be told from one left alone.
                keys.SetVpuOwnerChannelArea(quint8(j + 1), p, j);
                keys.SetVpuOwnerSkdRelay(quint8(j + 2), p, j);
            }
            keys.SetVpuGzKey(VpuKey(char(p), device), p);
            keys.SetVpuInstallerKey(VpuKey(char(p + 8), device), p);
        }
        const KeySettings before = keys;

        // The argument is the slot, so 2 removes the keys of device 3.
        s.DeleteDeviceKeys(2);
        for (quint16 p = 0; p < 4; ++p) {
            const KeySettings::VpuOwnerKeyItem owner = keys.GetVpuOwnerKey(p);
            // Wiped entries stay in place as zeros. The list does not close up, so the keys of
            // device 4 keep both their bytes and their positions.
            if (p % 2 == 0) {
                QCOMPARE(owner.code, QByteArray(8, '\0'));
                QCOMPARE(owner.zones, QByteArray(4, '\0'));
                QCOMPARE(owner.relays, QByteArray(2, '\0'));
                QCOMPARE(owner.device, quint8(0));
                QCOMPARE(keys.GetVpuGzItem(p).device, quint8(0));
                QCOMPARE(keys.GetVpuGzItem(p).code, QByteArray(7, '\0'));
                QCOMPARE(keys.GetVpuInstallerItem(p).device, quint8(0));
            } else {
                QCOMPARE(keys.EncodeVpuOwnerKey(p), before.EncodeVpuOwnerKey(p));
                QCOMPARE(keys.EncodeVpuGzKey(p), before.EncodeVpuGzKey(p));
                QCOMPARE(keys.EncodeVpuInstallerKey(p), before.EncodeVpuInstallerKey(p));
            }
        }
        // The index goes by slot: slot 2 has no owner keys left, while slot 3 keeps its two,
        // entries 1 and 3.
        QVERIFY(keys.BuildDeviceKeyIndex().at(2).ownerKeys.isEmpty());
        QCOMPARE(keys.BuildDeviceKeyIndex().at(3).ownerKeys.size(), 2);
    }

    // Each deletion takes exactly the references to the deleted item, wherever they stand.
    void deletionsLeaveNoReference_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<int>("slot");
        // Lines in gone must vanish and lines in changed must appear in their stead. Everything
        // else that References lists has to stay the same, including the whole set of device 7.
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("zone of a device") << "zone" << 4
            << QStringList{"slot 4 dir 1 zone 3", "slot 4 dir 2 zone 3", "slot 4 relay 1 bit 3", "device 5 key channel 1 zone 3",
                           "dir rule 0 device 5 zone 3", "relay rule 0 device 5 zone 3",
                           "line 0 device 5 type 4 number 3"}
            << QStringList();
        // Rules and panel lines name devices by number and the main configuration has none, so
        // nothing of theirs goes here.
        QTest::newRow("zone of a panel") << "zone" << -1
            << QStringList{"slot -1 dir 1 zone 3", "slot -1 dir 2 zone 3", "slot -1 relay 1 bit 3",
                           "panel key channel 1 zone 3"}
            << QStringList();
        // A rule that loses its target stays listed with its sources, waiting for a new target.
        QTest::newRow("direction of a device") << "direction" << 4
            << QStringList{"slot 4 dir 1 interlock 2", "slot 4 dir 1 launch after 2", "slot 4 dir 1 reserve 2",
                           "line 2 device 5 type 3 number 2", "aut line 0 device 5 dir 2",
                           "dir rule 0 target 5 dir 2"}
            << QStringList{"dir rule 0 target 5 dir 0"};
        QTest::newRow("direction of a panel") << "direction" << -1
            << QStringList{"slot -1 dir 1 interlock 2", "slot -1 dir 1 launch after 2", "slot -1 dir 1 reserve 2"}
            << QStringList();
        // The device's own directions, relays and keys are not in the list: ForgetDevice removes
        // what points to the device from rules and panel lines. Resetting the device and deleting
        // its keys are separate calls with tests of their own.
        QTest::newRow("device") << "device" << 4
            << QStringList{"dir rule 0 target 5 dir 2", "relay rule 0 target 5 relay 1", "dir rule 0 device 5 zone 3",
                           "dir rule 0 device 5 zone 6", "dir rule 0 device 5 loop 3", "relay rule 0 device 5 zone 3",
                           "relay rule 0 device 5 zone 6", "line 0 device 5 type 4 number 3",
                           "line 1 device 5 type 4 number 6", "line 2 device 5 type 3 number 2",
                           "line 3 device 5 type 1 number 3", "aut line 0 device 5 dir 2", "aut line 1 device 5 dir 1"}
            << QStringList{"dir rule 0 target 0 dir 0", "relay rule 0 target 0 relay 0"};
    }

    void deletionsLeaveNoReference()
    {
        QFETCH(QString, deletion);
        QFETCH(int, slot);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, changed);
        systemConfiguration s = ReferringInstallation();
        QStringList expected = References(s);
        // Each line must be found exactly once before the deletion. A misspelt row or a change in
        // ReferringInstallation thus fails here and does not pass unnoticed.
        for (const QString &reference : gone)
            QVERIFY2(expected.removeAll(reference) == 1, qPrintable(reference));
        expected += changed;
        deviceConfiguration *dev = slot < 0 ? s.GetMainConfiguration() : s.GetDevice(quint16(slot));
        // All three calls take indexes from 0: 2 is zone 3, 1 is direction 2, and slot 4 is device
        // 5.
        if (deletion == "zone")
            s.ForgetArea(dev, 2);
        else if (deletion == "direction")
            s.ForgetDirection(dev, 1);
        else
            s.ForgetDevice(quint16(slot));
        QStringList left = References(s);
        // Changed lines were appended at the end, so both lists are sorted before they are
        // compared.
        std::sort(expected.begin(), expected.end());
        std::sort(left.begin(), left.end());
        QCOMPARE(left, expected);
    }

    void resetDeviceInPlace_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("fire console") << int(deviceConfiguration::FireConsole);
        QTest::newRow("security console") << int(deviceConfiguration::SecurityConsole);
    }

    // In place, to an empty device of the slot's type: what a console's file gives back for it.
    void resetDeviceInPlace()
    {
        QFETCH(int, type);
        systemConfiguration s = FilledInstallation();
        deviceConfiguration *device = s.GetDevice(2);
        device->SetType(type);
        // Held across the reset: the device and its loops must remain the same objects, so that
        // pointers kept elsewhere stay valid.
        ZoneSettings *loop = &device->GetZone(4);
        s.ResetDevice(2);
        QCOMPARE(s.GetDevice(2), device);
        QCOMPARE(&s.GetDevice(2)->GetZone(4), loop);
        QCOMPARE(device->GetType(), type);
        QCOMPARE(loop->GetEntryTime(), quint8(0));
        ConfigStorage file;
        // The installation is written to a file and read back, and the device that comes out must
        // equal the one reset in place.
        file.ParseFile(ConfigStorage().BuildConfigFile(s, type));
        QVERIFY(file.ApplyRecords());
        QVERIFY(SameConfiguration(*file.GetConfiguration()->GetDevice(2), *device));
        // A reset empties the settings alone; the slot stays listed and keeps its ID.
        QVERIFY(s.HasDevice(2));
        QCOMPARE(s.GetDeviceId(2), Id(0x21));
    }

    void emptyIsWhatItsFileGives_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel, deviceConfiguration::K35Panel,
                         deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole})
            QTest::newRow(qPrintable(deviceConfiguration::TypeCaption(type))) << type;
    }

    // An installation of the type that holds nothing is what a file of it loads as, device by device,
    // and saved again gives the same file.
    void emptyIsWhatItsFileGives()
    {
        QFETCH(int, type);
        const systemConfiguration empty = systemConfiguration::Empty(type);
        // A copy is handed to the writer, so the comparison after it can show that saving changes
        // nothing.
        systemConfiguration saved = empty;
        ConfigStorage storage;
        // A fixed salt, since the file built at the end is compared byte for byte with the first
        // one.
        storage.SetSaltSource([] { return QByteArray(ConfigStorage::saltSize, '\x5A'); });
        const QByteArray file = storage.BuildConfigFile(saved, type);
        QVERIFY(SameInstallation(saved, empty));
        ConfigStorage loaded;
        loaded.ParseFile(file);
        QVERIFY(loaded.ApplyRecords());
        const systemConfiguration &opened = *loaded.GetConfiguration();
        QVERIFY(SameConfiguration(*opened.GetMainConfiguration(), *empty.GetMainConfiguration()));
        for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
            QVERIFY2(SameConfiguration(*opened.GetDevice(slot), *empty.GetDevice(slot)), qPrintable(QString::number(slot)));
        QCOMPARE(storage.BuildConfigFile(*loaded.GetConfiguration(), type), file);
    }

    void copyIsDeepAndIndependent()
    {
        const systemConfiguration original = FilledInstallation();
        systemConfiguration copy(original);
        QVERIFY(SameInstallation(copy, original));
        // The changes below touch one part after another: masks, IDs, a device, the main
        // configuration, keys, a panel and both kinds of rule. A part shared between copy and
        // original would show in the comparison that follows.
        copy.SetDevice(5, true);
        copy.GetPiuMask().setBit(1);
        copy.SetReadPiuMask(QBitArray(24, true));
        copy.SetDeviceId(Id(0x31), 2);
        copy.SetReadDeviceId(Id(0x32), 0);
        copy.GetDevice(2)->GetZone(4).SetEntryTime(1);
        copy.GetMainConfiguration()->SetType(deviceConfiguration::SecurityConsole);
        copy.GetKeySettings()->SetVpuGzKey(QByteArray(), 0);
        copy.GetPiu(7)->SetAutLine(0, 4);
        copy.GetDirRule(10)->Clear();
        copy.GetRelayRule(20)->Clear();
        copy.UpdateRuleMasks();
        // Compared with a freshly built installation, because the original itself might have been
        // changed through the copy.
        QVERIFY(SameInstallation(original, FilledInstallation()));

        systemConfiguration assigned;
        assigned = original;
        assigned.GetDevice(2)->GetZone(4).SetEntryTime(1);
        assigned.GetPiu(7)->Clear();
        QVERIFY(SameInstallation(original, FilledInstallation()));
    }

    void assignmentKeepsOwnedParts()
    {
        systemConfiguration target;
        // These addresses are taken before the assignment and compared after it. Assignment has to
        // copy contents into the existing objects, or pointers held elsewhere would be left
        // dangling.
        const deviceConfiguration *device = target.GetDevice(2);
        ZoneSettings *loop = &target.GetDevice(2)->GetZone(4);
        const deviceConfiguration *main = target.GetMainConfiguration();
        const KeySettings *keys = target.GetKeySettings();
        const PiuSettings *piu = target.GetPiu(7);
        const DirRuleSettings *dirRule = target.GetDirRule(10);
        const RelayRuleSettings *relayRule = target.GetRelayRule(20);
        const QBitArray *deviceMask = &target.GetDeviceMask();

        target = FilledInstallation();
        QVERIFY(SameInstallation(target, FilledInstallation()));
        QCOMPARE(target.GetDevice(2), device);
        QCOMPARE(&target.GetDevice(2)->GetZone(4), loop);
        // Read through the old pointer: the value 30 arrived with the assigned contents, which
        // shows that the object was filled and not replaced.
        QCOMPARE(loop->GetEntryTime(), quint8(30));
        QCOMPARE(target.GetMainConfiguration(), main);
        QCOMPARE(target.GetKeySettings(), keys);
        QCOMPARE(target.GetPiu(7), piu);
        QCOMPARE(target.GetDirRule(10), dirRule);
        QCOMPARE(target.GetRelayRule(20), relayRule);
        QCOMPARE(&target.GetDeviceMask(), deviceMask);
        QVERIFY(deviceMask->testBit(2));
    }

    void wholeMembers()
    {
        systemConfiguration s;
        deviceConfiguration *main = s.GetMainConfiguration();
        s.SetMainConfiguration(FilledConfiguration());
        // Setting the whole main configuration also copies into the existing object, so the
        // pointer taken before still reads the new contents.
        QCOMPARE(s.GetMainConfiguration(), main);
        QVERIFY(SameConfiguration(*main, FilledConfiguration()));

        KeySettings keys;
        keys.SetVpuGzKey(VpuKey(0x44, 9), 3);
        s.SetKeySettings(keys);
        QCOMPARE(s.GetKeySettings()->EncodeVpuGzKey(3), keys.EncodeVpuGzKey(3));
    }
};

// Runs the tests without creating an application object, so a test added here cannot rely on one,
// for instance for an event loop.
QTEST_APPLESS_MAIN(tst_systemConfiguration)
#include "tst_systemConfiguration.moc"
