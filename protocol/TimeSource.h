#pragma once

#include <QObject>

#include <functional>

// A repeating timer of a time source: started again, it counts its interval from now.
class EngineTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

signals:
    void Timeout();
};

// Where the engine and its link take time from: the real clock on the toolkit's timers, or a clock
// that tests advance by hand, so that a wait of seconds passes without waiting it out.
class TimeSource
{
public:
    virtual ~TimeSource() = default;

    // A precise timer keeps its interval to the millisecond; the answer waits need it.
    virtual EngineTimer *MakeTimer(QObject *parent, bool precise = false) = 0;
    // Milliseconds on this source's clock since an arbitrary start.
    virtual qint64 NowMs() const = 0;
    // Runs the function once, ms from now, unless the context is gone by then.
    virtual void After(int ms, QObject *context, std::function<void()> function) = 0;

    // A timer of this source in place of the given one, which it deletes, started at ms if that one
    // was running: a page moves onto another clock without losing what it was timing.
    EngineTimer *Replace(EngineTimer *timer, QObject *parent, int ms, bool precise = false);

    static TimeSource &Real();
};
