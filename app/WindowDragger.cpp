/*
 * Moves the window by its title bar: a left press records the grabbing point, each move keeps that
 * point under the cursor, and release or a double click ends the drag.
 */
#include "app/WindowDragger.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

WindowDragger::WindowDragger(QWidget* parent) : QWidget(parent) {}

// A plain QWidget subclass draws no style-sheet background unless it paints through the style.
void WindowDragger::paintEvent(QPaintEvent*)
{
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WindowDragger::mousePressEvent(QMouseEvent* event)
{
  dragging = event->button() == Qt::LeftButton && !window()->isMaximized();
  // Grabbed at global (130, 110) with the window at (100, 100), the offset is (30, 10); moving to
  // (230, 210) puts the window at (200, 200).
  if (dragging)
    grabOffset = event->globalPos() - window()->pos();
  event->accept();
}

void WindowDragger::mouseMoveEvent(QMouseEvent* event)
{
  if (dragging && (event->buttons() & Qt::LeftButton))
    window()->move(event->globalPos() - grabOffset);
  event->accept();
}

void WindowDragger::mouseReleaseEvent(QMouseEvent* event)
{
  dragging = false;
  event->accept();
}

void WindowDragger::mouseDoubleClickEvent(QMouseEvent* event)
{
  dragging = false;
  event->accept();
  emit doubleClicked();
}
