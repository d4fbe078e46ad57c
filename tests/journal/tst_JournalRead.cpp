/*
 * Drives a journal page through reads and clears with hand-made device answers, and checks the
 * requests it sends, the plan it makes, the rows it adds and the messages it shows. A read runs in
 * a fixed order: a click asks for the information, the answer to it yields a plan of a start
 * pointer and part sizes, the parts add rows, and the end closes the request. What one read leaves
 * behind decides the plan of the next, so many cases run two reads on one page. The ring constants
 * and At() turn record numbers into device pointers, so expected plans can be worked out by hand.
 */
#include "JournalPage.h"

#include "model/ConfigStorage.h"
#include "protocol/JournalPlan.h"

#include <QTemporaryDir>

// Reading a device journal with hand-made answers: the plans, the parts, the ends, the refusals
// and the clearing of a page's table.
class tst_JournalRead : public QObject
{
    Q_OBJECT

private slots:
    // Registers the enum with Qt's meta-type system at run time, which Qt needs before a signal
    // carrying it can be queued or recorded. It runs once, ahead of the test functions.
    void initTestCase() { qRegisterMetaType<journalWidget::JournalRequest>(); }
    void FirstReadInParts();
    void Plans_data();
    void Plans();
    void NonsensePointersReadTheNewestWithinTheBound();
    void NoUsableInformation();
    void FailedEndReadsTheRestNextTime_data();
    void FailedEndReadsTheRestNextTime();
    void Refusals();
    void PartWhileIdleAddsNothing();
    void Blinking();
    void Clearing_data();
    void Clearing();
    void AutoIncrementNeverTakesTheFirstRow();
    void ModeAndReset();

private:
    // Lives as long as the test object and is removed with it. Data rows that write the same file
    // name here replace the earlier file, since opening with WriteOnly truncates it.
    QTemporaryDir dir;
};

namespace {

// The ring starts at 0x100 and holds 1000 records of 8 bytes, so its end is 256 + 8000 = 8256, one
// past the last record. That value must stay within 16 bits if ringRecords is raised.
constexpr quint16 first = 0x100;
constexpr quint16 ringRecords = 1000;
constexpr quint16 end = first + 8 * ringRecords;

// Pointer to a record counted from 0: At(0) is 0x100 and At(120) is 256 + 960 = 1216. Used as the
// write pointer, At(n) stands just after n records of a ring that has not wrapped.
quint16 At(int record)
{
    return quint16(first + 8 * record);
}

// Reads a journal of count new records to its successful end.
void ReadAll(JournalPage& p, const QByteArray& info, int count, quint16 firstCode = 1, bool wide = false)
{
    p.Click("readButton");
    p.AnswerInfo(info);
    const QByteArray sizes = p.page.GetRequestSettings().chunkSizes;
    int code = firstCode;
    for (int i = 0; i < sizes.size(); ++i) {
        p.Part(sizes.at(i), quint16(code), ushort(i), ushort(sizes.size()), wide);
        code += sizes.at(i);
    }
    QCOMPARE(code - firstCode, count);
    p.End();
    QCOMPARE(p.LastMessage(), "Операция завершена / Считано новых событий: " + QString::number(count));
}

// Loads count events from a journal file written here.
void LoadEvents(JournalPage& p, const QString& name, int count)
{
    QVector<JournalRecord> events(count);
    for (int i = 0; i < count; ++i)
        events[i].code = quint16(i);
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ConfigStorage().BuildJournalFile(events, 1));
    // Closing flushes the buffered bytes, so the page loads the complete file.
    file.close();
    JournalSeams seams = JournalSeams::System();
    // Only the file name question is replaced, so no dialog opens and the load gets the name
    // written above. The other seams stay those of the system.
    seams.openName = [name](QWidget*, const QString&, const QString&) { return name; };
    p.page.SetSeams(seams);
    p.Click("loadButton");
    QCOMPARE(p.LastMessage(), QString("Загрузка завершена / Сообщения успешно загружены."));
}

}

void tst_JournalRead::FirstReadInParts()
{
    JournalPage p;
    p.Click("readButton");
    QCOMPARE(p.Requests(), QList<int>{journalWidget::JournalInfoRead});
    p.AnswerInfo(JournalPage::PanelInfo(first, end, At(120), 120));
    const journalWidget::RequestSettings plan = p.page.GetRequestSettings();
    QCOMPARE(plan.startPointer, quint32(first));
    // Parts hold at most 50 records here: 120 = 50 + 50 + 20, in hex 32 32 14.
    QCOMPARE(plan.chunkSizes, QByteArray::fromHex("323214"));
    QCOMPARE(plan.planReady, quint8(1));
    QCOMPARE(plan.chunkIndex, quint16(0));
    QCOMPARE(p.page.GetCommonSettings().capacity, quint32(ringRecords));
    QCOMPARE(p.Progress(), QString("0%"));
    // The parts are asked for 100 ms after the plan, not before.
    p.clock.Advance(99);
    QCOMPARE(p.Requests().size(), 1);
    p.clock.Advance(1);
    QCOMPARE(p.Requests().last(), int(journalWidget::JournalRead));
    // A whole second more sends nothing further: the request for the parts goes out once, not at
    // every interval.
    p.clock.Advance(1000);
    QCOMPARE(p.Requests().size(), 2);

    // The share is that of the parts before the one just received: 0/3, 1/3, 2/3. The last part
    // therefore leaves the bar at 66.7%, and 100% comes from the end of the request.
    const QStringList progress = {"0.0%", "33.3%", "66.7%"};
    for (int i = 0; i < 3; ++i) {
        p.Part(plan.chunkSizes.at(i), quint16(1 + 50 * i), ushort(i), 3);
        QCOMPARE(p.Progress(), progress.at(i));
    }
    QCOMPARE(p.Rows(), 120);
    // Codes start at 1 and are shown in hex, so row 119 holds code 120, which is 78.
    QCOMPARE(p.Cell(119, 0), QString("78"));
    p.End();
    QCOMPARE(p.Progress(), QString("100%"));
    QCOMPARE(p.LastMessage(), QString("Операция завершена / Считано новых событий: 120"));
    // Shows that the end has freed the page: the next click is accepted and starts with the
    // information again, not with the parts.
    p.Click("readButton");
    QCOMPARE(p.Requests().last(), int(journalWidget::JournalInfoRead));
}

// Each row: the information of an earlier read (none when empty), the current one, and the plan
// made from it.
void tst_JournalRead::Plans_data()
{
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<quint32>("start");
    QTest::addColumn<QByteArray>("chunks");
    QTest::addColumn<bool>("wide");

    const auto panel = &JournalPage::PanelInfo;
    // The count of 1200 exceeds the 1000 records of the ring, so the plan is capped at 1000, or 20
    // parts of 50. In a wrapped ring the write pointer stands at the oldest record, which is why
    // reading starts at At(300) and not at the first one.
    QTest::newRow("first, wrapped and capped") << QByteArray() << panel(first, end, At(300), 1200) << quint32(At(300))
                                               << QByteArray(ringRecords / 50, char(50)) << false;
    QTest::newRow("second, 7 more") << panel(first, end, At(120), 120) << panel(first, end, At(127), 127)
                                    << quint32(At(120)) << QByteArray::fromHex("07") << false;
    // This row and the next hold the edge of a part: 50 records fit in one (hex 32), while 51 need
    // a second part of a single record (32 01).
    QTest::newRow("exactly 50") << panel(first, end, At(10), 10) << panel(first, end, At(60), 60) << quint32(At(10))
                                << QByteArray::fromHex("32") << false;
    QTest::newRow("51") << panel(first, end, At(10), 10) << panel(first, end, At(61), 61) << quint32(At(10))
                        << QByteArray::fromHex("3201") << false;
    // Both counts stand at 1000, so only the pointers tell what is new: 10 records from 990 to the
    // end plus 5 from the start make 15, hex 0f. They are planned as one part although they cross
    // the end of the ring.
    QTest::newRow("wrapped, past the end") << panel(first, end, At(990), 1000) << panel(first, end, At(5), 1000)
                                           << quint32(At(990)) << QByteArray::fromHex("0f") << false;
    QTest::newRow("wrapped, forward") << panel(first, end, At(5), 1000) << panel(first, end, At(25), 1000)
                                      << quint32(At(5)) << QByteArray::fromHex("14") << false;
    // The count grows by 10 only, because it stops at the ring's size, yet 10 + 3 = 13 records are
    // new. A plan made from the difference of the counts would lose three.
    QTest::newRow("wraps for the first time") << panel(first, end, At(990), 990) << panel(first, end, At(3), 1000)
                                              << quint32(At(990)) << QByteArray::fromHex("0d") << false;
    // A count that fell from 120 to 100 cannot continue the earlier read, so the plan starts over
    // from the first record and takes all 100.
    QTest::newRow("fewer records: read what it holds") << panel(first, end, At(120), 120) << panel(first, end, At(100), 100)
                                                       << quint32(first) << QByteArray::fromHex("3232") << false;

    const auto console = &JournalPage::ConsoleInfo;
    QTest::newRow("console first, from the oldest") << QByteArray() << console(0x1000, 0x9000, 0x1400, 0x1100, 3, 0x1000)
                                                    << quint32(0x1100) << QByteArray::fromHex("03") << true;
    // The pointer moved by 0x20 bytes, which is 4 records of 8 bytes, and the count grew by the
    // same 4.
    QTest::newRow("console second") << console(0x1000, 0x9000, 0x1400, 0x1000, 128, 0x1000)
                                    << console(0x1000, 0x9000, 0x1420, 0x1000, 132, 0x1000) << quint32(0x1400)
                                    << QByteArray::fromHex("04") << true;
    // A console whose ring holds nothing plans one part of no records.
    QTest::newRow("console of no capacity: one empty part")
        << QByteArray() << console(0x1000, 0x9000, 0x1400, 0x1100, 3, 0x9000) << quint32(0x1100)
        << QByteArray::fromHex("00") << true;
    // From 0x8FF0 to 0x9000 there is room for 2 records, and 2 more follow from 0x1000, so 4 are
    // new. The count grew by only 2, up to the 4096 the ring can hold.
    QTest::newRow("console past the end") << console(0x1000, 0x9000, 0x8FF0, 0x1000, 4094, 0x1000)
                                          << console(0x1000, 0x9000, 0x1010, 0x1000, 4096, 0x1000) << quint32(0x8FF0)
                                          << QByteArray::fromHex("04") << true;
}

void tst_JournalRead::Plans()
{
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, current);
    QFETCH(quint32, start);
    QFETCH(QByteArray, chunks);
    QFETCH(bool, wide);

    JournalPage p;
    // The earlier read gets its information and its end but no parts. That is enough to make its
    // pointer the start of the next plan, so these rows need no record data.
    if (!previous.isEmpty()) {
        p.Click("readButton");
        p.AnswerInfo(previous);
        p.End();
    }
    p.Click("readButton");
    p.AnswerInfo(current);
    const journalWidget::RequestSettings plan = p.page.GetRequestSettings();
    QCOMPARE(plan.startPointer, start);
    QCOMPARE(plan.chunkSizes, chunks);
    QCOMPARE(bool(plan.wideHeader), wide);
}

// A console whose ring spans all of memory and that claims every record of it: the plan stays
// within the engine's bound and takes the newest records the ring would hold.
void tst_JournalRead::NonsensePointersReadTheNewestWithinTheBound()
{
    JournalPage p;
    p.Click("readButton");
    p.AnswerInfo(JournalPage::ConsoleInfo(0, 0xFFFFFFFF, 0x1000, 0, 0xFFFFFFFF, 0));
    const journalWidget::RequestSettings plan = p.page.GetRequestSettings();
    int planned = 0;
    for (const char part : plan.chunkSizes)
        planned += part;
    QCOMPARE(planned, JournalPlan::maxPlanRecords);
    // Integer division drops the incomplete record at the end: 0xFFFFFFFF / 8 gives 536870911
    // whole records. The expected start lies maxPlanRecords before that point, so the plan ends
    // with the last whole record.
    const quint32 memoryRecords = 0xFFFFFFFF / JournalPlan::recordSize;
    QCOMPARE(plan.startPointer, (memoryRecords - JournalPlan::maxPlanRecords) * JournalPlan::recordSize);
    QCOMPARE(quint8(plan.chunkSizes.front()), quint8(JournalPlan::maxPartRecords));
}

// Without item 17 of 8 or 24 bytes no plan can follow: the request ends and the page is free again.
void tst_JournalRead::NoUsableInformation()
{
    // The lengths 7 and 9 lie one byte to either side of the valid 8. The empty case is delivered
    // as a default Host, an answer without the item, instead of an item with no bytes.
    for (const QByteArray& info : {QByteArray(), QByteArray(7, 1), QByteArray(9, 1)}) {
        JournalPage p;
        p.Click("readButton");
        if (info.isEmpty())
            p.page.JournalAnswerHandler(Host());
        else
            p.AnswerInfo(info);
        QCOMPARE(p.LastMessage(), QString("Операция прервана / Возникла ошибка чтения журнала."));
        QCOMPARE(p.Progress(), QString("0%"));
        p.Click("readButton");
        // A second information request proves that the page is idle again; a page still busy would
        // refuse the click and the list would hold one entry.
        QCOMPARE(p.Requests(), (QList<int>{journalWidget::JournalInfoRead, journalWidget::JournalInfoRead}));
    }
}

// held is the number of rows loaded from a file beforehand, base the number of records already
// read with success, and byStopBlinking picks how the interrupted read ends. Rows from a file must
// not shift the place where the device read resumes.
void tst_JournalRead::FailedEndReadsTheRestNextTime_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("byStopBlinking");
    QTest::newRow("first read") << 0 << 0 << false;
    QTest::newRow("later read") << 0 << 30 << false;
    QTest::newRow("first read, refused mid-way") << 0 << 0 << true;
    // Counts past 16 bits.
    QTest::newRow("65,540 held, then 5 new") << 65540 << 5 << false;
    QTest::newRow("65,540 held, refused mid-way") << 65540 << 5 << true;
}

// Two of three parts arrive, then the read fails; the next read brings exactly the missing
// records and the new ones.
void tst_JournalRead::FailedEndReadsTheRestNextTime()
{
    QFETCH(int, held);
    QFETCH(int, base);
    QFETCH(bool, byStopBlinking);

    JournalPage p;
    if (held)
        LoadEvents(p, dir.filePath("held.k70cj"), held);
    if (base)
        ReadAll(p, JournalPage::PanelInfo(first, end, At(base), quint16(base)), base);
    p.Click("readButton");
    // With base 30 the write pointer moves from At(30) to At(150), so 120 records are planned
    // whatever the base, and the parts are again 50, 50 and 20.
    p.AnswerInfo(JournalPage::PanelInfo(first, end, At(base + 120), quint16(base + 120)));
    QCOMPARE(p.page.GetRequestSettings().chunkSizes, QByteArray::fromHex("323214"));
    p.Part(50, quint16(base + 1), 0, 3);
    p.Part(50, quint16(base + 51), 1, 3);
    // Both ways of failing must leave the same state: the 100 rows received stay, and the next
    // read resumes after them. Only the failed end is checked for a message.
    if (byStopBlinking) {
        p.page.StopBlinking();
    } else {
        p.End(false);
        QCOMPARE(p.LastMessage(), QString("Операция прервана / Возникла ошибка чтения журнала."));
    }
    QCOMPARE(p.Rows(), held + base + 100);

    p.Click("readButton");
    // The device has gained 5 records since. The next plan starts at base + 100, the first record
    // not received, and covers the 20 missing ones and the 5 new: 25, hex 19.
    p.AnswerInfo(JournalPage::PanelInfo(first, end, At(base + 125), quint16(base + 125)));
    const journalWidget::RequestSettings plan = p.page.GetRequestSettings();
    QCOMPARE(plan.startPointer, quint32(At(base + 100)));
    QCOMPARE(plan.chunkSizes, QByteArray::fromHex("19"));
    p.Part(25, quint16(base + 101), 0, 1);
    p.End();
    QCOMPARE(p.LastMessage(), QString("Операция завершена / Считано новых событий: 25"));
    QCOMPARE(p.Rows(), held + base + 125);
    // The codes after the held rows must run 1, 2, 3 and so on without a gap, which shows that no
    // record was lost or read twice across the reads.
    for (int row = held; row < p.Rows(); ++row)
        QCOMPARE(p.Cell(row, 0), QString::number(row - held + 1, 16).toUpper());
}

void tst_JournalRead::Refusals()
{
    JournalPage p;
    // The first click leaves a request unanswered, so the three clicks after it are refused. The
    // request count of 1 confirms that none of them reached the device.
    p.Click("readButton");
    p.Click("readButton");
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Выполняется другой запрос. Подождите."));
    p.Click("clearTableButton");
    QCOMPARE(p.LastMessage(), QString("Планировщик занят / Выполняется другой запрос. Подождите."));
    p.Click("saveButton");
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Выполняется другой запрос. Подождите."));
    QCOMPARE(p.Requests().size(), 1);

    p.AnswerInfo(JournalPage::PanelInfo(first, end, At(3), 3));
    p.End();
    p.Click("readButton");
    // Pointer and count are the same as in the read before, so nothing is new and the operation
    // finishes on the information alone.
    p.AnswerInfo(JournalPage::PanelInfo(first, end, At(3), 3));
    QCOMPARE(p.LastMessage(), QString("Операция завершена / Новые события отсутствуют."));
    // Both requests are for information. The request for parts waits for the clock, which this
    // test does not advance, so it is not counted.
    QCOMPARE(p.Requests().size(), 2);

    JournalPage offline;
    offline.page.SetOfflineMode(true);
    offline.Click("readButton");
    QCOMPARE(offline.LastMessage(), QString("Операция отменена / Вы находитесь в оффлайн режиме."));
    QVERIFY(offline.Requests().isEmpty());
}

void tst_JournalRead::PartWhileIdleAddsNothing()
{
    JournalPage p;
    p.Part(3, 1, 0, 1);
    QCOMPARE(p.Rows(), 0);
    p.Click("readButton");
    // A request is open now, but 11 bytes are a 4-byte header and 7 more, one short of an 8-byte
    // record. The part is dropped without adding a row.
    p.page.JournalPartRecieved(QByteArray(11, 0), 0, 1);
    QCOMPARE(p.Rows(), 0);
}

void tst_JournalRead::Blinking()
{
    JournalPage p;
    auto* read = p.Child<QPushButton>("readButton");
    const QColor normal = read->palette().color(QPalette::Button);
    const QColor lit(255, 150, 30);
    p.Click("readButton");
    p.Invoke("TaskHandler");
    QCOMPARE(read->palette().color(QPalette::Button), lit);
    p.Invoke("TaskHandler");
    QCOMPARE(read->palette().color(QPalette::Button), normal);
    // The third call leaves the button lit, so the stop has to restore the normal colour itself. A
    // call made after the stop must not light it again.
    p.Invoke("TaskHandler");
    p.page.StopBlinking();
    QCOMPARE(read->palette().color(QPalette::Button), normal);
    p.Invoke("TaskHandler");
    QCOMPARE(read->palette().color(QPalette::Button), normal);
    // Safe in any state, and again.
    p.page.StopBlinking();
    p.page.ResetWidget();
    p.page.StopBlinking();
}

void tst_JournalRead::Clearing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("journal page, confirmed") << 0 << 1 << true;
    QTest::newRow("K35, confirmed") << 0 << 7 << true;
    QTest::newRow("declined") << 0 << 1 << false;
}

void tst_JournalRead::Clearing()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(bool, confirmed);

    JournalPage p(mode, type);
    p.Click("clearTableButton");
    QCOMPARE(p.LastMessage(), QString("Ошибка запроса / Данные отсутствуют."));
    QVERIFY(p.Requests().isEmpty());

    // A row from AddMessage brings no journal record with it. The clear sends nothing and leaves
    // the row, which is why 4 rows, 1 + 3, are expected further down.
    p.page.AddMessage(1, 0, 0, 0);
    p.Click("clearTableButton");
    QVERIFY(p.Requests().isEmpty());
    p.Click("readButton");
    p.page.JournalPartRecieved(JournalPage::PartData(3, 1), 0, 1);
    // Ends the read, which is still open because its information was never answered. Without this
    // the clear would be refused as busy.
    p.page.StopBlinking();
    p.Click("clearTableButton");
    QCOMPARE(p.Requests().last(), mode == 0 ? int(journalWidget::JournalClear) : int(journalWidget::EventsClear));
    // Without an answer the table keeps its rows, and stopping frees the page so that the same
    // clear can be asked again.
    if (!confirmed) {
        p.page.StopBlinking();
        QCOMPARE(p.Rows(), 4);
        p.Click("clearTableButton");
        QCOMPARE(p.Requests().last(), int(journalWidget::JournalClear));
        return;
    }
    p.page.JournalAnswerHandler(Host());
    QCOMPARE(p.Rows(), 0);
    QCOMPARE(p.Child<QLabel>("totalMsgLabel")->text(), QString("Всего извещений: 0."));
    // The settings return to their starting state along with the rows. The header width follows
    // the device type, wide for type 7, and valid at 0 means no earlier information is left to
    // continue from.
    QCOMPARE(p.page.GetRequestSettings().wideHeader, quint8(type == 7 ? 1 : 0));
    QCOMPARE(p.page.GetCommonSettings().valid, quint8(0));
    p.Click("clearTableButton");
    QCOMPARE(p.LastMessage(), QString("Ошибка запроса / Данные отсутствуют."));
}

void tst_JournalRead::AutoIncrementNeverTakesTheFirstRow()
{
    JournalPage p;
    auto* table = p.Child<QTableView>("journalTable");
    p.Child<QCheckBox>("autoIncChBx")->setChecked(true);
    p.Click("readButton");
    p.AnswerInfo(JournalPage::PanelInfo(first, end, At(4), 4));
    // After the first part the table has a single row, and the selection must stay empty rather
    // than move to row 0. The second part brings the rows to 4 and selects the last, row 3.
    p.Part(1, 1, 0, 2);
    QVERIFY(!table->currentIndex().isValid());
    p.Part(3, 2, 1, 2);
    // The table shows a filtered model, so its index is mapped back to the source before the row
    // is compared.
    QCOMPARE(p.Shown()->mapToSource(table->currentIndex()).row(), 3);
    QCOMPARE(table->currentIndex().column(), 3);
}

void tst_JournalRead::ModeAndReset()
{
    JournalPage journal(0, 4);
    // isHidden() is used because the page is never shown: isVisible() would be false for every
    // child, while isHidden() tells which were hidden explicitly.
    QVERIFY(journal.Child<QPushButton>("stopReadButton")->isHidden());
    QVERIFY(journal.Child<QGroupBox>("distanceControlGpBx")->isHidden());
    QVERIFY(!journal.Child<QPushButton>("loadButton")->isHidden());
    QCOMPARE(journal.Child<QPushButton>("readButton")->size(), QSize(25, 25));
    QCOMPARE(journal.Child<QPushButton>("readButton")->toolTip(), QString("Прочитать журнал"));

    JournalPage monitoring(1, 4);
    QVERIFY(!monitoring.Child<QGroupBox>("distanceControlGpBx")->isHidden());
    QVERIFY(!monitoring.Child<QGroupBox>("distanceControlGpBx")->isEnabled());
    QVERIFY(monitoring.Child<QPushButton>("loadButton")->isHidden());
    QVERIFY(monitoring.Child<QProgressBar>("readBar")->isHidden());
    QCOMPARE(monitoring.Child<QPushButton>("clearTableButton")->size(), QSize(60, 60));
    monitoring.page.SetDeviceType(5, 0);
    QVERIFY(monitoring.Child<QGroupBox>("distanceControlGpBx")->isHidden());
    // The tooltip checked next is the monitoring one, so a reset does not put the page back into
    // journal mode.
    monitoring.page.ResetWidget();
    QCOMPARE(monitoring.Child<QPushButton>("readButton")->toolTip(), QString("Запустить мониторинг"));

    // A reset keeps the kind boxes, the search text and the filter date, and forgets the rest.
    journal.Child<QCheckBox>("malfChBx")->setChecked(true);
    journal.Child<QLineEdit>("textSearchTxtBx")->setText("Шлейф");
    journal.Child<QDateEdit>("dateEdit")->setDate(QDate(2021, 3, 2));
    journal.Click("applyDateButton");
    ReadAll(journal, JournalPage::PanelInfo(first, end, At(4), 4), 4);
    // Offline mode is switched on so that the reset has to remove it. The last click proves it
    // did, since an offline page would refuse and send no request.
    journal.page.SetOfflineMode(true);
    journal.page.ResetWidget();
    QCOMPARE(journal.Rows(), 0);
    QCOMPARE(journal.Progress(), QString("0%"));
    QCOMPARE(journal.Child<QDateEdit>("dateEdit")->date(), QDate(2020, 1, 1));
    QVERIFY(journal.Child<QCheckBox>("malfChBx")->isChecked());
    QCOMPARE(journal.Child<QLineEdit>("textSearchTxtBx")->text(), QString("Шлейф"));
    QCOMPARE(journal.page.GetCommonSettings().valid, quint8(0));
    journal.Click("readButton");
    QCOMPARE(journal.Requests().last(), int(journalWidget::JournalInfoRead));
}

// The class is declared in a .cpp file, so the moc output for Q_OBJECT has to be included here,
// after the full declaration.
QTEST_MAIN(tst_JournalRead)
#include "tst_JournalRead.moc"
