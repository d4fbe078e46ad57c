#pragma once

#include <QColor>

class QPushButton;

// Membership marks of the editor pages' buttons. The colour is the whole state a click acts on, so
// it goes into every colour group: a mark set only in the active group would read back differently
// once the window loses focus.
namespace ButtonMark
{
void Set(QPushButton* button, const QColor& colour);
// The Button colour of the palette's current colour group.
QColor Get(const QPushButton* button);
}
