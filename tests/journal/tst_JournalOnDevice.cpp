#include "../app/FreshWindow.h"
#include "../app/WindowOnDevice.h"

#include "journal/journalWidget.h"

#include <QAbstractItemModel>
#include <QTableView>

// The journal and monitoring pages in the program's window, joined to the engine, on an emulated
// fire panel and a K35 panel, whose journal has 32-bit positions.
class tst_JournalOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void ReadNewEventsAndClear();
    void monitoringShowsNewEvents();
    void k35JournalReadFromItsOldestRecord();
    void k35MonitoringKeepsOrderAcrossTheWrap();

private:
    SharedWindow<WindowOnDevice> shared;
};

namespace {

constexpr quint32 ringStart = 0x1000;
constexpr quint32 ringRecords = 1000;
constexpr int readWaitMs = 20000;
// A whole round of the bus scan, on a loaded machine.
constexpr int scanRoundMs = 30000;

// Loop and relay events, which every panel type names with their number.
void AddEvents(EmulatedJournal& journal, int first, int count)
{
    for (int code = first; code < first + count; ++code)
        journal.Add(quint16(13 + code % 9), quint32(86400 * 7000 + code), quint16(code));
}

QStringList Parameters(const QAbstractItemModel& rows)
{
    QStringList parameters;
    for (int row = 0; row < rows.rowCount(); ++row)
        parameters << rows.index(row, 3).data().toString().section(' ', 1, 1);
    return parameters;
}

bool JournalAsked(const WindowOnDevice& w)
{
    for (const DeviceEmulator::Request& request : w.emulator.Log())
        if (request.frame.command == ScenarioCommand::ReadJournalAddresses && request.frame.address == panelAddress)
            return true;
    return false;
}

// A K35's ring lies past 16 bits, and its size does not divide 64 KiB: a position cut to 16 bits
// lands elsewhere in it.
constexpr quint32 k35RingStart = 0x12000;
constexpr quint32 k35RingRecords = 100;

// The panel, with that many events in its journal, found and connected in the window; null when not.
EmulatedDevice* ConnectPanel(WindowOnDevice& w, int events, int type = deviceConfiguration::FirePanel,
                             quint32 start = ringStart, quint32 records = ringRecords)
{
    EmulatedDevice& device = w.AddDevice(panelAddress, type, 203);
    device.journal.Place(start, start + records * EmulatedJournal::recordSize);
    AddEvents(device.journal, 0, events);
    w.Open();
    if (!w.Found(panelAddress) || !w.ConnectTo(panelAddress))
        return nullptr;
    w.f.CloseBoxes();
    return &device;
}

QStringList Expected(int count, int first = 0)
{
    QStringList parameters;
    for (int code = first; code < first + count; ++code)
        parameters << QString::number(code);
    return parameters;
}

QList<EmulatorFrame> PartRequests(const WindowOnDevice& w)
{
    QList<EmulatorFrame> parts;
    for (const DeviceEmulator::Request& request : w.emulator.Log())
        if (request.frame.command == ScenarioCommand::ReadJournal && request.frame.address == panelAddress)
            parts << request.frame;
    return parts;
}

journalWidget* Page(WindowOnDevice& w, const char* name)
{
    return w.f.window.findChild<journalWidget*>(name);
}

const QAbstractItemModel& Rows(journalWidget* page)
{
    return *page->findChild<QTableView*>("journalTable")->model();
}

}

void tst_JournalOnDevice::ReadNewEventsAndClear()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = ConnectPanel(w, 120);
    QVERIFY(device);

    journalWidget* page = Page(w, "journalTable");
    QVERIFY(page);
    const QAbstractItemModel& rows = Rows(page);
    page->findChild<QPushButton*>("readButton")->click();
    QVERIFY(w.WaitForBox("Операция завершена", readWaitMs));
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция завершена / Считано новых событий: 120"});
    QCOMPARE(Parameters(rows), Expected(120));
    w.f.CloseBoxes();

    // Only what the device wrote since is read next.
    AddEvents(device->journal, 120, 7);
    page->findChild<QPushButton*>("readButton")->click();
    QVERIFY(w.WaitForBox("Операция завершена", readWaitMs));
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция завершена / Считано новых событий: 7"});
    QCOMPARE(Parameters(rows), Expected(127));
    w.f.CloseBoxes();
    ENGINE_TRY_COMPARE(w.run, w.Pending(), statusLineWidget::NoRequest);

    page->findChild<QPushButton*>("clearTableButton")->click();
    MessageBox* confirmation = w.WaitForBox("Запрос на очистку событий", readWaitMs);
    QVERIFY(confirmation);
    WindowFixture::Accept(confirmation);
    QCOMPARE(rows.rowCount(), 0);
    QCOMPARE(device->journal.Count(), 127u);
}

// While the monitoring page watches the panel, the bus scan brings the events the panel writes.
void tst_JournalOnDevice::monitoringShowsNewEvents()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = ConnectPanel(w, 5);
    QVERIFY(device);
    journalWidget* page = Page(w, "monitoringTable");
    const QAbstractItemModel& rows = Rows(page);

    page->findChild<QPushButton*>("readButton")->click();
    MessageBox* box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Режим мониторинга включен."));
    w.f.CloseBoxes();
    // The first report of the journal is where watching starts; what the panel writes after it shows.
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, JournalAsked(w), scanRoundMs);
    AddEvents(device->journal, 5, 3);
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, Parameters(rows), (QStringList{"5", "6", "7"}), scanRoundMs);

    page->findChild<QPushButton*>("readButton")->click();
    box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Режим мониторинга отключен."));
}

// A K35 reports its journal in the 24-byte form: a first read starts at its oldest record, asked for
// with a 32-bit position, and every record it holds comes in order.
void tst_JournalOnDevice::k35JournalReadFromItsOldestRecord()
{
    WindowOnDevice& w = shared.Take();
    // 130 events in a ring of 100: the oldest held is the 31st.
    EmulatedDevice* device = ConnectPanel(w, 130, deviceConfiguration::K35Panel, k35RingStart, k35RingRecords);
    QVERIFY(device);
    journalWidget* page = Page(w, "journalTable");

    page->findChild<QPushButton*>("readButton")->click();
    QVERIFY(w.WaitForBox("Операция завершена", readWaitMs));
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Операция завершена / Считано новых событий: 100"});
    QCOMPARE(Parameters(Rows(page)), Expected(100, 30));
    const QList<EmulatorFrame> parts = PartRequests(w);
    QVERIFY(!parts.isEmpty());
    QCOMPARE(parts.first().Item(17), QByteArray::fromHex("f0200100" "3200"));
    w.f.CloseBoxes();
    ENGINE_TRY_COMPARE(w.run, w.Pending(), statusLineWidget::NoRequest);
}

// Monitoring a K35 brings every event it writes, in order, also when the ring wraps inside a part and
// between two parts.
void tst_JournalOnDevice::k35MonitoringKeepsOrderAcrossTheWrap()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = ConnectPanel(w, 90, deviceConfiguration::K35Panel, k35RingStart, k35RingRecords);
    QVERIFY(device);
    journalWidget* page = Page(w, "monitoringTable");

    page->findChild<QPushButton*>("readButton")->click();
    QVERIFY(w.WaitForBox("Операция выполнена"));
    w.f.CloseBoxes();
    ENGINE_TRY_VERIFY_WITH_TIMEOUT(w.run, JournalAsked(w), scanRoundMs);
    // 70 new events from the 91st record on: 50 run past the end, the next 20 start after it.
    AddEvents(device->journal, 90, 70);
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, Parameters(Rows(page)), Expected(70, 90), scanRoundMs);
    AddEvents(device->journal, 160, 3);
    ENGINE_TRY_COMPARE_WITH_TIMEOUT(w.run, Parameters(Rows(page)), Expected(73, 90), scanRoundMs);

    page->findChild<QPushButton*>("readButton")->click();
    QVERIFY(w.WaitForBox("Операция выполнена"));
}

WINDOW_TEST_MAIN(tst_JournalOnDevice)
#include "tst_JournalOnDevice.moc"
