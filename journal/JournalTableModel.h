#pragma once

#include "model/JournalRecord.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The rows of a journal table: code, date and time, kind, message. A whole journal joins in one
// step, because a row's texts are decoded only when something reads them. Row i is record i of
// the page.
class JournalTableModel : public QAbstractTableModel
{
public:
    enum Column { CodeColumn, TimeColumn, KindColumn, MessageColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The rows read as events of deviceType read, whatever the page is bound to later.
    void Append(const QVector<JournalRecord>& added, int deviceType);
    void Clear();
    // Room for count rows in all, so that appending them never copies the table.
    void Reserve(int count);
    QString Text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row
    {
        JournalRecord record;
        int deviceType = 0;
    };

    // The text search reads every message: decoding them ahead, a slice per turn of the event loop
    // while the window idles, keeps the first search after a whole file as quick as the next.
    void DecodeAhead();

    QVector<Row> rows;
    // Each message is decoded once, when first read or ahead.
    mutable QVector<QString> messages;
    int decodedAhead = 0;
    bool decodingAhead = false;
};
