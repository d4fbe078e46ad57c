#include "app/WheelFocusFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool IsValueBox(QObject* object)
{
    return qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object);
}

}

WheelFocusFilter::WheelFocusFilter(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool WheelFocusFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsValueBox(watched))
        return false;
    auto* box = static_cast<QWidget*>(watched);
    // The wheel itself would otherwise give these boxes focus before they see it.
    if (event->type() == QEvent::Polish && box->focusPolicy() == Qt::WheelFocus)
        box->setFocusPolicy(Qt::StrongFocus);
    if (event->type() != QEvent::Wheel || box->hasFocus())
        return false;
    // Left unaccepted, the wheel passes on to the parents, up to the scrolled page.
    event->ignore();
    return true;
}
