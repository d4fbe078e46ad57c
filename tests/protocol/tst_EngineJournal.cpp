#include "ConsoleMaster.h"
#include "DeviceEmulator.h"
#include "EmulatedConsole.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"
#include "EngineReports.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

#include <QTest>

namespace {

constexpr quint16 panelAddress = 5;
constexpr quint16 consoleAddress = 0;
constexpr quint16 panelType = 1;
constexpr quint16 consoleType = 4;
// Where the main window puts the connected address while a console is monitored.
constexpr ushort monitoringAddress = 1000;
constexpr int recordSize = EmulatedJournal::recordSize;
constexpr int waitMs = 10000;
// A whole round of the bus scan.
constexpr int scanRoundMs = 30000;

struct Part
{
    QByteArray data;
    ushort stage = 0;
    ushort total = 0;
};

QByteArray Word(quint16 value)
{
    QByteArray bytes;
    ByteWriter(bytes).U16(value);
    return bytes;
}

QByteArray PartRequest(quint32 position, int positionSize, quint16 count)
{
    QByteArray bytes;
    ByteWriter out(bytes);
    out.Number(position, positionSize);
    out.U16(count);
    return bytes;
}

// The event codes of a run of records.
// The events of a journal part, behind its header of headerSize bytes.
QList<int> Codes(const QByteArray &part, int headerSize = 4)
{
    QList<int> codes;
    const QByteArray records = part.mid(headerSize);
    for (int at = 0; at + recordSize <= records.size(); at += recordSize)
        codes << ByteReader(records).U16At(at);
    return codes;
}

QList<int> Range(int first, int last)
{
    QList<int> codes;
    for (int code = first; code <= last; ++code)
        codes << code;
    return codes;
}

// The emulator and the engine on an in-process pair on a manual clock, taken for UDP or for a serial
// link, with the engine's journal and console reports recorded; every wait passes at once, to the
// millisecond.
struct Bench
{
    explicit Bench(bool serial = false)
    {
        qRegisterMetaType<deviceConfiguration::Type>();
        EmulatorCommands::Install(emulator);
        run.OpenPair(emulator.OpenPair(!serial));
        SerialPortK70 *engine = run.engine;
        QObject::connect(engine, &SerialPortK70::JournalPartRecieved, &run, [this](const QByteArray &data, ushort stage, ushort total) {
            journalParts << Part{data, stage, total};
        });
        QObject::connect(engine, &SerialPortK70::MonitoringPartRecieved, &run, [this](const QByteArray &data, ushort stage, ushort total) {
            monitoringParts << Part{data, stage, total};
        });
        QObject::connect(engine, &SerialPortK70::VpuMonitoringState, &run, [this](bool state) { monitoringStates << state; });
        QObject::connect(engine, &SerialPortK70::VpuStateRecieved, &run, [this](const QByteArray &data, deviceConfiguration::Type type) {
            consoleStates << data;
            consoleTypes << int(type);
        });
        QObject::connect(engine, &SerialPortK70::VpuAnswerRecieved, &run, [this](const QByteArray &data) { consoleAnswers << data; });
    }

    // A device whose journal ring holds records with the codes 1 to written, the oldest overwritten.
    EmulatedJournal &Device(quint16 address, quint16 type, quint32 start, quint32 end, int written)
    {
        EmulatedDevice &device = emulator.AddDevice(address);
        device.type = type;
        device.journal.Place(start, end);
        for (int code = 1; code <= written; ++code)
            device.journal.Add(quint16(code), quint32(86400 + code), quint16(code * 2));
        return device.journal;
    }

    // Requests of that command in the emulator's log.
    QList<EmulatorFrame> Requests(quint16 command) const
    {
        QList<EmulatorFrame> frames;
        for (const DeviceEmulator::Request &request : emulator.Log())
            if (request.frame.command == command)
                frames << request.frame;
        return frames;
    }

    bool WaitForLog(int count)
    {
        return WaitFor([&] { return emulator.Log().size() >= count; }, waitMs);
    }

    // Waits for count requests of that command; the emulator has answered the last one by then.
    bool WaitForRequests(quint16 command, int count)
    {
        return WaitFor([&] { return Requests(command).size() >= count; }, scanRoundMs);
    }

    bool WaitFor(const std::function<bool()> &done, int timeoutMs) { return run.Within(timeoutMs, done); }

    // The engine scanning the bus with the device at the address connected and its journal watched.
    void WatchJournal(quint16 address)
    {
        run.Call([this] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::ScanPort, 0);
        QVERIFY(WaitFor([&] { return !Requests(2).isEmpty() && Requests(2).last().address > address; }, scanRoundMs));
        run.Call([=] {
            run.engine->ChangeConfig(SerialPortK70::ConfigStruct(), address);
            run.engine->ChangeConnectedAddr(address);
            run.engine->MonitoringState(address, true);
        });
    }

    // The engine in console monitoring, with the emulator knowing where to send the console's polls.
    void StartMonitoring()
    {
        // A frame to an address where nobody answers shows the emulator where the engine is.
        run.Request(panelAddress, 1);
        QVERIFY(WaitForLog(1));
        run.Call([this] {
            run.engine->ChangeConnectedAddr(monitoringAddress);
            run.engine->ChangeConnectedType(deviceConfiguration::Type(consoleType));
        });
        run.StartTask(SerialPortK70::MonitorVpu, consoleAddress);
    }

    // The frame the engine sent after the first count ones; an empty frame when none came.
    EmulatorFrame Reply(int count)
    {
        return WaitForLog(count + 1) ? emulator.Log().at(count).frame : EmulatorFrame();
    }

    ManualClock clock;
    DeviceEmulator emulator{nullptr, clock};
    EngineInThread run{&clock};
    QList<Part> journalParts;
    QList<Part> monitoringParts;
    QList<bool> monitoringStates;
    QList<QByteArray> consoleStates;
    QList<int> consoleTypes;
    QList<QByteArray> consoleAnswers;
};

}

class tst_EngineJournal : public QObject
{
    Q_OBJECT

private slots:
    void journalInformation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("info");

        // Nine records from 0x1000: written up to 0x1048.
        QTest::newRow("panel") << int(panelType) << QByteArray::fromHex("0010" "0011" "4810" "0900");
        QTest::newRow("console") << int(consoleType)
                                 << QByteArray::fromHex("00100000" "00110000" "48100000" "00100000" "09000000" "00100000");
    }

    // Task 17 hands the device's journal information on as it came.
    void journalInformation()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, info);
        Bench bench;
        bench.Device(panelAddress, quint16(type), 0x1000, 0x1100, 9);

        bench.run.StartTask(SerialPortK70::ReadJournalData, panelAddress);
        ENGINE_TRY_VERIFY_WITH_TIMEOUT(bench.run, !bench.run.answers.isEmpty(), waitMs);
        QCOMPARE(bench.run.answers.first().frame.FindItem(17).data, info);
        QCOMPARE(bench.run.answers.first().addrS, panelAddress);
    }

    void journalRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<quint32>("start");
        QTest::addColumn<int>("positionSize");

        // 32 records in the ring, 40 written: the oldest is the ninth, at start + 0x40.
        QTest::newRow("panel") << int(panelType) << quint32(0x1000) << 2;
        QTest::newRow("console, positions past 16 bits") << int(consoleType) << quint32(0x1FF00) << 4;
    }

    // The journal is read by the page's plan across the ring's wrap, part after part; the last part
    // ends the read, which asks for nothing more.
    void journalRead()
    {
        QFETCH(int, type);
        QFETCH(quint32, start);
        QFETCH(int, positionSize);
        const quint32 end = start + 32 * recordSize;
        const int missed = 4;
        Bench bench;
        bench.Device(panelAddress, quint16(type), start, end, 40);
        JournalRequestSettings plan;
        plan.startPointer = start + 8 * recordSize;
        plan.chunkSizes = QByteArray::fromHex("1e02");
        plan.wideHeader = positionSize == 4 ? 1 : 0;
        JournalCommonSettings panel;
        JournalCommonVpuSettings console;
        if (plan.wideHeader) {
            console.firstAddr = start;
            console.endAddr = end;
        } else {
            panel.firstAddr = quint16(start);
            panel.endAddr = quint16(end);
        }
        // The device misses the first requests: the same part is asked for again, each time after
        // twice the answer wait.
        bench.emulator.DropAnswers(missed);
        bench.run.Call([&] { bench.run.engine->ChangeJournalSettings(plan, panel, console); });

        bench.run.StartTask(SerialPortK70::ReadJournal, panelAddress);
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.run.answers.size(), 1, waitMs);
        QCOMPARE(bench.journalParts.size(), 2);
        QCOMPARE(bench.journalParts[0].stage, ushort(0));
        QCOMPARE(bench.journalParts[1].stage, ushort(1));
        QCOMPARE(bench.journalParts[1].total, ushort(2));
        QCOMPARE(Codes(bench.journalParts[0].data, positionSize + 2) + Codes(bench.journalParts[1].data, positionSize + 2),
                 Range(9, 40));
        QCOMPARE(bench.run.answers.first().addrS, panelAddress);
        QCOMPARE(bench.run.answers.first().frame.FindItem(18).data, bench.journalParts[1].data);

        const QList<EmulatorFrame> requests = bench.Requests(16);
        QCOMPARE(requests.size(), missed + 2);
        QCOMPARE(requests[0].Item(17), PartRequest(start + 8 * recordSize, positionSize, 30));
        QCOMPARE(requests[missed].Item(17), requests[0].Item(17));
        // 30 records on from the ninth runs 0x30 past the end.
        QCOMPARE(requests[missed + 1].Item(17), PartRequest(start + 0x30, positionSize, 2));
        // The span of single waits stays far below the margin.
        const QList<DeviceEmulator::Request> &log = bench.emulator.Log();
        const qint64 span = log[missed].receivedMs - log[0].receivedMs;
        QVERIFY2(span >= missed * 2 * AnswerTimeout::minimumMs - 2 * AnswerTimeout::stepMs,
                 qPrintable(QStringLiteral("%1 repeats in %2 ms").arg(missed).arg(span)));

        // Read in full: no part is asked for or handed on again.
        bench.run.Pass(4 * AnswerTimeout::minimumMs);
        QCOMPARE(bench.Requests(16).size(), missed + 2);
        QCOMPARE(bench.journalParts.size(), 2);
        QCOMPARE(bench.run.answers.size(), 1);
    }

    // A device with nothing to read says so instead of sending a part, and that ends the read.
    void emptyJournalEndsTheRead()
    {
        Bench bench;
        bench.Device(panelAddress, panelType, 0x1000, 0x1100, 0);
        JournalRequestSettings plan;
        plan.startPointer = 0x1000;
        plan.chunkSizes = QByteArray::fromHex("3232");
        bench.run.Call([&] { bench.run.engine->ChangeJournalSettings(plan, JournalCommonSettings(), JournalCommonVpuSettings()); });

        bench.run.StartTask(SerialPortK70::ReadJournal, panelAddress);
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.run.answers.size(), 1, waitMs);
        QCOMPARE(bench.run.answers.first().frame.FindItem(13).data, Word(2));
        QVERIFY(bench.journalParts.isEmpty());
        QCOMPARE(bench.Requests(16).size(), 1);
    }

    // While the scan polls the connected device it watches the device's journal: the first report
    // only marks where the device writes, each later one has the records new since read in parts.
    // After a journal clear the next event is read from where the device writes now.
    void newEventsWatched()
    {
        Bench bench;
        // A ring of 128 records, 100 of them written.
        EmulatedJournal &journal = bench.Device(panelAddress, panelType, 0x1000, 0x1400, 100);
        bench.WatchJournal(panelAddress);
        QVERIFY(bench.WaitForRequests(15, 1));
        QVERIFY(bench.Requests(16).isEmpty());

        // 120 new events run past the ring's end.
        for (int code = 101; code <= 220; ++code)
            journal.Add(quint16(code), quint32(code), 0);
        QVERIFY(bench.WaitForRequests(16, 3));
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.monitoringParts.size(), 3, waitMs);
        QList<int> codes;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(bench.monitoringParts[i].stage, ushort(i));
            QCOMPARE(bench.monitoringParts[i].total, ushort(3));
            codes += Codes(bench.monitoringParts[i].data);
        }
        QCOMPARE(codes, Range(101, 220));
        const QList<EmulatorFrame> parts = bench.Requests(16);
        QCOMPARE(parts[0].Item(17), PartRequest(0x1320, 2, 50));
        QCOMPARE(parts[1].Item(17), PartRequest(0x10B0, 2, 50));
        QCOMPARE(parts[2].Item(17), PartRequest(0x1240, 2, 20));

        // Cleared: the next report is kept, so that the one event after it is read from the start.
        journal.Clear();
        const int reports = bench.Requests(15).size();
        QVERIFY(bench.WaitForRequests(15, reports + 1));
        journal.Add(500, 500, 0);
        QVERIFY(bench.WaitForRequests(16, 4));
        QCOMPARE(bench.Requests(16).at(3).Item(17), PartRequest(0x1000, 2, 1));
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.monitoringParts.size(), 4, waitMs);
        QCOMPARE(Codes(bench.monitoringParts[3].data), QList<int>{500});
        QCOMPARE(bench.monitoringParts[3].total, ushort(1));
    }

    void consolePresencePoll_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("UDP") << false;
        QTest::newRow("serial") << true;
    }

    // The console's presence poll is answered at once, with the poll's own counter, to the bus master.
    void consolePresencePoll()
    {
        QFETCH(bool, serial);
        Bench bench(serial);
        bench.StartMonitoring();
        EmulatedConsole console(bench.emulator);
        const int before = bench.emulator.Log().size();
        console.PollPresence();

        const EmulatorFrame reply = bench.Reply(before);
        QCOMPARE(reply.command, quint16(2));
        QCOMPARE(reply.address, consoleAddress);
        QCOMPARE(reply.counter, console.Counter());
        QCOMPARE(reply.items.size(), 2);
        QCOMPARE(reply.Item(2), Word(monitoringAddress));
        QCOMPARE(reply.Item(13), Word(1));
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.monitoringStates, QList<bool>{true}, waitMs);
    }

    // The command word carries the requests to the console; the console clears the bits it has
    // carried out, and only those.
    void consoleCommandWord()
    {
        Bench bench;
        bench.StartMonitoring();
        EmulatedConsole console(bench.emulator);
        console.state = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f101112");
        bench.run.Call([&bench] {
            bench.run.engine->VpuDirToManualReq(true);
            bench.run.engine->VpuDirToAutoReq(true);
        });

        int before = bench.emulator.Log().size();
        console.PollMonitoring();
        const EmulatorFrame first = bench.Reply(before);
        QCOMPARE(first.command, quint16(33));
        QCOMPARE(first.counter, console.Counter());
        QCOMPARE(first.items.size(), 2);
        QCOMPARE(first.Item(2), Word(monitoringAddress));
        QCOMPARE(console.CommandWord(), quint16(0x0101));
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.consoleStates, QList<QByteArray>{console.state}, waitMs);
        QCOMPARE(bench.consoleTypes, QList<int>{consoleType});

        before = bench.emulator.Log().size();
        console.PollMonitoring(0x0001);
        QCOMPARE(bench.Reply(before).command, quint16(33));
        QCOMPARE(console.CommandWord(), quint16(0x0100));
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.consoleAnswers, QList<QByteArray>{Word(0x0001)}, waitMs);

        bench.run.Call([&bench] {
            bench.run.engine->VpuTestAllReq(true);
            bench.run.engine->VpuDirToAutoReq(false);
        });
        before = bench.emulator.Log().size();
        console.PollMonitoring();
        QCOMPARE(bench.Reply(before).command, quint16(33));
        QCOMPARE(console.CommandWord(), quint16(0x0002));
        QVERIFY(bench.monitoringParts.isEmpty());
    }

    void consoleEvents_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("taken");

        QTest::newRow("every event") << 3 << 3 << 3;
        QTest::newRow("fewer claimed than sent") << 2 << 1 << 1;
        QTest::newRow("more claimed than sent") << 1 << 2 << 1;
        QTest::newRow("far more claimed than sent") << 1 << 0xFFFF << 1;
    }

    // The console's new events are handed on behind four filler bytes with the halves of their time
    // in place; no more records are taken than the poll carries.
    void consoleEvents()
    {
        QFETCH(int, records);
        QFETCH(int, count);
        QFETCH(int, taken);
        Bench bench;
        bench.StartMonitoring();
        EmulatedConsole console(bench.emulator);
        QByteArray events;
        QByteArray expected;
        for (int i = 0; i < records; ++i) {
            const quint32 time = 0x11223344 + quint32(i);
            const QByteArray record = EmulatedJournal::Record(quint16(100 + i), time, quint16(i));
            // The console sends the two halves of the time the other way round.
            const QByteArray sent = record.left(2) + record.mid(4, 2) + record.mid(2, 2) + record.mid(6);
            events += sent;
            expected += i < taken ? record : sent;
        }

        const int before = bench.emulator.Log().size();
        console.PollMonitoring({}, events, count);
        QCOMPARE(bench.Reply(before).command, quint16(33));
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(bench.run, bench.monitoringParts.size(), 1, waitMs);
        const Part &part = bench.monitoringParts.first();
        QCOMPARE(part.data, QByteArray::fromHex("30303030") + expected);
        QCOMPARE(part.stage, ushort(0));
        QCOMPARE(part.total, ushort(taken));
    }

    // Released, a console on its line polls the program and its own devices, whose answers the
    // program hears: no device is lost in a minute of monitoring, nor once the program's scan has
    // taken the bus back.
    void consoleOnItsLineLosesNoDevice()
    {
        Bench bench;
        EngineReports reports(bench.run.engine, bench.run);
        const quint16 otherPanel = 3;
        bench.Device(consoleAddress, consoleType, 0x10000, 0x14000, 0);
        bench.Device(otherPanel, panelType, 0x1000, 0x1800, 0);
        bench.Device(panelAddress, panelType, 0x1000, 0x1800, 0);
        ConsoleMaster console(bench.emulator, bench.emulator.AddDevice(consoleAddress), {otherPanel, panelAddress});
        bench.run.Call([&bench] { bench.run.engine->ForceDiableVPU(); });
        bench.run.StartTask(SerialPortK70::ScanPort, 0);
        QVERIFY(bench.WaitFor([&] { return reports.presence.size() == 3; }, scanRoundMs));

        bench.run.StartTask(SerialPortK70::UnlockVpu, consoleAddress);
        QVERIFY(bench.WaitFor([&] { return !bench.run.answers.isEmpty(); }, waitMs));
        bench.run.Call([&bench] { bench.run.engine->ChangeConnectedAddr(monitoringAddress); });
        bench.run.StartTask(SerialPortK70::MonitorVpu, consoleAddress);
        bench.run.Pass(2 * DevicePresence::onlineTimeMs);
        QVERIFY(console.HasBus());
        QCOMPARE(bench.monitoringStates.value(0), true);

        bench.run.Call([&bench] { bench.run.engine->ForceDiableVPU(); });
        bench.run.StartTask(SerialPortK70::ScanPort, 0);
        bench.run.Pass(2 * DevicePresence::onlineTimeMs);
        QVERIFY(!console.HasBus());
        QCOMPARE(reports.presence, (QStringList{"found 0", "found 3", "found 5"}));
    }
};

QTEST_MAIN(tst_EngineJournal)
#include "tst_EngineJournal.moc"
