/*
 * Joins a window, an engine and emulated devices, and works them as a user would. A press on a row
 * goes through the status line to the engine, the emulator answers, and the tests wait on a
 * condition or a box with a time limit. On the manual clock the engine, the emulator, the status
 * line and the pages share one time, which the waits move forward. Devices are added before the
 * link is opened and connected, and ResetAsUser takes everything back to a state where the next
 * case can add its own.
 */
#include "WindowOnDevice.h"

#include "FreshWindow.h"
#include "RoundTrip.h"

// Members are built in the order the header declares them, and each needs earlier ones: the
// emulator takes the clock, StartEmulator runs before Lists asks for the UDP port, and the
// engine's runner gets the same clock. With realLinks the clock stays null and UsePair is skipped.
// The fixture is told of the engine, so it does not take the scenarios itself.
WindowOnDevice::WindowOnDevice(bool serial, bool realLinks)
    : clock(realLinks ? nullptr : new ManualClock)
    , emulator(nullptr, clock ? static_cast<TimeSource&>(*clock) : TimeSource::Real())
    , portName(StartEmulator(emulator, serial, realLinks))
    , run(clock.get())
    , f(Lists(serial ? portName : QString("ttyNone"), emulator.UdpPort()), true)
{
    // Signal arguments that are queued or recorded by a spy need registered types, so this comes
    // before the connections.
    Program::RegisterTypes();
    qRegisterMetaType<statusLineWidget::RequestType>();
    Program::Connect(&f.window, run.engine);
    // With the window as context, the address is appended in the window's thread even when the
    // engine runs in another.
    QObject::connect(run.engine, &SerialPortK70::DeviceFound, &f.window, [this](ushort address) { found << address; });
    f.window.findChild<ipLineWidget*>("targetIpWidget")->SetIp(QByteArray::fromHex("7f000001"));
    if (clock)
        UsePair();
}

QString WindowOnDevice::StartEmulator(DeviceEmulator& emulator, bool serial, bool realLinks)
{
    EmulatorCommands::Install(emulator);
    if (!realLinks)
        return serial ? QStringLiteral("ttyPair") : QString();
    // UDP listens for a serial link too.
    emulator.ListenUdp();
    return serial ? emulator.OpenPty() : QString();
}

PortLists WindowOnDevice::Lists(const QString& port, quint16 devicePort)
{
    PortLists lists = WindowFixture::Lists(port);
    lists.devicePort = devicePort;
    return lists;
}

void WindowOnDevice::UsePair()
{
    // The program's own links go first, or a request would launch an exchange on the requested
    // port as well as on the pair.
    QObject::disconnect(&f.window, SIGNAL(RequestStartExchange(QString)), run.engine, SLOT(LaunchExchange(QString)));
    QObject::disconnect(&f.window, SIGNAL(RequestStartExchange(QString, QString, uint)), run.engine,
                        SLOT(LaunchExchange(QString, QString, uint)));
    // The port name the window sends is ignored. The call stays queued, so the exchange starts
    // only after the window's own handler has returned.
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
    // Each timeout moves the manual clock by 1 ms, and timeouts come only while an event loop
    // runs. The timer is declared last, so it is destroyed before the clock its callback uses.
    realTime.setTimerType(Qt::PreciseTimer);
    realTime.callOnTimeout([this] { clock->Advance(realTimeStepMs); });
    realTime.start(realTimeStepMs);
}

EmulatedDevice& WindowOnDevice::AddFilledPanel(quint16 address)
{
    // The leading colons pick the free function; without them the method would call itself.
    return ::AddFilledPanel(emulator, address);
}

EmulatedDevice& WindowOnDevice::AddSmallConsole(quint16 address, int version)
{
    EmulatedDevice& console = AddDevice(address, deviceConfiguration::FireConsole, version);
    DeviceContent::OfConsole(SmallConsole(deviceConfiguration::FireConsole), deviceConfiguration::FireConsole, version)
        .LoadInto(console);
    return console;
}

void WindowOnDevice::Open(const char* button)
{
    f.window.findChild<QPushButton*>(button)->click();
    // The engine is spoken to only once the window reports the link open, within 5000 ms.
    QVERIFY(Within(scanWaitMs, [this] { return LinkOpen(); }));
    run.Call([engine = run.engine] { engine->ForceDiableVPU(); });
}

bool WindowOnDevice::Found(quint16 address, int ms)
{
    // An address seen earlier counts at once, until ResetAsUser empties the list.
    return Within(ms, [&] { return found.contains(address); });
}

void WindowOnDevice::UsePassword(const QString& password)
{
    // An empty password also unticks the box.
    StatusLine()->findChild<QCheckBox*>("autoPasswChBx")->setChecked(!password.isEmpty());
    StatusLine()->findChild<QLineEdit*>("passwordTxtBx")->setText(password);
}

void WindowOnDevice::Press(const char* slot, quint16 address)
{
    // The slot is found by name at run time, so a misspelt one still compiles. The argument is
    // passed as int to match the slot's signature.
    QMetaObject::invokeMethod(StatusLine(), slot, Q_ARG(int, address));
}

statusLineWidget::RequestType WindowOnDevice::NextPress(const char* slot, quint16 address)
{
    // The spy has to exist before the press; it sees only requests raised while the press is
    // handled, and the first one counts.
    QSignalSpy requests(StatusLine(), &statusLineWidget::RequestToPort);
    Press(slot, address);
    return requests.isEmpty() ? statusLineWidget::NoRequest : requests.first().at(0).value<statusLineWidget::RequestType>();
}

MessageBox* WindowOnDevice::WaitForBox(const QString& header, int ms)
{
    // The wait tells only whether the box came, so it is looked up once more; null means the time
    // ran out.
    return Within(ms, [&] { return WindowFixture::FindBox(header) != nullptr; }) ? WindowFixture::FindBox(header) : nullptr;
}

bool WindowOnDevice::ConnectTo(quint16 address)
{
    UsePassword(devicePassword);
    Press("GetConnect", address);
    MessageBox* result = WaitForBox("Соединение установлено");
    if (!result)
        return false;
    WindowFixture::Accept(result);
    // Taking the result is not enough: the window must also report the mode and this very address.
    return WorkMode() == 2 && ConnectedAddress() == address;
}

EmulatedDevice& WindowOnDevice::ConnectHolding(quint16 address, int type, int version, const DeviceContent& content)
{
    EmulatedDevice& device = AddDevice(address, type, version);
    content.LoadInto(device);
    // The item is set before the link opens, so the first scan already brings it.
    device.presenceItems[RoundTrip::guardItem] = QByteArray(8, '\0');
    Open();
    if (!Found(address) || !ConnectTo(address))
        qFatal("the device did not connect");
    return device;
}

DeviceContent WindowOnDevice::Content(int type, int version)
{
    const systemConfiguration* configuration = &f.window.Configuration();
    // A console's content comes from the whole system configuration, another type's from the main
    // device's configuration and the key settings.
    if (deviceConfiguration::IsConsole(type))
        return DeviceContent::OfConsole(*configuration, type, version);
    return DeviceContent::OfPanel(*configuration->GetMainConfiguration(), *configuration->GetKeySettings(), type,
                                  version);
}

DeviceContent WindowOnDevice::ReadContent(int type, int version)
{
    // This reads the scenario itself, not the configuration that Content takes.
    return ::ReadContent(*f.window.State().scenario, type, version);
}

void WindowOnDevice::ResetAsUser()
{
    // A link opened under the offline type box would leave the link buttons disabled.
    WindowFixture::CloseBoxesOf(f.window);
    if (WorkMode() == MainWindow::ModeOffline)
        f.window.findChild<QPushButton*>("offlineBtn")->click();
    // Ending offline work may open a box of its own, so the boxes are closed again.
    WindowFixture::CloseBoxesOf(f.window);
    // A closed link is opened for the countdown below. On an open one the connected device's
    // button is pressed again to disconnect, but not while a request is pending.
    if (!LinkOpen())
        Open();
    else if (WorkMode() == MainWindow::ModeConnected && Pending() == statusLineWidget::NoRequest)
        Press("GetConnect", f.window.State().readAddress);
    // A row stays blocked while its device restarts after a write or a type change, across a relink
    // too: the user waits that out, with the link open, where the status line counts it down.
    constexpr int longestBlockMs = 16000;
    Pass(longestBlockMs);
    ::ResetAsUser(f.window);
    // What the engine still had to say on closing reaches the window before the devices go.
    constexpr int settleMs = 1000;
    Pass(settleMs);
    // The devices and the found addresses go together, so that Found waits for the next case's own
    // scan.
    emulator.Clear();
    found.clear();
    WindowFixture::CloseBoxesOf(f.window);
}
