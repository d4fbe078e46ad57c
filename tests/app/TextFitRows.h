#pragma once

#include "ProgramWindow.h"
#include "TextFitWalk.h"

#include "journal/journalWidget.h"
#include "model/DeviceTime.h"
#include "tests/model/FilledInstallation.h"

// The rows of a text-fit walk: devices as a user reaches them, each at the window's first size, the
// smallest and a large one. Each program walks a few devices, so that none runs long.
namespace TextFitRows {

enum Start { Nothing, Connected, Offline, Console };

struct Device
{
    const char* name;
    Start start;
    int type;
};

inline void Add(std::initializer_list<Device> devices)
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char*, QSize>> sizes{{"first", QSize()}, {"smallest", QSize(1024, 768)}, {"large", QSize(1600, 900)}};
    for (const Device& device : devices)
        for (const auto& size : sizes)
            QTest::addRow("%s, %s", device.name, size.first) << int(device.start) << device.type << size.second;
}

// A filled configuration of the type, with keys, loaded through the load button.
inline void LoadFilled(ProgramWindow& w, int type)
{
    systemConfiguration configuration;
    QVERIFY(FillDevice(*configuration.GetMainConfiguration(), type, 77));
    FillKeys(*configuration.GetKeySettings(), 11);
    w.Load(configuration);
}

// A panel or a bootloader connected, the bus's devices found.
inline void StartPanel(ProgramWindow& w, int type)
{
    w.SetMode(type, MainWindow::ModeConnected);
    w.ShowFoundDevices({{3, type}, {30, deviceConfiguration::K35Panel}});
    if (!deviceConfiguration::IsBootloader(type))
        LoadFilled(w, type);
}

// A console connected with a filled installation, the last device of each tab's device box
// chosen: the longest number.
inline void StartConsole(ProgramWindow& w, int type)
{
    w.SetMode(type, MainWindow::ModeConnected);
    w.ShowFoundDevices({{0, type}});
    systemConfiguration configuration;
    QVERIFY(FillConsole(configuration, type));
    w.Load(configuration);
    for (const char* name : {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "netDevCmBx", "expDevCmBx"}) {
        auto* box = WindowChild<QComboBox>(w.window, name);
        QVERIFY2(box->count() > 1, name);
        box->setCurrentIndex(box->count() - 1);
    }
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

inline void WalkRow()
{
    QFETCH(int, start);
    QFETCH(int, type);
    QFETCH(QSize, size);
    ProgramWindow w;
    if (start == Connected) {
        StartPanel(w, type);
    } else if (start == Console) {
        StartConsole(w, type);
    } else if (start == Offline) {
        w.GoOffline(type);
        LoadFilled(w, type);
    }
    if (QTest::currentTestFailed())
        return;
    FillJournals(w);
    w.Show(size);
    // At the first size a loop row shows whole.
    const QStringList cuts = TextFitWalk(size.isValid() ? QStringList() : QStringList{"zoneScrollArea"}).Walk(&w.window);
    QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
}

}
