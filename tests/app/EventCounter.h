#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that reach the object it is installed on: a move or a turn on or
// off tells everything the widget holds, and a test can show that none came.
struct EventCounter : QObject
{
    explicit EventCounter(QEvent::Type counted) : counted(counted) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == counted;
        return false;
    }

    const QEvent::Type counted;
    int count = 0;
};
