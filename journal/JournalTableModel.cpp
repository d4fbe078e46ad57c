/*
 * Keeps journal records as table rows and turns them into text on demand. Codes, times and kinds
 * are formatted at each request, while message texts stay in a cache that runs parallel to the
 * rows. Append starts a chain of short timer slices that fills this cache from the first row on; a
 * message asked for sooner is decoded at once through the same Text call.
 */
#include "journal/JournalTableModel.h"

#include "journal/JournalMessages.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

const char* const headers[JournalTableModel::ColumnCount] = {"Код", "Дата/Время", "Тип сообщения", "Информация"};
constexpr int centred = Qt::AlignHCenter | Qt::AlignVCenter;
// Decoding ahead holds the window no longer than this at a time.
constexpr qint64 decodeSliceMs = 10;

// "hh:mm:ss / dd.MM.yyyy" straight from the device's calendar: the device's own wall clock, and no
// time-zone lookup for each of tens of thousands of rows.
QString TimeText(DeviceTime time)
{
    // The remainder is the second of the day: 45296 gives 45296 / 3600 = 12, 754 % 60 = 34 and
    // 45296 % 60 = 56, shown as 12:34:56.
    const DeviceTime second = time % deviceTimeSecondsPerDay;
    return QString::asprintf("%02u:%02u:%02u / %02d.%02d.%04d", second / 3600, second / 60 % 60, second % 60,
                             DeviceTimeDatePart(time, dayOfMonthPart), DeviceTimeDatePart(time, monthPart),
                             deviceTimeFirstYear + DeviceTimeDatePart(time, yearPart));
}

}

void JournalTableModel::Append(const QVector<JournalRecord>& added, int deviceType)
{
    if (added.isEmpty())
        return;
    beginInsertRows(QModelIndex(), rows.size(), rows.size() + added.size() - 1);
    // A whole file grows the table once, and parts still grow it by doubling.
    if (rows.capacity() < rows.size() + added.size())
        rows.reserve(qMax(rows.size() + added.size(), 2 * rows.capacity()));
    for (const JournalRecord& record : added)
        rows.append({record, deviceType});
    // The cache must reach the new length before endInsertRows, since views may then ask for the
    // new rows and Text indexes it by row.
    messages.resize(rows.size());
    endInsertRows();
    // The flag keeps a single slice pending: parts appended meanwhile are picked up by the running
    // chain.
    if (!decodingAhead) {
        decodingAhead = true;
        QTimer::singleShot(0, this, &JournalTableModel::DecodeAhead);
    }
}

void JournalTableModel::Reserve(int count)
{
    rows.reserve(count);
    messages.reserve(count);
}

void JournalTableModel::DecodeAhead()
{
    QElapsedTimer slice;
    slice.start();
    while (decodedAhead < rows.size() && slice.elapsed() < decodeSliceMs)
        Text(decodedAhead++, MessageColumn);
    // The flag falls once every row is decoded, so the next Append starts a new chain.
    decodingAhead = decodedAhead < rows.size();
    if (decodingAhead)
        QTimer::singleShot(0, this, &JournalTableModel::DecodeAhead);
}

void JournalTableModel::Clear()
{
    beginResetModel();
    rows.clear();
    messages.clear();
    // A slice still pending after this is harmless: it starts again from row 0, or ends the chain
    // if there are no rows.
    decodedAhead = 0;
    endResetModel();
}

QString JournalTableModel::Text(int row, int column) const
{
    const Row& at = rows.at(row);
    switch (column) {
    // Upper-case hexadecimal without prefix or padding: 171 shows as AB.
    case CodeColumn: return QString::number(at.record.code, 16).toUpper();
    case TimeColumn: return TimeText(at.record.time);
    case KindColumn: return JournalMessages::KindText(at.record.kind);
    default: break;
    }
    QString& message = messages[row];
    // A decoded message is never empty: an unknown event has a text of its own.
    if (message.isEmpty())
        message = JournalMessages::Message(at.record.code, at.deviceType, at.record.parameter);
    return message;
}

int JournalTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

int JournalTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() != MessageColumn)
        return centred;
    return {};
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers go to the base class, which numbers rows from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString(headers[section]);
    if (role == Qt::TextAlignmentRole && section != MessageColumn)
        return centred;
    return {};
}

Qt::ItemFlags JournalTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
