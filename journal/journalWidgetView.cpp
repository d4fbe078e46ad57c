#include "journal/journalWidget.h"

#include "journal/JournalMessages.h"
#include "journal/JournalRowFilter.h"
#include "model/BitMask.h"
#include "ui_journalWidget.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>

namespace {

enum Kind { information = 0, fault = 1, stateChange = 2 };

// "hh:mm:ss / dd.MM.yyyy" straight from the device's calendar: the device's own wall clock, and no
// time-zone lookup for each of tens of thousands of rows.
QString TimeText(DeviceTime time)
{
    const DeviceTime second = time % deviceTimeSecondsPerDay;
    return QString::asprintf("%02u:%02u:%02u / %02d.%02d.%04d", second / 3600, second / 60 % 60, second % 60,
                             DeviceTimeDatePart(time, dayOfMonthPart), DeviceTimeDatePart(time, monthPart),
                             deviceTimeFirstYear + DeviceTimeDatePart(time, yearPart));
}

// Rows decoded in one turn of the event loop: about 10 ms of work.
constexpr int rowsPerSlice = 250;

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

// A mask covers at least every row, so a filter can set the bit of any of them.
QBitArray& Fit(QBitArray& mask, int rows)
{
    if (mask.size() < rows)
        mask.resize(rows);
    return mask;
}

}

JournalTableModel::Row journalWidget::DecodeRow(quint16 code, DeviceTime time, quint16 parameter, int kind) const
{
    JournalTableModel::Row row;
    row.cells[JournalTableModel::CodeColumn] = QString::number(code, 16).toUpper();
    row.cells[JournalTableModel::TimeColumn] = TimeText(time);
    row.cells[JournalTableModel::KindColumn] = JournalMessages::KindText(kind);
    // The page's device type, not the record's, picks the text.
    row.cells[JournalTableModel::MessageColumn] = JournalMessages::Message(code, deviceType, parameter);
    return row;
}

void journalWidget::AddMessage(quint16 code, DeviceTime time, quint16 parameter, int kind)
{
    AppendToTable({DecodeRow(code, time, parameter, kind)});
}

void journalWidget::AddMessages(const QVector<JournalRecord>& list)
{
    QVector<JournalTableModel::Row> rows;
    rows.reserve(list.size());
    for (const JournalRecord& record : list)
        rows.append(DecodeRow(record.code, record.time, record.parameter, record.kind));
    AppendToTable(rows);
}

// Only the new rows are judged: the filters keep every older row's bits up to date themselves.
void journalWidget::AppendRows()
{
    const QVector<JournalRecord> all = records.GetRecords();
    const int first = rowsAdded;
    const int count = qMin(all.size(), first + rowsPerSlice);
    if (count <= first)
        return;
    QVector<JournalTableModel::Row> rows;
    rows.reserve(count - first);
    for (int i = first; i < count; ++i)
        rows.append(DecodeRow(all[i].code, all[i].time, all[i].parameter, all[i].kind));
    const int rowBase = tableModel->rowCount();
    for (QBitArray* mask : {&kindHideMask, &textHideMask, &dateHideMask})
        Fit(*mask, rowBase + rows.size());
    const DeviceTime day = DeviceDay(filterDate);
    const bool kindActive = KindFilterActive();
    const QString text = ui->textSearchTxtBx->text();
    for (int i = 0; i < rows.size(); ++i) {
        const int row = rowBase + i;
        const JournalRecord& record = all[first + i];
        const bool wanted = (record.kind == information && ui->infoChBx->isChecked())
                            || (record.kind == stateChange && ui->stateChBx->isChecked())
                            || (record.kind == fault && ui->malfChBx->isChecked());
        const QString& message = rows[i].cells[JournalTableModel::MessageColumn];
        kindHideMask.setBit(row, kindActive && !wanted);
        textHideMask.setBit(row, !text.isEmpty() && !message.contains(text, Qt::CaseInsensitive));
        dateHideMask.setBit(row, dateFilterActive && DeviceDay(record.time) != day);
    }
    rowsAdded = count;
    AppendToTable(rows);
    UpdateStatistics();
    SelectLastVisibleRow();
    if (rowsAdded < all.size())
        QTimer::singleShot(0, this, &journalWidget::AppendRows);
}

// Only the new rows are measured, and of those only the ones long enough to be wider than the
// column, so that a full journal costs little more than its reading.
void journalWidget::AppendToTable(const QVector<JournalTableModel::Row>& rows)
{
    tableModel->Append(rows);
    QTableView* table = ui->journalTable;
    const QFontMetrics metrics(table->font());
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    const auto cellWidth = [&](const QString& text) {
        option.text = text;
        return table->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), table).width();
    };
    const int padding = cellWidth(" ") - metrics.horizontalAdvance(' ');
    for (int column = 0; column < JournalTableModel::ColumnCount; ++column) {
        int widest = table->columnWidth(column) - padding;
        QString widestText;
        for (const JournalTableModel::Row& row : rows) {
            const QString& text = row.cells[column];
            if (text.size() * metrics.maxWidth() <= widest)
                continue;
            const int width = metrics.horizontalAdvance(text);
            if (width > widest) {
                widest = width;
                widestText = text;
            }
        }
        if (!widestText.isEmpty())
            table->setColumnWidth(column, qMax(table->columnWidth(column), cellWidth(widestText)));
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
    for (const JournalRecord& record : records.GetRecords()) {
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

bool journalWidget::KindHides(int row, bool active) const
{
    if (!active)
        return false;
    switch (records.At(row).kind) {
    case information: return !ui->infoChBx->isChecked();
    case stateChange: return !ui->stateChBx->isChecked();
    case fault: return !ui->malfChBx->isChecked();
    default: return BitMask::TestBit(kindHideMask, row);
    }
}

bool journalWidget::TextHides(int row, const QString& value) const
{
    return !value.isEmpty() && !tableModel->Text(row, JournalTableModel::MessageColumn).contains(value, Qt::CaseInsensitive);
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
        kindHideMask.setBit(row, KindHides(row, active));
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
