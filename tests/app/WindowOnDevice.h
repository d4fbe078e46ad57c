#pragma once

#include "WindowFixture.h"

#include "DeviceContent.h"
#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "EngineInThread.h"
#include "ScenarioExchange.h"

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
        : portName((EmulatorCommands::Install(emulator), serial ? emulator.OpenPty() : QString()))
        , f(WindowFixture::Lists(serial ? portName : QString("ttyNone")), true)
    {
        RegisterTypes();
        emulator.ListenUdp();
        ConnectEngineToWindow();
        ConnectWindowToEngine();
        f.window.findChild<ipLineWidget*>("targetIpWidget")->SetIp(QByteArray::fromHex("7f000001"));
    }

    static void RegisterTypes()
    {
        qRegisterMetaType<SerialPortK70::Task>("SerialPortK70::Task");
        qRegisterMetaType<SerialPortK70::ConfigStruct>("SerialPortK70::ConfigStruct");
        qRegisterMetaType<Scenario*>("Scenario*");
        qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
        qRegisterMetaType<deviceConfiguration::Type>("deviceConfiguration::Type");
        qRegisterMetaType<serviceSettings>("serviceSettings");
        qRegisterMetaType<deviceState>("deviceState");
        qRegisterMetaType<Host>("Host");
        qRegisterMetaType<uint8_t>("uint8_t");
        qRegisterMetaType<statusLineWidget::RequestType>();
    }

    template<class Signal, class Slot>
    void ToWindow(Signal signal, Slot slot)
    {
        QObject::connect(run.engine, signal, &f.window, slot, Qt::QueuedConnection);
    }

    template<class Signal, class Slot>
    void ToEngine(Signal signal, Slot slot)
    {
        QObject::connect(&f.window, signal, run.engine, slot, Qt::QueuedConnection);
    }

    void ConnectEngineToWindow()
    {
        ToWindow(&SerialPortK70::AnswerToRequest, &MainWindow::PortRequestAnswer);
        ToWindow(&SerialPortK70::DeviceOnLineLost, &MainWindow::ConnectedDevLost);
        ToWindow(&SerialPortK70::DeviceOnLineRecover, &MainWindow::ConnectedDevRecover);
        ToWindow(&SerialPortK70::SerialErrorDetected, &MainWindow::SerialErrorOccured);
        ToWindow(&SerialPortK70::DeviceStateRecieved, &MainWindow::StateChanged);
        ToWindow(&SerialPortK70::ServiceStateRecieved, &MainWindow::ServiceChanged);
        ToWindow(&SerialPortK70::ConnectionLost, &MainWindow::DeviceTimeout);
        ToWindow(&SerialPortK70::PacketCount, &MainWindow::SerialPacketCountChanged);
        ToWindow(&SerialPortK70::ErrorCount, &MainWindow::SerialErrorPacketChanged);
        ToWindow(&SerialPortK70::LostPercent, &MainWindow::SerialLostPercentChanged);
        ToWindow(&SerialPortK70::DeviceFound, &MainWindow::SerialDeviceFounded);
        ToWindow(&SerialPortK70::MasterDisabledByScan, &MainWindow::SerialExternMasterDisable);
        ToWindow(&SerialPortK70::DeviceRepeatance, &MainWindow::SerialDeviceRemoved);
        ToWindow(&SerialPortK70::ModuleInfoChanged, &MainWindow::SerialModuleInfoUpdate);
        ToWindow(&SerialPortK70::KeyArrayChanged, &MainWindow::SerialKeyArrayRecieved);
        ToWindow(&SerialPortK70::DevOnGuardChanged, &MainWindow::SerialDevOnGuardChanged);
        ToWindow(&SerialPortK70::TamperStateChanged, &MainWindow::SerialTamperStateChanged);
        ToWindow(&SerialPortK70::GuardSettRecieved, &MainWindow::SerialGuardSettRecieved);
        ToWindow(&SerialPortK70::InfoStrChanged, &MainWindow::SerialInfoStrChanged);
        ToWindow(&SerialPortK70::ExchangeStartResult, &MainWindow::SerialExchangeStartResult);
        ToWindow(&SerialPortK70::RequestUpdateScenario, &MainWindow::SerialChangeScenario);
        ToWindow(&SerialPortK70::InfoRecived, &MainWindow::SerialInfoRecieved);
        ToWindow(&SerialPortK70::KeyDefenceChanged, &MainWindow::SerialKeyDefenceStateChanged);
        QObject::connect(run.engine, &SerialPortK70::DeviceFound, &f.window, [this](ushort address) { found << address; });
    }

    void ConnectWindowToEngine()
    {
        ToEngine(&MainWindow::RequestStartTask, &SerialPortK70::StartTask);
        ToEngine(&MainWindow::RequestToPasswordChange, &SerialPortK70::ChangeConnectPassword);
        ToEngine(&MainWindow::RequestChangeConnAddr, &SerialPortK70::ChangeConnectedAddr);
        ToEngine(QOverload<ushort>::of(&MainWindow::RequestResetConfig), QOverload<ushort>::of(&SerialPortK70::ClearConfig));
        ToEngine(QOverload<>::of(&MainWindow::RequestResetConfig), QOverload<>::of(&SerialPortK70::ClearConfig));
        ToEngine(&MainWindow::ConnectedTypeChanged, &SerialPortK70::ChangeConnectedType);
        ToEngine(&MainWindow::RequestStopTask, &SerialPortK70::StopTask);
        ToEngine(&MainWindow::RequestForceDisableVpu, &SerialPortK70::ForceDiableVPU);
        ToEngine(&MainWindow::RequestRenewScanStruct, &SerialPortK70::ResetScanStruct);
        ToEngine(&MainWindow::RequestRestoreDevice, &SerialPortK70::RestoreDev);
        ToEngine(&MainWindow::RequestSetConfig, &SerialPortK70::ChangeConfig);
        ToEngine(&MainWindow::RequestUpdateOnLineTime, &SerialPortK70::UpdateOnLineTime);
        ToEngine(&MainWindow::RequestSetDevTimeDate, &SerialPortK70::ChangeDevTimeDate);
        ToEngine(&MainWindow::RequestSetDefault, &SerialPortK70::SetDefault);
        ToEngine(&MainWindow::RequestStopExchange, &SerialPortK70::CancelExchange);
        ToEngine(&MainWindow::RequestUpdateScenario, &SerialPortK70::ChangeScenario);
        ToEngine(QOverload<QString>::of(&MainWindow::RequestStartExchange),
                 QOverload<QString>::of(&SerialPortK70::LaunchExchange));
        // The device listens on the port the emulator was given, not on the device port.
        const uint port = emulator.UdpPort();
        QObject::connect(&f.window, QOverload<QString, QString, uint>::of(&MainWindow::RequestStartExchange), run.engine,
                         [engine = run.engine, port](QString target, QString source, uint) {
                             engine->LaunchExchange(target, source, port);
                         },
                         Qt::QueuedConnection);
    }

    EmulatedDevice& AddDevice(quint16 address, int type, int version)
    {
        EmulatedDevice& device = emulator.AddDevice(address);
        device.type = quint16(type);
        device.version = quint16(version);
        device.password = devicePassword.toLatin1();
        return device;
    }

    // A fire panel that holds a whole configuration.
    EmulatedDevice& AddFilledPanel(quint16 address)
    {
        EmulatedDevice& device = AddDevice(address, deviceConfiguration::FirePanel, 203);
        const PanelSetup panel = FilledPanel(deviceConfiguration::FirePanel);
        DeviceContent::OfPanel(panel.device, panel.keys, deviceConfiguration::FirePanel, 203).LoadInto(device);
        return device;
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
