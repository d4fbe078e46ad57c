#pragma once

#include "EmulatedConsole.h"

#include <QObject>

#include <functional>
#include <optional>

// An emulated console as it works its line once the program releases it (command 27 with item 24 =
// 1, 0): it takes the bus, polls the program for monitoring and the panels on its line in turn (its
// own devices and any other that shares the line), whose answers the program overhears, so that
// the program reports none lost; acknowledges the commands that the program's replies carry and
// hands on the events new in its journal, with its state once they have happened. Only a reply with
// the counter and command of its last poll of the program counts. The program's first request of
// its own ends its turn.
class ConsoleMaster : public QObject
{
public:
    static constexpr int defaultPollMs = 100;
    // A console hands on no more than this in one poll; the rest follows in the next ones.
    static constexpr int eventsPerPoll = 10;

    // The console's state record once its journal has written so many events.
    using StateAfter = std::function<QByteArray(quint64 written)>;

    // Without a state the record is all zeros.
    ConsoleMaster(DeviceEmulator &bus, EmulatedDevice &console, const QList<quint16> &panels, int pollMs = defaultPollMs,
                  StateAfter state = {});
    // The bus as it was: the console restarts on every command 27 again.
    ~ConsoleMaster() override;

    bool HasBus() const { return master; }

private:
    bool TakeFromProgram(const EmulatorFrame &frame);
    void TakeBus();
    void Schedule(int round);
    void Poll(int round);
    // The records added since the last ones handed on, oldest first, with the halves of their time
    // the other way round as a console sends them.
    QByteArray NewEvents();

    DeviceEmulator &bus;
    const DeviceEmulator::CommandHandler restart;
    EmulatedDevice &device;
    EmulatedConsole console;
    const QList<quint16> panels;
    const int pollMs;
    const StateAfter stateAfter;
    bool master = false;
    // Polls scheduled in a turn that has ended are dropped.
    int turn = 0;
    // The program has answered the presence poll that opens a turn.
    bool greeted = false;
    // The console's last poll of the program, which a reply must answer.
    struct AskedPoll
    {
        quint16 command = 0;
        quint32 counter = 0;
    } asked;
    std::optional<quint16> toAcknowledge;
    // Records of the journal's whole history handed on so far.
    quint64 handed = 0;
};
