/*
 * Checks what the journal table shows: the text of its cells, which rows pass the kind, text and
 * date filters, the statistics labels and the scrolling as rows join. Five fixed events are packed
 * into one part and sent through an ordinary read, so the filters work on real records, and
 * expected results are lists of row numbers in the order of those events. Filters are set through
 * the page's own boxes and buttons, both before and after the records arrive, because the two
 * orders must give the same rows.
 */
#include "JournalPage.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>

// The table's rows and cells, the three filters in every combination that matters, and the
// statistics, which count hidden rows too.
class tst_JournalView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<journalWidget::JournalRequest>(); }
    void NewPage();
    void Cells();
    void Filters_data();
    void Filters();
    void DateFilterOffKeepsOtherFilters();
    void KindFilterRefusesRowsWithoutRecords();
    void RowsJoiningBelowStayInReach();
};

namespace {

// One journal record before packing. The position of an event in the array below is the row number
// that the filter tests expect.
struct Event
{
    quint16 code;
    quint16 parameter;
    QDate date;
};

// Information, a fault, two loop states and a housing fault over three days.
const Event events[] = {
    {1, 0, QDate(2021, 3, 1)},
    {4, 0, QDate(2021, 3, 2)},
    {14, 5, QDate(2021, 3, 1)},
    {15, 6, QDate(2021, 3, 3)},
    {10, 0, QDate(2021, 3, 1)},
};

void ReadEvents(JournalPage& p)
{
    // A part is a 4-byte header followed by 8-byte records: code in 2 bytes, time in 4, parameter
    // in 2. Five events make 44 bytes. The field order must match what the page parses.
    QByteArray part(4, 0);
    ByteWriter out(part);
    for (const Event& event : events) {
        out.U16(event.code);
        out.U32(DateTimeToDeviceTime(QDateTime(event.date, QTime(12, 0))));
        out.U16(event.parameter);
    }
    p.Click("readButton");
    // The write pointer agrees with the count: 0x100 + 5 * 8 = 0x128.
    p.AnswerInfo(JournalPage::PanelInfo(0x100, 0x2000, 0x128, 5));
    p.page.JournalPartRecieved(part, 0, 1);
    p.End();
}

// Sets all three filters, so a call replaces whatever an earlier one left. Text takes effect as it
// is typed, while a date needs the apply button; an invalid date stands for no date filter and
// presses the decline button instead.
void SetFilters(JournalPage& p, const QString& kinds, const QString& text, const QDate& date)
{
    p.Child<QCheckBox>("infoChBx")->setChecked(kinds.contains('i'));
    p.Child<QCheckBox>("stateChBx")->setChecked(kinds.contains('s'));
    p.Child<QCheckBox>("malfChBx")->setChecked(kinds.contains('m'));
    p.Child<QLineEdit>("textSearchTxtBx")->setText(text);
    if (date.isValid()) {
        p.Child<QDateEdit>("dateEdit")->setDate(date);
        p.Click("applyDateButton");
    } else {
        p.Click("dateDeclineButton");
    }
}

}

void tst_JournalView::NewPage()
{
    JournalPage p;
    QCOMPARE(p.Child<QLabel>("malfLabel")->text(), QString("Неисправностей: 0."));
    QCOMPARE(p.Child<QLabel>("infoLabel")->text(), QString("Сведений: 0."));
    QCOMPARE(p.Child<QLabel>("stateLabel")->text(), QString("Изменений состояния: 0."));
    QCOMPARE(p.Child<QLabel>("totalMsgLabel")->text(), QString("Всего извещений: 0."));
    QCOMPARE(p.Child<QDateEdit>("dateEdit")->date(), QDate(2020, 1, 1));
    QCOMPARE(p.Child<QPushButton>("loadButton")->toolTip(), QString("Загрузка событий"));
    QCOMPARE(p.Child<QPushButton>("saveButton")->toolTip(), QString("Сохранение событий"));
    QCOMPARE(p.Child<QPushButton>("clearTableButton")->toolTip(), QString("Очистка событий"));
    QCOMPARE(p.Child<QPushButton>("applyDateButton")->toolTip(), QString("Применить фильтр"));
    QVERIFY(!p.Child<QGroupBox>("distanceControlGpBx")->isEnabled());
    const QStringList headers = {"Код", "Дата/Время", "Тип сообщения", "Информация"};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(p.Shown()->headerData(column, Qt::Horizontal).toString(), headers.at(column));
    QCOMPARE(p.Child<QTableView>("journalTable")->columnWidth(1), 150);
}

void tst_JournalView::Cells()
{
    JournalPage p(0, 4);
    const DeviceTime time = DateTimeToDeviceTime(QDateTime(QDate(2021, 3, 1), QTime(9, 5, 3)));
    p.page.AddMessage(0, time, 0, 0);
    p.page.AddMessage(156, time, 2, 1);
    p.page.AddMessage(6532, time, 0, 0);
    // The type changes between two messages with the same code 156 and parameter 2. The new row
    // loses the device prefix, while the earlier row still has it when the cells are compared, so
    // a row's text is settled when it is added.
    p.page.SetDeviceType(1, 1);
    p.page.AddMessage(156, time, 2, 1);
    p.page.AddMessage(14, time, 5, 2);

    // Codes appear in upper-case hex without padding: 156 is 9C, 6532 is 1984 and 14 is E. An
    // unknown code still gets a row with a general text.
    const QStringList expected[] = {
        {"0", "09:05:03 / 01.03.2021", "Сведение", "Неизвестное сообщение"},
        {"9C", "09:05:03 / 01.03.2021", "Неисправность", "Прибор 2. Связь по протоколу Tarkesh восстановлена."},
        {"1984", "09:05:03 / 01.03.2021", "Сведение", "[DEBUG CI] Сообщение подтверждено."},
        {"9C", "09:05:03 / 01.03.2021", "Неисправность", "Связь по протоколу Tarkesh восстановлена."},
        {"E", "09:05:03 / 01.03.2021", "Состояние", "Шлейф 5 \"ОБРЫВ\"."},
    };
    QCOMPARE(p.Rows(), 5);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column)
            QCOMPARE(p.Cell(row, column), expected[row].at(column));
    }
    // The index is taken from the source model, so alignment and flags are checked on the model
    // that holds the rows, not on the filter in front of it.
    const QModelIndex code = p.Shown()->sourceModel()->index(0, 0);
    QCOMPARE(code.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    QVERIFY(!(code.flags() & Qt::ItemIsEditable));
}

// Each row: the kind boxes (i, s, m), the search text, the date (none when invalid), and the rows
// left to see. Every row is checked with the filters set before and after the records arrive.
void tst_JournalView::Filters_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<int>>("shown");

    const QList<int> all = {0, 1, 2, 3, 4};
    // With no kind box ticked all rows show, the same as with all three ticked. By kind, row 0 is
    // information, rows 1 and 4 are faults, and rows 2 and 3 are states.
    QTest::newRow("no filter") << "" << "" << QDate() << all;
    QTest::newRow("all kinds") << "ism" << "" << QDate() << all;
    QTest::newRow("faults") << "m" << "" << QDate() << QList<int>{1, 4};
    QTest::newRow("states") << "s" << "" << QDate() << QList<int>{2, 3};
    QTest::newRow("information and faults") << "im" << "" << QDate() << QList<int>{0, 1, 4};
    QTest::newRow("information and states") << "is" << "" << QDate() << QList<int>{0, 2, 3};
    // Matching ignores case for Cyrillic too. Both loop events contain the word, and adding the
    // number 5 leaves only row 2, whose parameter is 5.
    QTest::newRow("lower case") << "" << "шлейф" << QDate() << QList<int>{2, 3};
    QTest::newRow("upper case") << "" << "ШЛЕЙФ 5" << QDate() << QList<int>{2};
    // The filters combine with "and": the kind alone would leave rows 2 and 3, and the text then
    // drops row 3.
    QTest::newRow("text hides what the kind shows") << "s" << "обрыв" << QDate() << QList<int>{2};
    QTest::newRow("faults with a text") << "m" << "корпус" << QDate() << QList<int>{4};
    QTest::newRow("one day") << "" << "" << QDate(2021, 3, 1) << QList<int>{0, 2, 4};
    QTest::newRow("one day of states") << "s" << "" << QDate(2021, 3, 1) << QList<int>{2};
    // This is also the date a new page has in its box. Once applied it must filter like any other
    // and hide everything, not count as unset.
    QTest::newRow("a day without events") << "" << "" << QDate(2020, 1, 1) << QList<int>{};
    QTest::newRow("all three") << "s" << "шлейф" << QDate(2021, 3, 3) << QList<int>{3};
}

void tst_JournalView::Filters()
{
    QFETCH(QString, kinds);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QList<int>, shown);

    JournalPage after;
    ReadEvents(after);
    SetFilters(after, kinds, text, date);
    QCOMPARE(after.ShownRows(), shown);

    // The second page gets its filters while the table is empty, so the rows have to be filtered
    // as they join.
    JournalPage before;
    SetFilters(before, kinds, text, date);
    ReadEvents(before);
    QCOMPARE(before.ShownRows(), shown);

    // Statistics count every record, hidden or not.
    QCOMPARE(before.Child<QLabel>("malfLabel")->text(), QString("Неисправностей: 2."));
    QCOMPARE(before.Child<QLabel>("infoLabel")->text(), QString("Сведений: 1."));
    QCOMPARE(before.Child<QLabel>("stateLabel")->text(), QString("Изменений состояния: 2."));
    QCOMPARE(before.Child<QLabel>("totalMsgLabel")->text(), QString("Всего извещений: 5."));

    // Removing the filters brings back all five rows in their first order, so filtering hides rows
    // and does not delete them.
    SetFilters(after, "", "", QDate());
    QCOMPARE(after.ShownRows(), QList<int>({0, 1, 2, 3, 4}));
}

void tst_JournalView::DateFilterOffKeepsOtherFilters()
{
    JournalPage p;
    ReadEvents(p);
    SetFilters(p, "m", "", QDate(2021, 3, 2));
    QCOMPARE(p.ShownRows(), QList<int>{1});
    p.Click("dateDeclineButton");
    // Row 4 returns because only its date had hidden it. The rows that are not faults stay hidden,
    // so the kind filter is still in force.
    QCOMPARE(p.ShownRows(), (QList<int>{1, 4}));
    p.Child<QLineEdit>("textSearchTxtBx")->setText("сети");
    QCOMPARE(p.ShownRows(), QList<int>{});
    // Declining the text empties the box and lifts that filter alone: the result is the two faults
    // again, not all five rows.
    p.Click("txtDeclineButton");
    QCOMPARE(p.Child<QLineEdit>("textSearchTxtBx")->text(), QString());
    QCOMPARE(p.ShownRows(), (QList<int>{1, 4}));
}

void tst_JournalView::KindFilterRefusesRowsWithoutRecords()
{
    JournalPage p;
    // The row is added as a fault but has no record behind it. A working information filter would
    // hide it; instead the page reports an error and the row stays in view.
    p.page.AddMessage(4, 0, 0, 1);
    p.Child<QCheckBox>("infoChBx")->setChecked(true);
    QCOMPARE(p.LastMessage(), QString("Ошибка сортировки / Возникла непредвиденная ошибка. Повторите запрос."));
    QCOMPARE(p.ShownRows(), QList<int>{0});
}

// Parts that join below the last row shown reach the table without its full layout: the scroll
// range still reaches the newest row, and the row numbers widen beside the cells, not over them.
void tst_JournalView::RowsJoiningBelowStayInReach()
{
    JournalPage p;
    auto* table = p.Child<QTableView>("journalTable");
    p.page.resize(900, 500);
    p.page.show();
    // Waits until the window is really on screen, since the viewport and header sizes compared
    // below are not settled before that.
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    // 30 parts of 40 make 1200 records, which fit in the ring of 2000, so nothing wraps. The total
    // passes 100 rows with the third part and reaches 1000 with the 25th, so the row numbers gain
    // a digit twice during the loop.
    const int parts = 30;
    const int partRecords = 40;
    p.Click("readButton");
    p.AnswerInfo(JournalPage::PanelInfo(0x100, 0x100 + 8 * 2000, 0x100 + 8 * parts * partRecords, parts * partRecords));
    QCOMPARE(p.Rows(), 0);
    for (int part = 0; part < parts; ++part) {
        p.Part(partRecords, quint16(1 + part * partRecords), ushort(part), ushort(parts));
        QCOMPARE(p.Rows(), (part + 1) * partRecords);
        table->scrollToBottom();
        // rowAt() gives -1 for a point below the last row, so this fails both when the scroll
        // range is too short and when it runs past the newest row.
        QCOMPARE(table->rowAt(table->viewport()->height() - 1), p.Rows() - 1);
        // The header must be as wide as its numbers need now, and the cells must begin to the
        // right of it. A width left over from fewer digits would fail here.
        QCOMPARE(table->verticalHeader()->width(), table->verticalHeader()->sizeHint().width());
        QVERIFY(table->viewport()->geometry().left() > table->verticalHeader()->geometry().right());
        // Going back to the top puts the next part below the rows in view again, which is the case
        // under test. Without it the table would stand at the bottom when the part arrives.
        table->scrollToTop();
        QCOMPARE(table->rowAt(0), 0);
    }
}

QTEST_MAIN(tst_JournalView)
#include "tst_JournalView.moc"
