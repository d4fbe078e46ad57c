/*
 * Builds the polls of a console that is bus master and sends them through the emulator. Presence
 * and monitoring polls go to the program itself, while PollDevice lets the emulated devices answer
 * a poll that the program only overhears. Frame numbers all of them from one counter, and
 * CommandWord finds the program's reply in the emulator's log.
 */
#include "EmulatedConsole.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

namespace {

constexpr quint16 deviceAddressItem = 2;
constexpr quint16 infoScopeItem = 12;
constexpr quint16 answerWordItem = 12;
constexpr quint16 eventCountItem = 17;
constexpr quint16 eventsItem = 18;
constexpr quint16 stateItem = 24;
// The console polls the program at the bus master's own address.
constexpr quint16 programAddress = 0;

QByteArray Word(quint16 value)
{
    QByteArray bytes;
    ByteWriter(bytes).U16(value);
    return bytes;
}

}

void EmulatedConsole::PollPresence()
{
    Poll(presenceCommand, {});
}

void EmulatedConsole::PollMonitoring(std::optional<quint16> answerWord, const QByteArray &events, std::optional<int> count)
{
    QList<EmulatorItem> items{{stateItem, state}};
    if (answerWord)
        items << EmulatorItem{answerWordItem, Word(*answerWord)};
    // Without a count the records are counted: 24 bytes claim 3 events. A given count may
    // contradict them, and is sent even with no events.
    if (!events.isEmpty() || count)
        items << EmulatorItem{eventCountItem, Word(quint16(count.value_or(events.size() / EmulatedJournal::recordSize)))} << EmulatorItem{eventsItem, events};
    Poll(monitoringCommand, items);
}

// Searches from the newest entry back, so the first match is the latest reply. Clearing the
// emulator's log brings back 0.
quint16 EmulatedConsole::CommandWord() const
{
    const QList<DeviceEmulator::Request> &log = emulator.Log();
    for (auto request = log.crbegin(); request != log.crend(); ++request)
        if (request->frame.command == monitoringCommand && request->frame.HasItem(stateItem))
            return ByteReader(request->frame.Item(stateItem)).U16();
    return 0;
}

void EmulatedConsole::PollDevice(quint16 address)
{
    emulator.Overhear(Frame(address, presenceCommand, {{infoScopeItem, Word(0)}}));
}

void EmulatedConsole::Poll(quint16 command, const QList<EmulatorItem> &items)
{
    emulator.SendToProgram(Frame(programAddress, command, items));
}

EmulatorFrame EmulatedConsole::Frame(quint16 address, quint16 command, const QList<EmulatorItem> &items)
{
    EmulatorFrame poll;
    poll.address = address;
    // Incremented before use: the first poll carries 1, and Counter() gives the number of the last
    // one sent.
    poll.counter = ++counter;
    poll.command = command;
    poll.items << EmulatorItem{deviceAddressItem, Word(0)} << items;
    return poll;
}
