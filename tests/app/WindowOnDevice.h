#pragma once

#include "WindowFixture.h"

#include "DeviceContent.h"
#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"
#include "ScenarioExchange.h"

#include "app/Program.h"

#include <QCheckBox>
#include <QComboBox>

#include "editors/ipLineWidget.h"

// The window with the engine in its worker thread, joined by queued connections as the program
// joins them, on a UDP link or a pseudo-terminal to emulated devices.
struct WindowOnDevice
{
    static constexpr int scanWaitMs = 5000;
    static constexpr int scenarioWaitMs = 30000;

    explicit WindowOnDevice(bool serial = false)
        : portName(StartEmulator(emulator, serial))
        , f(Lists(serial ? portName : QString("ttyNone"), emulator.UdpPort()), true)
    {
        Program::RegisterTypes();
        qRegisterMetaType<statusLineWidget::RequestType>();
        Program::Connect(&f.window, run.engine);
        QObject::connect(run.engine, &SerialPortK70::DeviceFound, &f.window, [this](ushort address) { found << address; });
        f.window.findChild<ipLineWidget*>("targetIpWidget")->SetIp(QByteArray::fromHex("7f000001"));
    }

    // The devices answer over UDP and, for a serial link, over a pseudo-terminal, whose name it gives.
    static QString StartEmulator(DeviceEmulator& emulator, bool serial)
    {
        EmulatorCommands::Install(emulator);
        emulator.ListenUdp();
        return serial ? emulator.OpenPty() : QString();
    }

    static PortLists Lists(const QString& port, quint16 devicePort)
    {
        PortLists lists = WindowFixture::Lists(port);
        lists.devicePort = devicePort;
        return lists;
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

    statusLineWidget* StatusLine() { return f.window.findChild<statusLineWidget*>("statusLine"); }

    // Opens the link and scans at once, without listening for a console first.
    void Open(const char* button = "ethSearchButton")
    {
        f.window.findChild<QPushButton*>(button)->click();
        QTRY_VERIFY(LinkOpen());
        run.Call([engine = run.engine] { engine->ForceDiableVPU(); });
    }

    bool Found(quint16 address, int ms = scanWaitMs)
    {
        return QTest::qWaitFor([&] { return found.contains(address); }, ms);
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

    MessageBox* WaitForBox(const QString& header, int ms = scenarioWaitMs)
    {
        return QTest::qWaitFor([&] { return WindowFixture::FindBox(header) != nullptr; }, ms) ? WindowFixture::FindBox(header)
                                                                                             : nullptr;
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
    DeviceContent Content(int type, int version) const
    {
        const systemConfiguration* configuration = f.window.configuration;
        if (deviceConfiguration::IsConsole(type))
            return DeviceContent::OfConsole(*configuration, type, version);
        return DeviceContent::OfPanel(*configuration->GetMainConfiguration(), *configuration->GetKeySettings(), type,
                                      version);
    }

    // What the last read brought, before the pages bound to it had their say.
    DeviceContent ReadContent(int type, int version) { return ::ReadContent(*f.window.scenario, type, version); }

    bool LinkOpen() const { return f.window.linkOpen; }
    int WorkMode() const { return f.window.workMode; }
    quint16 ConnectedAddress() const { return f.window.connectedAddress; }
    statusLineWidget::RequestType Pending() const { return f.window.pendingRequest; }
    systemConfiguration& Configuration() { return *f.window.configuration; }

    DeviceEmulator emulator;
    QString portName;
    EngineInThread run;
    WindowFixture f;
    QList<quint16> found;
};
