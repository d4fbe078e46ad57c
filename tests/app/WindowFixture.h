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
#include <QTest>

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

    static PortLists Lists(const QString& port = "ttyTest0");

    // Without an engine behind it, the fixture takes and frees each scenario the window hands over.
    explicit WindowFixture(const PortLists& lists = Lists(), bool withEngine = false);
    ~WindowFixture();

    // Every box on screen goes, the window's own ones without their outcome.
    void CloseBoxes() { CloseBoxesOf(window); }

    static void CloseBoxesOf(MainWindow& window);

    // The window in a mode for a device of that type, as a connect or an offline start leaves it;
    // the spies and the scenarios kept start afresh after it.
    void SetMode(int type, int mode);

    // The window as a completed read from the device at the address leaves it: the only device a
    // configuration is written to. A read from no device leaves nothing read.
    void ReadFrom(int type, quint16 address, const QString& password = connectPassword);

    // Offline through the offline button and the type box, as a user starts it.
    static void StartOffline(MainWindow& window, int type);

    // Connected as a user connects: the scan lists the device, its row's connect button is pressed
    // and the password typed; the fixture, in the engine's place, ends the read at once, bringing
    // back the working configuration as it stands, changed by shape where a test wants other data
    // read, and the user takes the result.
    static void Connect(MainWindow& window, int type, quint16 address, const QString& password,
                        quint16 version = readableVersion, const std::function<void(Scenario&)>& shape = {});

    // The scan lists the device and the user presses its row's connect button.
    static void PressConnect(MainWindow& window, int type, quint16 address, quint16 version = readableVersion);

    // In the engine's place: the scenario handed over runs to its end at once, bringing back the
    // working configuration as it stands, changed by shape where a test wants other data read.
    static void EndScenario(MainWindow& window, quint16 address, const std::function<void(Scenario&)>& shape = {});

    // What the setting up sent and handed over is not the test's.
    void Forget();

    // The request sent last as (task, address).
    QPair<int, int> LastTask() const;

    static QString BoxText(QWidget* box);

    // Every message box on screen, as "header / text".
    static QStringList Boxes();

    static MessageBox* FindBox(const QString& header);

    static void Accept(MessageBox* box, const QString& password = QString());

    // An information answer that tells the status line a device's type and firmware version.
    static Host InfoAnswer(quint16 address, quint16 type, quint16 version);

    MainWindow window;
    QSignalSpy tasks{&window, &MainWindow::RequestStartTask};
    QSignalSpy declined{&window, &MainWindow::RequestDeclined};
    QSignalSpy completed{&window, &MainWindow::RequestComplete};
    QList<Scenario> handedOver;
};
