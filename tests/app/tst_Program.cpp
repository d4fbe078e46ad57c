/*
 * Runs a whole Program inside the test process, with its windows, timers and worker thread, and
 * checks start-up, splash screen, locale, connections, exit and shutdown. A message handler
 * installed before the first test gathers warnings, and the cleanup after a test fails if it finds
 * one. The splash test passes in a clock that runs ten times fast. The shutdown test drives the
 * window against an emulated device over UDP, waits until a read is under way, destroys the
 * program, then checks that its port is free and that no more requests arrive.
 */
#include "app/MainWindow.h"
#include "app/Program.h"
#include "editors/ipLineWidget.h"
#include "protocol/Scenario.h"
#include "protocol/SerialPortK70.h"

#include "DeviceEmulator.h"
#include "EmulatorCommands.h"
#include "WindowFixture.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSplashScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <ctime>

namespace {

QStringList warnings;
// The handler in place before CatchWarnings, which passes each message on to it; null until
// initTestCase runs.
QtMessageHandler defaultHandler = nullptr;

// Any warning fails the test that caused it: a connection made by name that names nothing, an
// argument that cannot be queued, a timer or notifier touched from the wrong thread.
void CatchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    defaultHandler(type, context, text);
    // The offscreen platform says this of every frameless top-level window.
    if (text.contains("does not support propagateSizeHints"))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings.append(text);
}

// The signals and public slots of the class with a parameter type that a queued connection cannot copy.
QStringList UnqueueableParameters(const QMetaObject& meta)
{
    QStringList names;
    // Starting at methodOffset leaves out the methods inherited from base classes.
    for (int m = meta.methodOffset(); m < meta.methodCount(); ++m) {
        const QMetaMethod method = meta.method(m);
        const bool wanted = method.methodType() == QMetaMethod::Signal
                            || (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public);
        if (!wanted)
            continue;
        // A parameter type unknown to the meta-type system reads as UnknownType; a method with two
        // of them is listed twice.
        for (int p = 0; p < method.parameterCount(); ++p) {
            if (method.parameterType(p) == QMetaType::UnknownType)
                names << QString::fromLatin1(method.methodSignature());
        }
    }
    return names;
}

// Real time run ten times over: the splash screen's four seconds pass in under half a second, on
// real timers, so that a loop that spun instead of sleeping would still show.
class FastRealTime : public TimeSource
{
public:
    FastRealTime() { wall.start(); }

    EngineTimer* MakeTimer(QObject* parent, bool) override { return new Timer(parent); }
    // Multiplying before dividing keeps fractions of a real millisecond: 0.45 ms is 450000 ns and
    // reads as 4 ms.
    qint64 NowMs() const override { return wall.nsecsElapsed() * scale / nsPerMs; }
    void After(int ms, QObject* context, std::function<void()> function) override
    {
        // A 40 ms wait takes 4 real ms; one under 10 ms becomes 0 and runs on a coming pass of the
        // event loop. The call is dropped if context is destroyed first.
        QTimer::singleShot(ms / scale, Qt::PreciseTimer, context, std::move(function));
    }

private:
    static constexpr int scale = 10;
    static constexpr qint64 nsPerMs = 1000000;

    class Timer : public EngineTimer
    {
    public:
        explicit Timer(QObject* parent) : EngineTimer(parent)
        {
            timer.setTimerType(Qt::PreciseTimer);
            connect(&timer, &QTimer::timeout, this, &EngineTimer::Timeout);
        }
        void Start(int ms) override { timer.start(ms / scale); }
        void Stop() override { timer.stop(); }
        bool IsActive() const override { return timer.isActive(); }

    private:
        QTimer timer;
    };

    QElapsedTimer wall;
};

constexpr quint16 panelAddress = 3;
// With splashStepMs this gives 100 * 40 = 4000 ms on the program's clock, about 400 ms of real
// time.
constexpr int splashSteps = 100;
constexpr int splashStepMs = 40;

}

class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fontDpiIsSetOnlyWhenUnsetOrEmpty_data();
    void fontDpiIsSetOnlyWhenUnsetOrEmpty();
    void splashCountsOnElapsedTimeWithoutSpinning();
    void startShowsTheTitledFrameMaximised();
    void datesShowInRussian();
    void everyConnectionIsMadeAndCanQueue();
    void closingTheFrameEndsTheRunWithZero();
    void shutDownMidReadFreesTheLinkInItsThread();
};

void tst_Program::initTestCase()
{
    defaultHandler = qInstallMessageHandler(CatchWarnings);
}

void tst_Program::cleanup()
{
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void tst_Program::fontDpiIsSetOnlyWhenUnsetOrEmpty_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("unset") << false << QByteArray() << QByteArray("96");
    QTest::newRow("empty") << true << QByteArray("") << QByteArray("96");
    QTest::newRow("chosen") << true << QByteArray("120") << QByteArray("120");
}

void tst_Program::fontDpiIsSetOnlyWhenUnsetOrEmpty()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    if (set)
        qputenv("QT_FONT_DPI", value);
    else
        qunsetenv("QT_FONT_DPI");

    Program::UseDefaultFontDpi();
    QCOMPARE(qgetenv("QT_FONT_DPI"), expected);
    qunsetenv("QT_FONT_DPI");
}

void tst_Program::splashCountsOnElapsedTimeWithoutSpinning()
{
    QSplashScreen splash(QPixmap(16, 16));
    QStringList texts;
    QList<qint64> times;
    FastRealTime clock;
    const qint64 start = clock.NowMs();
    // Keeps a message only when it differs from the last one kept. Both lists grow together, so
    // times[i] is when texts[i] first showed.
    connect(&splash, &QSplashScreen::messageChanged, this, [&](const QString& text) {
        if (texts.isEmpty() || texts.last() != text) {
            texts << text;
            times << clock.NowMs() - start;
        }
    });
    // Processor time, not wall time: a wait that sleeps adds almost nothing to it, one that spins
    // adds nearly its whole length.
    const std::clock_t cpuBefore = std::clock();
    QElapsedTimer wall;
    wall.start();

    Program::ShowSplashProgress(splash, clock);
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    QStringList expected;
    // Both ends are shown, so 0% to 100% makes 101 texts and the closing message is the 102nd.
    for (int i = 0; i <= splashSteps; ++i)
        expected << QString("Загрузка модулей программы: %1%").arg(i);
    expected << "Модули программы успешно загружены.";
    // Returns from the test on a mismatch, so past this point times is sure to have an entry at
    // index splashSteps.
    QCOMPARE(texts, expected);
    // Each step waits its time on the clock; a preempted step may show late, so only the sum is exact.
    QVERIFY2(times[splashSteps] >= qint64(splashSteps) * splashStepMs, qPrintable(QString::number(times[splashSteps])));
    QVERIFY2(cpuMs < wall.elapsed() / 2, qPrintable(QString("%1 ms of processor time").arg(cpuMs)));
}

void tst_Program::startShowsTheTitledFrameMaximised()
{
    Program program(WindowFixture::Lists());
    QVERIFY(!program.Frame().isVisible());
    // window() gives the topmost ancestor, so this holds only while the main window sits inside
    // the frame; it is checked again after Start, which must not detach it.
    QCOMPARE(program.Window().window(), static_cast<QWidget*>(&program.Frame()));

    program.Start(nullptr);
    QCOMPARE(program.Frame().findChild<QLabel*>("titleText")->text(), QString("Консолхаб К70/К35"));
    QVERIFY(program.Frame().isVisible());
    QVERIFY(program.Frame().isMaximized());
    QCOMPARE(program.Window().window(), static_cast<QWidget*>(&program.Frame()));
    QVERIFY(program.Window().isVisible());
    // The engine must belong to the worker thread, since queued calls to an object run in the
    // thread it belongs to.
    QCOMPARE(program.Engine().thread(), &program.WorkerThread());
    QVERIFY(program.WorkerThread().isRunning());
}

void tst_Program::datesShowInRussian()
{
    // Set before the program is built, because widgets take the default locale when they are
    // constructed.
    Program::UseRussianLocale();
    Program program(WindowFixture::Lists());
    const QString date = program.Window().findChild<QDateEdit*>("dateEdit")->text();
    const QString month = QLocale().standaloneMonthName(1);
    // Put back before the comparisons: a failing QCOMPARE returns at once and would leave the
    // Russian locale to later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(date, QString("01.01.2020"));
    QCOMPARE(month, QString("январь"));
}

void tst_Program::everyConnectionIsMadeAndCanQueue()
{
    Program program(WindowFixture::Lists());
    // The exact count catches a connection dropped or added unnoticed; change it together with the
    // program's connections.
    QCOMPARE(program.Connections().size(), 75);
    for (const QMetaObject::Connection& connection : program.Connections())
        QVERIFY(connection);
    // Each connection joins a signal and a slot of the same parameter types, so the engine's side
    // names every type that crosses.
    const QStringList unqueueable = UnqueueableParameters(SerialPortK70::staticMetaObject);
    QVERIFY2(unqueueable.isEmpty(), qPrintable(unqueueable.join(", ")));
}

void tst_Program::closingTheFrameEndsTheRunWithZero()
{
    Program program(WindowFixture::Lists());
    program.Start(nullptr);
    // Run blocks in the event loop, so the close is queued beforehand and happens once the loop is
    // running.
    QTimer::singleShot(0, &program.Frame(), &QWidget::close);
    QCOMPARE(program.Run(), 0);
    QVERIFY(!program.Frame().isVisible());
}

void tst_Program::shutDownMidReadFreesTheLinkInItsThread()
{
    // Declared before program, so that it outlives it even when a failed check returns early.
    DeviceEmulator emulator;
    EmulatorCommands::Install(emulator);
    EmulatedDevice& panel = emulator.AddDevice(panelAddress);
    panel.type = deviceConfiguration::FirePanel;
    QVERIFY(emulator.ListenUdp());
    PortLists lists = WindowFixture::Lists();
    lists.devicePort = emulator.UdpPort();
    // Held by pointer so that the test can destroy the program at a chosen moment, in the middle
    // of the read.
    auto program = std::make_unique<Program>(lists);
    program->Start(nullptr);
    MainWindow& window = program->Window();
    // The four bytes are the loopback address, where the emulator is reached.
    window.findChild<ipLineWidget*>("targetIpWidget")->SetIp(QByteArray::fromHex("7f000001"));
    window.findChild<QPushButton*>("ethSearchButton")->click();
    // No other master on this bus: the scan need not listen out its silence first.
    emit window.RequestForceDisableVpu();
    // A logged request shows that the engine has reached the emulator, before a read is asked of
    // it.
    QTRY_VERIFY(!emulator.Log().isEmpty());

    // Built here also to learn which command the read opens with, so that the test can recognise
    // it in the log.
    Scenario read;
    read.SetPassword(QString::fromLatin1(panel.password));
    QVERIFY(read.Build(deviceConfiguration::FirePanel, panel.version, 0));
    read.SetAddress(panelAddress);
    const int firstCommand = read.CurrentCommand().GetCommand();
    // The engine is given the scenario before the task that runs it; the two requests are emitted
    // in that order.
    emit window.RequestUpdateScenario(read.Snapshot());
    emit window.RequestStartTask(SerialPortK70::ReadConfiguration, panelAddress);
    const auto readStarted = [&emulator, firstCommand] {
        // Address and command must both match, so that a search request to the same panel is not
        // taken for the read.
        for (const DeviceEmulator::Request& request : emulator.Log()) {
            if (request.frame.address == panelAddress && request.frame.command == firstCommand)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(readStarted());
    // Taken while the program still exists: the port the engine sends from is needed after its
    // socket is gone.
    const quint16 enginePort = emulator.Log().last().senderPort;

    program.reset();
    QUdpSocket probe;
    // An exclusive bind succeeds only when no other socket holds the port, which shows that the
    // engine's socket was closed.
    QVERIFY(probe.bind(QHostAddress::LocalHost, enginePort, QUdpSocket::DontShareAddress));
    // What the engine sent before it stopped may still wait in the emulator's socket: count after it is read.
    QTest::qWait(100);
    // From here the log must stay the same size for 300 ms: a link still alive would go on sending
    // requests.
    const int requests = emulator.Log().size();
    QTest::qWait(300);
    QCOMPARE(emulator.Log().size(), requests);
}

QTEST_MAIN(tst_Program)
#include "tst_Program.moc"
