#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"
#include "EngineReports.h"

#include "protocol/Scenario.h"

#include <QtTest>

namespace {

constexpr quint16 idOnly = 0xFFFF;
constexpr int commandTickMs = 100;
constexpr int silentTicks = 40;
constexpr int onlineTimeMs = 25000;
constexpr int presenceTickMs = 1000;
// What a loaded machine may add to a wait before the engine or the emulator gets to run.
constexpr int slackMs = 3000;

QByteArray Id(char tag)
{
    return QByteArray(12, tag);
}

// Where a request went: a bus address, the slot device named by its ID, or the call to all of them.
QString Target(const EmulatorFrame &frame)
{
    if (frame.address != idOnly)
        return QString::number(frame.address);
    return frame.HasItem(29) ? QStringLiteral("id ") + QChar(frame.Item(29).at(0)) : QStringLiteral("all");
}

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

QByteArray Bytes(int size, int seed)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(seed + 7 * i));
    return bytes;
}

QByteArray Calibration()
{
    return QByteArray::fromHex("0000c03f" "00001040" "000040c0" "0000003f" "000080be" "00000041");
}

QList<quint16> ItemTypes(const EmulatorFrame &frame)
{
    QList<quint16> types;
    for (const EmulatorItem &item : frame.items)
        types << item.type;
    return types;
}

// The emulator and the engine on a UDP link to it, with the engine's reports recorded.
struct Bus
{
    Bus()
    {
        EmulatorCommands::Install(emulator);
        emulator.ListenUdp();
        run.OpenUdp(emulator.UdpPort());
    }

    // The requests logged from the given index on, each as "target:command".
    QStringList Requests(int from = 0) const
    {
        QStringList requests;
        for (int i = from; i < emulator.Log().size(); ++i)
            requests << Target(emulator.Log().at(i).frame) + QLatin1Char(':') + QString::number(emulator.Log().at(i).frame.command);
        return requests;
    }

    // The index of the next request to the given target at or after from; -1 when there is none yet.
    int Find(const QString &target, int from) const
    {
        for (int i = from; i < emulator.Log().size(); ++i)
            if (Target(emulator.Log().at(i).frame) == target)
                return i;
        return -1;
    }

    // Waits for a further request to the target after from; its index, or -1.
    int WaitFor(const QString &target, int from, int timeoutMs = 10000)
    {
        int index = -1;
        QDeadlineTimer deadline(timeoutMs);
        while ((index = Find(target, from)) < 0 && !deadline.hasExpired())
            QTest::qWait(10);
        return index;
    }

    // The commands of the next round of polls of the target after from, which opens with the
    // presence poll and ends where the scan moves on.
    QList<int> NextRound(const QString &target, int from)
    {
        int first = from;
        while ((first = WaitFor(target, first)) >= 0 && emulator.Log().at(first).frame.command != 2)
            ++first;
        const int after = first < 0 ? -1 : WaitFor(QStringLiteral("all"), first);
        QList<int> commands;
        for (int i = first; i < after; ++i)
            if (Target(emulator.Log().at(i).frame) == target)
                commands << emulator.Log().at(i).frame.command;
        return commands;
    }

    // The index of the presence poll that opened the last round of the target before the end.
    int LastRound(const QString &target) const
    {
        int index = emulator.Log().size() - 1;
        while (index >= 0 && !(Target(emulator.Log().at(index).frame) == target && emulator.Log().at(index).frame.command == 2))
            --index;
        return index;
    }

    void Scan()
    {
        run.Call([this] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::ScanPort, 0);
    }

    void Configure(quint16 address)
    {
        SerialPortK70::ConfigStruct config;
        for (int i = 0; i < SerialPortK70::ConfigStruct::loopCount; ++i) {
            config.zoneTypes[i] = quint8(i % 16);
            config.zoneModes[i] = quint8((i + 1) % 16);
        }
        for (int i = 0; i < SerialPortK70::ConfigStruct::relayCount; ++i)
            config.relayTypes[i] = quint8(i + 1);
        run.Call([=] { run.engine->ChangeConfig(config, address); });
    }

    void Connect(quint16 address)
    {
        run.Call([=] {
            run.engine->ChangeConnectedAddr(address);
            run.engine->ChangeConnectPassword("123456");
        });
        Configure(address);
    }

    // Whether any request so far carried that item with those bytes.
    bool Sent(quint16 item, const QByteArray &data) const
    {
        for (const DeviceEmulator::Request &request : emulator.Log())
            if (request.frame.HasItem(item) && request.frame.Item(item) == data)
                return true;
        return false;
    }

    // Waits until the engine reports the address as found.
    bool Found(quint16 address)
    {
        const QString line = QStringLiteral("found %1").arg(address);
        QDeadlineTimer deadline(10000);
        while (!reports.presence.contains(line) && !deadline.hasExpired())
            QTest::qWait(10);
        return reports.presence.contains(line);
    }

    DeviceEmulator emulator;
    EngineInThread run;
    EngineReports reports{run.engine};
};

}

class tst_BusScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<SerialPortK70::ConfigStruct>("SerialPortK70::ConfigStruct"); }

    // Without another master the engine listens for 40 command ticks, then polls every bus address,
    // the configured slots and the call to all ID-only devices, and starts over. A console at
    // address 0 that answers the engine's poll is reported.
    void scanOrder()
    {
        Bus bus;
        bus.emulator.AddDevice(0).type = 4;
        bus.emulator.AddDevice(3).id = Id('A');
        bus.emulator.AddIdDevice(Id('B'));
        bus.emulator.AddIdDevice(Id('C'));
        QElapsedTimer clock;
        clock.start();

        bus.run.StartTask(SerialPortK70::ScanPort, 0);
        QVERIFY(bus.WaitFor(QStringLiteral("0"), 0, silentTicks * commandTickMs + slackMs) == 0);
        QVERIFY2(clock.elapsed() >= silentTicks * commandTickMs - commandTickMs, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(bus.reports.presence.mid(0, 2), (QStringList{"found 0", "master answered"}));

        // The first round finds the devices, the ID-only ones in the first free slots.
        QVERIFY(bus.WaitFor(QStringLiteral("all"), 0) > 0);
        QTRY_VERIFY(bus.reports.presence.contains("found 32"));
        QCOMPARE(bus.reports.presence.filter("found"), (QStringList{"found 0", "found 3", "found 31", "found 32"}));
        bus.Configure(31);
        bus.Configure(32);

        // A whole round after the configuration: the configured slots by their IDs, with the state request.
        const int round = bus.WaitFor(QStringLiteral("0"), bus.emulator.Log().size());
        QVERIFY(round > 0);
        const int next = bus.WaitFor(QStringLiteral("0"), round + 1);
        QVERIFY(next > 0);
        QStringList expected;
        for (int address = 0; address <= 30; ++address)
            expected << QStringLiteral("%1:2").arg(address);
        expected << "id B:2" << "id B:22" << "id C:2" << "id C:22" << "all:2";
        QCOMPARE(bus.Requests(round).mid(0, next - round), expected);

        // Each address counts its own requests; the state request carries the device's summary.
        const EmulatorFrame &state = bus.emulator.Log().at(round + 32).frame;
        QCOMPARE(ItemTypes(state), (QList<quint16>{5, 10, 2, 29}));
        QByteArray loops;
        for (int i = 0; i < SerialPortK70::ConfigStruct::loopCount; ++i)
            loops.append(char((i % 16) << 4 | (i + 1) % 16));
        QCOMPARE(state.Item(5), loops);
        QCOMPARE(state.Item(10), QByteArray::fromHex("0102030405060708090a"));
        QCOMPARE(state.counter, bus.emulator.Log().at(round + 31).frame.counter + 1);
        int earlier = round - 1;
        while (Target(bus.emulator.Log().at(earlier).frame) != QStringLiteral("3"))
            --earlier;
        QCOMPARE(bus.emulator.Log().at(round + 3).frame.counter, bus.emulator.Log().at(earlier).frame.counter + 1);
        QCOMPARE(ItemTypes(bus.emulator.Log().at(round + 3).frame), (QList<quint16>{12, 2}));

        // Found once, however often they answer; presence answers with an ID tell whose they are.
        QCOMPARE(bus.reports.presence.filter("found").size(), 4);
        QVERIFY(!bus.reports.infos.isEmpty());
        for (const EngineReports::Info &info : bus.reports.infos)
            QVERIFY(QList<ushort>({3, 31, 32}).contains(info.address));
    }

    // The connected device, once configured, is also asked for its state and authorised; its
    // answers become the reports of its state, service data, guard and tamper. Another device's
    // answers report nothing.
    void connectedDevice()
    {
        Bus bus;
        EmulatedDevice &device = bus.emulator.AddDevice(5);
        device.stateItems = {{8, Bytes(24, 1)}, {41, QByteArray::fromHex("0100000000000000")}, {67, Bytes(6, 9)}};
        device.presenceItems = {{39, Bytes(70, 3)}, {40, Calibration()}, {41, QByteArray(8, '\0')}, {46, Le16(1)}};
        EmulatedDevice &other = bus.emulator.AddDevice(6);
        other.stateItems = device.stateItems;
        other.presenceItems = device.presenceItems;
        bus.Scan();
        QVERIFY(bus.Found(5));
        QVERIFY(bus.Found(6));
        bus.Connect(5);
        bus.Configure(6);

        QCOMPARE(bus.NextRound("5", bus.emulator.Log().size()), (QList<int>{2, 22, 32}));
        // The device's commands follow each other.
        const EmulatorFrame &authorise = bus.emulator.Log().at(bus.LastRound("5") + 2).frame;
        QCOMPARE(authorise.command, quint16(32));
        QCOMPARE(authorise.Item(24), QByteArray("123456"));
        QCOMPARE(ItemTypes(authorise), (QList<quint16>{24, 2, 29}));

        QTRY_VERIFY(!bus.reports.states.isEmpty());
        QCOMPARE(bus.reports.states.last().GetLoopStates(), Bytes(24, 1));
        QVERIFY(bus.reports.states.last().GetGuardLoops().testBit(0));
        QCOMPARE(bus.reports.modules.last(), Bytes(6, 9));
        QTRY_VERIFY(!bus.reports.services.isEmpty());
        serviceSettings expected;
        expected.DecodeState(Bytes(70, 3));
        expected.DecodeCalibration(Calibration());
        expected.ScaleState();
        QCOMPARE(bus.reports.services.last().GetKxxK(), 1.5f);
        for (int i = 0; i < serviceSettings::inputCount; ++i)
            QCOMPARE(bus.reports.services.last().GetValue(i), expected.GetValue(i));
        QCOMPARE(bus.reports.guardKnown.last(), true);
        // The presence answer has its guard clear, the state answer one loop on guard.
        QVERIFY(bus.reports.onGuard.contains(true));
        QVERIFY(bus.reports.onGuard.contains(false));
        QCOMPARE(bus.reports.tamper.last(), true);
        QCOMPARE(QSet<ushort>(bus.reports.reportedAddresses.begin(), bus.reports.reportedAddresses.end()), QSet<ushort>{5});

        // A state answer without the loop states keeps the last ones; service data without the
        // calibration is not reported; no authorisation while the scenario waits for a password.
        device.stateItems.remove(8);
        device.stateItems.insert(73, Bytes(64, 5));
        device.presenceItems.remove(40);
        const int states = bus.reports.states.size();
        const int services = bus.reports.services.size();
        Scenario waiting;
        waiting.SetPasswordPending(1);
        Scenario *snapshot = waiting.Snapshot();
        bus.run.Call([&] { bus.run.engine->ChangeScenario(snapshot); });
        QCOMPARE(bus.NextRound("5", bus.emulator.Log().size()), (QList<int>{2, 22}));
        QTRY_VERIFY(bus.reports.states.size() > states);
        QCOMPARE(bus.reports.services.size(), services);
        QCOMPARE(bus.reports.states.last().GetLoopStates(), Bytes(24, 1));
        QCOMPARE(bus.reports.states.last().GetSensorStates(), Bytes(64, 5));

        // After a reset of the scan the connected device is polled first, and authorised.
        bus.run.Call([&] { bus.run.engine->ResetScanStruct(); });
        const int reset = bus.emulator.Log().size();
        QTRY_VERIFY(bus.Requests(reset).indexOf("6:2") > 0);
        const QStringList after = bus.Requests(reset);
        const int first = after.indexOf("5:2");
        // A request sent before the reset may still be on its way.
        QVERIFY2(first == 0 || first == 1, qPrintable(after.join(' ')));
        QCOMPARE(after.mid(first, 3), (QStringList{"5:2", "5:32", "6:2"}));
    }

    // A device known by its ID alone is found in a slot; heard at a bus address it gives the slot up.
    void idOnlyDeviceMovesToBusAddress()
    {
        Bus bus;
        EmulatedDevice &moving = bus.emulator.AddIdDevice(Id('M'));
        bus.Scan();
        QVERIFY(bus.Found(31));
        // It answers every call but is found once.
        const int call = bus.WaitFor("all", bus.Find("all", 0) + 1);
        QVERIFY(call > 0);
        QTRY_VERIFY(bus.emulator.Log().size() > call + 1);
        QCOMPARE(bus.reports.presence, QStringList{"found 31"});

        moving.silentUntil = QDeadlineTimer(QDeadlineTimer::Forever);
        bus.emulator.AddDevice(7).id = Id('M');
        QVERIFY(bus.Found(7));
        QCOMPARE(bus.reports.presence, (QStringList{"found 31", "repeated 31", "found 7"}));
        QTRY_VERIFY(!bus.reports.infos.isEmpty() && bus.reports.infos.last().address == 7);
    }

    // The presence poll carries the key protection to its device and the address-setting requests
    // to the connected one; each answer is reported once.
    void keyProtectionAndAddressSetting()
    {
        Bus bus;
        EmulatedDevice &device = bus.emulator.AddDevice(5);
        device.sensor = QByteArray::fromHex("0100040b34120100");
        bus.Scan();
        QVERIFY(bus.Found(5));
        bus.Connect(5);
        bus.run.Call([&] {
            SerialPortK70 *engine = bus.run.engine;
            engine->ChangeKeyDefenceAddr(5);
            engine->ChangeKeyDefence(true);
            engine->ChangeKeyMenuState(false);
            engine->ChangeKeyDefenceReq(true);
            engine->ChangeConfModeState(true);
        });
        QTRY_COMPARE(bus.reports.confModes, QList<bool>{true});
        QCOMPARE(bus.reports.keyDefence, QList<bool>{true});
        QCOMPARE(device.keyProtection, QByteArray::fromHex("01000000"));
        QTRY_VERIFY(!bus.reports.confData.isEmpty());
        const EngineReports::ConfData data = bus.reports.confData.last();
        QCOMPARE(data.connectState, true);
        QCOMPARE(data.currentAddr, 4);
        QCOMPARE(data.type, ushort(0x0B));
        QCOMPARE(data.num, ushort(0x1234));
        QCOMPARE(data.factoryNum, ushort(1));

        bus.run.Call([&] { bus.run.engine->UpdateConfAddr(9); });
        QTRY_COMPARE(bus.reports.addressUpdates, 1);
        QTRY_COMPARE(bus.reports.confData.last().currentAddr, 9);
        QVERIFY(bus.Sent(71, QByteArray::fromHex("01000000")));
        QVERIFY(bus.Sent(71, QByteArray::fromHex("03000900")));

        bus.run.Call([&] { bus.run.engine->ChangeConfModeState(false); });
        QTRY_COMPARE(bus.reports.confModes, (QList<bool>{true, false}));
        QVERIFY(!device.confMode);
        // Out of the mode the poll carries no address-setting item; the protection stays on it.
        bus.NextRound("5", bus.emulator.Log().size());
        const EmulatorFrame &poll = bus.emulator.Log().at(bus.LastRound("5")).frame;
        QVERIFY(!poll.HasItem(71));
        QCOMPARE(poll.Item(43), QByteArray::fromHex("01000000"));
        QCOMPARE(bus.reports.keyDefence, QList<bool>{true});
        QCOMPARE(bus.reports.addressUpdates, 1);
    }
};

QTEST_MAIN(tst_BusScan)
#include "tst_BusScan.moc"
