#include "ProgramTestMain.h"
#include "TextFitWalk.h"
#include "WindowOnDevice.h"

#include "app/SplashScreen.h"
#include "model/ConfigStorage.h"
#include "model/DeviceTime.h"
#include "model/JournalRecordList.h"
#include "protocol/ManualClock.h"

#include <QTableView>
#include <QTemporaryDir>

// The journal and monitoring tables show every cell whole, in the program's font, style and sheet,
// with the rows a user brings in: a journal read from an emulated device, a journal file loaded
// after it and, on fire and security panels, the events monitoring brings; and the start-up splash shows its
// messages whole inside the logo's frame.
class tst_TextFitJournal : public QObject
{
    Q_OBJECT

private slots:
    void journalRowsAreWhole_data();
    void journalRowsAreWhole();
    void splashMessagesSitInsideTheFrame();
};

namespace {

constexpr quint32 ringStart = 0x1000;
constexpr quint32 ringRecords = 1000;
constexpr int readWaitMs = 20000;
constexpr int scanRoundMs = 30000;
constexpr int deviceEvents = 120;
constexpr int fileEvents = 60;
constexpr int monitoredEvents = 20;
// Codes across the event table, so that long messages come too.
constexpr int firstCode = 1;
constexpr int codeSpan = 160;

DeviceTime EventTime(int i)
{
    return DateTimeToDeviceTime(QDateTime(QDate(2026, 12, 15), QTime(16, 35, 42)).addSecs(qint64(i) * 3607));
}

void AddEvents(EmulatedJournal& journal, int first, int count)
{
    for (int i = first; i < first + count; ++i)
        journal.Add(quint16(firstCode + i % codeSpan), EventTime(i), quint16(i % 300));
}

// How often the device was asked where its journal stands.
int JournalAsked(const WindowOnDevice& w, quint16 address)
{
    int asked = 0;
    for (const DeviceEmulator::Request& request : w.emulator.Log())
        asked += request.frame.command == ScenarioCommand::ReadJournalAddresses && request.frame.address == address;
    return asked;
}

journalWidget* Page(WindowOnDevice& w, const char* name)
{
    return w.f.window.findChild<journalWidget*>(name);
}

// The page's tab shown, the window at each size the frame's title bar leaves it on a screen of the
// frame's first size, the smallest and a large one: every cut.
QStringList Cuts(WindowOnDevice& w, const char* name)
{
    journalWidget* page = Page(w, name);
    auto* tabs = w.f.window.findChild<QTabWidget*>("tabWidget");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(page))
            tabs->setCurrentIndex(i);
    QStringList cuts;
    for (const QSize& size : {QSize(1400, 741), QSize(1024, 741), QSize(1600, 873)}) {
        w.f.window.resize(size);
        QCoreApplication::processEvents();
        for (const QString& cut : TextFitWalk().Walk(page))
            cuts << QStringLiteral("%1x%2 %3: %4").arg(size.width()).arg(size.height()).arg(name, cut);
    }
    return cuts;
}

// A journal file of the device type's events, dated on from the device's last.
QString JournalFile(const QString& path, int type)
{
    QByteArray bytes;
    for (int i = deviceEvents; i < deviceEvents + fileEvents; ++i)
        bytes += EmulatedJournal::Record(quint16(firstCode + i % codeSpan), EventTime(i), quint16(i));
    JournalRecordList records;
    records.ParseRecords(bytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ConfigStorage().BuildJournalFile(records.GetRecords(), type)) < 0)
        return QString();
    return path;
}

}

void tst_TextFitJournal::journalRowsAreWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("monitored");
    QTest::newRow("fire panel") << int(deviceConfiguration::FirePanel) << true;
    QTest::newRow("security panel") << int(deviceConfiguration::SecurityPanel) << true;
    QTest::newRow("K35 panel") << int(deviceConfiguration::K35Panel) << false;
    QTest::newRow("fire console") << int(deviceConfiguration::FireConsole) << false;
}

void tst_TextFitJournal::journalRowsAreWhole()
{
    QFETCH(int, type);
    QFETCH(bool, monitored);
    const bool console = deviceConfiguration::IsConsole(type);
    const quint16 address = console ? consoleAddress : panelAddress;
    WindowOnDevice w;
    EmulatedDevice& device = console ? w.AddSmallConsole(address, 201) : w.AddDevice(address, type, 203);
    device.journal.Place(ringStart, ringStart + ringRecords * EmulatedJournal::recordSize);
    AddEvents(device.journal, 0, deviceEvents);
    w.f.window.show();
    w.Open();
    QVERIFY(w.Found(address));
    QVERIFY(w.ConnectTo(address));
    w.f.CloseBoxes();

    journalWidget* journal = Page(w, "journalTable");
    journal->findChild<QPushButton*>("readButton")->click();
    QVERIFY(w.WaitForBox("Операция завершена", readWaitMs));
    QCOMPARE(WindowFixture::Boxes(), QStringList{QString("Операция завершена / Считано новых событий: %1").arg(deviceEvents)});
    w.f.CloseBoxes();
    QStringList cuts = Cuts(w, "journalTable");

    QTemporaryDir dir;
    const QString file = JournalFile(dir.filePath("journal.k70cj"), type);
    QVERIFY(!file.isEmpty());
    JournalSeams seams = JournalSeams::System();
    seams.openName = [file](QWidget*, const QString&, const QString&) { return file; };
    journal->SetSeams(seams);
    journal->findChild<QPushButton*>("loadButton")->click();
    QVERIFY(w.WaitForBox("Загрузка завершена", readWaitMs));
    w.f.CloseBoxes();
    QCOMPARE(journal->findChild<QTableView*>("journalTable")->model()->rowCount(), deviceEvents + fileEvents);
    cuts << Cuts(w, "journalTable");

    if (monitored) {
        journalWidget* monitoring = Page(w, "monitoringTable");
        const QAbstractItemModel* rows = monitoring->findChild<QTableView*>("journalTable")->model();
        const int askedBefore = JournalAsked(w, address);
        monitoring->findChild<QPushButton*>("readButton")->click();
        QVERIFY(w.WaitForBox("Операция выполнена"));
        w.f.CloseBoxes();
        // Events written after the watch's first look at the journal come to the page.
        ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, JournalAsked(w, address) > askedBefore, scanRoundMs);
        AddEvents(device.journal, deviceEvents, monitoredEvents);
        ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, rows->rowCount(), monitoredEvents, scanRoundMs);
        cuts << Cuts(w, "monitoringTable");
    }
    QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
}

// Every message of the start-up counting, drawn as the program draws it.
void tst_TextFitJournal::splashMessagesSitInsideTheFrame()
{
    SplashScreen splash;
    ManualClock clock;
    QStringList cuts;
    QStringList messages;
    connect(&splash, &QSplashScreen::messageChanged, this, [&](const QString& message) {
        messages << message;
        cuts << TextFitWalk::SplashCuts(splash);
    });
    // The counting waits on the clock inside its own loop: time runs on from there.
    QTimer time;
    time.callOnTimeout([&clock] { clock.Advance(1000); });
    time.start(0);
    Program::ShowSplashProgress(splash, clock);
    time.stop();
    QCOMPARE(messages.size(), 102);
    QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
}

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitJournal)
#include "tst_TextFitJournal.moc"
