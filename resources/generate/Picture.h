#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// One picture of the program's resources: its path below the resource root, its size in pixels
// and its drawing in a box 100 units wide.
struct Picture
{
  QString path;
  QSize size;
  std::function<void(QPainter&)> paint;
};
