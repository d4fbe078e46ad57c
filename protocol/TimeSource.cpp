/*
 * Supplies the real clock and timers behind the TimeSource interface, using Qt's timers and
 * elapsed clock. Replace works with any source, since it creates the new timer through MakeTimer.
 */
#include "protocol/TimeSource.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class RealTimer : public EngineTimer
{
public:
    RealTimer(QObject *parent, bool precise) : EngineTimer(parent), timer(this)
    {
        if (precise)
            timer.setTimerType(Qt::PreciseTimer);
        // Passes each tick on, so users connect only to EngineTimer and never see the QTimer.
        connect(&timer, &QTimer::timeout, this, &EngineTimer::Timeout);
    }

    void Start(int ms) override { timer.start(ms); }
    void Stop() override { timer.stop(); }
    bool IsActive() const override { return timer.isActive(); }

private:
    QTimer timer;
};

class RealTime : public TimeSource
{
public:
    RealTime() { clock.start(); }

    EngineTimer *MakeTimer(QObject *parent, bool precise) override { return new RealTimer(parent, precise); }
    qint64 NowMs() const override { return clock.elapsed(); }
    void After(int ms, QObject *context, std::function<void()> function) override
    {
        QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(function));
    }

private:
    QElapsedTimer clock;
};

}

TimeSource &TimeSource::Real()
{
    // Created on first use and shared by all callers, so their NowMs readings have a common start.
    static RealTime real;
    return real;
}

EngineTimer *TimeSource::Replace(EngineTimer *timer, QObject *parent, int ms, bool precise)
{
    // Must be read before the timer is deleted; a null timer counts as stopped.
    const bool running = timer && timer->IsActive();
    delete timer;
    EngineTimer *replacement = MakeTimer(parent, precise);
    // Starts a full interval of ms; time already spent on the old timer is not carried over.
    if (running)
        replacement->Start(ms);
    return replacement;
}
