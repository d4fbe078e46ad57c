#include "ConsoleMaster.h"

#include "model/ByteReader.h"

#include <algorithm>

namespace {

constexpr quint16 restartCommand = 27;
constexpr quint16 deviceAddressItem = 2;
constexpr quint16 selectorItem = 24;
const QByteArray releaseSelector("\x01\x00", 2);
constexpr int timeOffset = 2;
constexpr int timeHalfSize = 2;

bool IsRelease(const EmulatorFrame &frame)
{
    return frame.command == restartCommand && frame.Item(selectorItem) == releaseSelector;
}

// The program's requests name the bus master (0) in item 2; its replies to the console name the
// connected address there.
bool IsReply(const EmulatorFrame &frame)
{
    return frame.command == EmulatedConsole::monitoringCommand || ByteReader(frame.Item(deviceAddressItem)).U16At(0) != 0;
}

}

ConsoleMaster::ConsoleMaster(DeviceEmulator &bus, EmulatedDevice &console, const QList<quint16> &panels, int pollMs,
                             StateAfter state)
    : bus(bus), restart(bus.Handler(restartCommand)), device(console), console(bus), panels(panels), pollMs(pollMs),
      stateAfter(std::move(state))
{
    bus.SetHandler(restartCommand, [this](EmulatedDevice &target, const EmulatorFrame &request) {
        // The release is never answered: the console takes the bus instead of restarting.
        if (&target == &device && IsRelease(request)) {
            TakeBus();
            return DeviceEmulator::AnswerItems();
        }
        return restart ? restart(target, request) : DeviceEmulator::AnswerItems(QList<EmulatorItem>());
    });
    bus.SetFrameTaker([this](const EmulatorFrame &frame) { return TakeFromProgram(frame); });
}

ConsoleMaster::~ConsoleMaster()
{
    bus.SetHandler(restartCommand, restart);
    bus.SetFrameTaker({});
}

bool ConsoleMaster::TakeFromProgram(const EmulatorFrame &frame)
{
    if (!master)
        return false;
    // The program sends its release more than once before it takes to replying.
    if (IsRelease(frame))
        return true;
    if (!IsReply(frame)) {
        master = false;
        ++turn;
        return false;
    }
    // A reply counts only when it answers the console's last poll of the program: one that answers
    // another frame, or an earlier poll, is heard and left.
    if (frame.command != asked.command || frame.counter != asked.counter)
        return true;
    if (frame.command == EmulatedConsole::presenceCommand)
        greeted = true;
    if (frame.command == EmulatedConsole::monitoringCommand && frame.HasItem(selectorItem)) {
        // Carried out at once; each reply's commands are acknowledged once, so that a lost poll
        // cannot toggle them back.
        const quint16 word = ByteReader(frame.Item(selectorItem)).U16At(0);
        toAcknowledge = word != 0 ? std::optional<quint16>(word) : std::nullopt;
    }
    return true;
}

void ConsoleMaster::TakeBus()
{
    if (master)
        return;
    master = true;
    greeted = false;
    asked = {};
    toAcknowledge.reset();
    // Monitoring shows what happens from now on.
    handed = device.journal.Written();
    Schedule(0);
}

void ConsoleMaster::Schedule(int round)
{
    const int scheduledTurn = turn;
    bus.Clock().After(pollMs, this, [this, round, scheduledTurn] {
        if (master && turn == scheduledTurn)
            Poll(round);
    });
}

void ConsoleMaster::Poll(int round)
{
    // The program and each panel in turn; every other poll is the program's.
    if (round % 2 == 0 || panels.isEmpty()) {
        if (!greeted) {
            console.PollPresence();
            asked = {EmulatedConsole::presenceCommand, console.Counter()};
        } else {
            const QByteArray events = NewEvents();
            // The state tells what the events handed on so far have raised.
            if (stateAfter)
                console.state = stateAfter(handed);
            console.PollMonitoring(toAcknowledge, events);
            asked = {EmulatedConsole::monitoringCommand, console.Counter()};
            toAcknowledge.reset();
        }
    } else {
        console.PollDevice(panels.at((round / 2) % panels.size()));
    }
    Schedule(round + 1);
}

QByteArray ConsoleMaster::NewEvents()
{
    const EmulatedJournal &journal = device.journal;
    // What was overwritten before it was handed on is gone.
    handed = qMax(handed, journal.Written() - qMin<quint64>(journal.Written(), journal.Count()));
    const int pending = int(journal.Written() - handed);
    const int taken = qMin(pending, eventsPerPoll);
    QByteArray events = journal.Newest(pending).left(taken * EmulatedJournal::recordSize);
    for (int at = 0; at < events.size(); at += EmulatedJournal::recordSize) {
        char *time = events.data() + at + timeOffset;
        std::swap_ranges(time, time + timeHalfSize, time + timeHalfSize);
    }
    handed += quint64(taken);
    return events;
}
