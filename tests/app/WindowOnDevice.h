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

    explicit WindowOnDevice(bool serial = false, bool realLinks = false)
        : clock(realLinks ? nullptr : new ManualClock)
        , emulator(nullptr, clock ? static_cast<TimeSource&>(*clock) : TimeSource::Real())
        , portName(StartEmulator(emulator, serial, realLinks))
        , run(clock.get())
        , f(Lists(serial ? portName : QString("ttyNone"), emulator.UdpPort()), true)
    {
        Program::RegisterTypes();
        qRegisterMetaType<statusLineWidget::RequestType>();
        Program::Connect(&f.window, run.engine);
        QObject::connect(run.engine, &SerialPortK70::DeviceFound, &f.window, [this](ushort address) { found << address; });
        f.window.findChild<ipLineWidget*>("targetIpWidget")->SetIp(QByteArray::fromHex("7f000001"));
        if (clock)
            UsePair();
    }

    // The devices answer over UDP and, for a serial link, over a pseudo-terminal, whose name it gives;
    // on the pair the serial port's name only stands in the window's list.
    static QString StartEmulator(DeviceEmulator& emulator, bool serial, bool realLinks)
    {
        EmulatorCommands::Install(emulator);
        if (!realLinks)
            return serial ? QStringLiteral("ttyPair") : QString();
        emulator.ListenUdp();
        return serial ? emulator.OpenPty() : QString();
    }

    static PortLists Lists(const QString& port, quint16 devicePort)
    {
        PortLists lists = WindowFixture::Lists(port);
        lists.devicePort = devicePort;
        return lists;
    }

    // The window's requests to open a link open the pair instead, and the status line and the pages
    // keep time on the engine's clock, which follows real time whenever the test waits in the event
    // loop.
    void UsePair()
    {
        QObject::disconnect(&f.window, SIGNAL(RequestStartExchange(QString)), run.engine, SLOT(LaunchExchange(QString)));
        QObject::disconnect(&f.window, SIGNAL(RequestStartExchange(QString, QString, uint)), run.engine,
                            SLOT(LaunchExchange(QString, QString, uint)));
        QObject::connect(
            &f.window, qOverload<QString>(&MainWindow::RequestStartExchange), run.engine,
            [this] { run.engine->LaunchExchange(emulator.OpenPair(false)); }, Qt::QueuedConnection);
        QObject::connect(
            &f.window, qOverload<QString, QString, uint>(&MainWindow::RequestStartExchange), run.engine,
            [this] { run.engine->LaunchExchange(emulator.OpenPair(true)); }, Qt::QueuedConnection);
        StatusLine()->UseClock(*clock);
        for (journalWidget* page : f.window.findChildren<journalWidget*>())
            page->UseClock(*clock);
        f.window.findChild<addrZoneWidget*>()->UseClock(*clock);
        f.window.findChild<keyLineWidget*>("keyLine")->UseClock(*clock);
        f.window.findChild<serviceWidget*>("serviceTable")->UseClock(*clock);
        realTime.setTimerType(Qt::PreciseTimer);
        realTime.callOnTimeout([this] { clock->Advance(realTimeStepMs); });
        realTime.start(realTimeStepMs);
    }

    EmulatedDevice& AddDevice(quint16 address, int type, int version)
    {
        return AddTestDevice(emulator, address, type, version);
    }

    // A fire panel that holds a whole configuration.
    EmulatedDevice& AddFilledPanel(quint16 address)
    {
        return ::AddFilledPanel(emulator, address);
    }

    // A fire console of two devices, three panels and three rules.
    EmulatedDevice& AddSmallConsole(quint16 address, int version)
    {
        EmulatedDevice& console = AddDevice(address, deviceConfiguration::FireConsole, version);
        DeviceContent::OfConsole(SmallConsole(deviceConfiguration::FireConsole), deviceConfiguration::FireConsole, version)
            .LoadInto(console);
        return console;
    }

    statusLineWidget* StatusLine() { return f.window.findChild<statusLineWidget*>("statusLine"); }

    // Opens the link and scans at once, without listening for a console first.
    void Open(const char* button = "ethSearchButton")
    {
        f.window.findChild<QPushButton*>(button)->click();
        QVERIFY(Within(scanWaitMs, [this] { return LinkOpen(); }));
        run.Call([engine = run.engine] { engine->ForceDiableVPU(); });
    }

    bool Found(quint16 address, int ms = scanWaitMs)
    {
        return Within(ms, [&] { return found.contains(address); });
    }

    void UsePassword(const QString& password)
    {
        StatusLine()->findChild<QCheckBox*>("autoPasswChBx")->setChecked(!password.isEmpty());
        StatusLine()->findChild<QLineEdit*>("passwordTxtBx")->setText(password);
    }

    // What the status line asks for when the row's button is pressed.
    void Press(const char* slot, quint16 address)
    {
        QMetaObject::invokeMethod(StatusLine(), slot, Q_ARG(int, address));
    }

    // The request the status line raises for the next press of a row's button.
    statusLineWidget::RequestType NextPress(const char* slot, quint16 address)
    {
        QSignalSpy requests(StatusLine(), &statusLineWidget::RequestToPort);
        Press(slot, address);
        return requests.isEmpty() ? statusLineWidget::NoRequest
                                  : requests.first().at(0).value<statusLineWidget::RequestType>();
    }

    MessageBox* WaitForBox(const QString& header, int ms = scenarioWaitMs)
    {
        return Within(ms, [&] { return WindowFixture::FindBox(header) != nullptr; }) ? WindowFixture::FindBox(header) : nullptr;
    }

    // Connects to a found device with the status line's password and takes what was read.
    bool ConnectTo(quint16 address)
    {
        UsePassword(devicePassword);
        Press("GetConnect", address);
        MessageBox* result = WaitForBox("Соединение установлено");
        if (!result)
            return false;
        WindowFixture::Accept(result);
        return WorkMode() == 2 && ConnectedAddress() == address;
    }

    // Connects again once the device is back from the restart that ends a write: until then a
    // connect is refused.
    // The device's settings as the window holds them, in the form the device keeps them.
    DeviceContent Content(int type, int version)
    {
        const systemConfiguration* configuration = &f.window.Configuration();
        if (deviceConfiguration::IsConsole(type))
            return DeviceContent::OfConsole(*configuration, type, version);
        return DeviceContent::OfPanel(*configuration->GetMainConfiguration(), *configuration->GetKeySettings(), type,
                                      version);
    }

    // What the last read brought, before the pages bound to it had their say.
    DeviceContent ReadContent(int type, int version) { return ::ReadContent(*f.window.State().scenario, type, version); }

    // Lets time pass until the condition holds, at most ms; whether it holds.
    bool Within(int ms, const std::function<bool()>& condition) { return run.Within(ms, condition); }
    // Lets time pass: at once on the manual clock, waited out on the real one.
    void Pass(int ms) { run.Pass(ms); }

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
