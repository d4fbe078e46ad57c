#pragma once

#include <QPointF>
#include <QString>

class QColor;
class QPainter;

// Draws short texts (digits, "K", "V", "/") as strokes, so that the pictures never depend on
// the fonts installed on the machine that builds them.
class StrokeText
{
public:
  // Width of text drawn with the given glyph height.
  static qreal Width(const QString& text, qreal height);
  // Draws text with its top-left corner at origin: a dark halo first, so that the text stays
  // readable over any picture, then the text itself.
  static void Draw(QPainter& painter, const QString& text, QPointF origin, qreal height,
                   const QColor& colour);
};
