#pragma once

#include "tests/fixtures/ComboItems.h"
#include "app/MainWindow.h"
#include "app/PortLists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

// Pieces the window tests share: no serial ports or host addresses, and a combo's entries.
// Before a window goes: what was deleted later goes now, and the rest of what is queued (layout
// and update requests by the thousand) is dropped at once rather than hunted down widget by widget
// as each is destroyed.
inline void DropPendingEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removePostedEvents(nullptr);
}

// A window of a test's own: without the drop, each of its ten thousand widgets would search the
// queue as it is destroyed.
struct TestWindow : MainWindow
{
    using MainWindow::MainWindow;
    ~TestWindow() override { DropPendingEvents(); }
};

inline PortLists NoPorts()
{
    PortLists lists;
    lists.portNames = [] { return QStringList(); };
    lists.hostAddresses = [] { return QStringList(); };
    return lists;
}

// Pages repeat some of the window's own names: the shallowest widget of that name is the window's.
template <class T>
T* WindowChild(const QObject& window, const char* name)
{
    T* found = nullptr;
    int foundDepth = 0;
    for (T* child : window.findChildren<T*>(name)) {
        int depth = 0;
        for (QObject* parent = child->parent(); parent; parent = parent->parent())
            ++depth;
        if (!found || depth < foundDepth) {
            found = child;
            foundDepth = depth;
        }
    }
    return found;
}
