#pragma once

#include "OfflineWindow.h"
#include "ProgramTestMain.h"
#include "WindowFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/statusLineWidget.h"
#include "model/systemConfiguration.h"

#include <QTemporaryDir>
#include <QTest>

// The window as a user sees it: built by the program inside its frame, after the program's own
// start-up has set the toolkit, the translations and the style with its font and style sheet (see
// PROGRAM_WINDOW_TEST_MAIN). Nothing answers on the engine's side: the program's connections to it
// are cut, the window connects as a user connects with the fixture ending the read in the engine's
// place, and it is given configurations through its load button.
struct ProgramWindow
{
    ProgramWindow();
    ~ProgramWindow();

    // Shows the frame as the program does, restored to its first size, or at the size given.
    void Show(const QSize& size = QSize());

    // The shown frame, title bar included, resized to the size, as a screen of that size shows it
    // maximised or a user drags its edge.
    void Resize(const QSize& size);

    // Connected to the device of that type and firmware found at the address, as a user connects; the
    // read brings what the window holds, or the configuration given.
    void Connect(int type, quint16 address, quint16 version = WindowFixture::readableVersion,
                 const systemConfiguration* held = nullptr);

    // The file opened through the load button, as a user opens it; the message box the load shows is
    // left open.
    void Open(const QString& file);

    // Offline through the offline button and the type box, as a user starts it.
    void GoOffline(int type);

    // The configuration as a file of the window's device type, loaded through the load button.
    void Load(systemConfiguration configuration);

    // The found devices as a scan over the bus lists them in the status line.
    void ShowFoundDevices(const QList<QPair<quint16, int>>& devices);

    void CloseBoxes() { WindowFixture::CloseBoxesOf(window); }

    static void Settle();

    Program program;
    MainWindow& window;
    QTemporaryDir dir;
    QString path = dir.filePath("configuration");
};
