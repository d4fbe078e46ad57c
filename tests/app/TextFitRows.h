#pragma once

#include "ProgramWindow.h"
#include "TextFitWalk.h"

#include "app/TextRoom.h"
#include "app/tabs/LoopsTab.h"
#include "editors/keyLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "journal/journalWidget.h"
#include "model/DeviceTime.h"
#include "service/serviceWidget.h"
#include "tests/model/FilledInstallation.h"

// The rows of a text-fit walk: devices as a user reaches them, each at the window's first size, the
// smallest and a large one. Each program walks a few devices, so that none runs long.
namespace TextFitRows {

// CombinedLoops: the combined family's loops in the window of the fire device of the same kind.
enum Start { Nothing, Connected, Offline, Console, CombinedLoops };

struct Device
{
    const char* name;
    Start start;
    int type;
};

// The sizes each device is walked at, the first one first: the program shows the window at it.
inline QList<QPair<const char*, QSize>> Sizes()
{
    return {{"first", QSize()}, {"smallest", QSize(1024, 768)}, {"large", QSize(1600, 900)}};
}

// One row a device: its window is built once and walked at each size, as a user resizes it.
inline void Add(std::initializer_list<Device> devices)
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("type");
    for (const Device& device : devices)
        QTest::addRow("%s", device.name) << int(device.start) << device.type;
}

// The seeds of a filled panel and of a filled console's last slot, the one its device boxes show.
constexpr quint32 filledPanelSeed = 77;
constexpr quint32 lastConsoleSlotSeed = 1000 * systemConfiguration::deviceSlots;

// A filled configuration of the type, with keys, loaded through the load button.
inline void LoadFilled(ProgramWindow& w, int type)
{
    systemConfiguration configuration;
    QVERIFY(FillDevice(*configuration.GetMainConfiguration(), type, filledPanelSeed));
    FillKeys(*configuration.GetKeySettings(), 11);
    w.Load(configuration);
}

// A panel or a bootloader connected, itself and the bus's devices found.
inline void StartPanel(ProgramWindow& w, int type)
{
    w.Connect(type, 0);
    w.ShowFoundDevices({{3, type}, {30, deviceConfiguration::K35Panel}});
    if (!deviceConfiguration::IsBootloader(type))
        LoadFilled(w, type);
}

// A console connected with a filled installation, the last device of each tab's device box
// chosen: the longest number.
inline void StartConsole(ProgramWindow& w, int type)
{
    w.Connect(type, 0);
    systemConfiguration configuration;
    QVERIFY(FillConsole(configuration, type));
    w.Load(configuration);
    for (const char* name : {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "netDevCmBx", "expDevCmBx"}) {
        auto* box = WindowChild<QComboBox>(w.window, name);
        QVERIFY2(box->count() > 1, name);
        box->setCurrentIndex(box->count() - 1);
    }
}

// The loop rows' code of the combined family.
constexpr int combinedLoopFamily = 2;

// No connect or offline start reaches a combined device (the window refuses a combined panel, and
// no read of a combined console can be built), so its loops are bound to the window's loop rows
// through the rows themselves and lined up as the loops tab lines up the rows it binds. The
// device's loops must outlive the window.
inline void ShowCombinedLoops(ProgramWindow& w, deviceConfiguration& combined)
{
    const QList<zoneLineWidget*>& rows = w.window.findChild<LoopsTab*>()->Rows();
    for (int k = 0; k < rows.size(); ++k)
        rows[k]->SetSettings(combined.GetZone(quint16(k)), combinedLoopFamily);
    TextRoom::AlignColumns(QList<QWidget*>(rows.cbegin(), rows.cend()));
    ProgramWindow::Settle();
}

// Rows of each kind in the journal and the monitoring tables, dated with wide digits.
inline void FillJournals(ProgramWindow& w)
{
    QVector<JournalRecord> records;
    const DeviceTime time = DateTimeToDeviceTime(QDateTime(QDate(2026, 12, 28), QTime(5, 30, 28)));
    for (quint16 code = 1; code <= 12; ++code)
        records.append({code, time, code, quint8(code % 3)});
    for (const char* name : {"journalTable", "monitoringTable"})
        WindowChild<journalWidget>(w.window, name)->AddMessages(records);
}

// The last entry of a list box chosen, as a user picks it: the longest number.
inline void ChooseLast(ProgramWindow& w, const char* name)
{
    auto* box = WindowChild<QComboBox>(w.window, name);
    if (box->isEnabled() && box->count() > 1)
        box->setCurrentIndex(box->count() - 1);
}

// The states of the pages that change their texts, set as a user sets them: the address loop
// on where the device offers it, the last direction and rules chosen; and the service page bound
// to a device that reports all it holds, with wide digits.
inline void SetPageStates(ProgramWindow& w)
{
    auto* addrLoop = WindowChild<QCheckBox>(w.window, "addrLineChBx");
    if (!addrLoop->isHidden() && !addrLoop->isChecked())
        addrLoop->click();
    for (const char* name : {"dirCmBx", "ruleDirCmBx", "ruleRelayCmBx"})
        ChooseLast(w, name);
    constexpr quint16 identityMarker = 0x1408;
    constexpr quint16 versionMarker = 0x1984;
    constexpr quint16 holdsFirmware = 0x2;
    serviceSettings::IdentityStruct identity;
    identity.marker = identityMarker;
    identity.macSet = identity.serialSet = identity.dateSet = 1;
    identity.mac = QByteArray(6, char(0xDD));
    identity.serialNumber = 4088888888u;
    identity.date = DateTimeToDeviceTime(QDateTime(QDate(2026, 12, 28), QTime(8, 48, 58)));
    serviceSettings::VersionStruct version;
    version.marker = versionMarker;
    version.flags = holdsFirmware;
    version.firmwareVersion = 888;
    version.bootloaderVersion = 888;
    auto* service = WindowChild<serviceWidget>(w.window, "serviceTable");
    service->SetDeviceIdentity(identity);
    service->SetVersionInfo(version);
    service->SetDeviceDateTime(identity.date, service->ClockMs());
    ProgramWindow::Settle();
}

// The key tab walked once more for each other key type the page offers.
inline QStringList KeyTypeCuts(ProgramWindow& w, const QStringList& wholeWidth)
{
    QStringList cuts;
    auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
    auto* keyPage = WindowChild<keyLineWidget>(w.window, "keyLine");
    const int keyTab = tabs->indexOf(tabs->findChild<QWidget*>("keyTab"));
    auto* types = keyPage->findChild<QComboBox*>("keyTypeCmBx");
    if (keyTab < 0 || !tabs->isTabEnabled(keyTab) || !types->isEnabled())
        return cuts;
    const int shownTab = tabs->currentIndex();
    tabs->setCurrentIndex(keyTab);
    for (int type = 1; type < types->count(); ++type) {
        types->setCurrentIndex(type);
        ProgramWindow::Settle();
        for (const QString& cut : TextFitWalk(wholeWidth).Walk(tabs->widget(keyTab)))
            cuts << types->currentText() + ": " + cut;
    }
    types->setCurrentIndex(0);
    tabs->setCurrentIndex(shownTab);
    ProgramWindow::Settle();
    return cuts;
}

inline void WalkRow()
{
    QFETCH(int, start);
    QFETCH(int, type);
    const bool console = deviceConfiguration::IsConsole(type);
    deviceConfiguration combined;
    ProgramWindow w;
    if (start == Connected) {
        StartPanel(w, type);
    } else if (start == Console) {
        StartConsole(w, type);
    } else if (start == Offline) {
        w.GoOffline(type);
        LoadFilled(w, type);
    } else if (start == CombinedLoops) {
        QVERIFY(FillDevice(combined, type, console ? lastConsoleSlotSeed : filledPanelSeed));
        if (console)
            StartConsole(w, deviceConfiguration::FireConsole);
        else
            StartPanel(w, deviceConfiguration::FirePanel);
    }
    if (QTest::currentTestFailed())
        return;
    FillJournals(w);
    SetPageStates(w);
    if (start == CombinedLoops)
        ShowCombinedLoops(w, combined);
    QStringList cuts;
    for (const auto& size : Sizes()) {
        if (size.second.isValid())
            w.Resize(size.second);
        else
            w.Show();
        if (QTest::currentTestFailed())
            return;
        // At the first size a loop row shows whole.
        const QStringList wholeWidth = size.second.isValid() ? QStringList() : QStringList{"zoneScrollArea"};
        for (const QString& cut : TextFitWalk(wholeWidth).Walk(&w.window) + KeyTypeCuts(w, wholeWidth))
            cuts << QStringLiteral("%1 size: %2").arg(size.first, cut);
    }
    QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
}

}
