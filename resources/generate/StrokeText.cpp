/*
 * Turns text into one painter path from a table of polylines and strokes that path twice, wide and
 * dark, then narrow and coloured. Measuring and drawing use the same advance per symbol, so
 * callers can align text by its width.
 */
#include "StrokeText.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace
{
// Glyphs live on a grid 4 units wide and 6 units high; each is a few polylines.
constexpr qreal glyphWidth = 4.0;
constexpr qreal glyphHeight = 6.0;
constexpr qreal glyphGap = 1.6;
constexpr qreal strokeShare = 0.16;  // stroke width as a share of the glyph height
constexpr qreal haloShare = 0.14;    // extra halo width on each side, same unit

// Only the first count points are used; a count above the points given would add stray lines to
// (0, 0).
struct GlyphLine
{
  int count;
  QPointF points[7];
};

struct Glyph
{
  QChar symbol;
  int lineCount;
  GlyphLine lines[2];
};

// Coordinates start at the top left of the grid and y grows downwards.
const Glyph glyphs[] = {
  {u'0', 1, {{5, {{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}}}},
  {u'1', 2, {{3, {{0.8, 1.2}, {2.4, 0}, {2.4, 6}}}, {2, {{0.8, 6}, {4, 6}}}}},
  {u'2', 1, {{6, {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 6}, {4, 6}}}}},
  {u'3', 2, {{4, {{0, 0}, {4, 0}, {4, 6}, {0, 6}}}, {2, {{1, 3}, {4, 3}}}}},
  {u'4', 2, {{3, {{0, 0}, {0, 3.6}, {4, 3.6}}}, {2, {{3, 1.6}, {3, 6}}}}},
  {u'5', 1, {{6, {{4, 0}, {0, 0}, {0, 3}, {4, 3}, {4, 6}, {0, 6}}}}},
  {u'6', 1, {{6, {{4, 0}, {0, 0}, {0, 6}, {4, 6}, {4, 3}, {0, 3}}}}},
  {u'7', 1, {{3, {{0, 0}, {4, 0}, {1.6, 6}}}}},
  {u'8', 2, {{5, {{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}}, {2, {{0, 3}, {4, 3}}}}},
  {u'9', 1, {{6, {{4, 3}, {0, 3}, {0, 0}, {4, 0}, {4, 6}, {0, 6}}}}},
  {u'K', 2, {{2, {{0, 0}, {0, 6}}}, {3, {{4, 0}, {0.4, 3}, {4, 6}}}}},
  {u'V', 1, {{3, {{0, 0}, {2, 6}, {4, 0}}}}},
  {u'/', 1, {{2, {{0.4, 6}, {3.6, 0}}}}},
};

const Glyph* FindGlyph(QChar symbol)
{
  for (const Glyph& glyph : glyphs)
    if (glyph.symbol == symbol)
      return &glyph;
  return nullptr;
}

// At height 22 one grid unit is 22 / 6 = 3.67, so each symbol advances 5.6 * 3.67 = 20.5. A symbol
// missing from the table draws nothing but still takes its place, which keeps the path in step
// with the width.
QPainterPath TextPath(const QString& text, QPointF origin, qreal height)
{
  const qreal unit = height / glyphHeight;
  QPainterPath path;
  qreal x = origin.x();
  for (QChar symbol : text)
  {
    if (const Glyph* glyph = FindGlyph(symbol))
      for (int l = 0; l < glyph->lineCount; ++l)
      {
        const GlyphLine& line = glyph->lines[l];
        // Starts a new subpath, so separate lines of a glyph are not joined.
        path.moveTo(x + line.points[0].x() * unit, origin.y() + line.points[0].y() * unit);
        for (int i = 1; i < line.count; ++i)
          path.lineTo(x + line.points[i].x() * unit, origin.y() + line.points[i].y() * unit);
      }
    x += (glyphWidth + glyphGap) * unit;
  }
  return path;
}
}  // namespace

qreal StrokeText::Width(const QString& text, qreal height)
{
  // Without this the formula would give a negative width, as it takes off the gap after the last
  // symbol.
  if (text.isEmpty())
    return 0;
  const qreal unit = height / glyphHeight;
  return (text.size() * (glyphWidth + glyphGap) - glyphGap) * unit;
}

void StrokeText::Draw(QPainter& painter, const QString& text, QPointF origin, qreal height,
                      const QColor& colour)
{
  const QPainterPath path = TextPath(text, origin, height);
  // For height 22 the text pen is 3.52 wide and the halo pen 3.52 + 2 * 3.08 = 9.68.
  const qreal stroke = height * strokeShare;
  painter.save();
  // drawPath also fills, so a brush left by the caller would colour the inside of the digits.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(20, 20, 20, 220), stroke + 2 * height * haloShare, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.restore();
}
