#pragma once

#include "DeviceEmulator.h"
#include "EmulatedJournal.h"

#include <optional>

// A remote console as bus master that monitors through the program: it polls the program with its
// presence poll and with its monitoring poll, which carries the console's state, its answer to the
// program's command word and its new events. The program's replies land in the emulator's log.
class EmulatedConsole
{
public:
    static constexpr quint16 presenceCommand = 2;
    static constexpr quint16 monitoringCommand = 33;
    static constexpr int stateSize = 18;

    explicit EmulatedConsole(DeviceEmulator &bus) : emulator(bus) {}

    void PollPresence();
    // answerWord: the commands carried out, as bits of the program's command word. count: the number
    // of events the poll claims, the records' own number when not given.
    void PollMonitoring(std::optional<quint16> answerWord = {}, const QByteArray &events = {}, std::optional<int> count = {});
    // The presence poll of a panel on the console's line, which the program overhears with its answer.
    void PollDevice(quint16 address);
    quint32 Counter() const { return counter; }
    // The command word of the program's last monitoring reply, 0 before one.
    quint16 CommandWord() const;

    // The console's state as the monitoring poll reports it.
    QByteArray state = QByteArray(stateSize, '\0');

private:
    void Poll(quint16 command, const QList<EmulatorItem> &items);
    EmulatorFrame Frame(quint16 address, quint16 command, const QList<EmulatorItem> &items);

    DeviceEmulator &emulator;
    quint32 counter = 0;
};
