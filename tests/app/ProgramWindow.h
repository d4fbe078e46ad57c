#pragma once

#include "OfflineWindow.h"
#include "ProgramTestMain.h"
#include "WindowFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/statusLineWidget.h"
#include "model/systemConfiguration.h"

#include <QTemporaryDir>
#include <QtTest>

// The window as a user sees it: built by the program inside its frame, after the program's own
// start-up has set the toolkit, the translations and the style with its font and style sheet (see
// PROGRAM_WINDOW_TEST_MAIN). Nothing answers on the engine's side: the program's connections to it
// are cut, the window connects as a user connects with the fixture ending the read in the engine's
// place, and it is given configurations through its load button.
struct ProgramWindow
{
    ProgramWindow()
        : program(WindowFixture::Lists())
        , window(program.Window())
    {
        for (const QMetaObject::Connection& connection : program.Connections())
            QObject::disconnect(connection);
        window.SetFileNames({[this](QWidget*, const QString&, const QString&) { return path; },
                             [this](QWidget*, const QString&, const QString&) { return path; }});
    }

    ~ProgramWindow()
    {
        CloseBoxes();
        DropPendingEvents();
    }

    // Shows the frame as the program does, restored to its first size, or so that the main window
    // inside has the size given.
    void Show(const QSize& size = QSize())
    {
        QWidget& frame = program.Frame();
        program.ShowFrame(nullptr);
        frame.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        if (size.isValid())
            return Resize(size);
        Settle();
        QCOMPARE(window.size(), window.baseSize());
    }

    // The shown frame resized, as a user drags its edge, so that the main window inside has the size.
    void Resize(const QSize& size)
    {
        QWidget& frame = program.Frame();
        frame.resize(frame.size() - window.size() + size);
        Settle();
        QCOMPARE(window.size(), size);
    }

    // Connected to the device of that type found at the address, as a user connects.
    void Connect(int type, quint16 address)
    {
        WindowFixture::Connect(window, type, address, WindowFixture::connectPassword);
        Settle();
    }

    // Offline through the offline button and the type box, as a user starts it.
    void GoOffline(int type)
    {
        WindowFixture::StartOffline(window, type);
        Settle();
    }

    // The configuration as a file of the window's device type, loaded through the load button.
    void Load(systemConfiguration configuration)
    {
        LoadThroughButton(window, path, configuration, window.ConnectedType());
        Settle();
        QCOMPARE(WindowFixture::Boxes(), QStringList{"Загрузка завершена / Конфигурация успешно загружена."});
        CloseBoxes();
    }

    // The found devices as a scan over the bus lists them in the status line.
    void ShowFoundDevices(const QList<QPair<quint16, int>>& devices)
    {
        auto* statusLine = window.findChild<statusLineWidget*>("statusLine");
        for (const auto& device : devices) {
            statusLine->DeviceFounded(device.first);
            statusLine->ShowDeviceInfo(WindowFixture::InfoAnswer(device.first, quint16(device.second), 203), device.first);
        }
    }

    void CloseBoxes() { WindowFixture::CloseBoxesOf(window); }

    static void Settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    Program program;
    MainWindow& window;
    QTemporaryDir dir;
    QString path = dir.filePath("configuration");
};
