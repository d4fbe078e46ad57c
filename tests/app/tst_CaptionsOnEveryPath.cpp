#include "ProgramWindow.h"
#include "TextFitWalk.h"
#include "WindowTestSupport.h"

#include "tests/model/FilledInstallation.h"

#include <QCheckBox>
#include <QPushButton>

#include <iterator>

namespace {

// Where the second device is chosen, and whether the pickers went through "Не выбран" first.
struct Way
{
    const char* name;
    const char* tab;
    const char* picker;
    bool throughNone;
};

const Way ways[] = {
    {"zone list", "areaTab", "areaDevCmBx", false},
    {"none, zone list", "areaTab", "areaDevCmBx", true},
    {"none, address list", "addressTab", "devCmBx", true},
    {"none, direction list", "dirTab", "dirDevCmBx", true},
};

// Relay functions: none, and the warning relay, whose caption is the widest.
constexpr int offRelay = 0;
constexpr int warningRelay = 10;
// Loops 5 and 6: fire loops on the first device, the widest captions on the second.
constexpr quint16 fifthLoop = 4;
constexpr quint16 sixthLoop = 5;
constexpr int fireLoop = 0;
constexpr int technologicalLoop = 1;
constexpr int controlLoop = 2;

const char* const walkedPages[] = {"areaTab", "zoneTab", "relayTab", "dirTab"};
constexpr quint16 panelAddress = 1;

void ShowPage(ProgramWindow& w, const char* page)
{
    auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
    tabs->setCurrentWidget(tabs->findChild<QWidget*>(page));
    ProgramWindow::Settle();
}

void Choose(ProgramWindow& w, const char* page, const char* picker, const QString& text)
{
    ShowPage(w, page);
    auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
    auto* box = tabs->findChild<QWidget*>(page)->findChild<QComboBox*>(picker);
    QVERIFY2(box && box->findText(text) >= 0, qPrintable(QStringLiteral("%1 offers no %2").arg(picker, text)));
    box->setCurrentText(text);
    ProgramWindow::Settle();
}

// Where each shown loop row puts its shown controls, from the row's left edge, and where the row stands.
QStringList ColumnPlaces(ProgramWindow& w)
{
    QStringList places;
    for (int row = 1; row <= deviceConfiguration::loopCount; ++row) {
        auto* line = WindowChild<QWidget>(w.window, qPrintable(QString("zoneLine%1").arg(row)));
        if (!line->isVisible())
            continue;
        places << QString("%1 at %2, %3 wide").arg(line->objectName()).arg(line->mapTo(&w.window, QPoint()).x()).arg(line->width());
        for (QWidget* control : line->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (control->isVisible())
                places << QString("%1/%2 at %3").arg(line->objectName(), control->objectName()).arg(control->x());
    }
    return places;
}

// The direction page's relay and loop captions, in button order.
QStringList DirectionCaptions(ProgramWindow& w)
{
    QStringList captions;
    auto* page = WindowChild<QWidget>(w.window, "dirLine");
    for (const char* pattern : {"relayButton%1", "zoneButton%1"}) {
        for (int i = 1; i <= deviceConfiguration::loopCount; ++i) {
            if (auto* button = page->findChild<QPushButton*>(QString(pattern).arg(i)))
                captions << button->text();
        }
    }
    return captions;
}

}

// A console's device reached in each way a user goes, at the smallest screen and a large one: the
// pages that show it cut no caption, and the direction page with no direction chosen shows that
// device's captions, not the ones of the device shown before. The loop rows line up as a fresh
// window lines them up, whatever they showed before.
class tst_CaptionsOnEveryPath : public QObject
{
    Q_OBJECT

private slots:
    void captionsOfTheShownDevice_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QSize>("screen");
        for (int way = 0; way < int(std::size(ways)); ++way)
            for (const QSize& screen : {QSize(1024, 768), QSize(1600, 900)})
                QTest::addRow("%s, %dx%d", ways[way].name, screen.width(), screen.height()) << way << screen;
    }

    void captionsOfTheShownDevice()
    {
        QFETCH(int, way);
        QFETCH(QSize, screen);
        const Way& to = ways[way];
        ProgramWindow w;
        w.Show();
        w.Resize(screen);
        w.Connect(deviceConfiguration::FireConsole, 0);
        systemConfiguration configuration;
        QVERIFY(FillConsole(configuration, deviceConfiguration::FireConsole));
        // The widest relay caption on the second device, the narrowest on the first.
        for (quint16 relay = 0; relay < deviceConfiguration::relayCount; ++relay) {
            configuration.GetDevice(0)->SetRelayType(relay, offRelay);
            configuration.GetDevice(1)->SetRelayType(relay, warningRelay);
        }
        for (quint16 loop : {fifthLoop, sixthLoop}) {
            configuration.GetDevice(0)->GetZone(loop).SetMode(fireLoop);
            configuration.GetDevice(1)->GetZone(loop).SetType(1);
        }
        configuration.GetDevice(1)->GetZone(fifthLoop).SetMode(technologicalLoop);
        configuration.GetDevice(1)->GetZone(sixthLoop).SetMode(controlLoop);
        w.Load(configuration);

        Choose(w, "dirTab", "dirDevCmBx", "Прибор 1");
        auto* directions = WindowChild<QComboBox>(w.window, "dirCmBx");
        QVERIFY(directions->count() > 1);
        directions->setCurrentIndex(directions->count() - 1);
        directions->setCurrentIndex(0);
        Choose(w, "areaTab", "areaDevCmBx", "Прибор 1");
        if (to.throughNone)
            Choose(w, "areaTab", "areaDevCmBx", "Не выбран");
        Choose(w, to.tab, to.picker, "Прибор 2");
        if (QTest::currentTestFailed())
            return;

        QStringList cuts;
        auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
        for (const char* page : walkedPages) {
            ShowPage(w, page);
            cuts << TextFitWalk().Walk(tabs->currentWidget());
        }
        QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));

        ShowPage(w, "dirTab");
        QCOMPARE(directions->currentIndex(), 0);
        const QStringList unchosen = DirectionCaptions(w);
        QVERIFY(directions->count() > 1);
        directions->setCurrentIndex(directions->count() - 1);
        ProgramWindow::Settle();
        QCOMPARE(unchosen, DirectionCaptions(w));
        const QStringList walked = TextFitWalk().Walk(tabs->currentWidget());
        QVERIFY2(walked.isEmpty(), qPrintable(TextFitWalk::Summary(walked)));
    }

    void loopColumnsAfterTheAddressLoop_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("heldMode");
        QTest::addColumn<QSize>("screen");
        // A security loop may hold a fire mode as read, which its row shows with the fire fields.
        const int security = int(deviceConfiguration::SecurityPanel);
        const int fire = int(deviceConfiguration::FirePanel);
        for (const QSize& screen : {QSize(1024, 768), QSize(1600, 900)}) {
            QTest::addRow("security panel, fire loops 1 and 2, %dx%d", screen.width(), screen.height())
                << security << fireLoop << screen;
            QTest::addRow("security panel, control loops 1 and 2, %dx%d", screen.width(), screen.height())
                << security << controlLoop << screen;
            QTest::addRow("fire panel, control loops 1 and 2, %dx%d", screen.width(), screen.height())
                << fire << controlLoop << screen;
        }
    }

    // The address loop switched on and off: the loop rows' columns stand where a window reading what
    // the first one holds puts them, whatever loops 1 and 2 showed before the switch reset them.
    void loopColumnsAfterTheAddressLoop()
    {
        QFETCH(int, type);
        QFETCH(int, heldMode);
        QFETCH(QSize, screen);
        systemConfiguration configuration;
        deviceConfiguration& panel = *configuration.GetMainConfiguration();
        panel.SetType(type);
        for (quint16 loop = 0; loop < deviceConfiguration::loopCount; ++loop) {
            panel.InitZone(loop, type);
            panel.GetZone(loop).SetType(1);
        }
        for (quint16 loop : {0, 1}) {
            panel.GetZone(loop) = ZoneSettings(ZoneSettings::KindFire, loop);
            panel.GetZone(loop).SetType(1);
            panel.GetZone(loop).SetMode(heldMode);
        }
        ProgramWindow w;
        w.Show();
        w.Resize(screen);
        w.Connect(type, panelAddress, WindowFixture::readableVersion, &configuration);
        ShowPage(w, "zoneTab");
        auto* addressLoop = WindowChild<QCheckBox>(w.window, "addrLineChBx");
        QVERIFY(addressLoop->isVisible());
        addressLoop->click();
        ProgramWindow::Settle();
        addressLoop->click();
        ProgramWindow::Settle();

        ProgramWindow fresh;
        fresh.Show();
        fresh.Resize(screen);
        fresh.Connect(type, panelAddress, WindowFixture::readableVersion, &w.window.Configuration());
        ShowPage(fresh, "zoneTab");
        QCOMPARE(ColumnPlaces(w), ColumnPlaces(fresh));
    }
};

PROGRAM_WINDOW_TEST_MAIN(tst_CaptionsOnEveryPath)
#include "tst_CaptionsOnEveryPath.moc"
