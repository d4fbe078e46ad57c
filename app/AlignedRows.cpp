/*
 * Groups the named controls found in the rows by object name once, at construction, into one list
 * a name. Align then goes over each list twice: the first pass finds the largest width hint, the
 * second sets it as the minimum width of all of them. Width stands between the two as the cache
 * that spares the size hints.
 */
#include "app/AlignedRows.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QWidget>

namespace {

// The text a control shows, or none where its width does not follow a text of its own.
bool ShownText(const QWidget* widget, QString& text)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
        return true;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
        return true;
    }
    return false;
}

}

AlignedRows::AlignedRows(const QList<QWidget*>& rows)
{
    QHash<QString, int> columnOf;
    for (QWidget* row : rows) {
        for (QWidget* control : row->findChildren<QWidget*>()) {
            const QString name = control->objectName();
            // The toolkit's own parts go with their control.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            auto column = columnOf.constFind(name);
            if (column == columnOf.cend()) {
                column = columnOf.insert(name, columns.size());
                columns.append(QVector<Control>());
            }
            // The width of -1 marks the control as not measured yet, so its first Width call
            // measures whatever its text is.
            columns[*column].append(Control{control, QString(), QFont(), -1});
        }
    }
}

int AlignedRows::Width(Control& control)
{
    QString text;
    if (!ShownText(control.widget, text))
        return control.widget->sizeHint().width();
    const QFont& font = control.widget->font();
    if (control.width < 0 || text != control.text || font != control.font) {
        control.text = text;
        control.font = font;
        control.width = control.widget->sizeHint().width();
    }
    return control.width;
}

void AlignedRows::Align()
{
    for (QVector<Control>& column : columns) {
        int widest = 0;
        for (Control& control : column)
            widest = qMax(widest, Width(control));
        // Hints of 40, 64 and 52 give all three a minimum of 64, but a control whose maximum is 60
        // gets 60: a minimum above the maximum would raise that limit.
        for (const Control& control : qAsConst(column))
            control.widget->setMinimumWidth(qMin(control.widget->maximumWidth(), widest));
    }
}
