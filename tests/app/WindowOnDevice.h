#pragma once

#include "WindowFixture.h"

#include "DeviceContent.h"
#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"
#include "ScenarioExchange.h"

#include "app/Program.h"
#include "editors/addrZoneWidget.h"
#include "editors/keyLineWidget.h"
#include "journal/journalWidget.h"
#include "service/serviceWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include <functional>
#include <memory>

#include "editors/ipLineWidget.h"

// The window with the engine joined by queued connections as the program joins them, on emulated
// devices. By default both run in the test thread on a manual clock over an in-process pair, taken
// for UDP or, with serial, for a serial port: the fixture's waits pass at once and to the
// millisecond, the status line's countdowns and request time-out and the pages' timers included.
// QTRY_* and qWait still work there: while the test thread waits in its event loop, the clock
// follows real time. With realLinks the engine runs in its worker thread on the real clock over UDP
// on 127.0.0.1 or a pseudo-terminal, for what only real sockets show.
struct WindowOnDevice
{
    static constexpr int scanWaitMs = 5000;
    static constexpr int scenarioWaitMs = 30000;

    explicit WindowOnDevice(bool serial = false, bool realLinks = false);

    // The devices answer over UDP and, for a serial link, over a pseudo-terminal, whose name it gives;
    // on the pair the serial port's name only stands in the window's list.
    static QString StartEmulator(DeviceEmulator& emulator, bool serial, bool realLinks);

    static PortLists Lists(const QString& port, quint16 devicePort);

    // The window's requests to open a link open the pair instead, and the status line and the pages
    // keep time on the engine's clock, which follows real time whenever the test waits in the event
    // loop.
    void UsePair();

    EmulatedDevice& AddDevice(quint16 address, int type, int version)
    {
        return AddTestDevice(emulator, address, type, version);
    }

    // A fire panel that holds a whole configuration.
    EmulatedDevice& AddFilledPanel(quint16 address);

    // A fire console of two devices, three panels and three rules.
    EmulatedDevice& AddSmallConsole(quint16 address, int version);

    statusLineWidget* StatusLine() { return f.window.findChild<statusLineWidget*>("statusLine"); }

    // Opens the link and scans at once, without listening for a console first.
    void Open(const char* button = "ethSearchButton");

    bool Found(quint16 address, int ms = scanWaitMs);

    void UsePassword(const QString& password);

    // What the status line asks for when the row's button is pressed.
    void Press(const char* slot, quint16 address);

    // The request the status line raises for the next press of a row's button.
    statusLineWidget::RequestType NextPress(const char* slot, quint16 address);

    MessageBox* WaitForBox(const QString& header, int ms = scenarioWaitMs);

    // Connects to a found device with the status line's password and takes what was read.
    bool ConnectTo(quint16 address);

    // A device of the type holding the content, off guard (a security device is written only once it
    // has said so), found on the link opened and connected; a fatal error when it does not connect.
    EmulatedDevice& ConnectHolding(quint16 address, int type, int version, const DeviceContent& content);

    // Connects again once the device is back from the restart that ends a write: until then a
    // connect is refused.
    // The device's settings as the window holds them, in the form the device keeps them.
    DeviceContent Content(int type, int version);

    // What the last read brought, before the pages bound to it had their say.
    DeviceContent ReadContent(int type, int version);

    // Lets time pass until the condition holds, at most ms; whether it holds.
    bool Within(int ms, const std::function<bool()>& condition) { return run.Within(ms, condition); }
    // Lets time pass: at once on the manual clock, waited out on the real one.
    void Pass(int ms) { run.Pass(ms); }

    // Brings the window and its devices back as a user does between two jobs: offline work ended, the
    // device read disconnected with its row's button, the link closed, and the emulated devices gone
    // with what they logged, so that the next case adds its own; then the window's own reset.
    void ResetAsUser();

    bool LinkOpen() const { return f.window.State().linkOpen; }
    int WorkMode() const { return f.window.Mode(); }
    quint16 ConnectedAddress() const { return f.window.ConnectedAddress(); }
    statusLineWidget::RequestType Pending() const { return f.window.PendingRequest(); }
    systemConfiguration& Configuration() { return f.window.Configuration(); }

    static constexpr int realTimeStepMs = 1;

    std::unique_ptr<ManualClock> clock;
    DeviceEmulator emulator;
    QString portName;
    EngineInThread run;
    WindowFixture f;
    QList<quint16> found;
    QTimer realTime;
};
