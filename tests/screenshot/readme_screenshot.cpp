#include "app/DarkStyle.h"
#include "app/Program.h"
#include "app/statusLineWidget.h"
#include "editors/ipLineWidget.h"

#include "ScenarioExchange.h"
#include "tests/app/WindowFixture.h"

#include <QCheckBox>
#include <QTextStream>

#include <cstdio>

// The program's window on an emulated fire panel, found by the bus scan and connected, written to
// a PNG for the README. Run under QT_QPA_PLATFORM=offscreen.

namespace {

const QSize shotSize(1600, 900);
constexpr int scanWaitMs = 10000;
constexpr int connectWaitMs = 30000;
// Lets the pages and the status line repaint after the last answer.
constexpr int settleMs = 500;

int Fail(const QString& text)
{
    QTextStream(stderr) << "readme_screenshot: " << text << '\n';
    return 1;
}

}

int main(int argc, char* argv[])
{
    if (argc != 2)
        return Fail("usage: readme_screenshot OUTPUT.png");
    Program::PrepareToolkit();
    QApplication application(argc, argv);
    application.setStyle(new DarkStyle);

    DeviceEmulator emulator;
    EmulatorCommands::Install(emulator);
    AddFilledPanel(emulator, panelAddress);
    if (!emulator.ListenUdp())
        return Fail("the emulator cannot listen on 127.0.0.1");

    PortLists lists = WindowFixture::Lists("ttyS0");
    lists.devicePort = emulator.UdpPort();
    Program program(lists);
    program.Start(nullptr);
    program.Frame().showNormal();
    program.Frame().resize(shotSize);
    MainWindow& window = program.Window();
    QList<ushort> found;
    QObject::connect(&program.Engine(), &SerialPortK70::DeviceFound, &window, [&found](ushort address) { found << address; });

    window.findChild<ipLineWidget*>("targetIpWidget")->SetIp(QByteArray::fromHex("7f000001"));
    window.findChild<QPushButton*>("ethSearchButton")->click();
    // Scans at once instead of first listening for a console on the bus.
    emit window.RequestForceDisableVpu();
    if (!QTest::qWaitFor([&] { return found.contains(panelAddress); }, scanWaitMs))
        return Fail("the scan found no panel");

    auto* statusLine = window.findChild<statusLineWidget*>("statusLine");
    statusLine->findChild<QCheckBox*>("autoPasswChBx")->setChecked(true);
    statusLine->findChild<QLineEdit*>("passwordTxtBx")->setText(devicePassword);
    QMetaObject::invokeMethod(statusLine, "GetConnect", Q_ARG(int, panelAddress));
    const QString connected = "Соединение установлено";
    if (!QTest::qWaitFor([&] { return WindowFixture::FindBox(connected) != nullptr; }, connectWaitMs))
        return Fail("the panel did not connect");
    WindowFixture::Accept(WindowFixture::FindBox(connected));
    QTest::qWait(settleMs);

    if (!program.Frame().grab().save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return Fail("cannot write " + QString::fromLocal8Bit(argv[1]));
    return 0;
}
