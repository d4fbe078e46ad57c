#include "EmulatedBus.h"

#include "protocol/Scenario.h"

#include <QTest>

namespace {

using Bus = EmulatedBus;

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

}

// What the connected device's answers to the bus scan report, and what the scan's polls carry to it.
class tst_ConnectedDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<SerialPortK70::ConfigStruct>("SerialPortK70::ConfigStruct"); }

    // The connected device, once configured, is also asked for its state and authorised; its
    // answers become the reports of its state, service data, guard and tamper. Another device's
    // answers report nothing.
    void connectedDevice()
    {
        Bus bus(Bus::Link::Pair);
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
        QCOMPARE(authorise.ItemTypes(), (QList<quint16>{24, 2, 29}));

        ENGINE_TRY_VERIFY(bus.run, !bus.reports.states.isEmpty());
        QCOMPARE(bus.reports.states.last().GetLoopStates(), Bytes(24, 1));
        QVERIFY(bus.reports.states.last().GetGuardLoops().testBit(0));
        QCOMPARE(bus.reports.modules.last(), Bytes(6, 9));
        ENGINE_TRY_VERIFY(bus.run, !bus.reports.services.isEmpty());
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
        const ScenarioSnapshot snapshot = waiting.Snapshot();
        bus.run.Call([&] { bus.run.engine->ChangeScenario(snapshot); });
        QCOMPARE(bus.NextRound("5", bus.emulator.Log().size()), (QList<int>{2, 22}));
        ENGINE_TRY_VERIFY(bus.run, bus.reports.states.size() > states);
        QCOMPARE(bus.reports.services.size(), services);
        QCOMPARE(bus.reports.states.last().GetLoopStates(), Bytes(24, 1));
        QCOMPARE(bus.reports.states.last().GetSensorStates(), Bytes(64, 5));

        // After a reset of the scan the connected device is polled first, and authorised.
        bus.run.Call([&] { bus.run.engine->ResetScanStruct(); });
        const int reset = bus.emulator.Log().size();
        ENGINE_TRY_VERIFY(bus.run, bus.Requests(reset).indexOf("6:2") > 0);
        const QStringList after = bus.Requests(reset);
        const int first = after.indexOf("5:2");
        // A request sent before the reset may still be on its way.
        QVERIFY2(first == 0 || first == 1, qPrintable(after.join(' ')));
        QCOMPARE(after.mid(first, 3), (QStringList{"5:2", "5:32", "6:2"}));
    }

    // The presence poll carries the key protection to its device and the address-setting requests
    // to the connected one; each answer is reported once.
    void keyProtectionAndAddressSetting()
    {
        Bus bus(Bus::Link::Pair);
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
        ENGINE_TRY_COMPARE(bus.run, bus.reports.confModes, QList<bool>{true});
        QCOMPARE(bus.reports.keyDefence, QList<bool>{true});
        QCOMPARE(device.keyProtection, QByteArray::fromHex("01000000"));
        ENGINE_TRY_VERIFY(bus.run, !bus.reports.confData.isEmpty());
        const EngineReports::ConfData data = bus.reports.confData.last();
        QCOMPARE(data.connectState, true);
        QCOMPARE(data.currentAddr, 4);
        QCOMPARE(data.type, ushort(0x0B));
        QCOMPARE(data.num, ushort(0x1234));
        QCOMPARE(data.factoryNum, ushort(1));

        bus.run.Call([&] { bus.run.engine->UpdateConfAddr(9); });
        ENGINE_TRY_COMPARE(bus.run, bus.reports.addressUpdates, 1);
        ENGINE_TRY_COMPARE(bus.run, bus.reports.confData.last().currentAddr, 9);
        QVERIFY(bus.Sent(71, QByteArray::fromHex("01000000")));
        QVERIFY(bus.Sent(71, QByteArray::fromHex("03000900")));

        bus.run.Call([&] { bus.run.engine->ChangeConfModeState(false); });
        ENGINE_TRY_COMPARE(bus.run, bus.reports.confModes, (QList<bool>{true, false}));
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

QTEST_MAIN(tst_ConnectedDevice)
#include "tst_ConnectedDevice.moc"
