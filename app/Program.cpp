/*
 * Puts the application together: toolkit settings, splash progress, a framed main window on the
 * GUI thread and an exchange engine on a worker thread. PrepareToolkit belongs before the
 * QApplication is created; LoadToolkitTranslations and the constructor, which use qApp, come after
 * it. The constructor builds both sides and links them by queued signals while both still live in
 * the creating thread. Start then moves the engine over and returns once its Run is queued, and
 * Run serves the event loop. The destructor stops the engine in its own thread before deleting
 * anything.
 */
#include "app/Program.h"

#include "app/CloseGuard.h"
#include "app/DarkStyle.h"
#include "app/MainWindow.h"
#include "journal/journalWidget.h"
#include "model/deviceConfiguration.h"
#include "model/deviceState.h"
#include "model/serviceSettings.h"
#include "protocol/Host.h"
#include "protocol/Scenario.h"
#include "protocol/SerialPortK70.h"
#include "protocol/TimeSource.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QSemaphore>
#include <QSplashScreen>
#include <QThread>
#include <QTranslator>

namespace {

const char* const fontDpiVariable = "QT_FONT_DPI";
const char* const defaultFontDpi = "96";
const char* const iconPath = ":/images/Velkaro_one.ico";
const char* const title = "Консолхаб К70/К35";
const char* const toolkitTranslations = "qtbase_ru";

const char* const splashFont = "Roboto Medium";
constexpr int splashFontPoints = 11;
constexpr int splashStepMs = 40;
constexpr int splashLastStep = 100;
const char* const splashProgressText = "Загрузка модулей программы: ";
const char* const splashDoneText = "Модули программы успешно загружены.";
constexpr int splashAlignment = Qt::AlignBottom | Qt::AlignHCenter;

}

// Call this before the QApplication exists: Qt reads the scaling attribute and the font variable
// while the application starts up, and later changes would come too late.
void Program::PrepareToolkit()
{
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    UseDefaultFontDpi();
    UseRussianLocale();
}

void Program::UseRussianLocale()
{
    // Default QLocale objects made from here on take Russian number and date forms; earlier ones
    // keep theirs.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

bool Program::LoadToolkitTranslations()
{
    // Owned by qApp, because installing a translator does not hand over ownership and it has to
    // live as long as its texts are in use.
    auto* translator = new QTranslator(qApp);
    if (!translator->load(toolkitTranslations, QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void Program::UseOwnStyle()
{
    QApplication::setStyle(new DarkStyle);
}

void Program::UseDefaultFontDpi()
{
    // A value set in the environment wins; an empty one counts as unset.
    if (qEnvironmentVariableIsEmpty(fontDpiVariable))
        qputenv(fontDpiVariable, defaultFontDpi);
}

// Blocks its caller: 100 steps of 40 ms make about 4 s, in which a local event loop runs. The
// percentage counts timer steps, not work done.
void Program::ShowSplashProgress(QSplashScreen& splash, TimeSource& clock)
{
    splash.setFont(QFont(splashFont, splashFontPoints));
    const auto show = [&splash](int percent) {
        splash.showMessage(splashProgressText + QString::number(percent) + "%", splashAlignment, Qt::white);
    };
    // The loop sleeps between the steps of the clock's timer and keeps the splash screen drawn.
    QEventLoop loop;
    int counter = 0;
    show(counter);
    EngineTimer* step = clock.MakeTimer(&loop, true);
    // The handler uses locals by reference, which holds because exec does not return before the
    // last step.
    QObject::connect(step, &EngineTimer::Timeout, &loop, [&] {
        show(++counter);
        if (counter == splashLastStep) {
            // Stopped before quitting, since a further tick would show 101 percent.
            step->Stop();
            loop.quit();
        }
    });
    step->Start(splashStepMs);
    loop.exec();
    splash.showMessage(splashDoneText, splashAlignment, Qt::white);
}

void Program::RegisterTypes()
{
    // A queued call stores copies of its arguments, and Qt looks their types up by registered
    // name, so this has to run before Connect. The names follow the spelling used in signal
    // declarations: uint8_t is an alias of a built-in type and needs an entry of its own.
    qRegisterMetaType<SerialPortK70::Task>("SerialPortK70::Task");
    qRegisterMetaType<SerialPortK70::ConfigStruct>("SerialPortK70::ConfigStruct");
    qRegisterMetaType<Scenario>("Scenario");
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    qRegisterMetaType<deviceConfiguration::Type>("deviceConfiguration::Type");
    qRegisterMetaType<serviceSettings>("serviceSettings");
    qRegisterMetaType<deviceState>("deviceState");
    qRegisterMetaType<Host>("Host");
    qRegisterMetaType<journalWidget::RequestSettings>("journalWidget::RequestSettings");
    qRegisterMetaType<journalWidget::CommonSettings>("journalWidget::CommonSettings");
    qRegisterMetaType<journalWidget::CommonVpuSettings>("journalWidget::CommonVpuSettings");
    qRegisterMetaType<ScenarioSnapshot>("ScenarioSnapshot");
    qRegisterMetaType<uint8_t>("uint8_t");
}

Program::Program(const PortLists& lists)
{
    const QIcon icon(iconPath);
    frame.setIcon(icon);
    frame.setWindowIcon(icon);
    window = new MainWindow(frame.contentHolder(), lists);
    new CloseGuard(frame, *window);
    thread = new QThread(qApp);
    // Has no parent: Qt refuses to move an object with a parent to another thread, and Start moves
    // this one.
    engine = new SerialPortK70;
    RegisterTypes();
    connections = Connect(window, engine);
    // Connected before Start adds its own handler to the same signal, since handlers are served in
    // the order of connection. Being queued, Run executes in the thread the engine lives in when
    // the signal is emitted.
    connections.append(QObject::connect(thread, &QThread::started, engine, &SerialPortK70::Run, Qt::QueuedConnection));
}

Program::~Program()
{
    // Equal only after Start has moved the engine. Before that the engine lives in this thread,
    // where a blocking queued call would wait for itself forever, so the other branch calls
    // Finished directly.
    if (engine->thread() == thread) {
        // The engine's timers, port and socket belong to the worker thread: they stop there.
        QMetaObject::invokeMethod(engine, &SerialPortK70::Finished, Qt::BlockingQueuedConnection);
        thread->quit();
        // A QThread must not be deleted while it runs, nor the engine while its thread may still
        // be using it.
        thread->wait();
    } else {
        engine->Finished();
    }
    delete thread;
    delete engine;
    delete window;
}

void Program::ShowFrame(QSplashScreen* splash)
{
    frame.placeContent(window);
    frame.setWindowTitle(title);
    // Where the system leaves the frame unmaximised, the frame stands at its base size, which
    // shows a whole loop row.
    frame.resize(frame.baseSize());
    frame.showMaximized();
    // The splash may be null. It closes after the frame is shown, so the screen is not left empty
    // between them.
    if (splash)
        splash->close();
    frame.show();
}

void Program::Start(QSplashScreen* splash)
{
    ShowFrame(splash);
    // Works once per Program: an object can be moved only from the thread it lives in, and from
    // here on that is the worker.
    engine->moveToThread(thread);
    // The thread queues Run as it starts; once it has, every call the window queues comes after.
    QSemaphore runQueued;
    // With no receiver object given, the lambda runs directly in the worker thread. It is
    // connected after Run's link, so by the time it releases the semaphore Run is already in the
    // engine's queue.
    const QMetaObject::Connection started =
        QObject::connect(thread, &QThread::started, [&runQueued] { runQueued.release(); });
    thread->start();
    // Without this wait the window's next calls could be queued ahead of Run.
    runQueued.acquire();
    // The lambda refers to a local semaphore, so the link must not outlive this function.
    QObject::disconnect(started);
}

int Program::Run()
{
    // The loop's exit code is dropped: the caller gets 0 however the loop ended.
    QApplication::exec();
    return 0;
}

// Gives back one handle per link, in the order made. A connect that failed still adds its handle,
// which then tests false, so a caller can check the whole table.
QVector<QMetaObject::Connection> Program::Connect(MainWindow* w, SerialPortK70* e)
{
    QVector<QMetaObject::Connection> connections;
    // Takes member pointers, or signatures by name for the overloaded pairs.
    const auto link = [&connections](auto* sender, auto signal, auto* receiver, auto slot) {
        // Queued in both directions: the slot runs in its owner's thread and the sender does not
        // wait. The arguments are copies made at the emit and may be out of date when the slot
        // runs.
        connections.append(QObject::connect(sender, signal, receiver, slot, Qt::QueuedConnection));
    };

    // Engine to window. Direct calls would run window code in the worker thread, where Qt allows
    // no work on widgets.
    link(e, &SerialPortK70::AnswerToRequest, w, &MainWindow::PortRequestAnswer);
    link(e, &SerialPortK70::DeviceOnLineLost, w, &MainWindow::ConnectedDevLost);
    link(e, &SerialPortK70::DeviceOnLineRecover, w, &MainWindow::ConnectedDevRecover);
    link(e, &SerialPortK70::SerialErrorDetected, w, &MainWindow::SerialErrorOccured);
    link(e, &SerialPortK70::DeviceStateRecieved, w, &MainWindow::StateChanged);
    link(e, &SerialPortK70::ServiceStateRecieved, w, &MainWindow::ServiceChanged);
    link(e, &SerialPortK70::ConnectionLost, w, &MainWindow::DeviceTimeout);
    link(e, &SerialPortK70::PacketCount, w, &MainWindow::SerialPacketCountChanged);
    link(e, &SerialPortK70::ErrorCount, w, &MainWindow::SerialErrorPacketChanged);
    link(e, &SerialPortK70::LostPercent, w, &MainWindow::SerialLostPercentChanged);
    link(e, &SerialPortK70::DeviceFound, w, &MainWindow::SerialDeviceFounded);
    link(e, &SerialPortK70::MasterDisabledByScan, w, &MainWindow::SerialExternMasterDisable);
    link(e, &SerialPortK70::JournalPartRecieved, w, &MainWindow::SerialJournalPartRecieved);
    link(e, &SerialPortK70::DeviceRepeatance, w, &MainWindow::SerialDeviceRemoved);
    link(e, &SerialPortK70::VpuMonitoringState, w, &MainWindow::SerialMonitoringStateChanged);
    link(e, &SerialPortK70::ModuleInfoChanged, w, &MainWindow::SerialModuleInfoUpdate);
    link(e, &SerialPortK70::VpuStateRecieved, w, &MainWindow::SerialMonitoringVpuStateRecieved);
    link(e, &SerialPortK70::VpuAnswerRecieved, w, &MainWindow::SerialAnswerToMonitoring);
    link(e, &SerialPortK70::MonitoringPartRecieved, w, &MainWindow::SerialMonitoringPartRecieved);
    link(e, &SerialPortK70::KeyArrayChanged, w, &MainWindow::SerialKeyArrayRecieved);
    link(e, &SerialPortK70::DevOnGuardChanged, w, &MainWindow::SerialDevOnGuardChanged);
    link(e, &SerialPortK70::TamperStateChanged, w, &MainWindow::SerialTamperStateChanged);
    link(e, &SerialPortK70::GuardSettRecieved, w, &MainWindow::SerialGuardSettRecieved);
    link(e, &SerialPortK70::InfoStrChanged, w, &MainWindow::SerialInfoStrChanged);
    link(e, &SerialPortK70::ExchangeStartResult, w, &MainWindow::SerialExchangeStartResult);
    // Both classes have a signal of this name. The engine's ends in the window; the window's own
    // is linked further down to ChangeScenario, so neither passes the other on.
    link(e, &SerialPortK70::RequestUpdateScenario, w, &MainWindow::SerialChangeScenario);
    link(e, &SerialPortK70::InfoRecived, w, &MainWindow::SerialInfoRecieved);
    link(e, &SerialPortK70::KeyDefenceChanged, w, &MainWindow::SerialKeyDefenceStateChanged);
    link(e, &SerialPortK70::ConfDataRecieved, w, &MainWindow::SerialConfDataRecieved);
    link(e, &SerialPortK70::ConfModeChanged, w, &MainWindow::SerialConfModeChanged);
    link(e, &SerialPortK70::AddressUpdated, w, &MainWindow::SerialAddressUpdated);

    // Window to engine. Queued calls keep the order of the emits, so a setting emitted before
    // RequestStartTask is handled before StartTask.
    link(w, &MainWindow::RequestStartTask, e, &SerialPortK70::StartTask);
    link(w, &MainWindow::RequestToPasswordChange, e, &SerialPortK70::ChangeConnectPassword);
    link(w, &MainWindow::RequestVpuDirToAuto, e, &SerialPortK70::VpuDirToAutoReq);
    link(w, &MainWindow::RequestVpuDirToManual, e, &SerialPortK70::VpuDirToManualReq);
    link(w, &MainWindow::RequestVpuTestAll, e, &SerialPortK70::VpuTestAllReq);
    link(w, &MainWindow::RequestMonitoringState, e, &SerialPortK70::MonitoringState);
    link(w, &MainWindow::RequestUpdateOnLineTime, e, &SerialPortK70::UpdateOnLineTime);
    link(w, &MainWindow::RequestChangeConnAddr, e, &SerialPortK70::ChangeConnectedAddr);
    // An overloaded name cannot be deduced by the lambda's auto parameters, hence the text form.
    // It is matched only at run time: after a changed signature the code still compiles, but the
    // link fails with a warning.
    link(w, SIGNAL(RequestResetConfig()), e, SLOT(ClearConfig()));
    link(w, SIGNAL(RequestResetConfig(ushort)), e, SLOT(ClearConfig(ushort)));
    link(w, &MainWindow::RequestResetJournMonitor, e, &SerialPortK70::ResetJournalMonitor);
    link(w, &MainWindow::KeyMenuSelected, e, &SerialPortK70::ChangeKeyMenuState);
    link(w, &MainWindow::RequestSetKeyDefence, e, &SerialPortK70::ChangeKeyDefence);
    link(w, &MainWindow::RequestSetKeyDefenceReq, e, &SerialPortK70::ChangeKeyDefenceReq);
    link(w, &MainWindow::RequestSetKeyDefenceSended, e, &SerialPortK70::ChangeKeyDefenceSended);
    link(w, &MainWindow::KeyDefenceAddrChanged, e, &SerialPortK70::ChangeKeyDefenceAddr);
    link(w, &MainWindow::ConnectedTypeChanged, e, &SerialPortK70::ChangeConnectedType);
    link(w, &MainWindow::RequestStopTask, e, &SerialPortK70::StopTask);
    link(w, &MainWindow::RequestForceDisableVpu, e, &SerialPortK70::ForceDiableVPU);
    link(w, &MainWindow::JournalSettingsChanged, e, &SerialPortK70::ChangeJournalSettings);
    link(w, &MainWindow::RequestRenewScanStruct, e, &SerialPortK70::ResetScanStruct);
    link(w, &MainWindow::RequestRestoreDevice, e, &SerialPortK70::RestoreDev);
    link(w, &MainWindow::RequestSetConfig, e, &SerialPortK70::ChangeConfig);
    link(w, &MainWindow::RequestSetKxxK, e, &SerialPortK70::ChangeKxxK);
    link(w, &MainWindow::RequestSetZV40K, e, &SerialPortK70::ChangeZV40K);
    link(w, &MainWindow::RequestSetAkbK, e, &SerialPortK70::ChangeAkbK);
    link(w, &MainWindow::RequestSetKxxOffset, e, &SerialPortK70::ChangeKxxOffset);
    link(w, &MainWindow::RequestSetZV40Offset, e, &SerialPortK70::ChangeZV40Offset);
    link(w, &MainWindow::RequestSetAkbOffset, e, &SerialPortK70::ChangeAkbOffset);
    link(w, &MainWindow::RequestSetMacTmp, e, &SerialPortK70::ChangeMacTmp);
    link(w, &MainWindow::RequestSetDevTimeDate, e, &SerialPortK70::ChangeDevTimeDate);
    link(w, &MainWindow::RequestSetTmpDevType, e, &SerialPortK70::ChangeTmpDevType);
    link(w, &MainWindow::RequestSetTmpFirmNum, e, &SerialPortK70::ChangeTmpFirmNum);
    link(w, &MainWindow::RequestSetTmpTimeDate, e, &SerialPortK70::ChangeTmpTimeDate);
    link(w, &MainWindow::RequestSetDefault, e, &SerialPortK70::SetDefault);
    link(w, &MainWindow::RequestStopExchange, e, &SerialPortK70::CancelExchange);
    link(w, &MainWindow::RequestUpdateScenario, e, &SerialPortK70::ChangeScenario);
    // Each overload needs its own link; without it that form of the request would reach no slot.
    link(w, SIGNAL(RequestStartExchange(QString)), e, SLOT(LaunchExchange(QString)));
    link(w, SIGNAL(RequestStartExchange(QString, QString, uint)), e,
               SLOT(LaunchExchange(QString, QString, uint)));
    link(w, &MainWindow::RequestChangeMasterKey, e, &SerialPortK70::ChangeMasterKey);
    link(w, &MainWindow::AddrZoneChangeConfModeState, e, &SerialPortK70::ChangeConfModeState);
    link(w, &MainWindow::AddrZoneUpdateConfAddr, e, &SerialPortK70::UpdateConfAddr);
    link(w, &MainWindow::AddrZoneDeclineReq, e, &SerialPortK70::DeclineConfRequest);
    return connections;
}
