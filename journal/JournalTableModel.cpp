#include "journal/JournalTableModel.h"

namespace {

const char* const headers[JournalTableModel::ColumnCount] = {"Код", "Дата/Время", "Тип сообщения", "Информация"};
constexpr int centred = Qt::AlignHCenter | Qt::AlignVCenter;

}

void JournalTableModel::Append(const QVector<Row>& added)
{
    if (added.isEmpty())
        return;
    beginInsertRows(QModelIndex(), rows.size(), rows.size() + added.size() - 1);
    rows += added;
    endInsertRows();
}

void JournalTableModel::Clear()
{
    beginResetModel();
    rows.clear();
    endResetModel();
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
        return rows.at(index.row()).cells[index.column()];
    if (role == Qt::TextAlignmentRole && index.column() != MessageColumn)
        return centred;
    return {};
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
