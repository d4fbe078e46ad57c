#pragma once

#include "protocol/TimeSource.h"

#include <QList>
#include <QPointer>

// A clock for tests: time stands still until Advance moves it, firing every timer and deferred call
// that falls due on the way, in the order of their due times (ties in the order they were set), with
// the events they post delivered after each. Everything that uses it lives in one thread.
class ManualClock : public TimeSource
{
public:
    ~ManualClock() override;

    EngineTimer *MakeTimer(QObject *parent, bool precise = false) override;
    qint64 NowMs() const override { return now; }
    void After(int ms, QObject *context, std::function<void()> function) override;

    void Advance(int ms);
    // Moves time on without firing anything, as a thread too busy to run its timers would see it:
    // each timer that fell due fires once at the next Advance, as a late timer does.
    void Skip(int ms);
    // Advances until the condition holds or ms have passed, whichever comes first, looking after
    // every timer and call fired: the clock stops at the moment it came true. Whether it holds.
    bool AdvanceUntil(const std::function<bool()> &condition, int ms);

private:
    class Timer;
    struct Deferred
    {
        qint64 due = 0;
        quint64 order = 0;
        QPointer<QObject> context;
        std::function<void()> function;
    };

    void Schedule(Timer *timer, int ms);
    void Forget(Timer *timer);
    // Fires what falls due up to the target, then stands there; true once stop holds, the clock
    // left at that moment.
    bool RunTo(qint64 target, const std::function<bool()> *stop);
    // Fires the earliest due item at or before the limit; false when there is none.
    bool FireNext(qint64 limit);

    qint64 now = 0;
    quint64 nextOrder = 0;
    QList<Timer *> timers;
    QList<Deferred> deferred;
};
