#pragma once

#include <QList>

class QLabel;
class QStringList;
class QWidget;

// Room for texts in the program's own font: widths fixed in the forms were made for a smaller
// one. A fixed width stays the least a control takes, but no label or button is narrower than its
// text, and no container narrower than what its layout needs.
namespace TextRoom {

// Every label, button and container under root (root included), the innermost first. Run once the
// texts are set; a text that later grows needs the longest one set first.
void Fit(QWidget* root);

// Room in each label for the widest of the texts it will show, so that it neither cuts one nor
// widens as they change. Run once the labels have their font.
void Reserve(const QList<QLabel*>& labels, const QStringList& texts);

// Rows of one grid form stacked in one column line up: each column takes in every row the width
// its widest cell asks for in any of them, and a wrapped caption no more than its column, whatever
// each row shows or hides. Run again once the rows' texts have changed.
void AlignColumns(const QList<QWidget*>& rows);

}
