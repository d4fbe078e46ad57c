#include "model/BoardLoops.h"
#include "model/DeviceOffer.h"
#include "model/RelayFunctions.h"
#include "model/systemConfiguration.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {

constexpr int slot = 4;
constexpr quint8 device = slot + 1;

// Device 5 of a combined console: loop 1 fire, alone in zone 1; loop 2 technological, loop 3 control,
// loop 4 security, alone in zone 2; loop 5 access-control button; fire loops 6 and 7 in zone 4,
// linked; zone 3 of address sensor 1, and zone 5 of sensors 2 and 3, linked, the map counted under
// the switch, which takes no loops from a combined device. Directions, relays, rules, a key and
// panel lines name each of them, and direction 2 also names zone 20 and relay 8, which the device
// does not offer: what a device held that way is kept.
systemConfiguration Installation()
{
    systemConfiguration s;
    s.SetDevice(slot, true);
    deviceConfiguration &dev = *s.GetDevice(slot);
    dev.SetType(deviceConfiguration::CombinedConsole);
    const int modes[] = {0, 1, 2, 3, 8};
    for (quint16 k = 0; k < 5; ++k) {
        // A combined device's loops take every mode.
        dev.GetZone(k).SetDevType(ZoneSettings::KindCombined);
        dev.GetZone(k).SetType(1);
        dev.GetZone(k).SetMode(modes[k]);
    }
    for (quint16 k : {5, 6}) {
        dev.GetZone(k).SetType(1);
        dev.GetAreas()->SetZone(3, k, true);
    }
    dev.GetAreas()->SetLinked(3, true);
    dev.GetAreas()->SetZone(0, 0, true);
    dev.GetAreas()->SetZone(1, 3, true);
    dev.SetAddressLoop(true);
    addrZoneSettings &map = *dev.GetAddrZones();
    map.SetSensorType(addrZoneSettings::SmokeSensor, 0);
    map.SetMember(2, 0, true);
    for (quint16 address : {1, 2}) {
        map.SetSensorType(addrZoneSettings::HeatSensor, address);
        map.SetMember(4, address, true);
    }
    map.SetLinked(4, true);

    const int functions[] = {1, 8, 2, 3, 5, 6};
    for (quint16 r = 0; r < 6; ++r)
        dev.SetRelayType(r, functions[r]);
    dev.GetRelay(0).SetMask(1u << 0 | 1u << 1);
    dev.GetRelay(1).SetMask(1u << 0);
    dev.GetRelay(4).SetMask(1u << 3);
    dev.GetRelay(5).SetMask(1u << 4);
    for (quint16 d = 0; d < 2; ++d) {
        DirSettings &dir = dev.GetDir(d);
        for (quint16 z : {0, 1, 2})
            dir.SetArea(z, true);
        dir.SetTechZone(1, true);
    }
    dev.GetDir(0).SetControlZone(2, true);
    dev.GetDir(1).SetTechZone(2, true);
    dev.GetDir(0).SetRelay(2, true);
    dev.GetDir(1).SetRelay(3, true);
    dev.GetDir(1).SetArea(19, true);
    dev.GetDir(1).SetRelay(7, true);

    KeySettings &keys = *s.GetKeySettings();
    keys.SetVpuOwnerCode(QByteArray::fromHex("01020304050607"), 0);
    keys.SetVpuOwnerDevice(0, device);
    keys.SetVpuOwnerChannelArea(1, 0, 0);
    keys.SetVpuOwnerSkdRelay(6, 0, 1);

    DirRuleSettings &dirRule = *s.GetDirRule(0);
    dirRule.SetDevice(7);
    dirRule.SetDirection(1);
    dirRule.SetAreaSource(0, device);
    dirRule.SetAreaMask(0, 1u << 0 | 1u << 1);
    dirRule.SetZoneSource(0, device);
    dirRule.SetZoneMask(0, 1u << 1 | 1u << 3);
    RelayRuleSettings &relayRule = *s.GetRelayRule(0);
    relayRule.SetDevice(device);
    relayRule.SetRelay(1);
    relayRule.SetAreaSource(0, 2);
    relayRule.SetAreaMask(0, 1u << 3);

    PiuSettings &panel = *s.GetPiu(0);
    panel.SetLine({1, 1, device}, 0);
    panel.SetLine({6, 2, device}, 1);
    panel.SetLine({1, 4, device}, 3);
    PiuSettings::LineEntry sensor = PiuSettings::SensorLine(1);
    sensor.device = device;
    panel.SetLine(sensor, 2);
    s.UpdateRuleMasks();
    return s;
}

// Every reference that the installation above can hold, one line each.
QStringList References(const systemConfiguration &s)
{
    QStringList found;
    const deviceConfiguration &dev = *s.GetDevice(slot);
    for (quint16 z = 0; z < 24; ++z) {
        const QString name = QString("zone %1 ").arg(z + 1);
        for (int k = 0; k < 24; ++k) {
            if (dev.GetAreas()->GetZones(z).testBit(k))
                found << name + QString("loop %1").arg(k + 1);
        }
        for (int a = 0; a < 64; ++a) {
            if ((dev.GetAddrZones()->GetAreaMembers(z) >> a) & 1u)
                found << name + QString("sensor %1").arg(a + 1);
        }
        if (dev.GetAreas()->IsLinked(z))
            found << name + "linked";
        if (dev.GetAddrZones()->IsLinked(z))
            found << name + "sensors linked";
    }
    for (quint16 d = 0; d < 2; ++d) {
        const DirSettings &dir = dev.GetDirs()->at(d);
        for (quint16 i = 0; i < 24; ++i) {
            const QString name = QString("dir %1 ").arg(d + 1);
            if (dir.HasArea(i))
                found << name + QString("zone %1").arg(i + 1);
            if (dir.HasTechZone(i))
                found << name + QString("tech loop %1").arg(i + 1);
            if (dir.HasControlZone(i))
                found << name + QString("control loop %1").arg(i + 1);
            if (i < 10 && dir.HasRelay(i))
                found << name + QString("relay %1").arg(i + 1);
        }
    }
    for (quint16 r = 0; r < 10; ++r) {
        for (uint b = 0; b < 24; ++b) {
            if (dev.GetRelays()->at(r).TestBit(b))
                found << QString("relay %1 bit %2").arg(r + 1).arg(b + 1);
        }
    }
    const KeySettings &keys = *s.GetKeySettings();
    for (quint16 j = 0; j < 4; ++j) {
        if (keys.GetVpuOwnerChannelArea(0, j))
            found << QString("key channel %1 zone %2").arg(j + 1).arg(keys.GetVpuOwnerChannelArea(0, j));
        if (keys.GetVpuOwnerSkdRelay(0, j))
            found << QString("key channel %1 relay %2").arg(j + 1).arg(keys.GetVpuOwnerSkdRelay(0, j));
    }
    const DirRuleSettings &dirRule = *s.GetDirRule(0);
    for (quint16 k = 0; k < 24; ++k) {
        if (dirRule.HasArea(0, k))
            found << QString("rule zone %1").arg(k + 1);
        if (dirRule.HasZone(0, k))
            found << QString("rule loop %1").arg(k + 1);
    }
    const RelayRuleSettings &relayRule = *s.GetRelayRule(0);
    found << QString("relay rule target %1 relay %2").arg(relayRule.GetDevice()).arg(relayRule.GetRelay());
    if (s.HasRelayRule(0))
        found << "relay rule listed";
    for (quint16 k = 0; k < 24; ++k) {
        if (relayRule.HasArea(0, k))
            found << QString("relay rule device %1 zone %2").arg(relayRule.GetAreaSource(0)).arg(k + 1);
    }
    for (quint16 i = 0; i < 4; ++i) {
        const PiuSettings::LineEntry entry = s.GetPiu(0)->GetLine(i);
        if (entry.device)
            found << QString("line %1 type %2 number %3").arg(i).arg(entry.type).arg(entry.number);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Device 5 of a fire console on "К70/8" with "ЗВ-К70/16", its address loop switch as given, loops 1
// and 2 held as a device may have read them under the switch: loop 1 technological, in direction 1,
// rule 1 and, as read, in the reset relay 1's fire loops; loop 2 fire, alone in zone 1 and in relay
// 1's loops, and as read in direction 1's technological set and rule 1; loop 3 control in direction 1; loop 7 fire, alone in zone 2 and in relay 1's loops;
// loop 20 technological, in direction 1 and rule 1. Panel lines 1 to 4 name loops 1, 2, 7 and 20.
systemConfiguration HeldLoops(bool addressLoop)
{
    systemConfiguration s;
    s.SetDevice(slot, true);
    deviceConfiguration &dev = *s.GetDevice(slot);
    dev.SetType(deviceConfiguration::FireConsole);
    dev.SetAddressLoop(addressLoop);
    const struct
    {
        quint16 loop;
        int mode;
    } loops[] = {{0, 1}, {1, 0}, {2, 2}, {6, 0}, {19, 1}};
    for (const auto &loop : loops) {
        dev.GetZone(loop.loop).SetType(1);
        dev.GetZone(loop.loop).SetMode(loop.mode);
    }
    dev.GetAreas()->SetZone(0, 1, true);
    dev.GetAreas()->SetZone(1, 6, true);
    dev.SetRelayType(0, 8);
    dev.GetRelay(0).SetMask(1u << 0 | 1u << 1 | 1u << 6);
    dev.GetDir(0).SetTechZone(0, true);
    dev.GetDir(0).SetTechZone(1, true);
    dev.GetDir(0).SetTechZone(19, true);
    dev.GetDir(0).SetControlZone(2, true);
    DirRuleSettings &rule = *s.GetDirRule(0);
    rule.SetDevice(7);
    rule.SetDirection(1);
    rule.SetZoneSource(0, device);
    rule.SetZoneMask(0, 1u << 0 | 1u << 1 | 1u << 19);
    const quint8 lineLoops[] = {1, 2, 7, 20};
    for (quint16 line = 0; line < 4; ++line)
        s.GetPiu(0)->SetLine({lineLoops[line], 1, device}, line);
    s.UpdateRuleMasks();
    return s;
}

// As the loops tab takes the user's board choice: every loop the device no longer offers is reset.
void ChooseBoards(deviceConfiguration &dev, int main, int exp)
{
    dev.SetMainBoardRealiz(main);
    dev.SetExpBoardRealiz(exp);
    const quint32 offered = BoardLoops::Offered(dev, dev.GetType());
    for (quint16 loop = 0; loop < deviceConfiguration::loopCount; ++loop) {
        if (!((offered >> loop) & 1u))
            dev.InitZone(loop, dev.GetType());
    }
}

using Edit = std::function<void(deviceConfiguration &)>;

using Listing = QStringList (*)(const systemConfiguration &);

// What the installation names, as listed, once the edit of device 5 is carried: what it named
// before, less gone, with changed. A deleted zone is deleted first, as the zones tab deletes it.
void CompareCarried(systemConfiguration s, const Edit &edit, const QStringList &gone, const QStringList &changed,
                    Listing listed = References, int deletedZone = -1)
{
    QStringList expected = listed(s);
    for (const QString &reference : gone)
        QVERIFY2(expected.removeAll(reference) == 1, qPrintable(reference));
    expected += changed;
    std::sort(expected.begin(), expected.end());
    deviceConfiguration *dev = s.GetDevice(slot);
    const DeviceOffer before(*dev);
    if (deletedZone >= 0)
        s.ForgetArea(dev, quint16(deletedZone));
    edit(*dev);
    s.CarryEdit(dev, before);
    const QStringList left = listed(s);
    QVERIFY2(left == expected, qPrintable(left.join(", ") + "\n expected: " + expected.join(", ")));
}

// Rules 2 to 4 of the installation name device 5 in their sources too: direction rule 2 by zone 1
// alone and loop 2 alone, and zone 1 of device 3; fire-relay rule 2 by zone 1 alone, rule 3 by zones
// 1 and 2. Direction rule 3 and fire-relay rule 4 hold device 5 with nothing marked, as read.
systemConfiguration RuleSourcesInstallation()
{
    systemConfiguration s = Installation();
    DirRuleSettings &alone = *s.GetDirRule(1);
    alone.SetDevice(7);
    alone.SetDirection(1);
    alone.SetAreaSource(0, device);
    alone.SetAreaMask(0, 1u << 0);
    alone.SetAreaSource(1, 3);
    alone.SetAreaMask(1, 1u << 0);
    alone.SetZoneSource(0, device);
    alone.SetZoneMask(0, 1u << 1);
    DirRuleSettings &heldDir = *s.GetDirRule(2);
    heldDir.SetDevice(7);
    heldDir.SetDirection(1);
    heldDir.SetAreaSource(0, device);
    heldDir.SetZoneSource(0, device);
    const quint32 relayMasks[] = {1u << 0, 1u << 0 | 1u << 1, 0};
    for (quint16 r = 1; r < 4; ++r) {
        RelayRuleSettings &rule = *s.GetRelayRule(r);
        rule.SetDevice(7);
        rule.SetRelay(1);
        rule.SetAreaSource(0, device);
        rule.SetAreaMask(0, relayMasks[r - 1]);
    }
    s.UpdateRuleMasks();
    return s;
}

QString SourceEntry(const QString &name, quint8 source, quint32 mask)
{
    QString entry = name + QString(": device %1").arg(source);
    for (int k = 0; k < RuleSources::usedBits; ++k) {
        if ((mask >> k) & 1u)
            entry += QString(" %1").arg(k + 1);
    }
    return entry;
}

// Every source of the first four rules of each kind that names a device or marks anything.
QStringList SourceEntries(const systemConfiguration &s)
{
    QStringList found;
    for (quint16 r = 0; r < 4; ++r) {
        const DirRuleSettings &dirRule = *s.GetDirRule(r);
        const RelayRuleSettings &relayRule = *s.GetRelayRule(r);
        for (quint16 j = 0; j < RuleSources::sourceCount; ++j) {
            const QString place = QString(" %1 source %2").arg(r + 1).arg(j + 1);
            if (dirRule.GetAreaSource(j) || dirRule.GetAreaMask(j))
                found << SourceEntry("dir rule" + place + " zones", dirRule.GetAreaSource(j), dirRule.GetAreaMask(j));
            if (dirRule.GetZoneSource(j) || dirRule.GetZoneMask(j))
                found << SourceEntry("dir rule" + place + " loops", dirRule.GetZoneSource(j), dirRule.GetZoneMask(j));
            if (relayRule.GetAreaSource(j) || relayRule.GetAreaMask(j))
                found << SourceEntry("relay rule" + place + " zones", relayRule.GetAreaSource(j),
                                     relayRule.GetAreaMask(j));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

constexpr int emptySlot = 2;
constexpr quint8 added = emptySlot + 1;
constexpr quint8 other = 4;

// A console whose records name device 3 while its slot lists none, and device 4 the same way:
// owner keys with channel zones and access-control relays, a direction rule aimed at direction 1
// with zone and loop sources, a fire-relay rule aimed at relay 3 with a zone source, base panel
// lines of a loop, relay, direction, zone (one past the 24) and sensor, one given only the device,
// and an automatic panel's line of direction 1.
systemConfiguration NamingAnEmptySlot()
{
    systemConfiguration s = systemConfiguration::Empty(deviceConfiguration::FireConsole);
    KeySettings &keys = *s.GetKeySettings();
    for (quint16 p = 0; p < 2; ++p) {
        keys.SetVpuOwnerCode(QByteArray::fromHex("01888888888883") + char(p), p);
        keys.SetVpuOwnerDevice(p, p == 0 ? added : other);
        keys.SetVpuOwnerChannelArea(1, p, 0);
        keys.SetVpuOwnerChannelArea(2, p, 1);
        keys.SetVpuOwnerSkdRelay(4, p, 2);
    }
    for (quint8 target : {added, other}) {
        DirRuleSettings &dirRule = *s.GetDirRule(target == added ? 0 : 1);
        dirRule.SetDevice(target);
        dirRule.SetDirection(1);
        dirRule.SetAreaSource(0, target);
        dirRule.SetAreaMask(0, 1u << 1);
        dirRule.SetZoneSource(0, target);
        dirRule.SetZoneMask(0, 1u << 4);
        RelayRuleSettings &relayRule = *s.GetRelayRule(target == added ? 0 : 1);
        relayRule.SetDevice(target);
        relayRule.SetRelay(3);
        relayRule.SetAreaSource(0, target);
        relayRule.SetAreaMask(0, 1u << 1 | 1u << 2);
    }
    const PiuSettings::LineEntry sensor = PiuSettings::SensorLine(1);
    const PiuSettings::LineEntry lines[] = {{5, 1, 0}, {3, 2, 0}, {1, 3, 0}, {2, 4, 0}, {30, 4, 0}, sensor, {0, 0, 0}};
    quint16 l = 0;
    for (quint8 device : {added, other}) {
        for (PiuSettings::LineEntry line : lines) {
            line.device = device;
            s.GetPiu(0)->SetLine(line, l++);
        }
        s.GetPiu(systemConfiguration::basePiuCount)->SetAutLine(quint16(1 << 8 | device), device == added ? 0 : 1);
    }
    s.UpdateRuleMasks();
    return s;
}

// What the records of the installation above name, one line each.
QStringList Named(const systemConfiguration &s)
{
    QStringList found;
    const KeySettings &keys = *s.GetKeySettings();
    for (quint16 p = 0; p < 2; ++p) {
        const QString key = QString("key %1 of device %2").arg(p + 1).arg(keys.GetVpuOwnerKey(p).device);
        found << key;
        for (quint16 j = 0; j < KeySettings::channelCount; ++j) {
            if (const quint8 zone = keys.GetVpuOwnerChannelArea(p, j))
                found << key + QString(" zone %1").arg(zone);
            if (const quint8 relay = keys.GetVpuOwnerSkdRelay(p, j))
                found << key + QString(" relay %1").arg(relay);
        }
    }
    for (quint16 r = 0; r < 2; ++r) {
        const DirRuleSettings &dirRule = *s.GetDirRule(r);
        found << QString("dir rule aimed at %1/%2").arg(dirRule.GetDevice()).arg(dirRule.GetDirection());
        found << SourceEntry("dir rule zones", dirRule.GetAreaSource(0), dirRule.GetAreaMask(0));
        found << SourceEntry("dir rule loops", dirRule.GetZoneSource(0), dirRule.GetZoneMask(0));
        const RelayRuleSettings &relayRule = *s.GetRelayRule(r);
        found << QString("relay rule aimed at %1/%2").arg(relayRule.GetDevice()).arg(relayRule.GetRelay());
        found << SourceEntry("relay rule zones", relayRule.GetAreaSource(0), relayRule.GetAreaMask(0));
    }
    for (quint16 l = 0; l < PiuSettings::lineCount; ++l) {
        const PiuSettings::LineEntry line = s.GetPiu(0)->GetLine(l);
        if (line.device)
            found << QString("line type %1 number %2 of device %3").arg(line.type).arg(line.number).arg(line.device);
    }
    for (quint16 l = 0; l < PiuSettings::autLineCount; ++l) {
        if (const quint16 line = s.GetPiu(systemConfiguration::basePiuCount)->GetAutLine(l))
            found << QString("automatic line direction %1 of device %2").arg(line >> 8).arg(quint8(line));
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Edit)

// An edit that takes a zone, loop, relay or sensor away takes exactly the references to it,
// wherever they stand, at once; what the device held beyond its offer stays.
class tst_EditConsequences : public QObject
{
    Q_OBJECT

private slots:
    void editReachesEveryRecord_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("changed");
        const QStringList zone1{"dir 1 zone 1", "dir 2 zone 1", "relay 1 bit 1", "key channel 1 zone 1", "rule zone 1",
                                "line 3 type 4 number 1", "zone 1 loop 1"};
        QTest::newRow("zone released its only loop")
            << Edit([](deviceConfiguration &d) { d.GetAreas()->SetZone(0, 0, false); }) << zone1 << QStringList();
        QTest::newRow("zone lost its only loop to another")
            << Edit([](deviceConfiguration &d) {
                   d.GetAreas()->SetZone(0, 0, false);
                   d.GetAreas()->SetZone(1, 0, true);
               })
            << zone1
            << QStringList{"zone 2 loop 1"};
        QTest::newRow("fire loop switched off: it leaves its zone, which ends")
            << Edit([](deviceConfiguration &d) { d.GetZone(0).SetType(0); })
            << zone1 + QStringList{"relay 2 bit 1", "line 0 type 1 number 1"} << QStringList();
        QTest::newRow("technological loop made control")
            << Edit([](deviceConfiguration &d) { d.GetZone(1).SetMode(2); })
            << QStringList{"dir 1 tech loop 2", "dir 2 tech loop 2", "rule loop 2"} << QStringList();
        QTest::newRow("control loop held as read in the other set too, made fire")
            << Edit([](deviceConfiguration &d) { d.GetZone(2).SetMode(0); })
            << QStringList{"dir 1 control loop 3", "dir 2 tech loop 3"} << QStringList();
        QTest::newRow("control loop made security")
            << Edit([](deviceConfiguration &d) { d.GetZone(2).SetMode(3); })
            << QStringList{"dir 1 control loop 3", "dir 2 tech loop 3"}
            << QStringList();
        QTest::newRow("security loop made fire: it stays in its zone")
            << Edit([](deviceConfiguration &d) { d.GetZone(3).SetMode(0); })
            << QStringList{"relay 5 bit 4", "rule loop 4"} << QStringList();
        QTest::newRow("security loop made technological: it leaves its zone, which ends")
            << Edit([](deviceConfiguration &d) { d.GetZone(3).SetMode(1); })
            << QStringList{"relay 5 bit 4", "zone 2 loop 4", "dir 1 zone 2", "dir 2 zone 2", "relay 1 bit 2",
                           "rule zone 2"}
            << QStringList();
        QTest::newRow("linked zone released a fire loop: one is not linked")
            << Edit([](deviceConfiguration &d) { d.GetAreas()->SetZone(3, 5, false); })
            << QStringList{"zone 4 loop 6", "zone 4 linked"} << QStringList();
        QTest::newRow("linked zone's fire loop taken into another zone")
            << Edit([](deviceConfiguration &d) {
                   d.GetAreas()->SetZone(3, 5, false);
                   d.GetAreas()->SetZone(1, 5, true);
               })
            << QStringList{"zone 4 loop 6", "zone 4 linked"} << QStringList{"zone 2 loop 6"};
        QTest::newRow("linked zone's fire loop switched off")
            << Edit([](deviceConfiguration &d) { d.GetZone(5).SetType(0); })
            << QStringList{"zone 4 loop 6", "zone 4 linked"} << QStringList();
        QTest::newRow("linked zone's fire loop made security: the flag stays as stored")
            << Edit([](deviceConfiguration &d) { d.GetZone(5).SetMode(3); }) << QStringList() << QStringList();
        QTest::newRow("control relay made fire")
            << Edit([](deviceConfiguration &d) { d.SetRelayType(2, 1); }) << QStringList{"dir 1 relay 3"}
            << QStringList();
        QTest::newRow("fire relay made control")
            << Edit([](deviceConfiguration &d) { d.SetRelayType(0, 2); }) << QStringList{"relay rule target 5 relay 1"}
            << QStringList{"relay rule target 5 relay 0"};
        QTest::newRow("access-control relay switched off")
            << Edit([](deviceConfiguration &d) { d.SetRelayType(5, 0); })
            << QStringList{"key channel 2 relay 6", "line 1 type 2 number 6"} << QStringList();
        QTest::newRow("last sensor left its zone")
            << Edit([](deviceConfiguration &d) { d.GetAddrZones()->SetMember(2, 0, false); })
            << QStringList{"zone 3 sensor 1", "dir 1 zone 3", "dir 2 zone 3"} << QStringList();
        QTest::newRow("sensor removed: it leaves its zone, which ends")
            << Edit([](deviceConfiguration &d) { d.GetAddrZones()->SetSensorType(addrZoneSettings::NoSensor, 0); })
            << QStringList{"zone 3 sensor 1", "dir 1 zone 3", "dir 2 zone 3", "line 2 type 5 number 1"}
            << QStringList();
        QTest::newRow("linked sensor zone's sensor given a kind no zone takes")
            << Edit([](deviceConfiguration &d) { d.GetAddrZones()->SetSensorType(addrZoneSettings::FlameSensor, 1); })
            << QStringList{"zone 5 sensor 2", "zone 5 sensors linked"} << QStringList();
        QTest::newRow("linked sensor zone's sensor taken into another zone")
            << Edit([](deviceConfiguration &d) {
                   d.GetAddrZones()->SetMember(4, 1, false);
                   d.GetAddrZones()->SetMember(2, 1, true);
               })
            << QStringList{"zone 5 sensor 2", "zone 5 sensors linked"} << QStringList{"zone 3 sensor 2"};
        QTest::newRow("address loop switched off")
            << Edit([](deviceConfiguration &d) { d.SetAddressLoop(false); })
            << QStringList{"zone 3 sensor 1", "zone 5 sensor 2", "zone 5 sensor 3", "zone 5 sensors linked",
                           "dir 1 zone 3", "dir 2 zone 3", "line 2 type 5 number 1"}
            << QStringList();
        QTest::newRow("an edit that takes nothing away")
            << Edit([](deviceConfiguration &d) { d.GetZone(9).SetType(1); }) << QStringList() << QStringList();
    }

    void editReachesEveryRecord()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, changed);
        const systemConfiguration s = Installation();
        QVERIFY(References(s).contains("dir 2 zone 20"));
        QVERIFY(References(s).contains("dir 2 relay 8"));
        CompareCarried(s, edit, gone, changed);
    }

    void editEndingHeldLoopsReachesEveryRecord_data()
    {
        QTest::addColumn<bool>("addressLoop");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("gone");
        const QStringList loop1{"dir 1 tech loop 1", "rule loop 1", "line 0 type 1 number 1", "relay 1 bit 1"};
        const QStringList loop2{"zone 1 loop 2", "relay 1 bit 2", "line 1 type 1 number 2", "dir 1 tech loop 2",
                                "rule loop 2"};
        const QStringList loop7{"zone 2 loop 7", "relay 1 bit 7", "line 2 type 1 number 7"};
        const QStringList loop20{"dir 1 tech loop 20", "rule loop 20", "line 3 type 1 number 20"};
        QTest::newRow("main board К70/4 chosen under the address loop")
            << true << Edit([](deviceConfiguration &d) { ChooseBoards(d, 2, 0); }) << loop1 + loop2 + loop7;
        QTest::newRow("expansion ЗВ-К70/8 chosen under the address loop")
            << true << Edit([](deviceConfiguration &d) { ChooseBoards(d, 0, 1); }) << loop1 + loop2 + loop20;
        QTest::newRow("main board К70/4 chosen, the address loop off")
            << false << Edit([](deviceConfiguration &d) { ChooseBoards(d, 2, 0); }) << loop7;
        QTest::newRow("address loop switched on")
            << false << Edit([](deviceConfiguration &d) { d.SetAddressLoop(true); }) << loop1 + loop2;
        QTest::newRow("address loop switched off")
            << true << Edit([](deviceConfiguration &d) { d.SetAddressLoop(false); }) << QStringList();
        QTest::newRow("technological loop switched off")
            << false << Edit([](deviceConfiguration &d) { d.GetZone(0).SetType(0); }) << loop1;
        QTest::newRow("technological loop made control: the reset relay cannot take it either")
            << false << Edit([](deviceConfiguration &d) { d.GetZone(0).SetMode(2); })
            << QStringList{"dir 1 tech loop 1", "rule loop 1", "relay 1 bit 1"};
        QTest::newRow("fire loop held in a direction and a rule as read, switched off")
            << false << Edit([](deviceConfiguration &d) { d.GetZone(1).SetType(0); }) << loop2;
        QTest::newRow("fire loop held in a direction and a rule as read, made control: its zone ends")
            << false << Edit([](deviceConfiguration &d) { d.GetZone(1).SetMode(2); })
            << QStringList{"dir 1 tech loop 2", "rule loop 2", "zone 1 loop 2", "relay 1 bit 2"};
        QTest::newRow("another loop switched on under the address loop")
            << true << Edit([](deviceConfiguration &d) { d.GetZone(9).SetType(1); }) << QStringList();
    }

    // Loops 1 and 2 held beyond what the address loop leaves the device stay named until an edit
    // ends them: then, as a loop the edit takes out of the offer, they leave every record at once.
    void editEndingHeldLoopsReachesEveryRecord()
    {
        QFETCH(bool, addressLoop);
        QFETCH(Edit, edit);
        QFETCH(QStringList, gone);
        CompareCarried(HeldLoops(addressLoop), edit, gone, QStringList());
    }

    void deletedZoneEndsWhole_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<QStringList>("gone");
        QTest::newRow("zone of a loop and a sensor")
            << 0
            << QStringList{"zone 1 loop 1", "zone 1 sensor 4", "dir 1 zone 1", "dir 2 zone 1", "relay 1 bit 1",
                           "key channel 1 zone 1", "rule zone 1", "line 3 type 4 number 1"};
        QTest::newRow("zone of linked loops")
            << 3 << QStringList{"zone 4 loop 6", "zone 4 loop 7", "zone 4 linked"};
        QTest::newRow("zone of linked sensors")
            << 4 << QStringList{"zone 5 sensor 2", "zone 5 sensor 3", "zone 5 sensors linked"};
    }

    // A deleted zone ends whole, as the zones tab deletes it and carries the edit: its loops and its
    // sensors leave it, and every record lets go of it; the sensors stay, in no zone.
    void deletedZoneEndsWhole()
    {
        QFETCH(int, zone);
        QFETCH(QStringList, gone);
        systemConfiguration s = Installation();
        deviceConfiguration *dev = s.GetDevice(slot);
        dev->GetAddrZones()->SetSensorType(addrZoneSettings::ManualCallPoint, 3);
        dev->GetAddrZones()->SetMember(0, 3, true);
        QStringList expected = References(s);
        for (const QString &reference : gone)
            QVERIFY2(expected.removeAll(reference) == 1, qPrintable(reference));
        const DeviceOffer before(*dev);
        s.ForgetArea(dev, quint16(zone));
        QCOMPARE(s.CarryEdit(dev, before), 1u << zone);
        const QStringList left = References(s);
        QVERIFY2(left == expected, qPrintable(left.join(", ") + "\n expected: " + expected.join(", ")));
        QVERIFY(!dev->AreaAvailable(quint16(zone)));
        QCOMPARE(int(dev->GetAddrZones()->GetSensorType(3)), int(addrZoneSettings::ManualCallPoint));
        QCOMPARE(int(dev->GetAddrZones()->GetSensorType(1)), int(addrZoneSettings::HeatSensor));
    }

    void emptiedRuleSourceLetsGoOfItsDevice_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("deletedZone");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("changed");
        const QStringList zone1Gone{"dir rule 1 source 1 zones: device 5 1 2", "dir rule 2 source 1 zones: device 5 1",
                                    "relay rule 2 source 1 zones: device 5 1",
                                    "relay rule 3 source 1 zones: device 5 1 2"};
        const QStringList zone1Changed{"dir rule 1 source 1 zones: device 5 2", "relay rule 3 source 1 zones: device 5 2"};
        QTest::newRow("technological loop made control: the loop source that held only it is free")
            << Edit([](deviceConfiguration &d) { d.GetZone(1).SetMode(2); }) << -1
            << QStringList{"dir rule 1 source 1 loops: device 5 2 4", "dir rule 2 source 1 loops: device 5 2"}
            << QStringList{"dir rule 1 source 1 loops: device 5 4"};
        QTest::newRow("zone released its only loop: the zone sources that held only it are free")
            << Edit([](deviceConfiguration &d) { d.GetAreas()->SetZone(0, 0, false); }) << -1 << zone1Gone
            << zone1Changed;
        QTest::newRow("zone deleted on the zones page")
            << Edit([](deviceConfiguration &) {}) << 0 << zone1Gone << zone1Changed;
        QTest::newRow("an edit that takes nothing away")
            << Edit([](deviceConfiguration &d) { d.GetZone(9).SetType(1); }) << -1 << QStringList() << QStringList();
    }

    // A source whose last zone or loop an edit takes names no device any more, as a write sends
    // it; one that keeps another bit keeps its device, and one held as read with nothing marked, or
    // of another device, stays as it was.
    void emptiedRuleSourceLetsGoOfItsDevice()
    {
        QFETCH(Edit, edit);
        QFETCH(int, deletedZone);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, changed);
        const systemConfiguration s = RuleSourcesInstallation();
        const QStringList held = SourceEntries(s);
        QVERIFY(held.contains("dir rule 3 source 1 loops: device 5"));
        QVERIFY(held.contains("relay rule 4 source 1 zones: device 5"));
        QVERIFY(held.contains("dir rule 2 source 2 zones: device 3 1"));
        CompareCarried(s, edit, gone, changed, SourceEntries, deletedZone);
    }

    void sameZonesFollowLoopsZonesAndSensors_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("same");
        QTest::newRow("relay function") << Edit([](deviceConfiguration &d) { d.SetRelayType(2, 1); }) << true;
        QTest::newRow("direction's loop") << Edit([](deviceConfiguration &d) { d.GetDir(0).SetTechZone(1, false); })
                                          << true;
        QTest::newRow("loop mode") << Edit([](deviceConfiguration &d) { d.GetZone(3).SetMode(4); }) << false;
        QTest::newRow("zone member") << Edit([](deviceConfiguration &d) { d.GetAreas()->SetZone(0, 9, true); })
                                     << false;
        QTest::newRow("sensor kind") << Edit([](deviceConfiguration &d) {
            d.GetAddrZones()->SetSensorType(addrZoneSettings::HeatSensor, 0);
        }) << false;
        QTest::newRow("board") << Edit([](deviceConfiguration &d) { d.SetMainBoardRealiz(2); }) << false;
    }

    // What the zone rows show changes with the device's loops, their offer, zones and sensors only.
    void sameZonesFollowLoopsZonesAndSensors()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, same);
        systemConfiguration s = Installation();
        deviceConfiguration &dev = *s.GetDevice(slot);
        const DeviceOffer before(dev);
        edit(dev);
        QCOMPARE(DeviceOffer(dev).SameZones(before), same);
    }

    void addedDeviceLetsGoOfWhatItLacks_data()
    {
        QTest::addColumn<Edit>("holding");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("changed");
        const QStringList everything{"key 1 of device 3 zone 1", "key 1 of device 3 zone 2", "key 1 of device 3 relay 4",
                                     "dir rule zones: device 3 2", "dir rule loops: device 3 5",
                                     "relay rule zones: device 3 2 3", "line type 1 number 5 of device 3",
                                     "line type 2 number 3 of device 3", "line type 3 number 1 of device 3",
                                     "line type 4 number 2 of device 3", "line type 4 number 30 of device 3",
                                     "line type 5 number 1 of device 3", "automatic line direction 1 of device 3",
                                     "dir rule aimed at 3/1", "relay rule aimed at 3/3"};
        // Aimed at what the device lacks, each rule waits for a target; a source left with nothing
        // lets go of the device.
        const QStringList waiting{"dir rule aimed at 3/0", "relay rule aimed at 3/0", "dir rule zones: device 0",
                                  "dir rule loops: device 0", "relay rule zones: device 0"};
        QTest::newRow("an empty device") << Edit([](deviceConfiguration &) {}) << everything << waiting;
        // Zone 2 of loop 1, technological loop 5 in use, direction 1, fire relay 3, access relay 4,
        // smoke sensor 1 in zone 3.
        const Edit holding = [](deviceConfiguration &dev) {
            dev.GetZone(0).SetType(1);
            dev.GetAreas()->SetZone(1, 0, true);
            dev.GetZone(4).SetType(1);
            dev.GetZone(4).SetMode(1);
            dev.SetDirMode(DirSettings::ModeAutomatic, 0);
            dev.SetRelayType(2, RelayFunctions::fire);
            dev.SetRelayType(3, RelayFunctions::accessControl);
            dev.SetAddressLoop(true);
            dev.GetAddrZones()->SetSensorType(addrZoneSettings::SmokeSensor, 0);
            dev.GetAddrZones()->SetMember(2, 0, true);
        };
        QTest::newRow("a device holding what is named but zone 1 and zone 30")
            << holding << QStringList{"key 1 of device 3 zone 1", "line type 4 number 30 of device 3"} << QStringList();
        QTest::newRow("a device whose boards give loops 1 and 2 alone")
            << Edit([holding](deviceConfiguration &dev) {
                   holding(dev);
                   ChooseBoards(dev, 3, 2);
                   dev.GetZone(4).SetType(1);
                   dev.GetZone(4).SetMode(1);
               })
            << QStringList{"key 1 of device 3 zone 1", "line type 4 number 30 of device 3", "dir rule loops: device 3 5",
                           "line type 1 number 5 of device 3"}
            << QStringList{"dir rule loops: device 0"};
    }

    // A device added in a slot that records name lets them go of what it lacks, and of nothing else:
    // keys, rules and panel lines of other devices stay as they were.
    void addedDeviceLetsGoOfWhatItLacks()
    {
        QFETCH(Edit, holding);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, changed);
        systemConfiguration s = NamingAnEmptySlot();
        holding(*s.GetDevice(emptySlot));
        QStringList expected = Named(s);
        for (const QString &reference : gone)
            QVERIFY2(expected.removeAll(reference) == 1, qPrintable(reference));
        expected += changed;
        std::sort(expected.begin(), expected.end());
        s.SetDevice(emptySlot, true);
        s.CarryAddedDevice(emptySlot);
        const QStringList left = Named(s);
        QVERIFY2(left == expected, qPrintable(left.join(", ") + "\n expected: " + expected.join(", ")));
    }

    // On a panel the zone's end reaches its own directions and the panel's owner keys; rules and
    // panel lines name only a console's devices.
    void panelZoneEndReachesItsKeys()
    {
        systemConfiguration s;
        deviceConfiguration &dev = *s.GetMainConfiguration();
        dev.GetZone(0).SetType(1);
        dev.GetAreas()->SetZone(0, 0, true);
        dev.GetDir(0).SetArea(0, true);
        s.GetKeySettings()->SetOwnerChannelArea(1, 0, 2);
        const DeviceOffer before(dev);
        dev.GetAreas()->SetZone(0, 0, false);
        s.CarryEdit(&dev, before);
        QVERIFY(!dev.GetDir(0).HasArea(0));
        QCOMPARE(s.GetKeySettings()->GetOwnerChannelArea(0, 2), quint8(0));
    }

    void addressLoopTakesItsLoops_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("taken");
        QTest::newRow("fire panel") << int(deviceConfiguration::FirePanel) << true;
        QTest::newRow("combined panel: no address loop") << int(deviceConfiguration::CombinedPanel) << false;
    }

    // The address loop switched on takes loop 2, technological in direction 1, from the direction,
    // where the device has an address loop.
    void addressLoopTakesItsLoops()
    {
        QFETCH(int, type);
        QFETCH(bool, taken);
        systemConfiguration s;
        deviceConfiguration &dev = *s.GetMainConfiguration();
        dev.SetType(type);
        dev.GetZone(1).SetType(1);
        dev.GetZone(1).SetMode(1);
        dev.GetDir(0).SetTechZone(1, true);
        const DeviceOffer before(dev);
        dev.SetAddressLoop(true);
        s.CarryEdit(&dev, before);
        QCOMPARE(dev.GetDir(0).HasTechZone(1), !taken);
    }
};

QTEST_GUILESS_MAIN(tst_EditConsequences)
#include "tst_EditConsequences.moc"
