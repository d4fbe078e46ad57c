#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QVector>

class QWidget;

// Rows of one form stacked in one column, lined up: each of their like-named controls takes the
// width the widest of them asks for, so that a longer number or item in one row does not shift the
// controls beside it. A control is measured again only when its text or font changed since it was
// last measured: rows re-shown with the texts they had cost no measuring.
class AlignedRows
{
public:
    AlignedRows() = default;
    // The rows' controls are taken as they are now: rows gain or lose none afterwards.
    explicit AlignedRows(const QList<QWidget*>& rows);

    // Run again once the rows' texts have changed.
    void Align();

private:
    struct Control
    {
        QWidget* widget;
        QString text;
        QFont font;
        int width = -1;
    };

    // The width the control asks for now, from what was measured for the same text and font.
    static int Width(Control& control);

    // The like-named controls of every row, one list a name.
    QVector<QVector<Control>> columns;
};
