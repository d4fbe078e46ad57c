#pragma once

class QColor;
class QPainter;

// The drawings of the pictures. Each paints into a box 100 units wide (and 100 high unless
// stated), so that one drawing serves every pixel size.
namespace Glyphs
{
// Button pictures.
void Power(QPainter& painter, const QColor& colour);
void Floppy(QPainter& painter, const QColor& colour);
void FolderOut(QPainter& painter, const QColor& colour);
void Folder(QPainter& painter, const QColor& colour);
void Monitor(QPainter& painter, const QColor& colour);
void Gear(QPainter& painter, const QColor& colour);
void Reload(QPainter& painter, const QColor& colour);
void Updated(QPainter& painter, const QColor& colour);
void Cancel(QPainter& painter, const QColor& colour);
void ArrowDown(QPainter& painter, const QColor& colour);
void ArrowUp(QPainter& painter, const QColor& colour);
void Garbage(QPainter& painter, const QColor& colour);
void Copy(QPainter& painter, const QColor& colour);
void Paste(QPainter& painter, const QColor& colour);
void Add(QPainter& painter, const QColor& colour);
void Tick(QPainter& painter, const QColor& colour);
void Toggle(QPainter& painter, const QColor& colour);
void Download(QPainter& painter, const QColor& colour);
void Upload(QPainter& painter, const QColor& colour);
void Printer(QPainter& painter, const QColor& colour);
void Return(QPainter& painter, const QColor& colour);

// Sensor kinds of the addressable loop.
void SmokeSensor(QPainter& painter, const QColor& colour);
void HeatSensor(QPainter& painter, const QColor& colour);
void HandSensor(QPainter& painter, const QColor& colour);
void SecurityMark(QPainter& painter, const QColor& colour);

// Title-bar buttons of the frame.
void WindowMinimize(QPainter& painter, const QColor& colour);
void WindowMaximize(QPainter& painter, const QColor& colour);
void WindowRestore(QPainter& painter, const QColor& colour);
void WindowClose(QPainter& painter, const QColor& colour);

// Check box and radio button indicators of the dark style.
void CheckBox(QPainter& painter, const QColor& colour);
void CheckBoxChecked(QPainter& painter, const QColor& colour);
void CheckBoxIndeterminate(QPainter& painter, const QColor& colour);
void RadioButton(QPainter& painter, const QColor& colour);
void RadioButtonChecked(QPainter& painter, const QColor& colour);

// The maker's emblem (window and box icons).
void Emblem(QPainter& painter, const QColor& colour);
// The splash picture; its box is 100 × 60 units.
void Logo(QPainter& painter, const QColor& colour);
}  // namespace Glyphs
