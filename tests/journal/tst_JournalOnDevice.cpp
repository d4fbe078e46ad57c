#include "../app/FreshWindow.h"
#include "../app/WindowOnDevice.h"

#include "journal/journalWidget.h"

#include <QAbstractItemModel>
#include <QTableView>

// The journal and monitoring pages in the program's window, joined to the engine, on an emulated
// fire panel.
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

private:
    SharedWindow<WindowOnDevice> shared;
};

namespace {

constexpr quint32 ringStart = 0x1000;
constexpr quint32 ringRecords = 1000;
constexpr int readWaitMs = 20000;
// A whole round of the bus scan, on a loaded machine.
constexpr int scanRoundMs = 30000;

void AddEvents(EmulatedJournal& journal, int first, int count)
{
    for (int code = first; code < first + count; ++code)
        journal.Add(quint16(13 + code % 18), quint32(86400 * 7000 + code), quint16(code));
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

// The panel, with that many events in its journal, found and connected in the window; null when not.
EmulatedDevice* ConnectPanel(WindowOnDevice& w, int events)
{
    EmulatedDevice& device = w.AddDevice(panelAddress, deviceConfiguration::FirePanel, 203);
    device.journal.Place(ringStart, ringStart + ringRecords * EmulatedJournal::recordSize);
    AddEvents(device.journal, 0, events);
    w.Open();
    if (!w.Found(panelAddress) || !w.ConnectTo(panelAddress))
        return nullptr;
    w.f.CloseBoxes();
    return &device;
}

QStringList Expected(int count)
{
    QStringList parameters;
    for (int code = 0; code < count; ++code)
        parameters << QString::number(code);
    return parameters;
}

}

void tst_JournalOnDevice::ReadNewEventsAndClear()
{
    WindowOnDevice& w = shared.Take();
    EmulatedDevice* device = ConnectPanel(w, 120);
    QVERIFY(device);

    auto* page = w.f.window.findChild<journalWidget*>("journalTable");
    QVERIFY(page);
    const QAbstractItemModel& rows = *page->findChild<QTableView*>("journalTable")->model();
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
    auto* page = w.f.window.findChild<journalWidget*>("monitoringTable");
    const QAbstractItemModel& rows = *page->findChild<QTableView*>("journalTable")->model();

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

WINDOW_TEST_MAIN(tst_JournalOnDevice)
#include "tst_JournalOnDevice.moc"
