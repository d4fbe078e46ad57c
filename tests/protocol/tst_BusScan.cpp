#include "EmulatedBus.h"

#include <QTest>

namespace {

using Bus = EmulatedBus;
constexpr int commandTickMs = 100;
constexpr int silentTicks = 40;
// What a loaded machine may add to a wait before the engine or the emulator gets to run.
constexpr int slackMs = 3000;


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
        Bus bus(Bus::Link::Pair);
        bus.emulator.AddDevice(0).type = 4;
        bus.emulator.AddDevice(3).id = Bus::Id('A');
        bus.emulator.AddIdDevice(Bus::Id('B'));
        bus.emulator.AddIdDevice(Bus::Id('C'));
        const qint64 start = bus.run.NowMs();

        bus.run.StartTask(SerialPortK70::ScanPort, 0);
        QVERIFY(bus.WaitFor(QStringLiteral("0"), 0, silentTicks * commandTickMs + slackMs) == 0);
        QVERIFY2(bus.run.NowMs() - start >= silentTicks * commandTickMs - commandTickMs, qPrintable(QString::number(bus.run.NowMs() - start)));
        ENGINE_TRY_COMPARE(bus.run, bus.reports.presence.mid(0, 2), (QStringList{"found 0", "master answered"}));

        // The first round finds the devices, the ID-only ones in the first free slots.
        QVERIFY(bus.WaitFor(QStringLiteral("all"), 0) > 0);
        ENGINE_TRY_VERIFY(bus.run, bus.reports.presence.contains("found 32"));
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
        QCOMPARE(state.ItemTypes(), (QList<quint16>{5, 10, 2, 29}));
        QByteArray loops;
        for (int i = 0; i < SerialPortK70::ConfigStruct::loopCount; ++i)
            loops.append(char((i % 16) << 4 | (i + 1) % 16));
        QCOMPARE(state.Item(5), loops);
        QCOMPARE(state.Item(10), QByteArray::fromHex("0102030405060708090a"));
        QCOMPARE(state.counter, bus.emulator.Log().at(round + 31).frame.counter + 1);
        int earlier = round - 1;
        while (Bus::Target(bus.emulator.Log().at(earlier).frame) != QStringLiteral("3"))
            --earlier;
        QCOMPARE(bus.emulator.Log().at(round + 3).frame.counter, bus.emulator.Log().at(earlier).frame.counter + 1);
        QCOMPARE(bus.emulator.Log().at(round + 3).frame.ItemTypes(), (QList<quint16>{12, 2}));

        // Found once, however often they answer; each presence answer is reported as its device's,
        // known by its ID or by the bus address polled.
        QCOMPARE(bus.reports.presence.filter("found").size(), 4);
        QSet<ushort> reported;
        for (const EngineReports::Info &info : bus.reports.infos)
            reported << info.address;
        QCOMPARE(reported, (QSet<ushort>{0, 3, 31, 32}));
    }

    // A device that comes back as another type under the link is reported with the type it has now.
    void typeChangeReported()
    {
        Bus bus(Bus::Link::Pair);
        EmulatedDevice &device = bus.emulator.AddDevice(5);
        device.type = 8;
        bus.Scan();
        const auto reportedType = [&bus] {
            if (bus.reports.infos.isEmpty() || bus.reports.infos.last().address != 5)
                return -1;
            Host frame = bus.reports.infos.last().frame;
            return int(frame.FindItem(24).data.at(0));
        };
        ENGINE_TRY_COMPARE(bus.run, reportedType(), 8);
        device.type = 1;
        ENGINE_TRY_COMPARE(bus.run, reportedType(), 1);
    }

    // A device known by its ID alone is found in a slot; heard at a bus address it gives the slot up.
    void idOnlyDeviceMovesToBusAddress()
    {
        Bus bus(Bus::Link::Pair);
        EmulatedDevice &moving = bus.emulator.AddIdDevice(Bus::Id('M'));
        bus.Scan();
        QVERIFY(bus.Found(31));
        // It answers every call but is found once.
        const int call = bus.WaitFor("all", bus.Find("all", 0) + 1);
        QVERIFY(call > 0);
        ENGINE_TRY_VERIFY(bus.run, bus.emulator.Log().size() > call + 1);
        QCOMPARE(bus.reports.presence, QStringList{"found 31"});

        moving.silentUntil = QDeadlineTimer(QDeadlineTimer::Forever);
        bus.emulator.AddDevice(7).id = Bus::Id('M');
        QVERIFY(bus.Found(7));
        QCOMPARE(bus.reports.presence, (QStringList{"found 31", "repeated 31", "found 7"}));
        ENGINE_TRY_VERIFY(bus.run, !bus.reports.infos.isEmpty() && bus.reports.infos.last().address == 7);
    }


    // A console locked by the engine is found at address 0 as the scan runs; released, it holds the
    // bus again and the engine only listens, however long it hears nothing.
    void releasedConsoleKeepsTheEngineListening()
    {
        Bus bus(Bus::Link::Pair);
        bus.emulator.AddDevice(0).type = 4;
        bus.run.StartTask(SerialPortK70::LockVpu, 0);
        ENGINE_TRY_VERIFY(bus.run, !bus.run.answers.isEmpty());
        bus.run.StartTask(SerialPortK70::ScanPort, 0);
        QVERIFY(bus.Found(0));
        // Taken over by the lock, not by the scan: the console's answer is no surprise.
        QVERIFY(!bus.reports.presence.contains("master answered"));

        bus.run.StartTask(SerialPortK70::UnlockVpu, 0);
        ENGINE_TRY_COMPARE(bus.run, bus.emulator.Log().last().frame.command, quint16(27));
        bus.run.StartTask(SerialPortK70::ScanPort, 0);
        const int released = bus.emulator.Log().size();
        bus.run.Pass((silentTicks + 10) * commandTickMs);
        QCOMPARE(bus.emulator.Log().size(), released);
    }
};

QTEST_MAIN(tst_BusScan)
#include "tst_BusScan.moc"
