#include "app/TextRoom.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

int Depth(const QWidget* widget)
{
    int depth = 0;
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        ++depth;
    return depth;
}

// The width the widget's text or layout needs; 0 where it has neither.
int NeededWidth(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->minimumSizeHint().width();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->sizeHint().width();
    if (QLayout* layout = widget->layout()) {
        layout->invalidate();
        return layout->totalMinimumSize().width();
    }
    return 0;
}

void FitOne(QWidget* widget)
{
    const int needed = NeededWidth(widget);
    if (widget->maximumWidth() < needed)
        widget->setMaximumWidth(needed);
    // Without a width of its own a widget already takes what its hint asks.
    if (widget->minimumWidth() == 0 || widget->minimumWidth() >= needed)
        return;
    // A container's layout follows what its children show and hide; a fixed width would not.
    if (widget->layout())
        widget->setMinimumWidth(0);
    else
        widget->setMinimumWidth(needed);
}

}

void TextRoom::Fit(QWidget* root)
{
    root->ensurePolished();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) { return Depth(a) > Depth(b); });
    for (QWidget* widget : widgets)
        FitOne(widget);
    // The root keeps its own least size: it is what the program's frame allows the window.
    root->setMaximumWidth(qMax(root->maximumWidth(), NeededWidth(root)));
}
