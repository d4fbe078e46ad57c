/*
 * Draws the program's icons as vector shapes with QPainter. The glyphs use a box of 100 by 100
 * units, except Logo, whose frame is 100 by 60, so the caller has to scale the painter to the box
 * first. Small helpers build paths, strokes and tinted shapes, and the glyphs layer them from back
 * to front. Each glyph sets the pen and brush it needs and leaves them changed, so nothing may
 * rely on their state afterwards.
 */
#include "Glyphs.h"

#include "StrokeText.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

namespace
{
constexpr qreal lineWidth = 8.0;  // units of the 100-unit box
constexpr int fillAlpha = 70;     // translucent inner fill of outlined shapes
constexpr qreal degree = M_PI / 180.0;

// Round caps and joins reach half the width past the end points: with the usual 8 units, a line
// starting at 14 is visible from 10. Coordinates must leave that margin inside the box.
QPen Pen(const QColor& colour, qreal width = lineWidth)
{
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Keeps the hue and replaces the alpha, whatever it was, with 70 of 255, about a quarter opaque.
QColor Translucent(const QColor& colour)
{
  QColor fill = colour;
  fill.setAlpha(fillAlpha);
  return fill;
}

// Strokes a shape and fills its inside with a translucent tint of the same colour.
void Outlined(QPainter& painter, const QPainterPath& shape, const QColor& colour)
{
  painter.setPen(Pen(colour));
  painter.setBrush(Translucent(colour));
  painter.drawPath(shape);
}

// Draws one open polyline through the points; it is not closed or filled, so a closed outline
// needs Closed.
void Lines(QPainter& painter, const QColor& colour, std::initializer_list<QPointF> points,
           qreal width = lineWidth)
{
  painter.setPen(Pen(colour, width));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF(QVector<QPointF>(points)));
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius)
{
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

QPainterPath Circle(QPointF centre, qreal radius)
{
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

// Angles run counter-clockwise from the right. The sine is subtracted because y grows downwards:
// 90 degrees on a circle of radius 40 around (50, 50) gives (50, 10).
QPointF OnCircle(QPointF centre, qreal radius, qreal degrees)
{
  return {centre.x() + radius * qCos(degrees * degree), centre.y() - radius * qSin(degrees * degree)};
}

// An arc running counter-clockwise from startDeg over spanDeg, with an arrow head at its end.
void ArcArrow(QPainter& painter, const QColor& colour, QPointF centre, qreal radius, qreal startDeg,
              qreal spanDeg)
{
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so a span of 270 is passed as 4320.
  painter.drawArc(box, qRound(startDeg * 16), qRound(spanDeg * 16));
  const qreal end = startDeg + spanDeg;
  const QPointF tip = OnCircle(centre, radius, end);
  // Unit direction of counter-clockwise travel at the end point, with y pointing down: at 90
  // degrees, the top, it is (-1, 0), to the left. It does not depend on the sign of spanDeg, so
  // the head fits positive spans only.
  const QPointF along(-qSin(end * degree), -qCos(end * degree));
  // The same vector turned by a right angle; it points across the arc and gives the head its
  // width.
  const QPointF across(along.y(), -along.x());
  constexpr qreal head = 13.0;
  painter.setPen(Pen(colour, lineWidth / 2));
  painter.setBrush(colour);
  // The head reaches 13 units past the end of the arc and is 26 wide at its base, so the caller's
  // gap must leave room for it.
  painter.drawPolygon(QPolygonF({tip + along * head, tip + across * head, tip - across * head}));
}

QPainterPath Closed(std::initializer_list<QPointF> points)
{
  QPainterPath path;
  path.addPolygon(QPolygonF(QVector<QPointF>(points)));
  // Joins the last point to the first, so that this corner gets a round join like the others and
  // not two loose line ends.
  path.closeSubpath();
  return path;
}

// Shared by both folder glyphs: a tab along the top left at y 24, sloping down to the body's edge
// at y 32.
QPainterPath FolderShape()
{
  return Closed({{12, 24}, {38, 24}, {45, 32}, {88, 32}, {88, 82}, {12, 82}});
}

// The open-topped tray under the arrows of Download and Upload; the arrows stop above its floor at
// y 84.
void Tray(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{16, 62}, {16, 84}, {84, 84}, {84, 62}});
}

// Common frame of the three check box states, so that the box does not shift when the state
// changes. The dark fill is opaque and hides what is behind it.
void BoxIndicator(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 9));
  painter.setBrush(QColor(42, 42, 42));
  painter.drawRoundedRect(QRectF(8, 8, 84, 84), 14, 14);
}

// Radius 42 around the centre spans 8 to 92, the same extent as BoxIndicator.
void RoundIndicator(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 9));
  painter.setBrush(QColor(42, 42, 42));
  painter.drawEllipse(QPointF(50, 50), 42, 42);
}
}  // namespace

void Glyphs::Power(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 10));
  painter.setBrush(Qt::NoBrush);
  // Starts at 125 degrees and runs 290 to end at 55, which leaves a 70-degree gap around the top
  // for the vertical bar.
  painter.drawArc(QRectF(16, 18, 68, 68), 125 * 16, 290 * 16);
  Lines(painter, colour, {{50, 10}, {50, 48}}, 10);
}

void Glyphs::Floppy(QPainter& painter, const QColor& colour)
{
  // The bevel between (72, 14) and (86, 28) cuts off the top right corner; the shutter and the
  // label are drawn over the tinted body.
  Outlined(painter, Closed({{14, 14}, {72, 14}, {86, 28}, {86, 86}, {14, 86}}), colour);
  Lines(painter, colour, {{30, 14}, {30, 34}, {64, 34}, {64, 14}});
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(28, 54, 44, 32));
}

void Glyphs::FolderOut(QPainter& painter, const QColor& colour)
{
  Outlined(painter, FolderShape(), colour);
  Lines(painter, colour, {{50, 72}, {50, 44}});
  // The head's middle point is the top of the shaft, so the two strokes meet in an upward arrow.
  Lines(painter, colour, {{38, 56}, {50, 44}, {62, 56}});
}

void Glyphs::Folder(QPainter& painter, const QColor& colour)
{
  Outlined(painter, FolderShape(), colour);
  Lines(painter, colour, {{12, 44}, {88, 44}});
}

void Glyphs::Monitor(QPainter& painter, const QColor& colour)
{
  Outlined(painter, RoundedRect(QRectF(10, 16, 80, 50), 6), colour);
  Lines(painter, colour, {{50, 66}, {50, 80}});
  Lines(painter, colour, {{30, 84}, {70, 84}});
}

void Glyphs::Gear(QPainter& painter, const QColor& colour)
{
  constexpr int teeth = 8;
  constexpr qreal outer = 44, inner = 33, hole = 13;
  const QPointF centre(50, 50);
  QPolygonF rim;
  for (int t = 0; t < teeth; ++t)
  {
    // Teeth stand 45 degrees apart. The first runs from -18 to 18 degrees and the next starts at
    // 27, which leaves a 9-degree valley between them.
    const qreal middle = t * 360.0 / teeth;
    // Each tooth adds four points, inner, outer, outer, inner; the outer pair is closer together,
    // so the tooth narrows towards its tip.
    rim << OnCircle(centre, inner, middle - 18) << OnCircle(centre, outer, middle - 10)
        << OnCircle(centre, outer, middle + 10) << OnCircle(centre, inner, middle + 18);
  }
  QPainterPath gear;
  gear.addPolygon(rim);
  gear.closeSubpath();
  gear.addEllipse(centre, hole, hole);
  // With the odd-even rule the circle inside the rim counts as outside and stays open as the hole.
  gear.setFillRule(Qt::OddEvenFill);
  painter.setPen(Pen(colour, lineWidth / 2));
  painter.setBrush(colour);
  painter.drawPath(gear);
}

void Glyphs::Reload(QPainter& painter, const QColor& colour)
{
  // Runs from 70 to 340 degrees; the remaining 90 degrees are left for the arrow head.
  ArcArrow(painter, colour, {50, 52}, 32, 70, 270);
}

void Glyphs::Updated(QPainter& painter, const QColor& colour)
{
  // Two arcs, 110 to 250 and 290 to 430 degrees (that is, 70), half a turn apart, with gaps of 40
  // degrees at the top and bottom for the heads.
  ArcArrow(painter, colour, {50, 50}, 34, 110, 140);
  ArcArrow(painter, colour, {50, 50}, 34, 290, 140);
}

void Glyphs::Cancel(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(50, 50), 38, 38);
  Lines(painter, colour, {{35, 35}, {65, 65}});
  Lines(painter, colour, {{65, 35}, {35, 65}});
}

void Glyphs::ArrowDown(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, lineWidth / 2));
  painter.setBrush(colour);
  painter.drawPolygon(QPolygonF({{38, 10}, {62, 10}, {62, 48}, {84, 48}, {50, 90}, {16, 48}, {38, 48}}));
}

void Glyphs::ArrowUp(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, lineWidth / 2));
  painter.setBrush(colour);
  // ArrowDown mirrored top to bottom: each y becomes 100 minus y, so 48 turns into 52. Change both
  // together.
  painter.drawPolygon(QPolygonF({{38, 90}, {62, 90}, {62, 52}, {84, 52}, {50, 10}, {16, 52}, {38, 52}}));
}

void Glyphs::Garbage(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{18, 24}, {82, 24}});
  Lines(painter, colour, {{40, 24}, {40, 14}, {60, 14}, {60, 24}});
  // The bin narrows from 48 units at the top to 36 at the bottom; the three ribs stay well inside
  // the slanted sides.
  Outlined(painter, Closed({{26, 32}, {74, 32}, {68, 88}, {32, 88}}), colour);
  for (qreal x : {41.0, 50.0, 59.0})
    Lines(painter, colour, {{x, 42}, {x, 78}}, lineWidth / 2);
}

void Glyphs::Copy(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  // The rear sheet comes first and unfilled; the front one lies 24 right and 22 down, and its
  // translucent tint lets the rear outline show through.
  painter.drawRoundedRect(QRectF(14, 10, 46, 58), 5, 5);
  Outlined(painter, RoundedRect(QRectF(38, 32, 46, 58), 5), colour);
}

void Glyphs::Paste(QPainter& painter, const QColor& colour)
{
  Outlined(painter, RoundedRect(QRectF(18, 18, 64, 72), 6), colour);
  painter.setPen(Pen(colour, lineWidth / 2));
  painter.setBrush(colour);
  // The clip is drawn after the board, so that its solid fill covers the board's top edge.
  painter.drawRoundedRect(QRectF(34, 8, 32, 18), 4, 4);
  for (qreal y : {44.0, 58.0, 72.0})
    Lines(painter, colour, {{32, y}, {68, y}}, lineWidth / 2);
}

void Glyphs::Add(QPainter& painter, const QColor& colour)
{
  Outlined(painter, Circle({50, 50}, 38), colour);
  Lines(painter, colour, {{50, 30}, {50, 70}}, 10);
  Lines(painter, colour, {{30, 50}, {70, 50}}, 10);
}

void Glyphs::Tick(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{16, 52}, {40, 76}, {86, 26}}, 12);
}

void Glyphs::Toggle(QPainter& painter, const QColor& colour)
{
  // The ticked square is tinted and the other is left empty, so the two differ even at a small
  // size.
  Outlined(painter, RoundedRect(QRectF(10, 10, 40, 40), 5), colour);
  Lines(painter, colour, {{18, 30}, {27, 40}, {43, 20}}, 6);
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(50, 50, 40, 40), 5, 5);
}

void Glyphs::Download(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{50, 12}, {50, 64}});
  Lines(painter, colour, {{32, 46}, {50, 64}, {68, 46}});
  Tray(painter, colour);
}

void Glyphs::Upload(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{50, 66}, {50, 14}});
  Lines(painter, colour, {{32, 32}, {50, 14}, {68, 32}});
  Tray(painter, colour);
}

void Glyphs::Printer(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(28, 10, 44, 26));
  Outlined(painter, RoundedRect(QRectF(10, 36, 80, 34), 6), colour);
  // The pen set by Outlined is still active. The opaque fill hides the body's lower edge behind
  // the sheet coming out, so this must follow the body.
  painter.setBrush(QColor(53, 53, 53));
  painter.drawRect(QRectF(28, 58, 44, 30));
  Lines(painter, colour, {{36, 70}, {64, 70}}, lineWidth / 2);
  Lines(painter, colour, {{36, 79}, {58, 79}}, lineWidth / 2);
}

void Glyphs::Return(QPainter& painter, const QColor& colour)
{
  QPainterPath path;
  path.moveTo(26, 38);
  path.lineTo(62, 38);
  // Turns the line back to the left. The control points at x 88 only pull the curve; it gets no
  // further right than 81.5.
  path.cubicTo(88, 38, 88, 82, 62, 82);
  path.lineTo(40, 82);
  painter.setPen(Pen(colour));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  Lines(painter, colour, {{40, 22}, {22, 38}, {40, 54}});
}

void Glyphs::SmokeSensor(QPainter& painter, const QColor& colour)
{
  // The radius is half the height, so the ends of the housing are full half circles.
  Outlined(painter, RoundedRect(QRectF(14, 58, 72, 26), 13), colour);
  painter.setBrush(colour);
  painter.drawEllipse(QPointF(50, 71), 5, 5);
  for (qreal x : {32.0, 50.0, 68.0})
  {
    QPainterPath wisp;
    wisp.moveTo(x, 48);
    // The two control points lie on opposite sides of x, which bends the wisp into an S; the
    // second curve carries it on to the top.
    wisp.cubicTo(x - 9, 40, x + 9, 30, x, 22);
    wisp.cubicTo(x - 6, 16, x + 4, 12, x + 1, 8);
    painter.setPen(Pen(colour, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wisp);
  }
}

void Glyphs::HeatSensor(QPainter& painter, const QColor& colour)
{
  Outlined(painter, RoundedRect(QRectF(40, 10, 20, 62), 10), colour);
  painter.setPen(Pen(colour));
  painter.setBrush(colour);
  // Drawn after the tube, so that the solid bulb covers its lower end; the column drawn next runs
  // down into the bulb.
  painter.drawEllipse(QPointF(50, 76), 15, 15);
  Lines(painter, colour, {{50, 30}, {50, 72}}, 8);
  for (qreal y : {22.0, 36.0, 50.0})
    Lines(painter, colour, {{66, y}, {76, y}}, 5);
}

void Glyphs::HandSensor(QPainter& painter, const QColor& colour)
{
  Outlined(painter, RoundedRect(QRectF(14, 14, 72, 72), 10), colour);
  // The inner frame uses half the line width, so the outer housing stays the dominant outline.
  painter.setPen(Pen(colour, lineWidth / 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(28, 28, 44, 44));
  painter.setBrush(colour);
  painter.drawEllipse(QPointF(50, 50), 11, 11);
}

void Glyphs::SecurityMark(QPainter& painter, const QColor& colour)
{
  QPainterPath shield;
  shield.moveTo(50, 10);
  shield.lineTo(84, 22);
  // Right and left sides mirror each other around x 50: 84 pairs with 16 and 72 with 28. Change
  // both curves together.
  shield.cubicTo(84, 56, 72, 78, 50, 90);
  shield.cubicTo(28, 78, 16, 56, 16, 22);
  shield.closeSubpath();
  Outlined(painter, shield, colour);
  Lines(painter, colour, {{34, 50}, {46, 62}, {68, 38}});
}

void Glyphs::WindowMinimize(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{18, 78}, {82, 78}}, 12);
}

void Glyphs::WindowMaximize(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 12));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(18, 18, 64, 64));
}

void Glyphs::WindowRestore(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 11));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(14, 38, 46, 46));
  // Only the uncovered edges of the rear window are drawn, starting and ending on the front
  // window's outline, so it looks hidden without any fill.
  Lines(painter, colour, {{36, 38}, {36, 16}, {84, 16}, {84, 62}, {60, 62}}, 11);
}

void Glyphs::WindowClose(QPainter& painter, const QColor& colour)
{
  Lines(painter, colour, {{20, 20}, {80, 80}}, 12);
  Lines(painter, colour, {{80, 20}, {20, 80}}, 12);
}

void Glyphs::CheckBox(QPainter& painter, const QColor& colour)
{
  BoxIndicator(painter, colour);
}

void Glyphs::CheckBoxChecked(QPainter& painter, const QColor& colour)
{
  BoxIndicator(painter, colour);
  // The mark has a fixed blue; only the frame follows the colour passed in.
  Lines(painter, QColor(0, 180, 255), {{24, 52}, {42, 70}, {76, 30}}, 14);
}

void Glyphs::CheckBoxIndeterminate(QPainter& painter, const QColor& colour)
{
  BoxIndicator(painter, colour);
  Lines(painter, QColor(0, 180, 255), {{28, 50}, {72, 50}}, 14);
}

void Glyphs::RadioButton(QPainter& painter, const QColor& colour)
{
  RoundIndicator(painter, colour);
}

void Glyphs::RadioButtonChecked(QPainter& painter, const QColor& colour)
{
  RoundIndicator(painter, colour);
  // Without a pen the dot keeps its exact radius of 20; a stroke would enlarge it.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 180, 255));
  painter.drawEllipse(QPointF(50, 50), 20, 20);
}

void Glyphs::Emblem(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 9));
  painter.setBrush(QColor(35, 35, 35));
  painter.drawEllipse(QPointF(50, 50), 42, 42);
  constexpr qreal letterHeight = 40;
  // Half the letter's width is taken off the middle to centre it: a width of 30 would start at x
  // 35.
  StrokeText::Draw(painter, "V", {50 - StrokeText::Width("V", letterHeight) / 2, 30}, letterHeight,
                   colour);
}

void Glyphs::Logo(QPainter& painter, const QColor& colour)
{
  painter.setPen(Pen(colour, 1.2));
  painter.setBrush(QColor(35, 35, 35));
  // Inset by half the 1.2-unit pen, so the stroke's outer edge falls exactly on 0, 100 and 60.
  painter.drawRoundedRect(QRectF(0.6, 0.6, 98.8, 58.8), 3, 3);
  painter.save();
  painter.translate(8, 10);
  // Places the 100-unit emblem at x 8 to 38 and y 10 to 40. Its strokes shrink with it, from 9
  // units to 2.7.
  painter.scale(0.3, 0.3);
  Emblem(painter, colour);
  // Without this the text and the dividing line below would be shifted and shrunk like the emblem.
  painter.restore();
  StrokeText::Draw(painter, "K70/K35", {44, 20}, 8, colour);
  Lines(painter, colour, {{8, 44}, {92, 44}}, 0.8);
}
