/*
 * Drives a journalWidget from a test and reads back what it shows. Input goes in through named
 * child buttons and hand-built device answers: a test clicks readButton, then calls AnswerInfo,
 * Part and End in that order. Results come from two signal recordings, from child widgets found by
 * name, and from the table, either whole or as filtered. The byte builders are static, so a test
 * can use them without a page.
 */
#pragma once

#include "journal/journalWidget.h"
#include "model/ByteWriter.h"
#include "protocol/ItemTypes.h"
#include "protocol/ManualClock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

// A journal page on a manual clock with its requests and messages recorded, and the answers a
// device would give.
struct JournalPage
{
    explicit JournalPage(int mode = 0, int type = 1)
    {
        // The spies are members and already record at this point, so whatever these calls emit
        // lands in requests and messages.
        page.UseClock(clock);
        page.SetWidgetMode(mode);
        page.SetDeviceType(type, 1);
    }

    template <class T> T* Child(const char* name) const
    {
        // findChild searches the whole tree below the page. qFatal ends the program, so callers
        // never get a null pointer.
        T* child = page.findChild<T*>(name);
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    void Click(const char* button) { Child<QPushButton>(button)->click(); }
    void Invoke(const char* slot) { QVERIFY(QMetaObject::invokeMethod(&page, slot)); }

    QList<int> Requests() const
    {
        QList<int> sent;
        for (const QList<QVariant>& call : requests)
            sent << call.at(0).toInt();
        return sent;
    }
    QString LastMessage() const
    {
        return messages.isEmpty() ? QString()
                                  : messages.last().at(0).toString() + " / " + messages.last().at(1).toString();
    }

    QSortFilterProxyModel* Shown() const
    {
        // Rows and Cell go through this proxy to its source model, so filters don't affect them;
        // ShownRows stays with what the filters let through.
        return qobject_cast<QSortFilterProxyModel*>(Child<QTableView>("journalTable")->model());
    }
    int Rows() const { return Shown()->sourceModel()->rowCount(); }
    QString Cell(int row, int column) const { return Shown()->sourceModel()->index(row, column).data().toString(); }
    // The rows the table shows, by their position in the whole table.
    QList<int> ShownRows() const
    {
        QList<int> rows;
        for (int i = 0; i < Shown()->rowCount(); ++i)
            rows << Shown()->mapToSource(Shown()->index(i, 0)).row();
        return rows;
    }
    QString Progress() const { return Child<QProgressBar>("readBar")->format(); }

    // A full read of a journal whose records carry codes from firstCode on.
    void AnswerInfo(const QByteArray& info) { page.JournalAnswerHandler(Answer(ItemTypes::journalInfo, info)); }
    void Part(int count, quint16 firstCode, ushort stage, ushort total, bool wide = false)
    {
        page.JournalPartRecieved(PartData(count, firstCode, wide), stage, total);
    }
    // Ends the read with a part item of four zero bytes, the same bytes as PartData with count 0,
    // or with a result item holding 02 00.
    void End(bool withPart = true)
    {
        page.JournalAnswerHandler(withPart ? Answer(ItemTypes::journalPart, QByteArray(4, 0))
                                           : Answer(ItemTypes::result, QByteArray::fromHex("0200")));
    }

    static Host Answer(quint16 type, const QByteArray& data)
    {
        Host host;
        host.SetItems({packetItem(type, data)});
        return host;
    }
    static QByteArray PanelInfo(quint16 first, quint16 end, quint16 write, quint16 count)
    {
        QByteArray data;
        ByteWriter out(data);
        out.U16(first);
        out.U16(end);
        out.U16(write);
        out.U16(count);
        return data;
    }
    static QByteArray ConsoleInfo(quint32 first, quint32 end, quint32 write, quint32 oldest, quint32 count, quint32 base)
    {
        QByteArray data;
        ByteWriter out(data);
        for (const quint32 value : {first, end, write, oldest, count, base})
            out.U32(value);
        return data;
    }
    // Records with consecutive codes, one a day from 2021-03-01 09:05:03 on.
    static QByteArray PartData(int count, quint16 firstCode, bool wide = false)
    {
        // A zeroed header, then 8 bytes a record: code, time, parameter. PartData(3, 4) gives
        // codes 4, 5, 6 on 1, 2 and 3 March with parameters 0, 1, 2.
        QByteArray data(wide ? 6 : 4, 0);
        ByteWriter out(data);
        const DeviceTime first = DateTimeToDeviceTime(QDateTime(QDate(2021, 3, 1), QTime(9, 5, 3)));
        for (int i = 0; i < count; ++i) {
            out.U16(quint16(firstCode + i));
            out.U32(first + DeviceTime(i) * deviceTimeSecondsPerDay);
            out.U16(quint16(i));
        }
        return data;
    }

    // Order matters: the spies take the address of page, so they come after it, and destruction
    // runs backwards from the spies through page to clock.
    ManualClock clock;
    journalWidget page;
    QSignalSpy requests{&page, &journalWidget::RequestIsSet};
    QSignalSpy messages{&page, &journalWidget::MessageRequest};
};
