#pragma once

#include <QStringList>

class MainWindow;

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
