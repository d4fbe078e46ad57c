#include "app/WheelFocusFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

bool IsValueBox(QObject* object)
{
    return qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object);
}

bool IsTabKey(QEvent* event)
{
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

}

WheelFocusFilter::WheelFocusFilter(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool WheelFocusFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (IsTabKey(event))
            tabbing = event->type() == QEvent::KeyPress;
        return false;
    }
    if (!IsValueBox(watched))
        return false;
    auto* box = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        // The wheel itself would otherwise give these boxes focus before they see it.
        if (box->focusPolicy() == Qt::WheelFocus)
            box->setFocusPolicy(Qt::StrongFocus);
        return false;
    case QEvent::FocusIn:
        TakeFocusIn(box, static_cast<QFocusEvent*>(event)->reason());
        return false;
    case QEvent::Wheel:
        if (box->hasFocus() && box == chosen)
            return false;
        // Left unaccepted, the wheel passes on to the parents, up to the scrolled page.
        event->ignore();
        return true;
    default:
        return false;
    }
}

void WheelFocusFilter::TakeFocusIn(QWidget* box, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        chosen = box;
        break;
    // The toolkit also moves the focus on this way when the focused widget is hidden or disabled.
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        chosen = tabbing ? box : nullptr;
        break;
    // The focus comes back to where it was before a popup, a menu or another window took it.
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        chosen = nullptr;
        break;
    }
}
