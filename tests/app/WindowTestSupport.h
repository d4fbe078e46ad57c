#pragma once

#include "tests/fixtures/ComboItems.h"
#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "app/PortLists.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>
#include <QWindow>

class QPushButton;

// Pieces the window tests share: no serial ports or host addresses, and a combo's entries.
// Before a window goes: what was deleted later goes now, and the rest of what is queued (layout
// and update requests by the thousand) is dropped at once rather than hunted down widget by widget
// as each is destroyed.
void DropPendingEvents();

// A window of a test's own: without the drop, each of its ten thousand widgets would search the
// queue as it is destroyed.
struct TestWindow : MainWindow
{
    using MainWindow::MainWindow;
    ~TestWindow() override;
};

// The message boxes on screen, in the order they were first shown. Found through the shown windows:
// every top-level widget would be every widget of the window, and conditions asking for boxes run
// after each step of the test clock.
QList<MessageBox*> ShownBoxes();

PortLists NoPorts();

// Whether a page's button carries the member mark of the zone, direction, relay and rule pages.
bool MemberMarked(const QPushButton* button);

// The window's tab of that title brought to the front, as a user clicks it.
void ShowTab(MainWindow& window, const QString& title);

// On the tab of that title, the entry chosen in the window's list of that name.
void ShowEntry(MainWindow& window, const QString& tab, const char* list, const QString& entry);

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

// The forms give the window's pages a 10-point font. With the application's font the same, putting
// a page into the window changes no font, so no widget is told of a change (each combo box would
// build its popup for it, hundreds in a window). The program runs under its own style and fonts.
void UseFormFont();

// The main of a test that builds main windows: as the toolkit's own, with the forms' font.
#define WINDOW_TEST_MAIN(TestObject) \
    int main(int argc, char* argv[]) \
    { \
        QApplication application(argc, argv); \
        application.setAttribute(Qt::AA_Use96Dpi, true); \
        UseFormFont(); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }
