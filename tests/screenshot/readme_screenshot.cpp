#include "app/DarkStyle.h"
#include "app/Program.h"
#include "app/statusLineWidget.h"
#include "editors/ipLineWidget.h"

#include "BuildSettings.h"
#include "tests/app/WindowFixture.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTextStream>

#include <cstdio>

// The program's window on the fire panel of the device emulator program, found by the bus scan,
// connected and showing its loops, written to a PNG for the README. Run under QT_QPA_PLATFORM=offscreen.

namespace {

const QSize shotSize(1600, 900);
constexpr quint16 panelAddress = 3;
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
    if (argc != 3)
        return Fail("usage: readme_screenshot OUTPUT.png EMULATOR_PORT");
    bool portValid = false;
    const uint port = QString::fromLocal8Bit(argv[2]).toUInt(&portValid);
    if (!portValid || port == 0 || port > 0xFFFF)
        return Fail("not a UDP port: " + QString::fromLocal8Bit(argv[2]));
    Program::PrepareToolkit();
    QApplication application(argc, argv);
    application.setStyle(new DarkStyle);

    PortLists lists = WindowFixture::Lists("ttyS0");
    lists.devicePort = port;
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
    statusLine->findChild<QLineEdit*>("passwordTxtBx")->setText(QString::fromLatin1(BuildSettings::defaultPassword));
    QMetaObject::invokeMethod(statusLine, "GetConnect", Q_ARG(int, panelAddress));
    const QString connected = "Соединение установлено";
    if (!QTest::qWaitFor([&] { return WindowFixture::FindBox(connected) != nullptr; }, connectWaitMs))
        return Fail("the panel did not connect");
    WindowFixture::Accept(WindowFixture::FindBox(connected));
    // The loops the panel holds say more of a configured device than the link's counters.
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentWidget(tabs->findChild<QWidget*>("zoneTab"));
    QTest::qWait(settleMs);

    if (!program.Frame().grab().save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return Fail("cannot write " + QString::fromLocal8Bit(argv[1]));
    return 0;
}
