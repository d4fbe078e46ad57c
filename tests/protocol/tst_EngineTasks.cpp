/*
 * Checks, for a serial engine running in its own thread, which requests each task sends, how the
 * answers are reported and when a request is repeated. Tests that exchange frames start a task
 * through EngineInThread, let the shared manual clock run until the emulator's log or the
 * collected answers show the expected change, then compare frames, intervals and reports. The
 * emulator's log tells what was sent, the engine's own time list tells when, and the runner's
 * lists hold what the engine reported. Data functions supply the rows for the tests that run over
 * several tasks or devices.
 */
#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"

#include "model/DeviceTime.h"

#include <QDataStream>
#include <QTest>

namespace {

using Task = SerialPortK70::Task;
using Items = QList<quint16>;

constexpr quint16 busAddress = 5;
// Expected as the request's target when the task address is 40, while address 5 is expected
// unchanged.
constexpr quint16 idOnly = 0xFFFF;

const QDateTime timeToSet(QDate(2021, 3, 4), QTime(5, 6, 7));
const QByteArray macToSet = QByteArray::fromHex("0a1b2c3d4e5f");
constexpr uint serialToSet = 123456;
constexpr uint dateToSet = 654321;
constexpr ushort typeToSet = 7;
// Eight bytes on purpose: the request must carry just the first six, "123456".
const QByteArray masterKeyToSet = "12345678";
// The order matters twice: requests() hands the values to the setters by index, three factors and
// then three offsets, and CalibrationBytes() writes them in the same order as the expected item.
const float calibrationToSet[] = {1.5f, 2.25f, -3.0f, 0.5f, -0.25f, 8.0f};

QByteArray Le16(quint16 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise. With this, 123456 (0x0001E240) passed
    // to Le32 becomes the bytes 40 E2 01 00, and 7 passed to Le16 becomes 07 00.
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

QByteArray Le32(quint32 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

QByteArray CalibrationBytes()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Without single precision the stream would widen each float to eight bytes, giving 48 bytes
    // for the six values instead of 24.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const float value : calibrationToSet)
        out << value;
    return bytes;
}

// The emulator with a device at the bus address and the engine on an in-process pair to it taken for
// UDP, both on a manual clock: waits pass at once and intervals come to the millisecond.
struct Bench
{
    Bench()
    {
        EmulatorCommands::Install(emulator);
        emulator.AddDevice(busAddress);
        run.OpenPair(emulator.OpenPair(true));
    }

    // Lets time pass until the emulator's log holds count requests.
    bool WaitForRequests(int count, int timeoutMs = 5000)
    {
        // The count covers the whole log since the emulator was created, so a test waiting for one
        // more request has to add the number already logged.
        return run.Within(timeoutMs, [&] { return emulator.Log().size() >= count; });
    }

    // Whether the engine sends anything within the given time.
    bool SendsWithin(int ms)
    {
        // Only growth from this point counts, so requests logged earlier don't affect the result.
        // Callers that expect silence pass a time longer than the first repeat wait of 125 ms,
        // otherwise a repeat could go unseen.
        const int before = emulator.Log().size();
        return run.Within(ms, [&] { return emulator.Log().size() > before; });
    }

    // Indexes start at 0 for the first request logged. The request must have arrived already, as
    // at() doesn't accept an index past the end, so tests wait for the log first.
    const EmulatorFrame &Request(int index) const { return emulator.Log().at(index).frame; }
    // Between two requests, where the engine wrote them.
    qint64 Interval(int index) const
    {
        // One copy of the list serves both reads. The index must be at least 1: Interval(1) is the
        // time of the second request minus that of the first.
        const QList<qint64> sent = run.engine->SentMs();
        return sent.at(index) - sent.at(index - 1);
    }

    // Declared first because members are built in this order and both others are given the clock.
    // Destruction runs in reverse, so the engine's runner goes before the emulator it is paired
    // with, and the clock goes last.
    ManualClock clock;
    DeviceEmulator emulator{nullptr, clock};
    EngineInThread run{&clock};
};

}

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// beforehand for its rows. Tests that need an engine build a new one per row, so no lock, counter
// or wait carries over from one row to the next.
class tst_EngineTasks : public QObject
{
    Q_OBJECT

private slots:
    void captions()
    {
        QCOMPARE(SerialPortK70::TaskCaption(SerialPortK70::Idle), QStringLiteral("Ожидание команды"));
        QCOMPARE(SerialPortK70::TaskCaption(SerialPortK70::ReadKey), QStringLiteral("Считыванеи ключа"));
        QCOMPARE(SerialPortK70::TaskCaption(SerialPortK70::UpdateFirmware), QStringLiteral("Обновление ПО"));
        // taskCount has no caption and gives an empty string; QCOMPARE treats a null and an empty
        // QString as equal.
        QCOMPARE(SerialPortK70::TaskCaption(SerialPortK70::taskCount), QString());
    }

    // The value column belongs to the last type in the items column. Rows whose only item is 2
    // leave it empty, since that item is checked for two zero bytes in every row.
    void requests_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("target");
        QTest::addColumn<Items>("items");
        QTest::addColumn<QByteArray>("value");

        QTest::newRow("console lock") << int(SerialPortK70::LockVpu) << 0 << 2 << 0 << Items{2} << QByteArray();
        QTest::newRow("information, bus master") << int(SerialPortK70::ReadInformation) << 0 << 2 << 0 << Items{2} << QByteArray();
        // The same task differs by address: at 0 the request carries item 2 alone, at 5 it also
        // carries item 12.
        QTest::newRow("information, bus device") << int(SerialPortK70::ReadInformation) << 5 << 2 << 5 << Items{2, 12} << Le16(0);
        QTest::newRow("information, ID slot") << int(SerialPortK70::ReadInformation) << 40 << 2 << int(idOnly) << Items{2, 12} << Le16(0);
        QTest::newRow("key") << int(SerialPortK70::ReadKey) << 5 << 9 << 5 << Items{2} << QByteArray();
        QTest::newRow("time") << int(SerialPortK70::ReadTime) << 5 << 17 << 5 << Items{2} << QByteArray();
        // The expected bytes come from the same conversion header the program has, so this row
        // checks that the time reaches the request, not the conversion itself.
        QTest::newRow("time sync") << int(SerialPortK70::SyncTime) << 5 << 18 << 5 << Items{2, 19}
                                   << Le32(DateTimeToDeviceTime(timeToSet));
        QTest::newRow("MAC address") << int(SerialPortK70::SetMac) << 5 << 38 << 5 << Items{2, 60} << macToSet;
        QTest::newRow("serial number") << int(SerialPortK70::SetFactoryNumber) << 5 << 38 << 5 << Items{2, 61} << Le32(serialToSet);
        QTest::newRow("manufacturing date") << int(SerialPortK70::SetFactoryDate) << 5 << 38 << 5 << Items{2, 62} << Le32(dateToSet);
        QTest::newRow("calibration") << int(SerialPortK70::UpdateCalibration) << 5 << 2 << 5 << Items{2, 40} << CalibrationBytes();
        QTest::newRow("device type") << int(SerialPortK70::ChangeDeviceType) << 5 << 38 << 5 << Items{2, 7} << Le16(typeToSet);
        QTest::newRow("journal data") << int(SerialPortK70::ReadJournalData) << 5 << 15 << 5 << Items{2} << QByteArray();
        QTest::newRow("master key, cut to six") << int(SerialPortK70::SetMasterKey) << 5 << 38 << 5 << Items{2, 11} << QByteArray("123456");
    }

    // The first request of each task: its command, where it goes and the items it carries.
    void requests()
    {
        QFETCH(int, task);
        QFETCH(int, address);
        QFETCH(int, command);
        QFETCH(int, target);
        QFETCH(Items, items);
        QFETCH(QByteArray, value);
        // Built by hand instead of with Bench: no device is added and no commands are installed,
        // because only the first logged request is looked at.
        ManualClock clock;
        DeviceEmulator emulator(nullptr, clock);
        EngineInThread run(&clock);
        run.OpenPair(emulator.OpenPair(true));
        // All the values are set before the task starts, since the first request already has to
        // carry them. Setting them for every row is harmless to the comparison, as the item list
        // must match exactly.
        run.Call([&run] {
            SerialPortK70 *engine = run.engine;
            engine->ChangeDevTimeDate(timeToSet);
            engine->ChangeMacTmp(macToSet);
            engine->ChangeTmpFirmNum(serialToSet);
            engine->ChangeTmpTimeDate(dateToSet);
            engine->ChangeTmpDevType(typeToSet);
            engine->ChangeMasterKey(masterKeyToSet);
            engine->ChangeKxxK(calibrationToSet[0]);
            engine->ChangeZV40K(calibrationToSet[1]);
            engine->ChangeAkbK(calibrationToSet[2]);
            engine->ChangeKxxOffset(calibrationToSet[3]);
            engine->ChangeZV40Offset(calibrationToSet[4]);
            engine->ChangeAkbOffset(calibrationToSet[5]);
        });

        run.StartTask(Task(task), quint16(address));
        ENGINE_TRY_VERIFY(run, !emulator.Log().isEmpty());
        const EmulatorFrame &request = emulator.Log().first().frame;
        QCOMPARE(int(request.command), command);
        QCOMPARE(int(request.address), target);
        QCOMPARE(request.ItemTypes(), items);
        QCOMPARE(request.Item(2), Le16(0));
        // For Items{2, 61} this compares item 61 with the row's value; for Items{2} the last item
        // is item 2 itself, so the two zero bytes are expected again.
        QCOMPARE(request.Item(items.last()), items.size() > 1 ? value : Le16(0));
        // Answers are held to their counter when they carry this same value byte, which
        // uncheckedCounters() relies on.
        QCOMPARE(request.valueByte, quint8(1));
    }

    void idleAndUnlockWithoutLockSendNothing_data()
    {
        QTest::addColumn<int>("task");
        QTest::newRow("idle") << int(SerialPortK70::Idle);
        QTest::newRow("console release without a lock") << int(SerialPortK70::UnlockVpu);
        QTest::newRow("scan while listening") << int(SerialPortK70::ScanPort);
        QTest::newRow("address change") << int(SerialPortK70::ChangeAddress);
    }

    void idleAndUnlockWithoutLockSendNothing()
    {
        QFETCH(int, task);
        Bench bench;
        bench.run.StartTask(Task(task), 0);
        // Each row has a new engine, so the console release really comes without a lock before it.
        QVERIFY(!bench.SendsWithin(250));
    }

    void answersComplete_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("command");

        QTest::newRow("key read") << int(SerialPortK70::ReadKey) << 9;
        QTest::newRow("time read") << int(SerialPortK70::ReadTime) << 17;
        QTest::newRow("journal data") << int(SerialPortK70::ReadJournalData) << 15;
        QTest::newRow("time sync") << int(SerialPortK70::SyncTime) << 18;
        QTest::newRow("MAC") << int(SerialPortK70::SetMac) << 38;
        QTest::newRow("calibration") << int(SerialPortK70::UpdateCalibration) << 2;
        QTest::newRow("device type") << int(SerialPortK70::ChangeDeviceType) << 38;
        QTest::newRow("master key") << int(SerialPortK70::SetMasterKey) << 38;
    }

    // A task reports its answer with the task's address and, answered, is not sent again: the main
    // window may take a while to start the next task, and a quick device would answer each repeat.
    void answersComplete()
    {
        QFETCH(int, task);
        QFETCH(int, command);
        Bench bench;
        bench.emulator.AddDevice(busAddress).keyCode = QByteArray::fromHex("3301020304050607");

        bench.run.StartTask(Task(task), busAddress);
        ENGINE_TRY_VERIFY(bench.run, !bench.run.answers.isEmpty());
        const EngineInThread::Answer &answer = bench.run.answers.first();
        // Item 3 of an answer names the command it answers.
        QCOMPARE(answer.frame.FindItem(3).value, quint16(command));
        QCOMPARE(answer.addrS, busAddress);
        QCOMPARE(answer.addrD, ushort(0));
        // value(0) gives an empty array when no key was reported, so one line checks both that the
        // key read delivers the device's code and that the other tasks deliver none.
        QCOMPARE(bench.run.keys.value(0), task == SerialPortK70::ReadKey ? QByteArray::fromHex("3301020304050607") : QByteArray());
        // An unanswered request would be repeated after 125 ms, so 200 ms of silence shows that
        // the answer ended the task.
        QVERIFY(!bench.SendsWithin(200));
        QCOMPARE(bench.emulator.Log().size(), 1);
        QCOMPARE(bench.run.answers.size(), 1);

        // A new task is sent at once.
        bench.run.StartTask(SerialPortK70::ReadTime, busAddress);
        // The log size before the new request is also the index that request will get.
        const int sent = bench.emulator.Log().size();
        QVERIFY(bench.WaitForRequests(sent + 1));
        QCOMPARE(bench.Request(sent).command, quint16(17));
    }

    // Wrong counters lengthen the wait for the answer step by step up to its maximum; a matching
    // answer brings it back.
    void answerWaitFollowsCounters()
    {
        Bench bench;
        DeviceEmulator &emulator = bench.emulator;
        int calls = 0;
        emulator.SetHandler(17, [&emulator, &calls](EmulatedDevice &, const EmulatorFrame &) -> DeviceEmulator::AnswerItems {
            ++calls;
            // Calls 1 to 5 are answered with a wrong counter, call 6 correctly, call 7 not at all,
            // and call 8 correctly again.
            if (calls <= 5)
                emulator.WrongCounterNext();
            else if (calls == 7)
                emulator.DropAnswers(1);
            return QList<EmulatorItem>{{19, Le32(0)}};
        });

        bench.run.StartTask(SerialPortK70::ReadTime, busAddress);
        ENGINE_TRY_VERIFY(bench.run, !bench.run.answers.isEmpty());
        // Answered, the task goes on only when it is started again.
        bench.run.StartTask(SerialPortK70::ReadTime, busAddress);
        QVERIFY(bench.WaitForRequests(8));
        // A timer never fires early nor, on the manual clock, late.
        const QList<int> expected = {125, 225, 325, 425, 425, 10, 125};
        for (int i = 1; i < 8; ++i) {
            const qint64 interval = bench.Interval(i);
            QVERIFY2(interval == expected[i - 1], qPrintable(QStringLiteral("request %1 came %2 ms after the one before").arg(i).arg(interval)));
            // The counter goes up by one with each request sent, whether it is a repeat or the
            // first of a restarted task.
            QCOMPARE(bench.Request(i).counter, bench.Request(i - 1).counter + 1);
        }
        QCOMPARE(bench.run.answers.size(), 1);
    }

    void uncheckedCounters_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("valueByte");
        QTest::addColumn<bool>("taken");

        // Both rows get an answer with a wrong counter; only the value byte differs. Requests
        // carry 1, so 1 is checked and dropped, while 0 is taken.
        QTest::newRow("time read, checked") << int(SerialPortK70::ReadTime) << 1 << false;
        QTest::newRow("time read, other value byte") << int(SerialPortK70::ReadTime) << 0 << true;
    }

    // An answer whose value byte differs from the requests' is not held to the counter.
    void uncheckedCounters()
    {
        QFETCH(int, task);
        QFETCH(int, valueByte);
        QFETCH(bool, taken);
        Bench bench;
        bench.emulator.WrongCounterNext();
        bench.emulator.ValueByteNext(quint8(valueByte));

        bench.run.StartTask(Task(task), busAddress);
        // Taken, the answer ends the task; held to its counter, it is dropped and the request goes
        // again once its wait is over.
        if (taken) {
            ENGINE_TRY_COMPARE(bench.run, bench.run.answers.size(), 1);
        } else {
            QVERIFY(bench.WaitForRequests(2));
            QVERIFY(bench.run.answers.isEmpty());
            QVERIFY(bench.Interval(1) >= AnswerTimeout::minimumMs - 2);
        }
    }

    void information_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");

        const QString head = QStringLiteral("Информация о выбранном устройстве: ");
        // Version 205 splits into 2 and 5 and reads 2.5 here, while the next row's type pads the
        // same number to 2.05.
        QTest::newRow("panel at 0") << 0 << 1 << 205 << head + QStringLiteral("Тип: ППКПиУ. Версия: 2.5");
        QTest::newRow("K35: minor in two digits") << 0 << 7 << 205 << head + QStringLiteral("Тип: ППКО-К35. Версия: 2.05");
        QTest::newRow("device under a console") << 5 << 2 << 201 << head + QStringLiteral("Тип: ППКО. Версия: 2.1");
        QTest::newRow("version below 1.00") << 0 << 1 << 99 << head + QStringLiteral("Тип: ППКПиУ. Версия: принята с ошибкой");
        QTest::newRow("type outside the list") << 0 << 10 << 200 << head + QStringLiteral("Тип: принят с ошибкой. Версия: 2.0");
        // The -1 is a mark for the test and isn't sent: information() replaces the answer with one
        // that has no items.
        QTest::newRow("no type, no version") << 0 << -1 << -1 << head + QStringLiteral("Тип: нет информации. Версия: нет информации.");
    }

    void information()
    {
        QFETCH(int, address);
        QFETCH(int, type);
        QFETCH(int, version);
        QFETCH(QString, text);
        Bench bench;
        EmulatedDevice &device = bench.emulator.AddDevice(quint16(address));
        // An empty item list still produces an answer frame, which the engine must report as
        // missing information. The handler ignores the device, so the -1 converted to 65535 below
        // doesn't reach the engine.
        if (type < 0)
            bench.emulator.SetHandler(2, [](EmulatedDevice &, const EmulatorFrame &) { return DeviceEmulator::AnswerItems(QList<EmulatorItem>()); });
        device.type = quint16(type);
        device.version = quint16(version);
        // The information read takes its answer whatever it counts.
        bench.emulator.WrongCounterNext();

        bench.run.StartTask(SerialPortK70::ReadInformation, quint16(address));
        // Comparing the whole list also proves the text was reported exactly once.
        ENGINE_TRY_COMPARE(bench.run, bench.run.infoTexts, QStringList{text});
        QCOMPARE(bench.run.answers.size(), 1);
        QCOMPARE(bench.run.answers.first().addrS, ushort(address));
        QCOMPARE(bench.run.answers.first().addrD, ushort(0));
        // Back to the scan, which is not polling yet.
        QVERIFY(!bench.SendsWithin(200));
    }

    // The lock of a console at address 0 holds the bus; only a locked console is released, by a
    // request it never answers.
    void consoleLockAndRelease()
    {
        Bench bench;
        bench.emulator.AddDevice(0).type = 4;

        bench.run.StartTask(SerialPortK70::LockVpu, 0);
        ENGINE_TRY_VERIFY(bench.run, !bench.run.answers.isEmpty());
        QCOMPARE(bench.run.answers.first().addrS, ushort(0));
        QCOMPARE(bench.run.answers.first().frame.FindItem(2).data, Le16(0));

        bench.run.StartTask(SerialPortK70::UnlockVpu, 0);
        const int locked = bench.run.answers.size();
        ENGINE_TRY_VERIFY(bench.run, bench.run.answers.size() > locked);
        // The release reports its own request frame.
        const EngineInThread::Answer &released = bench.run.answers.at(locked);
        QVERIFY(!released.frame.GetRaw().isEmpty());
        // Answers carry item 3 with their command; the release is a request and has none, so the
        // search returns an item of type 0.
        QCOMPARE(released.frame.FindItem(3).type, quint16(0));
        QCOMPARE(released.addrS, ushort(0));
        // The engine's report and the emulator's log are filled separately, so the report can be
        // there before the request is logged. The wait closes that gap before the frame is read.
        ENGINE_TRY_COMPARE(bench.run, bench.emulator.Log().last().frame.command, quint16(27));
        const EmulatorFrame &release = bench.emulator.Log().last().frame;
        QCOMPARE(release.command, quint16(27));
        QCOMPARE(release.address, quint16(0));
        // Item 24 comes before item 2 here, whereas in the other requests checked item 2 leads;
        // the comparison includes the order.
        QCOMPARE(release.ItemTypes(), Items({24, 2}));
        QCOMPARE(release.Item(24), Le16(1));

        // Released: a second release is refused.
        bench.run.StartTask(SerialPortK70::UnlockVpu, 0);
        const int before = bench.emulator.Log().size();
        QVERIFY(!bench.SendsWithin(250));
        QCOMPARE(bench.emulator.Log().size(), before);
    }

    // While locking, a frame of another device is answered at once with the engine's own poll.
    void lockAnswersAnotherMaster()
    {
        Bench bench;
        int calls = 0;
        // The device is registered at 0, so it gets the lock request, but it answers as 7, which
        // makes its frame look like another device's.
        bench.emulator.AddDevice(0).address = 7;
        bench.emulator.SetHandler(2, [&calls](EmulatedDevice &, const EmulatorFrame &) {
            // The first request gets a frame without items, which is enough to provoke the engine;
            // later ones get a default AnswerItems instead of a list.
            return ++calls == 1 ? DeviceEmulator::AnswerItems(QList<EmulatorItem>()) : DeviceEmulator::AnswerItems();
        });

        bench.run.StartTask(SerialPortK70::LockVpu, 0);
        QVERIFY(bench.WaitForRequests(2));
        // A gap clearly below the shortest answer wait proves that the foreign frame triggered the
        // second request, not a timeout.
        QVERIFY(bench.Interval(1) < AnswerTimeout::minimumMs - 20);
        QCOMPARE(bench.Request(1).command, quint16(2));
        QCOMPARE(bench.Request(1).address, quint16(0));
        QCOMPARE(bench.Request(1).ItemTypes(), Items{2});
        QCOMPARE(bench.Request(1).counter, bench.Request(0).counter + 1);
        // The foreign frame must not be reported as the answer to the lock.
        QVERIFY(bench.run.answers.isEmpty());
    }
};

// Supplies main() and runs the slots. The class with Q_OBJECT is defined in a source file, so its
// moc output has to be included after it.
QTEST_MAIN(tst_EngineTasks)
#include "tst_EngineTasks.moc"
