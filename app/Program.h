#pragma once

#include "app/FramelessWindow.h"
#include "app/PortLists.h"
#include "protocol/TimeSource.h"

#include <QMetaObject>
#include <QVector>

class MainWindow;
class QSplashScreen;
class QThread;
class SerialPortK70;

// The program around its window: the frame with the main window inside, the worker thread with
// the engine and the queued connections between window and engine; on destruction the engine is
// stopped in its own thread and everything is taken down in order.
class Program
{
public:
    // Before the application object exists.
    static void PrepareToolkit();
    // The toolkit's own dialogs and buttons in Russian, from the translations the system ships;
    // false when they are not installed (the dialogs then stay in English).
    static bool LoadToolkitTranslations();
    // The font resolution the program is laid out for, unless the user chose one.
    static void UseDefaultFontDpi();
    // Dates and numbers that widgets show in the interface's language; files and the wire format
    // their own numbers, whatever the locale.
    static void UseRussianLocale();
    // The program's dark style, which also grows the application's font and sets its style sheet:
    // the look the forms are fitted to.
    static void UseOwnStyle();
    // About four seconds of counting on the splash screen, on the clock's time.
    static void ShowSplashProgress(QSplashScreen& splash, TimeSource& clock = TimeSource::Real());
    // The value types that cross between the threads, before any connection is made.
    static void RegisterTypes();
    // Every queued connection between a window and an engine, both ways.
    static QVector<QMetaObject::Connection> Connect(MainWindow* window, SerialPortK70* engine);

    explicit Program(const PortLists& lists = PortLists::System());
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the frame maximised in place of the splash screen, if any, and starts the engine's thread.
    void Start(QSplashScreen* splash);
    // Shows the frame maximised in place of the splash screen, if any, from its first size.
    void ShowFrame(QSplashScreen* splash);
    // Runs the event loop until the frame closes; 0 whatever the loop returned.
    int Run();

    FramelessWindow& Frame() { return frame; }
    MainWindow& Window() { return *window; }
    SerialPortK70& Engine() { return *engine; }
    QThread& WorkerThread() { return *thread; }
    const QVector<QMetaObject::Connection>& Connections() const { return connections; }

private:
    FramelessWindow frame;
    MainWindow* window;
    QThread* thread;
    SerialPortK70* engine;
    QVector<QMetaObject::Connection> connections;
};
