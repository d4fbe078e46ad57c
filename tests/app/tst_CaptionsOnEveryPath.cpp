#include "ProgramWindow.h"
#include "TextFitWalk.h"
#include "WindowTestSupport.h"

#include "tests/model/FilledInstallation.h"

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
// device's captions, not the ones of the device shown before.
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
};

PROGRAM_WINDOW_TEST_MAIN(tst_CaptionsOnEveryPath)
#include "tst_CaptionsOnEveryPath.moc"
