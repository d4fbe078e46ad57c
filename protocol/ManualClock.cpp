/*
 * Runs timers and deferred calls on simulated time, which moves only when the clock is told to.
 * Advance and AdvanceUntil go through RunTo, which lets FireNext run one due event at a time and
 * delivers Qt's posted events after each. Timers and calls draw their order from one counter, so
 * events due at the same moment run in the order they were scheduled.
 */
#include "protocol/ManualClock.h"

#include <QCoreApplication>

class ManualClock::Timer : public EngineTimer
{
public:
    Timer(ManualClock &clock, QObject *parent) : EngineTimer(parent), clock(clock) { clock.timers << this; }
    ~Timer() override { clock.Forget(this); }

    void Start(int ms) override { clock.Schedule(this, ms); }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    void Fire()
    {
        // The next due time is set before the signal, so a slot can stop or restart the timer. At
        // least 1 ms is added, or a timer of interval 0 would stay due and RunTo would never end.
        due += qMax(1, interval);
        order = clock.nextOrder++;
        emit Timeout();
    }

    ManualClock &clock;
    bool active = false;
    int interval = 0;
    qint64 due = 0;
    quint64 order = 0;
};

ManualClock::~ManualClock()
{
    for (Timer *timer : timers)
        timer->active = false;
}

EngineTimer *ManualClock::MakeTimer(QObject *parent, bool)
{
    return new Timer(*this, parent);
}

void ManualClock::After(int ms, QObject *context, std::function<void()> function)
{
    deferred << Deferred{now + qMax(0, ms), nextOrder++, context, std::move(function)};
}

void ManualClock::Schedule(Timer *timer, int ms)
{
    timer->active = true;
    timer->interval = qMax(0, ms);
    timer->due = now + timer->interval;
    timer->order = nextOrder++;
}

void ManualClock::Forget(Timer *timer)
{
    timers.removeOne(timer);
}

void ManualClock::Advance(int ms)
{
    RunTo(now + qMax(0, ms), nullptr);
}

// Nothing fires in here. An overdue timer is moved up to the new time, so a 100 ms timer fires
// once after a skip of 1000 ms, not ten times to catch up.
void ManualClock::Skip(int ms)
{
    now += qMax(0, ms);
    for (Timer *timer : qAsConst(timers))
        if (timer->active && timer->due < now)
            timer->due = now;
}

bool ManualClock::AdvanceUntil(const std::function<bool()> &condition, int ms)
{
    QCoreApplication::sendPostedEvents();
    return condition() || RunTo(now + qMax(0, ms), &condition);
}

bool ManualClock::RunTo(qint64 target, const std::function<bool()> *stop)
{
    QCoreApplication::sendPostedEvents();
    while (FireNext(target)) {
        QCoreApplication::sendPostedEvents();
        // Leaves the time at the event that met the condition, not at the target.
        if (stop && (*stop)())
            return true;
    }
    now = target;
    return false;
}

bool ManualClock::FireNext(qint64 limit)
{
    Timer *timer = nullptr;
    for (Timer *candidate : timers)
        if (candidate->active && candidate->due <= limit
            && (!timer || candidate->due < timer->due || (candidate->due == timer->due && candidate->order < timer->order)))
            timer = candidate;
    int call = -1;
    for (int i = 0; i < deferred.size(); ++i) {
        const Deferred &candidate = deferred.at(i);
        if (candidate.due > limit)
            continue;
        if (call < 0 || candidate.due < deferred.at(call).due
            || (candidate.due == deferred.at(call).due && candidate.order < deferred.at(call).order))
            call = i;
    }
    if (call >= 0 && (!timer || deferred.at(call).due < timer->due
                      || (deferred.at(call).due == timer->due && deferred.at(call).order < timer->order))) {
        // The entry leaves the list before its function runs, as the function may defer further
        // calls and change the list.
        const Deferred taken = deferred.takeAt(call);
        // After a Skip the due time may lie in the past; the clock must not go back to it.
        now = qMax(now, taken.due);
        if (taken.context)
            taken.function();
        return true;
    }
    if (!timer)
        return false;
    now = qMax(now, timer->due);
    timer->Fire();
    return true;
}
