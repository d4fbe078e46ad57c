#pragma once

#include <QPoint>
#include <QWidget>

// Title bar of the frameless frame: dragging it moves the window, a double click on it is
// announced by doubleClicked().
class WindowDragger : public QWidget
{
  Q_OBJECT

public:
  explicit WindowDragger(QWidget* parent = nullptr);

signals:
  void doubleClicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  bool dragging = false;
  QPoint grabOffset;  // from the window's top-left corner to the grabbing point, global
};
