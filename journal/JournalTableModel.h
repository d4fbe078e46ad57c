#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The rows of a journal table as the decoder wrote them: code, date and time, kind, message. Row i
// is record i of the page.
class JournalTableModel : public QAbstractTableModel
{
public:
    enum Column { CodeColumn, TimeColumn, KindColumn, MessageColumn, ColumnCount };

    struct Row
    {
        QString cells[ColumnCount];
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Append(const QVector<Row>& added);
    void Clear();
    const QString& Text(int row, int column) const { return rows.at(row).cells[column]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVector<Row> rows;
};
