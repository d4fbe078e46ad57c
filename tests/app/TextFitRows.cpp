/*
 * Runs one data row of a text-fit test: a window is brought to the row's start, filled with wide
 * texts, then walked at three sizes for texts that are cut. Add supplies the rows and WalkRow
 * consumes them, calling the other functions in between. Helpers report trouble through QVERIFY,
 * which returns only from the helper itself, so WalkRow asks whether the test has failed before it
 * goes on.
 */
#include "TextFitRows.h"

namespace TextFitRows {

// The invalid QSize marks the window's own first size: WalkRow shows the window for it and resizes
// for the others.
QList<QPair<const char*, QSize>> Sizes()
{
    return {{"first", QSize()}, {"smallest", QSize(1024, 768)}, {"large", QSize(1600, 900)}};
}

void Add(std::initializer_list<Device> devices)
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("type");
    for (const Device& device : devices)
        QTest::addRow("%s", device.name) << int(device.start) << device.type;
}

void LoadFilled(ProgramWindow& w, int type)
{
    systemConfiguration configuration;
    QVERIFY(FillDevice(*configuration.GetMainConfiguration(), type, filledPanelSeed));
    FillKeys(*configuration.GetKeySettings(), 11);
    w.Load(configuration);
}

// A bootloader is connected but gets no configuration loaded.
void StartPanel(ProgramWindow& w, int type)
{
    w.Connect(type, 0);
    w.ShowFoundDevices({{3, type}, {30, deviceConfiguration::K35Panel}});
    if (!deviceConfiguration::IsBootloader(type))
        LoadFilled(w, type);
}

void StartConsole(ProgramWindow& w, int type)
{
    w.Connect(type, 0);
    systemConfiguration configuration;
    QVERIFY(FillConsole(configuration, type));
    w.Load(configuration);
    for (const char* name : {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "netDevCmBx", "expDevCmBx"}) {
        auto* box = WindowChild<QComboBox>(w.window, name);
        // With a single entry the last one would also be the first, so the row fails here and
        // names the box.
        QVERIFY2(box->count() > 1, name);
        box->setCurrentIndex(box->count() - 1);
    }
}

void ShowCombinedLoops(ProgramWindow& w, deviceConfiguration& combined)
{
    const QList<zoneLineWidget*>& rows = w.window.findChild<LoopsTab*>()->Rows();
    for (int k = 0; k < rows.size(); ++k)
        rows[k]->SetSettings(combined.GetZone(quint16(k)), combinedLoopFamily);
    TextRoom::AlignColumns(QList<QWidget*>(rows.cbegin(), rows.cend()));
    ProgramWindow::Settle();
}

void FillJournals(ProgramWindow& w)
{
    QVector<JournalRecord> records;
    const DeviceTime time = DateTimeToDeviceTime(QDateTime(QDate(2026, 12, 28), QTime(5, 30, 28)));
    // Twelve codes taken modulo 3 give each of the values 0, 1 and 2 four times.
    for (quint16 code = 1; code <= 12; ++code)
        records.append({code, time, code, quint8(code % 3)});
    for (const char* name : {"journalTable", "monitoringTable"})
        WindowChild<journalWidget>(w.window, name)->AddMessages(records);
}

void ChooseLast(ProgramWindow& w, const char* name)
{
    auto* box = WindowChild<QComboBox>(w.window, name);
    // A disabled box or one with a single entry is left as it is, since not every device offers a
    // choice.
    if (box->isEnabled() && box->count() > 1)
        box->setCurrentIndex(box->count() - 1);
}

void SetPageStates(ProgramWindow& w)
{
    auto* addrLoop = WindowChild<QCheckBox>(w.window, "addrLineChBx");
    // A click toggles the box, so one already ticked must not be clicked: that would switch the
    // loop off.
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

QStringList WholeWidth(bool firstSize)
{
    QStringList areas{"statusScrollArea"};
    if (firstSize)
        areas << "zoneScrollArea";
    return areas;
}

// Gives an empty list where the key tab is absent or disabled, or its type list is disabled.
QStringList KeyTypeCuts(ProgramWindow& w, const QStringList& wholeWidth)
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
    // Starts at 1 because entry 0 is left to the ordinary walk: a list of four types is walked
    // three times here.
    for (int type = 1; type < types->count(); ++type) {
        types->setCurrentIndex(type);
        ProgramWindow::Settle();
        for (const QString& cut : TextFitWalk(wholeWidth).Walk(tabs->widget(keyTab)))
            cuts << types->currentText() + ": " + cut;
    }
    // Puts back entry 0 and the tab shown before, so that the walk at the next size starts from
    // the same state.
    types->setCurrentIndex(0);
    tabs->setCurrentIndex(shownTab);
    ProgramWindow::Settle();
    return cuts;
}

void WalkRow()
{
    QFETCH(int, start);
    QFETCH(int, type);
    const bool console = deviceConfiguration::IsConsole(type);
    // Declared before the window so that it is destroyed after it: the loop rows are bound to this
    // device's loops.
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
        // A console's combined device is filled with the seed of the last slot, the one
        // StartConsole leaves chosen in the device boxes.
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
        const QStringList wholeWidth = WholeWidth(!size.second.isValid());
        for (const QString& cut : TextFitWalk(wholeWidth).Walk(&w.window) + KeyTypeCuts(w, wholeWidth))
            cuts << QStringLiteral("%1 size: %2").arg(size.first, cut);
    }
    // Cuts from all sizes are gathered before the check, so one failure reports them together.
    QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
}

}
