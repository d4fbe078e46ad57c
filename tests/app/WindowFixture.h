#pragma once

#include "OfflineWindow.h"
#include "WindowTestSupport.h"

#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "protocol/Host.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// A window on fixed link lists, with every scenario it hands over kept and freed, and with helpers
// for the message boxes it opens and the status line's device rows.
struct WindowFixture
{
    static constexpr quint16 noDevice = 0xAAAA;
    // A panel's bus address that the tests' own devices leave free.
    static constexpr quint16 someDevice = 1;
    static constexpr quint16 readableVersion = 203;
    static constexpr const char* connectPassword = "123456";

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
    void CloseBoxes() { CloseBoxesOf(window); }

    static void CloseBoxesOf(MainWindow& window)
    {
        QList<QPointer<MessageBox>> boxes;
        for (MessageBox* box : window.State().openBoxes) {
            QObject::disconnect(box, &MessageBox::SendData, &window, nullptr);
            QObject::disconnect(box, &MessageBox::Decline, &window, nullptr);
            boxes.append(box);
        }
        // A box may own another top-level box: deleting it takes that one too.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<MessageBox*>(widget))
                boxes.append(box);
        for (const QPointer<MessageBox>& box : qAsConst(boxes))
            delete box.data();
    }

    // The window in a mode for a device of that type, as a connect or an offline start leaves it;
    // the spies and the scenarios kept start afresh after it.
    void SetMode(int type, int mode)
    {
        if (mode == MainWindow::ModeConnected && window.Mode() == mode && window.ConnectedType() == type)
            return;
        if (mode == MainWindow::ModeOffline)
            StartOffline(window, type);
        else if (mode == MainWindow::ModeConnected)
            Connect(window, type, deviceConfiguration::IsConsole(type) ? 0 : someDevice, connectPassword);
        else
            window.SetMode(mode, false);
        Forget();
    }

    // The window as a completed read from the device at the address leaves it: the only device a
    // configuration is written to. A read from no device leaves nothing read.
    void ReadFrom(int type, quint16 address, const QString& password = connectPassword)
    {
        if (address == noDevice)
            return;
        Connect(window, type, address, password);
        Forget();
    }

    // Offline through the offline button and the type box, as a user starts it.
    static void StartOffline(MainWindow& window, int type)
    {
        window.findChild<QPushButton*>("offlineBtn")->click();
        MessageBox* box = FindBox("Предварительная настройка");
        QVERIFY(box);
        box->findChild<QComboBox*>("firstCmBx")->setCurrentIndex(OfflineWindow::ChoiceOf(type));
        box->findChild<QPushButton*>("applyBtn")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Connected as a user connects: the scan lists the device, its row's connect button is pressed
    // and the password typed; the fixture, in the engine's place, ends the read at once, bringing
    // back the working configuration as it stands, and the user takes the result.
    static void Connect(MainWindow& window, int type, quint16 address, const QString& password,
                        quint16 version = readableVersion)
    {
        PressConnect(window, type, address, version);
        if (MessageBox* box = FindBox("Авторизация"))
            Accept(box, password);
        EndScenario(window, address);
        MessageBox* result = FindBox("Соединение установлено");
        QVERIFY(result);
        Accept(result);
    }

    // The scan lists the device and the user presses its row's connect button.
    static void PressConnect(MainWindow& window, int type, quint16 address, quint16 version = readableVersion)
    {
        window.SerialDeviceFounded(address);
        window.SerialInfoRecieved(InfoAnswer(address, quint16(type), version), address);
        QMetaObject::invokeMethod(window.findChild<statusLineWidget*>("statusLine"), "GetConnect",
                                  Q_ARG(int, address));
    }

    // In the engine's place: the scenario handed over runs to its end at once, bringing back the
    // working configuration as it stands, changed by shape where a test wants other data read.
    static void EndScenario(MainWindow& window, quint16 address, const std::function<void(Scenario&)>& shape = {})
    {
        Scenario done = *window.State().scenario;
        while (done.HasCurrentCommand())
            done.NextCommand();
        const systemConfiguration& working = window.Configuration();
        done.SetSystemConfiguration(working);
        done.SetDeviceConfiguration(*working.GetMainConfiguration());
        done.SetKeySettings(*working.GetKeySettings());
        if (shape)
            shape(done);
        window.SerialChangeScenario(done.Snapshot());
        window.PortRequestAnswer(Host(), address, 0);
    }

    // What the setting up sent and handed over is not the test's.
    void Forget()
    {
        tasks.clear();
        declined.clear();
        completed.clear();
        handedOver.clear();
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
