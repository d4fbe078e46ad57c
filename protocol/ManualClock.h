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
    // Advances in steps of stepMs until the condition holds or ms have passed; whether it holds.
    bool AdvanceUntil(const std::function<bool()> &condition, int ms, int stepMs = 1);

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
    // Fires the earliest due item at or before the limit; false when there is none.
    bool FireNext(qint64 limit);

    qint64 now = 0;
    quint64 nextOrder = 0;
    QList<Timer *> timers;
    QList<Deferred> deferred;
};
