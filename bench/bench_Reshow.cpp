#include "ProgramStart.h"
#include "ProgramWindow.h"

#include "model/DirSettings.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

// What a user waits for on a full fire console (30 devices, 21 indication panels) in the window as
// the program starts it, shown at 1600 × 900: a device chosen on each tab's picker, and an edit of
// device 1 (a loop's mode, a zone's member loop, a relay's function) with the shown base panel's 128
// lines naming device 1 or none of them. Each case prints the median and the maximum of its runs, the
// time from the user's action until the events it posted are handled.
// Usage: bench_Reshow [TEXT]; with a text, only the cases whose name holds it.
namespace {

const int runs = 31;
const double nsPerMs = 1e6;
const QSize screen(1600, 900);

// Device 1's items in the order the shown panel's lines name them: loops, zones, relays, directions.
PiuSettings::LineEntry LineNaming(int line, quint8 device)
{
    static const struct
    {
        quint8 type;
        int count;
    } kinds[] = {{1, deviceConfiguration::loopCount}, {4, deviceConfiguration::zoneCount},
                 {2, deviceConfiguration::relayCount}, {3, deviceConfiguration::dirCount}};
    int k = line % (deviceConfiguration::loopCount + deviceConfiguration::zoneCount + deviceConfiguration::relayCount
                    + deviceConfiguration::dirCount);
    for (const auto& kind : kinds) {
        if (k < kind.count)
            return {quint8(k + 1), kind.type, device};
        k -= kind.count;
    }
    return {};
}

// Every device a fire panel with all 24 loops in use, one zone a loop, every relay and direction in
// use; every panel present; the first base panel's lines name the given device.
systemConfiguration FullConsole(quint8 namedDevice)
{
    systemConfiguration configuration;
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->SetType(deviceConfiguration::FirePanel);
        for (quint16 loop = 0; loop < deviceConfiguration::loopCount; ++loop) {
            device->GetZone(loop).SetType(1);
            device->GetZone(loop).SetMode(0);
            device->GetAreas()->SetZone(loop, loop, true);
        }
        for (quint16 relay = 0; relay < deviceConfiguration::relayCount; ++relay)
            device->SetRelayType(relay, 1);
        for (quint16 dir = 0; dir < deviceConfiguration::dirCount; ++dir)
            device->SetDirMode(DirSettings::ModeAutomatic, dir);
    }
    for (quint16 panel = 0; panel < 21; ++panel)
        configuration.SetPiu(panel, true);
    for (quint16 line = 0; line < 128; ++line)
        configuration.GetPiu(0)->SetLine(LineNaming(line, namedDevice), line);
    return configuration;
}

// The cases whose name holds this text; all of them while it is empty.
QString only;

// Runs the case unless another was asked for, and prints its figures.
void Case(const QString& what, const std::function<void(int)>& act)
{
    if (!what.contains(only))
        return;
    QVector<qint64> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        act(run);
        ProgramWindow::Settle();
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-52s median %7.1f ms   max %7.1f ms\n", qPrintable(what), double(times.at(times.size() / 2)) / nsPerMs,
                double(times.last()) / nsPerMs);
    std::fflush(stdout);
}

template <class T>
T* Child(QWidget& window, const QString& name)
{
    return window.findChild<T*>(name);
}

void ShowPage(QWidget& window, const char* page)
{
    auto* tabs = Child<QTabWidget>(window, "tabWidget");
    tabs->setCurrentWidget(Child<QWidget>(window, page));
    ProgramWindow::Settle();
}

void ChooseDevice(QComboBox* picker, int number)
{
    picker->setCurrentText(QStringLiteral("Прибор %1").arg(number));
    ProgramWindow::Settle();
}

// A device chosen on each tab's picker in turn, devices 1 to 30 and round again.
void DeviceChoices(ProgramWindow& w)
{
    const struct
    {
        const char* page;
        const char* picker;
    } pickers[] = {{"addressTab", "devCmBx"}, {"zoneTab", "zoneDevCmBx"}, {"areaTab", "areaDevCmBx"},
                   {"relayTab", "relayDevCmBx"}, {"dirTab", "dirDevCmBx"}, {"keyTab", "devCmBx"},
                   {"networkTab", "netDevCmBx"}, {"expTab", "expDevCmBx"}};
    for (const auto& picker : pickers) {
        ShowPage(w.window, picker.page);
        auto* box = Child<QWidget>(w.window, picker.page)->findChild<QComboBox*>(picker.picker);
        if (!box || !box->isEnabled()) {
            std::printf("%s: %s offers no choice on this console\n", picker.page, picker.picker);
            continue;
        }
        Case(QStringLiteral("device choice on %1").arg(picker.page),
             [box](int run) { box->setCurrentText(QStringLiteral("Прибор %1").arg(run % 30 + 1)); });
    }
}

void Edits(ProgramWindow& w, const char* lines)
{
    QWidget& window = w.window;
    ShowPage(window, "zoneTab");
    ChooseDevice(Child<QComboBox>(window, "zoneDevCmBx"), 1);
    auto* mode = Child<QWidget>(window, "zoneLine1")->findChild<QComboBox*>("cmBx2");
    Case(QStringLiteral("loop 1's mode, %1").arg(lines), [mode](int run) { mode->setCurrentIndex(run % 2); });

    ShowPage(window, "areaTab");
    ChooseDevice(Child<QComboBox>(window, "areaDevCmBx"), 1);
    // Zone 2 keeps its own loop 2 throughout, so that the clicks change its members and end no zone
    // (loop 1's modes above may have emptied zone 1).
    auto* member = Child<QWidget>(window, "areaLine2")->findChild<QPushButton*>("pushButton5");
    Case(QStringLiteral("zone 2's member loop 5, %1").arg(lines), [member](int) { member->click(); });

    ShowPage(window, "relayTab");
    ChooseDevice(Child<QComboBox>(window, "relayDevCmBx"), 1);
    auto* function = Child<QComboBox>(window, "relayTypeCmBx");
    const int first = function->currentIndex();
    const int other = first == 1 ? 2 : 1;
    Case(QStringLiteral("relay 1's function, %1").arg(lines),
         [=](int run) { function->setCurrentIndex(run % 2 ? first : other); });
}

void Console(quint8 namedDevice, const char* lines, bool choices)
{
    ProgramWindow w;
    w.Show(screen);
    w.GoOffline(deviceConfiguration::FireConsole);
    w.Load(FullConsole(namedDevice));
    ShowPage(w.window, "piuBaseTab");
    // Entry 0 is the list's placeholder: base panel 1 is the next.
    Child<QComboBox>(w.window, "piuBaseCmBx")->setCurrentIndex(1);
    ProgramWindow::Settle();
    if (choices)
        DeviceChoices(w);
    Edits(w, lines);
}

}

int main(int argc, char* argv[])
{
    ProgramStart::BeforeApplication();
    QApplication application(argc, argv);
    ProgramStart::AfterApplication();
    if (argc > 1)
        only = QString::fromLocal8Bit(argv[1]);
    Console(2, "no panel line naming it", true);
    Console(1, "128 panel lines naming it", false);
    return 0;
}
