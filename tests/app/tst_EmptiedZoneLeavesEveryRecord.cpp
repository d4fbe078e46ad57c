#include "OfflineWindow.h"
#include "ProgramTestMain.h"
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/areaLineWidget.h"
#include "editors/dirLineWidget.h"
#include "editors/relayLineWidget.h"
#include "editors/zoneLineWidget.h"

namespace {

constexpr int panelVersion = 203;
constexpr int panelType = deviceConfiguration::FirePanel;

// The ways a zone ends on the zones and loops tabs, and the deletion that has always carried it.
enum Edit { Zone2TakesLoop1, Zone1ReleasesLoop1, Loop1Technological, Loop1Off, Zone1TakesLoop3, Zone1Deleted };

// A fire panel whose zone 1 holds loop 1 and zone 2 loop 3, every loop a fire loop; directions 1
// and 2 hold both zones, relays 1 and 2 are fire relays activated by both.
systemConfiguration Installation()
{
    systemConfiguration configuration;
    deviceConfiguration& panel = *configuration.GetMainConfiguration();
    panel.SetType(panelType);
    for (quint16 loop = 0; loop < 3; ++loop) {
        panel.GetZone(loop).SetType(1);
        panel.GetZone(loop).SetMode(0);
    }
    panel.GetAreas()->SetZone(0, 0, true);
    panel.GetAreas()->SetZone(1, 2, true);
    for (quint16 i : {0, 1}) {
        panel.SetDirMode(DirSettings::ModeAutomatic, i);
        panel.GetDir(i).SetAreaMask(0x3);
        panel.SetRelayType(i, 1);
        panel.GetRelay(i).SetMask(0x3);
    }
    return configuration;
}

QPushButton* Member(MainWindow& window, const QString& row, int member)
{
    return WindowChild<QWidget>(window, qPrintable(row))->findChild<QPushButton*>(QString("pushButton%1").arg(member));
}

QComboBox* LoopBox(MainWindow& window, const char* box)
{
    return WindowChild<zoneLineWidget>(window, "zoneLine1")->findChild<QComboBox*>(box);
}

void Perform(MainWindow& window, Edit edit)
{
    ShowTab(window, edit == Loop1Technological || edit == Loop1Off ? "Шлейфы" : "Зоны");
    switch (edit) {
    case Zone2TakesLoop1:
        Member(window, "areaLine2", 1)->click();
        break;
    case Zone1ReleasesLoop1:
        Member(window, "areaLine1", 1)->click();
        break;
    case Loop1Technological:
        Choose(LoopBox(window, "cmBx2"), "Технологический");
        break;
    case Loop1Off:
        Choose(LoopBox(window, "cmBx1"), "Отключен");
        break;
    case Zone1TakesLoop3:
        Member(window, "areaLine1", 3)->click();
        break;
    case Zone1Deleted:
        ShowEntry(window, "Зоны", "areaDelCmBx", "Зона 1");
        WindowChild<QPushButton>(window, "deleteAreaBtn")->click();
        break;
    }
}

}

// A zone that ceases to exist through an edit on the zones or loops tab leaves every direction and
// fire relay that held it at once, not only the direction shown: on the pages, and in what is sent
// to the panel (or saved, offline). The zone left standing keeps its place everywhere.
class tst_EmptiedZoneLeavesEveryRecord : public QObject
{
    Q_OBJECT

    SharedWindow<WindowOnDevice> onDevice;
    SharedWindow<OfflineWindow> offline;

private slots:
    void initTestCase()
    {
        onDevice.Build();
        // Its own look after a reset is the one to give back: under the program's style a fresh
        // window's differs from it in the status tab's scroll bar.
        offline.Build(panelType);
    }
    void cleanup()
    {
        const QString onDeviceDifference = onDevice.Reset();
        const QString offlineDifference = offline.Reset();
        QVERIFY2(onDeviceDifference.isEmpty(), qPrintable(onDeviceDifference));
        QVERIFY2(offlineDifference.isEmpty(), qPrintable(offlineDifference));
    }
    void cleanupTestCase()
    {
        onDevice.Drop();
        offline.Drop();
    }
    void emptiedZoneLeavesEveryDirectionAndRelay_data();
    void emptiedZoneLeavesEveryDirectionAndRelay();

private:
    // Direction or relay page buttons of the zone that ended and of the one kept.
    static void CheckButtons(const QString& what, QWidget* page, const char* pattern, int ended, int kept);
    static void CheckSent(const deviceConfiguration& sent, int ended, int kept);
};

void tst_EmptiedZoneLeavesEveryRecord::CheckButtons(const QString& what, QWidget* page, const char* pattern,
                                                    int ended, int kept)
{
    const auto* gone = page->findChild<QPushButton*>(QString(pattern).arg(ended + 1));
    const auto* left = page->findChild<QPushButton*>(QString(pattern).arg(kept + 1));
    QVERIFY2(!gone->isEnabled() && !MemberMarked(gone),
             qPrintable(QString("%1: %2 enabled %3, marked %4")
                            .arg(what, gone->text())
                            .arg(gone->isEnabled())
                            .arg(MemberMarked(gone))));
    QVERIFY2(left->isEnabled() && MemberMarked(left), qPrintable(what + ": " + left->text() + " lost"));
}

void tst_EmptiedZoneLeavesEveryRecord::CheckSent(const deviceConfiguration& sent, int ended, int kept)
{
    for (quint16 i : {0, 1}) {
        const DirSettings& direction = sent.GetDirs()->at(i);
        QVERIFY2(!direction.HasArea(quint16(ended)), qPrintable(QString("direction %1 sent with zone %2").arg(i + 1).arg(ended + 1)));
        QVERIFY(direction.HasArea(quint16(kept)));
        const RelaySettings& relay = sent.GetRelays()->at(i);
        QVERIFY2(!relay.TestBit(uint(ended)), qPrintable(QString("relay %1 sent with zone %2").arg(i + 1).arg(ended + 1)));
        QVERIFY(relay.TestBit(uint(kept)));
    }
}

void tst_EmptiedZoneLeavesEveryRecord::emptiedZoneLeavesEveryDirectionAndRelay_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("ended");
    QTest::addColumn<int>("kept");
    const struct
    {
        const char* name;
        Edit edit;
        int ended;
    } edits[] = {
        {"zone 2 takes loop 1", Zone2TakesLoop1, 0},
        {"zone 1 releases loop 1", Zone1ReleasesLoop1, 0},
        {"loop 1 technological", Loop1Technological, 0},
        {"loop 1 off", Loop1Off, 0},
        // The zone that ends is not the one whose row was pressed.
        {"zone 1 takes loop 3", Zone1TakesLoop3, 1},
        {"zone 1 deleted", Zone1Deleted, 0},
    };
    // Offline rows first: reset after a case on the device, the offline window's status tab
    // shows its scroll bar, which a fresh one does not.
    for (bool connected : {false, true}) {
        for (const auto& row : edits)
            QTest::newRow(qPrintable(QString("%1, %2").arg(row.name, connected ? "connected" : "offline")))
                << int(row.edit) << connected << row.ended << 1 - row.ended;
    }
}

void tst_EmptiedZoneLeavesEveryRecord::emptiedZoneLeavesEveryDirectionAndRelay()
{
    QFETCH(int, edit);
    QFETCH(bool, connected);
    QFETCH(int, ended);
    QFETCH(int, kept);
    WindowOnDevice* w = nullptr;
    OfflineWindow* f = nullptr;
    EmulatedDevice* device = nullptr;
    if (connected) {
        w = &onDevice.Take();
        device = &w->AddDevice(panelAddress, panelType, panelVersion);
        const systemConfiguration installation = Installation();
        DeviceContent::OfPanel(*installation.GetMainConfiguration(), KeySettings(), panelType, panelVersion).LoadInto(*device);
        w->Open();
        QVERIFY(w->Found(panelAddress));
        QVERIFY(w->ConnectTo(panelAddress));
    } else {
        f = &offline.Take();
        f->StartAgain(panelType);
        f->Load(Installation());
    }
    MainWindow& window = connected ? w->f.window : f->window;
    auto* directionPage = window.findChild<dirLineWidget*>("dirLine");
    auto* relayPage = window.findChild<relayLineWidget*>("relayLine");
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");

    Perform(window, Edit(edit));

    ShowTab(window, "Направления");
    CheckButtons("direction 1", directionPage, "areaButton%1", ended, kept);
    ShowEntry(window, "Направления", "dirCmBx", "Направление 2");
    CheckButtons("direction 2", directionPage, "areaButton%1", ended, kept);
    ShowTab(window, "Реле");
    CheckButtons("relay 1", relayPage, "pushButton%1", ended, kept);
    ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 2");
    CheckButtons("relay 2", relayPage, "pushButton%1", ended, kept);

    if (connected) {
        QVERIFY(Written(*w, panelAddress));
        CheckSent(HeldDevice(*device), ended, kept);
    } else {
        CheckSent(*f->Saved().GetMainConfiguration(), ended, kept);
    }
}

PROGRAM_WINDOW_TEST_MAIN(tst_EmptiedZoneLeavesEveryRecord)
#include "tst_EmptiedZoneLeavesEveryRecord.moc"
