#pragma once

#include "WindowTestSupport.h"

#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "protocol/Host.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// A window on fixed link lists, with every scenario it hands over kept and freed, and with helpers
// for the message boxes it opens and the status line's device rows.
struct WindowFixture
{
    static PortLists Lists(const QString& port = "ttyTest0")
    {
        PortLists lists;
        lists.portNames = [port] { return QStringList{port}; };
        lists.hostAddresses = [] { return QStringList{"127.0.0.1"}; };
        return lists;
    }

    // Without an engine behind it, the fixture takes and frees each scenario the window hands over.
    explicit WindowFixture(const PortLists& lists = Lists(), bool withEngine = false)
        : window(nullptr, lists)
    {
        if (withEngine)
            return;
        QObject::connect(&window, &MainWindow::RequestUpdateScenario, [this](const ScenarioSnapshot& data) {
            handedOver.append(Scenario());
            handedOver.last().AdoptSnapshot(data);
        });
    }

    ~WindowFixture()
    {
        CloseBoxes();
        DropPendingEvents();
    }

    // Every box on screen goes, the window's own ones without their outcome.
    void CloseBoxes()
    {
        for (MessageBox* box : window.messageBoxes)
            box->disconnect(&window);
        window.messageBoxes.clear();
        // A box may own another top-level box: deleting it takes that one too.
        QList<QPointer<MessageBox>> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<MessageBox*>(widget))
                boxes.append(box);
        for (const QPointer<MessageBox>& box : qAsConst(boxes))
            delete box.data();
    }

    // The window in a mode for a device of that type, as a connect or an offline start leaves it.
    void SetMode(int type, int mode)
    {
        window.connectedType = deviceConfiguration::Type(type);
        window.SetMode(mode, false);
    }

    // The window as a completed read from the device at the address leaves it: the only device a
    // configuration is written to.
    void ReadFrom(int type, quint16 address)
    {
        SetMode(type, 2);
        window.connectedAddress = address;
        window.readAddress = address;
    }

    // The request sent last as (task, address).
    QPair<int, int> LastTask() const
    {
        if (tasks.isEmpty())
            return {-1, -1};
        return {tasks.last().at(0).toInt(), tasks.last().at(1).toInt()};
    }

    static QString BoxText(QWidget* box)
    {
        return box->findChild<QLabel*>("headerLabel")->text() + " / " + box->findChild<QLabel*>("infoLabel")->text();
    }

    // Every message box on screen, as "header / text".
    static QStringList Boxes()
    {
        QStringList texts;
        for (MessageBox* box : ShownBoxes())
            texts << BoxText(box);
        return texts;
    }

    static MessageBox* FindBox(const QString& header)
    {
        for (MessageBox* box : ShownBoxes()) {
            if (box->findChild<QLabel*>("headerLabel")->text() == header)
                return box;
        }
        return nullptr;
    }

    static void Accept(MessageBox* box, const QString& password = QString())
    {
        box->findChild<QLineEdit*>("firstTxtBx")->setText(password);
        box->findChild<QPushButton*>("applyBtn")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }


    // An information answer that tells the status line a device's type and firmware version.
    static Host InfoAnswer(quint16 address, quint16 type, quint16 version)
    {
        const auto u16 = [](quint16 value) {
            QByteArray bytes;
            bytes.append(char(value & 0xFF)).append(char(value >> 8));
            return bytes;
        };
        Host answer;
        answer.SetItems({packetItem(address == 0 ? 7 : 24, u16(type)), packetItem(42, u16(version))});
        return answer;
    }

    MainWindow window;
    QSignalSpy tasks{&window, &MainWindow::RequestStartTask};
    QSignalSpy declined{&window, &MainWindow::RequestDeclined};
    QSignalSpy completed{&window, &MainWindow::RequestComplete};
    QList<Scenario> handedOver;
};
