#pragma once

#include <QColor>

class QPushButton;

// Membership marks of the editor pages' buttons. The colour is the whole state a click acts on, so
// it goes into every colour group: a mark set only in the active group would read back differently
// once the window loses focus.
namespace ButtonMark
{
// A colour other than the one the button inherits is a mark: a disabled marked button gets a text
// colour that reads on it, an unmarked one the palette's own disabled text.
void Set(QPushButton* button, const QColor& colour);
// The Button colour of the palette's current colour group.
QColor Get(const QPushButton* button);
}
