#include "journal/journalWidget.h"

#include "journal/CellWidth.h"
#include "journal/JournalMessages.h"
#include "journal/JournalRowFilter.h"
#include "model/BitMask.h"
#include "ui_journalWidget.h"

#include <QSet>

#include <algorithm>

namespace {

enum Kind { information = 0, fault = 1, stateChange = 2 };

// The device day of a record; the format puts every moment before 2000 on its first day.
DeviceTime DeviceDay(DeviceTime time)
{
    return qMax(time, deviceTimeSecondsPerDay) / deviceTimeSecondsPerDay;
}

// The device day of a calendar date, or 0 for a date the format cannot hold.
DeviceTime DeviceDay(const QDate& date)
{
    const DeviceTime start = DateTimeToDeviceTime(QDateTime(date, QTime(0, 0)));
    if (!date.isValid() || serviceSettings::DeviceTimeToDateTime(start).date() != date)
        return 0;
    return DeviceDay(start);
}

bool MissesText(const QString& message, const QString& value)
{
    return !value.isEmpty() && !message.contains(value, Qt::CaseInsensitive);
}

// A mask covers at least every row, so a filter can set the bit of any of them.
QBitArray& Fit(QBitArray& mask, int rows)
{
    if (mask.size() < rows)
        mask.resize(rows);
    return mask;
}

}

void journalWidget::AddMessage(quint16 code, DeviceTime time, quint16 parameter, int kind)
{
    JournalRecord record;
    record.code = code;
    record.time = time;
    record.parameter = parameter;
    record.kind = quint8(kind);
    // The page's device type, not the record's, picks the text.
    const int first = tableModel->rowCount();
    tableModel->Append({record}, deviceType);
    WidenColumns(first);
}

void journalWidget::AddMessages(const QVector<JournalRecord>& list)
{
    const int first = tableModel->rowCount();
    tableModel->Append(list, deviceType);
    WidenColumns(first);
}

// Only the new rows are judged: the filters keep every older row's bits up to date themselves.
// The bits are set before the rows join, so the view never shows a row it must hide.
void journalWidget::AppendRows(int first)
{
    const QVector<JournalRecord> added = records.GetRecords().mid(first);
    if (added.isEmpty())
        return;
    const int rowBase = tableModel->rowCount();
    for (QBitArray* mask : {&kindHideMask, &textHideMask, &dateHideMask})
        Fit(*mask, rowBase + added.size());
    const DeviceTime day = DeviceDay(filterDate);
    const bool kindActive = KindFilterActive();
    const QString text = ui->textSearchTxtBx->text();
    for (int i = 0; i < added.size(); ++i) {
        const int row = rowBase + i;
        const JournalRecord& record = added.at(i);
        kindHideMask.setBit(row, KindHides(record.kind, kindActive, false));
        // The row is not in the table yet, so its message is decoded here, and only for a search.
        textHideMask.setBit(
            row, !text.isEmpty() && MissesText(JournalMessages::Message(record.code, deviceType, record.parameter), text));
        dateHideMask.setBit(row, dateFilterActive && DeviceDay(record.time) != day);
    }
    AddMessages(added);
    UpdateStatistics();
    SelectLastVisibleRow();
}

// Only the newest rows are measured, and of those only the ones long enough to be wider than the
// column: reading a cell decodes it, and a whole file's rows are decoded later, in idle slices.
// Every time has one shape, so the widest its digits can make it is measured once.
void journalWidget::WidenColumns(int first)
{
    static const int measuredRowsMax = 512;
    QTableView* table = ui->journalTable;
    const int last = tableModel->rowCount();
    if (first >= last)
        return;
    first = qMax(first, last - measuredRowsMax);
    CellWidth cell(*table);
    int widest[JournalTableModel::ColumnCount];
    std::copy(std::begin(columnNeeds), std::end(columnNeeds), std::begin(widest));
    widest[JournalTableModel::TimeColumn] =
        qMax(widest[JournalTableModel::TimeColumn], cell.OfDigits(tableModel->Text(first, JournalTableModel::TimeColumn)));
    for (const int column : {JournalTableModel::CodeColumn, JournalTableModel::KindColumn, JournalTableModel::MessageColumn}) {
        QSet<QString> measured;
        for (int row = first; row < last; ++row) {
            const QString text = tableModel->Text(row, column);
            if (cell.ClearlyWithin(text, widest[column]) || measured.contains(text))
                continue;
            measured.insert(text);
            widest[column] = qMax(widest[column], cell.Of(text));
        }
    }
    for (int column = 0; column < JournalTableModel::ColumnCount; ++column) {
        if (widest[column] <= columnNeeds[column])
            continue;
        columnNeeds[column] = widest[column];
        int width = widest[column];
        // The message column stretches over the rest of the table and keeps this width as its
        // least; no wider than the table shown, though, or the other columns scroll out of sight.
        if (column == JournalTableModel::MessageColumn && table->isVisible())
            width = qMin(width, table->viewport()->width());
        table->setColumnWidth(column, width);
    }
}

void journalWidget::SelectLastVisibleRow()
{
    if (!ui->autoIncChBx->isChecked() || shownRows->rowCount() == 0)
        return;
    const QModelIndex last = shownRows->index(shownRows->rowCount() - 1, JournalTableModel::MessageColumn);
    // The first row is never chosen, as if the search stopped above it.
    if (shownRows->mapToSource(last).row() >= 1)
        ui->journalTable->setCurrentIndex(last);
}

void journalWidget::UpdateStatistics()
{
    int counts[3] = {0, 0, 0};
    // Read through a const copy: a shared vector read as non-const would copy itself whole.
    const QVector<JournalRecord> all = records.GetRecords();
    for (const JournalRecord& record : all) {
        if (record.kind <= stateChange)
            ++counts[record.kind];
    }
    ui->malfLabel->setText("Неисправностей: " + QString::number(counts[fault]) + ".");
    ui->infoLabel->setText("Сведений: " + QString::number(counts[information]) + ".");
    ui->stateLabel->setText("Изменений состояния: " + QString::number(counts[stateChange]) + ".");
    ui->totalMsgLabel->setText("Всего извещений: " + QString::number(counts[0] + counts[1] + counts[2]) + ".");
}

bool journalWidget::KindFilterActive() const
{
    const bool info = ui->infoChBx->isChecked();
    const bool state = ui->stateChBx->isChecked();
    const bool malf = ui->malfChBx->isChecked();
    if (info && malf)
        return !state;
    return info || state || malf;
}

bool journalWidget::KindHides(int kind, bool active, bool hidden) const
{
    if (!active)
        return false;
    switch (kind) {
    case information: return !ui->infoChBx->isChecked();
    case stateChange: return !ui->stateChBx->isChecked();
    case fault: return !ui->malfChBx->isChecked();
    default: return hidden;
    }
}

bool journalWidget::TextHides(int row, const QString& value) const
{
    return MissesText(tableModel->Text(row, JournalTableModel::MessageColumn), value);
}

bool journalWidget::DateHides(int row, DeviceTime day) const
{
    return DeviceDay(records.At(row).time) != day;
}

void journalWidget::SortChBxChanged(int)
{
    const int rows = tableModel->rowCount();
    if (records.GetRecords().size() < rows) {
        emit MessageRequest("Ошибка сортировки", "Возникла непредвиденная ошибка. Повторите запрос.");
        return;
    }
    const bool active = KindFilterActive();
    Fit(kindHideMask, rows);
    for (int row = 0; row < rows; ++row)
        kindHideMask.setBit(row, KindHides(records.At(row).kind, active, BitMask::TestBit(kindHideMask, row)));
    shownRows->Refilter();
}

void journalWidget::TextSearchChanged(QString value)
{
    const int rows = tableModel->rowCount();
    Fit(textHideMask, rows);
    for (int row = 0; row < rows; ++row)
        textHideMask.setBit(row, TextHides(row, value));
    shownRows->Refilter();
}

void journalWidget::DeclineTextSearch()
{
    ui->textSearchTxtBx->setText(QString());
}

void journalWidget::DateSearchActivate()
{
    dateFilterActive = true;
    filterDate = ui->dateEdit->date();
    ui->applyDateButton->setIcon(QIcon(":/images/tick_green.png"));
    ApplyDateFilter(filterDate);
}

void journalWidget::ApplyDateFilter(const QDate& date)
{
    const int rows = tableModel->rowCount();
    const DeviceTime day = DeviceDay(date);
    Fit(dateHideMask, rows);
    for (int row = 0; row < rows; ++row)
        dateHideMask.setBit(row, DateHides(row, day));
    shownRows->Refilter();
}

void journalWidget::DateSearchDeactivate()
{
    dateFilterActive = false;
    dateHideMask.fill(false);
    ui->applyDateButton->setIcon(QIcon(":/images/tick_blue.png"));
    shownRows->Refilter();
}
