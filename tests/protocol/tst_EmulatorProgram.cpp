#include "ConsoleState.h"
#include "DeviceContent.h"
#include "DeviceEvents.h"
#include "EmulatedConsole.h"
#include "EmulatedJournal.h"
#include "EmulatorFrame.h"
#include "EmulatorInstallation.h"
#include "EngineInThread.h"
#include "EngineReports.h"
#include "ScenarioDriver.h"

#include "BuildSettings.h"

#include "journal/JournalMessages.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DeviceTime.h"
#include "model/JournalRecordList.h"
#include "model/StateSummary.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <optional>
#include <csignal>

namespace {

// Not the usual 127.0.0.1, so that the address option is what puts the devices there.
const QString emulatorAddress = QStringLiteral("127.0.0.2");
const QString programAddress = QStringLiteral("127.0.0.1");
constexpr int eventPaceMs = 150;
using EmulatorInstallation::consoleAddress;
using EmulatorInstallation::firePanelAddress;
using EmulatorInstallation::journalRecords;
using EmulatorInstallation::k35Address;
using EmulatorInstallation::smallFirePanelAddress;
// Where the main window puts the connected address while a console is monitored.
constexpr ushort monitoringAddress = 1000;
constexpr quint16 dirToManualBit = 0x0001;
constexpr int fillerSize = 4;
// Events a few seconds of the pace bring.
constexpr int eventsWanted = 12;
// The events' own clock against the test's: seconds apart at most.
constexpr qint64 clockSlackS = 120;

const QString unknownMessage = QStringLiteral("Неизвестное сообщение");

struct Event
{
    StoryEvent event;
    DeviceTime time = 0;
};

QList<Event> Events(const QByteArray &part, int headerSize)
{
    QList<Event> events;
    const QByteArray records = part.mid(headerSize);
    const ByteReader in(records);
    for (int at = 0; at + EmulatedJournal::recordSize <= records.size(); at += EmulatedJournal::recordSize)
        events << Event{{in.U16At(at), in.U16At(at + 6)}, in.U32At(at + 2)};
    return events;
}

// The devices as the program holds them, with the stories their journals tell.
struct Installation
{
    explicit Installation(int records = 0) : devices(EmulatorInstallation::AddTo(emulator, "000000", records)) {}

    const EmulatorInstallation::Device *Find(quint16 address) const
    {
        const auto found = std::find_if(devices.begin(), devices.end(), [address](const auto &device) { return device.device->address == address; });
        return found == devices.end() ? nullptr : &*found;
    }

    const EmulatorInstallation::Device &At(quint16 address) const { return *Find(address); }

    DeviceEmulator emulator;
    const QList<EmulatorInstallation::Device> devices;
};

// The events came in the order the device's story tells them, none left out.
void CheckInOrder(const QList<Event> &events, const EventStory &story)
{
    const int length = story.Events().size();
    for (int i = 0; i < events.size(); ++i) {
        const int at = story.IndexOf(events[i].event);
        QVERIFY2(at >= 0, qPrintable(QString("event %1: code %2, parameter %3").arg(i).arg(events[i].event.code).arg(events[i].event.parameter)));
        if (i > 0)
            QCOMPARE(at, (story.IndexOf(events[i - 1].event) + 1) % length);
    }
}

// ... and each was stamped now.
void CheckInOrderAndNow(const QList<Event> &events, const EventStory &story)
{
    const qint64 now = DateTimeToDeviceTime(QDateTime::currentDateTime());
    for (int i = 0; i < events.size(); ++i) {
        const QString stamp = QString("event %1 at %2, now %3").arg(i).arg(events[i].time).arg(now);
        QVERIFY2(qAbs(qint64(events[i].time) - now) <= clockSlackS, qPrintable(stamp));
    }
    CheckInOrder(events, story);
}

// A device's loops that its board lays out, numbered from 1: none beyond a board its type lists.
QList<int> LaidOutLoops(const deviceConfiguration &device)
{
    const int main = device.GetMainBoardRealiz();
    const int expansion = device.GetExpBoardRealiz();
    QList<int> loops;
    if (device.GetType() == deviceConfiguration::K35Panel) {
        for (int k = 1; main <= 4 && k <= 2 * (6 - main); ++k)
            loops << k;
        return loops;
    }
    const int lastMain = deviceConfiguration::DeviceKind(device.GetType()) == ZoneSettings::KindSecurity ? 2 : 3;
    if (main > lastMain || expansion > 2)
        return loops;
    for (int k = 1; k <= 2 * (4 - main); ++k)
        loops << k;
    for (int k = 9; k < 9 + 8 * (2 - expansion); ++k)
        loops << k;
    return loops;
}

// What one device holds and uses, numbered from 1 as its events name them.
struct HeldObjects
{
    explicit HeldObjects(const deviceConfiguration &device)
    {
        const QList<int> laidOut = LaidOutLoops(device);
        for (int k : laidOut)
            if (device.GetZones()->at(k - 1).GetType() != 0)
                names["Шлейф"] << k;
        for (int a = 0; a < deviceConfiguration::ZoneCount(device.GetType()); ++a)
            if (device.GetAreas()->Exists(quint16(a)))
                names["Зона"] << a + 1;
        for (int r = 0; r < deviceConfiguration::RelayCount(device.GetType()); ++r)
            if (device.GetRelays()->at(r).GetType() != 0)
                names["Реле"] << r + 1;
        if (deviceConfiguration::DeviceKind(device.GetType()) != ZoneSettings::KindSecurity)
            for (int d = 0; d < deviceConfiguration::dirCount; ++d)
                if (device.GetDirs()->at(d).GetMode() != DirSettings::ModeNone)
                    names["Направление"] << d + 1;
    }

    QHash<QString, QList<int>> names;
};

// One device as the emulator holds it, decoded with the program's own decoders.
deviceConfiguration Held(const EmulatedDevice &device, int slot = -1)
{
    deviceConfiguration held = HeldDevice(device, slot);
    held.ParseZoneTypes(device.blocks.value({BlockItem::loopTypes, slot}));
    return held;
}

// The objects a text names that the device does not hold: a panel's own, or on a console the
// devices and panels of its address table and what each device holds.
QStringList Strangers(const QString &text, const EmulatedDevice &device)
{
    static const QRegularExpression named("(Шлейф|Зона|Реле|Направление|Прибор|ПИУ-Базовая|ПИУ-Автоматика) (\\d+)");
    QStringList strangers;
    std::optional<HeldObjects> held;
    if (!deviceConfiguration::IsConsole(device.type))
        held.emplace(Held(device));
    const systemConfiguration installation = EmulatorInstallation::Console();
    for (auto match = named.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch name = match.next();
        const QString word = name.captured(1);
        const int number = name.captured(2).toInt();
        bool known = false;
        if (word == "Прибор") {
            known = installation.HasDevice(quint16(number - 1));
            if (known)
                held.emplace(Held(device, number - 1));
        } else if (word.startsWith("ПИУ")) {
            known = installation.HasPiu(quint16(word == "ПИУ-Базовая" ? number - 1 : systemConfiguration::basePiuCount + number - 1));
        } else {
            known = held && held->names.value(word).contains(number);
        }
        if (!known)
            strangers << name.captured(0);
    }
    return strangers;
}

QByteArray Word(quint16 value)
{
    QByteArray bytes;
    ByteWriter(bytes).U16(value);
    return bytes;
}

// What the engine hands on of events and of the console it monitors.
struct EventReports : QObject
{
    explicit EventReports(EngineInThread &run)
    {
        qRegisterMetaType<deviceConfiguration::Type>();
        connect(run.engine, &SerialPortK70::MonitoringPartRecieved, this, [this](const QByteArray &data, ushort, ushort) {
            parts << data;
            arrivals << Arrival{false, parts.size() - 1};
        });
        connect(run.engine, &SerialPortK70::VpuStateRecieved, this, [this](const QByteArray &data, deviceConfiguration::Type) {
            states << data;
            arrivals << Arrival{true, states.size() - 1};
        });
        connect(run.engine, &SerialPortK70::VpuMonitoringState, this, [this](bool state) { monitoring << state; });
        connect(run.engine, &SerialPortK70::VpuAnswerRecieved, this, [this](const QByteArray &data) { answers << data; });
    }

    QList<Event> All(int headerSize) const
    {
        QList<Event> events;
        for (const QByteArray &part : parts)
            events << Events(part, headerSize);
        return events;
    }

    QList<QByteArray> parts;
    QList<bool> monitoring;
    QList<QByteArray> answers;
    QList<QByteArray> states;
    // States and parts in the order they came: a monitoring poll's state comes before its events.
    struct Arrival
    {
        bool state;
        int index;
    };
    QList<Arrival> arrivals;
};

// A console state as the status line reads it: each counter by its caption.
QHash<QString, int> Counters(const QByteArray &state)
{
    QHash<QString, int> counters;
    for (const StateSummary::ConsoleLine &line : StateSummary::ConsoleLines(deviceConfiguration::FireConsole, &state))
        counters.insert(line.caption.trimmed().chopped(1), line.value);
    return counters;
}

// The console's states that follow one of its events, each with where the last event it follows
// stands in the story; states that come before any event are left out.
QList<QPair<QHash<QString, int>, int>> StatesInStory(const EventReports &events, int headerSize, const EventStory &story)
{
    QList<QPair<QHash<QString, int>, int>> states;
    int last = -1;
    for (int i = 0; i < events.arrivals.size(); ++i) {
        const EventReports::Arrival &arrival = events.arrivals[i];
        if (!arrival.state)
            continue;
        if (i + 1 < events.arrivals.size() && !events.arrivals[i + 1].state) {
            const QList<Event> part = Events(events.parts[events.arrivals[i + 1].index], headerSize);
            if (!part.isEmpty())
                last = story.IndexOf(part.last().event);
        }
        if (last >= 0)
            states << qMakePair(Counters(events.states[arrival.index]), last);
    }
    return states;
}

}

// The emulated devices as a program of their own, started as scripts/emulator.sh starts it: found
// by the engine's bus scan, their journals growing, the console monitoring through the program once
// released; stopped by its pid with the port left free.
class tst_EmulatorProgram : public QObject
{
    Q_OBJECT

    static constexpr int startMs = 10000;
    static constexpr int scanMs = 15000;
    static constexpr int eventsMs = 30000;
    // Replies to the console's polls before one is taken in time, and its polls watched for the
    // acknowledgement of one reply: a few of each, as a loaded machine may delay one.
    static constexpr int replyAttempts = 5;
    static constexpr int pollsWatched = 3;

    QProcess emulator;
    quint16 port = 0;

    void Open(EngineInThread &run)
    {
        run.Call([&run, this] { run.engine->LaunchExchange(emulatorAddress, programAddress, port); });
    }

    void Scan(EngineInThread &run)
    {
        Open(run);
        run.Call([&run] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::ScanPort, 0);
    }

private slots:
    void initTestCase()
    {
        emulator.start(DEVICE_EMULATOR, {"--address", emulatorAddress, "--port", "0", "--event-pace-ms", QString::number(eventPaceMs)});
        QVERIFY(emulator.waitForStarted(startMs));
        const QRegularExpression listening("listening on 127\\.0\\.0\\.2:(\\d+)");
        QString output;
        QVERIFY(QTest::qWaitFor([&] {
            output += QString::fromUtf8(emulator.readAllStandardOutput());
            return listening.match(output).hasMatch();
        }, startMs));
        port = quint16(listening.match(output).captured(1).toUInt());
        QVERIFY(port != 0);
        QVERIFY2(output.contains("password of all four: "), qPrintable(output));
    }

    void busScanFindsTheConsoleAndThePanels()
    {
        EngineInThread run;
        EngineReports reports(run.engine);
        Scan(run);
        for (const char* line : {"found 0", "found 3", "found 4", "found 5"})
            QTRY_VERIFY2_WITH_TIMEOUT(reports.presence.contains(line), line, scanMs);
    }

    // Released as the monitoring page releases it, the console polls the program, acknowledges its
    // command and hands on its new events; the answers of every panel on its line, the K35 outside
    // its table included, reach the program too, and the program's next scan takes the bus back.
    void consoleMonitorsThroughTheProgram()
    {
        EngineInThread run;
        EngineReports reports(run.engine);
        EventReports events(run);
        Open(run);
        run.Call([&run] { run.engine->ForceDiableVPU(); });
        run.StartTask(SerialPortK70::UnlockVpu, consoleAddress);
        QTRY_VERIFY_WITH_TIMEOUT(!run.answers.isEmpty(), scanMs);
        run.Call([&run] {
            run.engine->ChangeConnectedAddr(monitoringAddress);
            run.engine->ChangeConnectedType(deviceConfiguration::FireConsole);
        });
        run.StartTask(SerialPortK70::MonitorVpu, consoleAddress);

        QTRY_VERIFY_WITH_TIMEOUT(events.monitoring.contains(true), scanMs);
        // Heard only while the console holds the bus: the engine itself has polled nobody.
        for (const char* line : {"found 0", "found 3", "found 4", "found 5"})
            QTRY_VERIFY2_WITH_TIMEOUT(reports.presence.contains(line), line, scanMs);
        QTRY_VERIFY_WITH_TIMEOUT(events.All(fillerSize).size() >= eventsWanted, eventsMs);
        for (const QByteArray &part : events.parts)
            QCOMPARE(part.left(fillerSize), QByteArray(fillerSize, '\x30'));
        const EventStory story = Installation().At(consoleAddress).story;
        CheckInOrderAndNow(events.All(fillerSize), story);
        if (QTest::currentTestFailed())
            return;

        // Its state counts the devices and panels of its address table, the fire from the fire to the
        // reset and the direction launched meanwhile.
        const auto firstOf = [&story](quint16 code) {
            return int(std::find_if(story.Events().begin(), story.Events().end(), [code](const StoryEvent &event) { return event.code == code; })
                       - story.Events().begin());
        };
        const int fire = firstOf(DeviceEvents::zoneFire);
        const int launch = firstOf(DeviceEvents::dirLaunched);
        const int reset = firstOf(DeviceEvents::stateReset);
        QVERIFY(fire < launch && launch < reset && reset < story.Events().size());
        const auto inFire = [fire, reset](int at) { return fire <= at && at < reset; };
        const auto fireHeard = [&] {
            const auto states = StatesInStory(events, fillerSize, story);
            return std::any_of(states.begin(), states.end(), [&](const auto &state) { return inFire(state.second); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(fireHeard(), eventsMs);
        const systemConfiguration table = EmulatorInstallation::Console();
        int panels = 0;
        for (quint16 slot = 0; slot < systemConfiguration::piuSlots; ++slot)
            panels += table.HasPiu(slot);
        const int devices = EmulatorInstallation::consoleDevices.size();
        bool allHeard = false;
        for (const auto &[counters, at] : StatesInStory(events, fillerSize, story)) {
            const QString where = QString("after event %1 of the story: Пуск %2, Пожар %3, devices %4 of %5, panels %6 of %7")
                                      .arg(at).arg(counters["Пуск"]).arg(counters["Пожар"])
                                      .arg(counters["Подключено приборов"]).arg(counters["Приборов сконфигурировано"])
                                      .arg(counters["Подключено ПИУ"]).arg(counters["ПИУ сконфигурировано"]);
            QVERIFY2(counters["Приборов сконфигурировано"] == devices && counters["ПИУ сконфигурировано"] == panels
                         && counters["Подключено приборов"] <= devices && counters["Подключено ПИУ"] <= panels,
                     qPrintable(where));
            QVERIFY2(counters["Пожар"] == int(inFire(at)) && counters["Пуск"] == int(launch <= at && at < reset), qPrintable(where));
            allHeard = allHeard || (counters["Подключено приборов"] == devices && counters["Подключено ПИУ"] == panels);
        }
        QVERIFY(allHeard);

        run.Call([&run] { run.engine->VpuDirToManualReq(true); });
        QTRY_VERIFY_WITH_TIMEOUT(events.answers.contains(Word(dirToManualBit)), scanMs);

        // Monitoring off, as the main window does it: the scan polls the console, which answers.
        const int infosBefore = reports.infos.size();
        Scan(run);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(reports.infos.begin() + infosBefore, reports.infos.end(),
                                             [](const EngineReports::Info &info) { return info.address == consoleAddress; }),
                                 scanMs);
        QVERIFY(!reports.presence.join(' ').contains("lost"));
    }

    // The console's state after each event of its story, as the status line reads it: what its
    // journal records as a fault (a device's or a panel's link lost, a device's mains lost, its
    // own housing opened) and a broken loop count in "Неисправность" until they end, a lost link
    // also less in the connected count; what is no fault counts elsewhere.
    void consoleStateCountsItsFaults_data()
    {
        QTest::addColumn<quint16>("code");
        QTest::addColumn<QString>("rises");
        QTest::addColumn<QString>("falls");
        const QString faults = "Неисправность";
        QTest::newRow("device link lost") << quint16(DeviceEvents::deviceLinkLost) << faults << "Подключено приборов";
        QTest::newRow("panel link lost") << quint16(DeviceEvents::panelLinkLost) << faults << "Подключено ПИУ";
        QTest::newRow("own housing opened") << quint16(DeviceEvents::housing) << faults << QString();
        QTest::newRow("device mains lost") << quint16(DeviceEvents::mains) << faults << QString();
        QTest::newRow("loop broken") << quint16(DeviceEvents::loopBreak) << faults << QString();
        QTest::newRow("loop switched off") << quint16(DeviceEvents::loopOff) << "Отключение" << QString();
        QTest::newRow("zone in attention") << quint16(DeviceEvents::zoneAttention) << "Внимание" << QString();
    }

    void consoleStateCountsItsFaults()
    {
        QFETCH(quint16, code);
        QFETCH(QString, rises);
        QFETCH(QString, falls);
        const EventStory story = Installation().At(consoleAddress).story;
        const ConsoleState state(EmulatorInstallation::Console(), story);
        const auto &events = story.Events();
        const int at = int(std::find_if(events.begin(), events.end(), [code](const StoryEvent &event) { return event.code == code; })
                           - events.begin());
        QVERIFY(at + 1 < events.size());
        // Readable where they differ, as QCOMPARE would not print the captions.
        const auto same = [](const QHash<QString, int> &got, const QHash<QString, int> &expected) {
            QStringList differences;
            for (auto counter = expected.begin(); counter != expected.end(); ++counter)
                if (got.value(counter.key()) != counter.value())
                    differences << QString("%1 %2, expected %3").arg(counter.key()).arg(got.value(counter.key())).arg(counter.value());
            return differences.join("; ");
        };
        QHash<QString, int> expected = Counters(state.After(quint64(at)));
        const QHash<QString, int> before = expected;
        ++expected[rises];
        if (!falls.isEmpty())
            --expected[falls];
        const QString raised = same(Counters(state.After(quint64(at + 1))), expected);
        QVERIFY2(raised.isEmpty(), qPrintable(raised));
        // The story ends each at once.
        const QString ended = same(Counters(state.After(quint64(at + 2))), before);
        QVERIFY2(ended.isEmpty(), qPrintable(ended));
    }

    // Every event the console's journal shows as a fault moves the state's fault counter.
    void everyFaultOfTheJournalCountsInTheState()
    {
        const EventStory story = Installation().At(consoleAddress).story;
        const ConsoleState state(EmulatorInstallation::Console(), story);
        for (int at = 0; at < story.Events().size(); ++at) {
            const StoryEvent event = story.Events().at(at);
            if (JournalMessages::KindText(JournalRecordList::GetKind(event.code)) != "Неисправность")
                continue;
            const QString text = JournalMessages::Message(event.code, EmulatorInstallation::consoleType, event.parameter);
            QVERIFY2(Counters(state.After(quint64(at + 1)))["Неисправность"] != Counters(state.After(quint64(at)))["Неисправность"],
                     qPrintable(QString("event %1: %2").arg(at).arg(text)));
        }
    }

    void journalWatching_data()
    {
        QTest::addColumn<quint16>("address");
        QTest::addColumn<int>("headerSize");
        QTest::newRow("fire panel") << firePanelAddress << 4;
        QTest::newRow("small fire panel") << smallFirePanelAddress << 4;
        QTest::newRow("K35, 32-bit positions") << k35Address << 6;
    }

    // The connected panel's journal is watched while the bus is scanned: its new events arrive.
    void journalWatching()
    {
        QFETCH(quint16, address);
        QFETCH(int, headerSize);
        EngineInThread run;
        EngineReports reports(run.engine);
        EventReports events(run);
        Scan(run);
        QTRY_VERIFY_WITH_TIMEOUT(reports.presence.contains(QString("found %1").arg(address)), scanMs);
        run.Call([&run, address] {
            run.engine->ChangeConfig(SerialPortK70::ConfigStruct(), address);
            run.engine->ChangeConnectedAddr(address);
            run.engine->MonitoringState(address, true);
        });
        QTRY_VERIFY_WITH_TIMEOUT(events.All(headerSize).size() >= eventsWanted, eventsMs);
        CheckInOrderAndNow(events.All(headerSize), Installation().At(address).story);
    }

    // Every event the journals hold and add reads as the device's own, about what it holds.
    void everyEventReadsAsTheDevicesOwn()
    {
        const Installation installation(journalRecords);
        for (const EmulatorInstallation::Device &device : installation.devices) {
            const EmulatedJournal &journal = device.device->journal;
            QCOMPARE(int(journal.Count()), journalRecords);
            CheckInOrder(Events(journal.Newest(journalRecords), 0), device.story);
            for (const StoryEvent &event : device.story.Events()) {
                const QString text = JournalMessages::Message(event.code, device.device->type, event.parameter);
                const QString where = QString("device %1, code %2, parameter %3: %4")
                                          .arg(device.device->address).arg(event.code).arg(event.parameter).arg(text);
                QVERIFY2(text != unknownMessage, qPrintable(where));
                const QStringList strangers = Strangers(text, *device.device);
                QVERIFY2(strangers.isEmpty(), qPrintable(where + ": " + strangers.join(", ")));
            }
        }
    }

    // Each device, the console's included, on a board its type lists, its loops laid out and in
    // use in more than one mode, zones with members, relays and directions in use.
    void everyDeviceIsConfigured()
    {
        const Installation installation;
        QList<QPair<QString, deviceConfiguration>> devices;
        for (quint16 address : {firePanelAddress, smallFirePanelAddress, k35Address})
            devices << qMakePair(QString("device %1").arg(address), Held(*installation.At(address).device));
        const EmulatedDevice &console = *installation.At(consoleAddress).device;
        const systemConfiguration table = EmulatorInstallation::Console();
        for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
            if (table.HasDevice(slot))
                devices << qMakePair(QString("console's device %1").arg(slot + 1), Held(console, slot));
        QCOMPARE(devices.size(), 5);
        // The console's indication panels show what its devices hold and launch their directions.
        const QStringList lineWords{QString(), "Шлейф", "Реле", "Направление", "Зона"};
        int lines = 0;
        for (quint16 slot = 0; slot < systemConfiguration::piuSlots; ++slot) {
            if (!table.HasPiu(slot))
                continue;
            const PiuSettings &panel = *table.GetPiu(slot);
            for (quint16 i = 0; i < PiuSettings::lineCount; ++i) {
                const PiuSettings::LineEntry line = panel.GetLine(i);
                if (line.type == 0)
                    continue;
                ++lines;
                QVERIFY2(line.type < lineWords.size() && table.HasDevice(quint16(line.device - 1))
                             && HeldObjects(Held(console, line.device - 1)).names.value(lineWords.value(line.type)).contains(line.number),
                         qPrintable(QString("panel %1, line %2").arg(slot + 1).arg(i + 1)));
            }
            for (quint16 i = 0; i < PiuSettings::autLineCount; ++i) {
                const quint16 line = panel.GetAutLine(i);
                if (line == 0)
                    continue;
                ++lines;
                const int device = line & 0xFF;
                QVERIFY2(table.HasDevice(quint16(device - 1))
                             && HeldObjects(Held(console, device - 1)).names.value("Направление").contains(line >> 8),
                         qPrintable(QString("panel %1, automatic line %2").arg(slot + 1).arg(i + 1)));
            }
        }
        QVERIFY(lines > 10);
        for (const auto &[name, device] : devices) {
            const QList<int> laidOut = LaidOutLoops(device);
            QVERIFY2(!laidOut.isEmpty(), qPrintable(name));
            QSet<int> modes;
            int inUse = 0;
            // The K35's last two loops are its own tamper and confirmation button, on no board.
            const int boardLoops = device.GetType() == deviceConfiguration::K35Panel ? 12 : deviceConfiguration::loopCount;
            for (int k = 1; k <= boardLoops; ++k) {
                const ZoneSettings &loop = device.GetZones()->at(k - 1);
                if (loop.GetType() == 0)
                    continue;
                QVERIFY2(laidOut.contains(k), qPrintable(QString("%1: loop %2 off the board").arg(name).arg(k)));
                modes << loop.GetMode();
                ++inUse;
            }
            QVERIFY2(inUse * 2 > laidOut.size() && modes.size() > 1, qPrintable(name));
            const HeldObjects held(device);
            QVERIFY2(held.names.value("Зона").size() >= 2, qPrintable(name));
            QVERIFY2(!held.names.value("Реле").isEmpty(), qPrintable(name));
            if (deviceConfiguration::DeviceKind(device.GetType()) != ZoneSettings::KindSecurity)
                QVERIFY2(!held.names.value("Направление").isEmpty(), qPrintable(name));
        }
    }

    // The console's address table names only fire panels that answer on its line, each holding what
    // the console holds for it: a user who compares "Адресация" with the scan sees one installation.
    void consoleHoldsThePanelsOnItsLine()
    {
        const Installation installation;
        const EmulatedDevice &console = *installation.At(consoleAddress).device;
        const systemConfiguration table = EmulatorInstallation::Console();
        QList<quint16> held;
        for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
            if (!table.HasDevice(slot))
                continue;
            const quint16 address = slot + 1;
            held << address;
            const EmulatorInstallation::Device *panel = installation.Find(address);
            QVERIFY2(panel, qPrintable(QString("device %1 answers nowhere").arg(address)));
            QCOMPARE(panel->device->type, quint16(deviceConfiguration::FirePanel));
            const deviceConfiguration own = Held(*panel->device);
            const deviceConfiguration asHeld = Held(console, slot);
            QCOMPARE(asHeld.GetMainBoardRealiz(), own.GetMainBoardRealiz());
            QCOMPARE(asHeld.GetExpBoardRealiz(), own.GetExpBoardRealiz());
            for (int k = 0; k < deviceConfiguration::loopCount; ++k) {
                const ZoneSettings &ownLoop = own.GetZones()->at(k);
                const ZoneSettings &heldLoop = asHeld.GetZones()->at(k);
                QVERIFY2(heldLoop.GetType() == ownLoop.GetType() && heldLoop.GetMode() == ownLoop.GetMode(),
                         qPrintable(QString("device %1, loop %2").arg(address).arg(k + 1)));
            }
            QCOMPARE(HeldObjects(asHeld).names, HeldObjects(own).names);
        }
        QCOMPARE(held, EmulatorInstallation::consoleDevices);
        QVERIFY(!held.contains(k35Address));
    }

    // Playing the program's part itself, the test releases the console: a reply that carries the
    // manual command with a counter other than the poll's is not acknowledged; the poll's own is.
    void consoleTakesOnlyTheReplyToItsPoll()
    {
        QUdpSocket program;
        QVERIFY(program.bind(QHostAddress(programAddress), 0));
        QRandomGenerator random(61);
        const auto send = [&](quint16 address, quint32 counter, quint16 command, const QList<EmulatorItem> &items) {
            EmulatorFrame frame;
            frame.address = address;
            frame.counter = counter;
            frame.command = command;
            frame.items = items;
            program.writeDatagram(frame.Build(random), QHostAddress(emulatorAddress), port);
        };
        QByteArray stream;
        // The console's polls of the program since the last look, in order, the devices' answers it
        // overhears left aside; one at least, unless none comes.
        const auto newPolls = [&] {
            QList<EmulatorFrame> polls;
            const auto arrived = [&] {
                while (program.hasPendingDatagrams())
                    stream += program.receiveDatagram().data();
                for (const QByteArray &bytes : EmulatorFrame::Cut(stream)) {
                    EmulatorFrame frame;
                    if (EmulatorFrame::Parse(bytes, frame) && frame.address == 0 && ByteReader(frame.Item(2)).U16At(0) == 0)
                        polls << frame;
                }
                return !polls.isEmpty();
            };
            return QTest::qWaitFor(arrived, scanMs) ? polls : QList<EmulatorFrame>();
        };
        // A reply counts only while it answers the console's last poll, and on a loaded machine it
        // may come after the next one: the test answers the latest poll it has seen, and again where
        // that came too late.
        const QByteArray connected = Word(monitoringAddress);
        send(consoleAddress, 1, 27, {{2, Word(0)}, {24, QByteArray("\x01\x00", 2)}});
        QList<EmulatorFrame> polls = newPolls();
        QVERIFY(!polls.isEmpty() && polls.first().command == EmulatedConsole::presenceCommand);
        for (int attempt = 0; attempt < replyAttempts && polls.last().command == EmulatedConsole::presenceCommand; ++attempt) {
            send(consoleAddress, polls.last().counter, polls.last().command, {{2, connected}, {11, Word(1)}});
            polls = newPolls();
            QVERIFY(!polls.isEmpty());
        }
        QCOMPARE(polls.last().command, EmulatedConsole::monitoringCommand);

        // Replies to the latest poll with the manual command, the counter moved by the offset;
        // whether one of the console's next polls acknowledges it.
        const auto acknowledges = [&](qint64 counterOffset) {
            const EmulatorFrame asked = polls.last();
            send(consoleAddress, quint32(asked.counter + counterOffset), asked.command, {{2, connected}, {24, Word(dirToManualBit)}});
            for (int seen = 0; seen < pollsWatched; seen += polls.size()) {
                polls = newPolls();
                if (polls.isEmpty())
                    return false;
                for (const EmulatorFrame &poll : polls)
                    if (poll.Item(12) == Word(dirToManualBit))
                        return true;
            }
            return false;
        };
        QVERIFY(!acknowledges(7));
        bool acknowledged = false;
        for (int attempt = 0; attempt < replyAttempts && !acknowledged && !polls.isEmpty(); ++attempt)
            acknowledged = acknowledges(0);
        QVERIFY(acknowledged);
        // A request of the program's own hands the bus back.
        send(firePanelAddress, 2, EmulatedConsole::presenceCommand, {{2, Word(0)}});
    }

    // The console's configuration read as the program reads it: its key page shows its own key table,
    // which holds the keys its installer enrolled with their reset and sound-off functions.
    void consoleHoldsItsKeys()
    {
        qRegisterMetaType<ScenarioSnapshot>("ScenarioSnapshot");
        EngineInThread run;
        ScenarioDriver driver(run.engine);
        Open(run);
        run.Call([&run] { run.engine->ForceDiableVPU(); });
        Scenario job;
        job.SetPassword(QString::fromLatin1(BuildSettings::defaultPassword));
        job.Build(EmulatorInstallation::consoleType, EmulatorInstallation::consoleVersion, 0);
        job.SetAddress(consoleAddress);
        QSignalSpy finished(&driver, &ScenarioDriver::Finished);
        driver.Hand(job);
        run.StartTask(SerialPortK70::ReadConfiguration, consoleAddress);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), eventsMs);
        QCOMPARE(driver.outcome, int(Scenario::ScenarioComplete));

        const KeySettings &keys = *driver.scenario.GetKeySettings();
        const QList<EmulatorInstallation::ConsoleKey> &enrolled = EmulatorInstallation::consoleKeys;
        QVERIFY(!enrolled.isEmpty());
        for (quint16 row = 0; row < KeySettings::maxOwnerKeys; ++row) {
            const QString where = QString("row %1: %2").arg(row + 1).arg(keys.KeyTableText(row));
            QVERIFY2(KeySettings::IsKey(keys.GetKeyTableItem(row)) == (row < enrolled.size()), qPrintable(where));
            if (row < enrolled.size())
                QVERIFY2(keys.GetKeyTableFlag(row, EmulatorInstallation::resetFunctionBit) == enrolled[row].reset
                             && keys.GetKeyTableFlag(row, EmulatorInstallation::soundOffBit) == enrolled[row].soundOff,
                         qPrintable(where));
        }
    }

    void stopsCleanlyByItsPid()
    {
        QCOMPARE(::kill(pid_t(emulator.processId()), SIGTERM), 0);
        QVERIFY(emulator.waitForFinished(startMs));
        QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
        QCOMPARE(emulator.exitCode(), 0);
        QUdpSocket socket;
        QVERIFY(socket.bind(QHostAddress(emulatorAddress), port, QUdpSocket::DontShareAddress));
    }

    void refusesWrongOptions_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("port out of range") << QStringList{"--port", "70000"};
        QTest::newRow("not a loopback address") << QStringList{"--address", "192.0.2.1"};
        QTest::newRow("not an address") << QStringList{"--address", "localhost.example"};
        QTest::newRow("negative pace") << QStringList{"--event-pace-ms", "-1"};
    }

    void refusesWrongOptions()
    {
        QFETCH(QStringList, options);
        QProcess wrong;
        wrong.start(DEVICE_EMULATOR, options);
        QVERIFY(wrong.waitForFinished(startMs));
        QCOMPARE(wrong.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_EmulatorProgram)
#include "tst_EmulatorProgram.moc"
