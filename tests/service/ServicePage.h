/*
 * Holds a service page with its surroundings replaced, so that a test presses buttons or calls
 * slots, feeds an answer to the page and reads back table cells, labels, requests and messages.
 * Answer, Result and U32Item build what a device would reply. No device or link is involved: a
 * request is just the RequestIsSet signal, and it stays open until the test answers it, ends it or
 * resets the page.
 */
#pragma once

#include "service/serviceWidget.h"
#include "model/ByteWriter.h"
#include "protocol/ItemTypes.h"
#include "protocol/ManualClock.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

// A service page on a manual clock with its requests and messages recorded, a PC clock the test
// sets and a file name the test chooses.
struct ServicePage
{
    explicit ServicePage(int type = 1)
    {
        qRegisterMetaType<serviceWidget::ServiceRequest>();
        ServiceSeams seams;
        // Reads the member at call time, so a test can change now, and likewise fileName, after
        // construction.
        seams.now = [this] { return now; };
        seams.openName = [this](QWidget*, const QString&, const QString&) { return fileName; };
        page.SetSeams(seams);
        page.UseClock(clock);
        page.SetDeviceType(type);
    }

    template <class T> T* Child(const char* name) const
    {
        T* child = page.findChild<T*>(name);
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    // A failing QVERIFY returns from here alone: the test is marked failed but its body runs on.
    void Invoke(const char* slot) { QVERIFY(QMetaObject::invokeMethod(&page, slot)); }
    QTableWidget* Table() const { return Child<QTableWidget>("serviceTable"); }
    QString Cell(int row, int column) const { return Table()->item(row, column)->text(); }
    QString Text(const char* label) const { return Child<QLabel>(label)->text(); }

    QList<int> Requests() const
    {
        QList<int> sent;
        for (const QList<QVariant>& call : requests)
            sent << int(qvariant_cast<serviceWidget::ServiceRequest>(call.at(0)));
        return sent;
    }
    QString LastMessage() const
    {
        return messages.isEmpty() ? QString()
                                  : messages.last().at(0).toString() + " / " + messages.last().at(1).toString();
    }

    static Host Answer(const QList<packetItem>& items)
    {
        Host answer;
        answer.SetItems(items);
        return answer;
    }
    static packetItem Result(quint8 bits) { return packetItem(ItemTypes::result, QByteArray(1, char(bits))); }
    static packetItem U32Item(quint16 type, quint32 value)
    {
        QByteArray data;
        ByteWriter(data).U32(value);
        return packetItem(type, data);
    }

    // The order of these members matters: the spies need page, and page is destroyed before the
    // clock it uses.
    QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0));
    QString fileName;
    ManualClock clock;
    serviceWidget page;
    QSignalSpy requests{&page, &serviceWidget::RequestIsSet};
    QSignalSpy messages{&page, &serviceWidget::MessageRequest};
};
