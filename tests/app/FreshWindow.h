#pragma once

#include "WidgetLook.h"

#include "app/MainWindow.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <utility>

// What a window shows and holds, as lines: two windows in the same state give the same lines. A
// window a test program shares between its cases is compared after each reset with a fresh one
// brought through the same reset (closing the link colours the status line's caption for good), so
// that no case passes on what the one before left.
QStringList WindowLook(MainWindow& window);

// The first line where the two looks differ, or an empty string where they agree.
QString FirstDifference(const QStringList& fresh, const QStringList& now);

// Brings the window back as a user does between two jobs: the boxes closed, a request still
// running left to time out, offline work ended, the link opened and closed again (which empties the
// status line's list), the status line's password cleared and the first tab shown.
void ResetAsUser(MainWindow& window);

// The look of a window built on the lists and brought through a reset: the reference for a shared
// fixture that does more than build.
QStringList FreshLook(const PortLists& lists);

// A window, or a fixture around one, that a test program's cases share: built once, taken by the
// cases that run on it, and after each of them brought back as a user resets it.
template <class Held>
class SharedWindow
{
public:
    // Built fresh, its look after a reset is the one every reset must give back.
    template <class... Args>
    void Build(Args&&... args)
    {
        held = std::make_unique<Held>(std::forward<Args>(args)...);
        ResetHeld(*held);
        freshLook = WindowLook(WindowOf(*held));
    }

    // Built in some other state, for a fixture that does more than build: the look a fresh window
    // gave after its reset is the one to give back.
    template <class... Args>
    void BuildAgainst(const QStringList& look, Args&&... args)
    {
        held = std::make_unique<Held>(std::forward<Args>(args)...);
        freshLook = look;
        taken = true;
    }

    Held& Take()
    {
        taken = true;
        return *held;
    }

    // After a case: the window reset if the case took it, and where it still differs from a fresh
    // one; empty where it does not.
    QString Reset()
    {
        if (!std::exchange(taken, false))
            return QString();
        ResetHeld(*held);
        const QString difference = FirstDifference(freshLook, WindowLook(WindowOf(*held)));
        return difference.isEmpty() ? difference : "the reset left the window unlike a fresh one:\n" + difference;
    }

    void Drop() { held.reset(); }

private:
    template <class T, class = void>
    struct HasOwnReset : std::false_type {};
    template <class T>
    struct HasOwnReset<T, std::void_t<decltype(std::declval<T&>().ResetAsUser())>> : std::true_type {};

    // A fixture with devices behind the window brings them back too.
    static void ResetHeld(Held& held)
    {
        if constexpr (HasOwnReset<Held>::value)
            held.ResetAsUser();
        else
            ResetAsUser(WindowOf(held));
    }

    static MainWindow& WindowOf(Held& held)
    {
        if constexpr (std::is_base_of_v<MainWindow, Held>)
            return held;
        else if constexpr (HasOwnReset<Held>::value)
            return held.f.window;
        else
            return held.window;
    }

    std::unique_ptr<Held> held;
    QStringList freshLook;
    bool taken = false;
};
