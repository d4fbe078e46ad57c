/*
 * Builds the list of pictures to draw, each entry pairing a path and a pixel size with a function
 * that paints it. Two constant tables feed the list: single pictures, and sensor kinds that each
 * expand into a numbered set. Nothing is painted here: the entries carry lambdas that refer back
 * to the table rows, and the painting happens when a caller runs them. Numbered pictures go
 * through a helper that shrinks the drawing into a corner and strokes the number over it.
 */
#include "PictureCatalog.h"

#include "Glyphs.h"
#include "StrokeText.h"

#include <QColor>
#include <QPainter>

namespace
{
using Drawing = void (*)(QPainter&, const QColor&);

// The tables below copy these colours during static initialisation, which follows the order of
// definition within a file, so the colours have to stay above the tables.
const QColor blue(0, 180, 255);
const QColor green(40, 200, 90);
const QColor titleGrey(200, 200, 200);
const QColor indicatorGrey(180, 180, 180);
const QColor disabledGrey(100, 100, 100);
const QColor numberWhite(255, 255, 255);

constexpr int buttonPixels = 128;
// Pictures no button shows above 50 pixels; each window decodes dozens of them.
constexpr int smallButtonPixels = 64;
// One pixel covers 100 / 16 = 6.25 box units here, so a drawing used at this size needs strokes
// about that wide to fill a whole pixel.
constexpr int titleButtonPixels = 16;
constexpr int indicatorPixels = 14;
constexpr int emblemPixels = 64;
// The sensor buttons show them at 50 pixels; twice that is enough for a high-density screen.
constexpr int sensorPixels = 100;
constexpr int sensorCount = 64;
// The scale comes from the width alone: 600 / 100 = 6 pixels per unit, so 360 pixels of height
// give the 60 units the logo's box has.
const QSize logoPixels(600, 360);

struct Plain
{
  // Serves both as the file's path below the output folder and as its resource path; the suffix
  // also selects the image format on writing.
  const char* path;
  int pixels;
  Drawing drawing;
  QColor colour;
};

// Paths must be unique: the pictures are written in parallel, so two rows with one path would
// write the same file at the same time and list it twice. One drawing may serve several rows that
// differ in colour or size.
const Plain plainPictures[] = {
  {"images/on_blue.png", buttonPixels, Glyphs::Power, blue},
  {"images/on_green.png", buttonPixels, Glyphs::Power, green},
  // The load buttons show "save_blue" and the save buttons "load_blue", so each is drawn for
  // the button that shows it.
  {"images/save_blue.png", buttonPixels, Glyphs::FolderOut, blue},
  {"images/load_blue.png", buttonPixels, Glyphs::Floppy, blue},
  {"images/offline_blue.png", buttonPixels, Glyphs::Monitor, blue},
  {"images/offline_green.png", buttonPixels, Glyphs::Monitor, green},
  {"images/settings_blue.png", buttonPixels, Glyphs::Gear, blue},
  {"images/settings_green.png", buttonPixels, Glyphs::Gear, green},
  {"images/reload_blue.png", buttonPixels, Glyphs::Reload, blue},
  {"images/updated_blue.png", buttonPixels, Glyphs::Updated, blue},
  {"images/cancel_blue.png", buttonPixels, Glyphs::Cancel, blue},
  {"images/chooseSensBlue.png", buttonPixels, Glyphs::ArrowDown, blue},
  {"images/chooseSensUpBlue.png", buttonPixels, Glyphs::ArrowUp, blue},
  {"images/garbage_blue.png", smallButtonPixels, Glyphs::Garbage, blue},
  {"images/copy_blue.png", smallButtonPixels, Glyphs::Copy, blue},
  {"images/paste_blue.png", smallButtonPixels, Glyphs::Paste, blue},
  {"images/add_blue.png", smallButtonPixels, Glyphs::Add, blue},
  {"images/tick_blue.png", smallButtonPixels, Glyphs::Tick, blue},
  {"images/tick_green.png", smallButtonPixels, Glyphs::Tick, green},
  {"images/toggle_blue.png", smallButtonPixels, Glyphs::Toggle, blue},
  {"images/download_blue.png", buttonPixels, Glyphs::Download, blue},
  {"images/download_green.png", buttonPixels, Glyphs::Download, green},
  {"images/upload_blue.png", buttonPixels, Glyphs::Upload, blue},
  {"images/open_blue.png", buttonPixels, Glyphs::Folder, blue},
  {"images/printer_blue.png", buttonPixels, Glyphs::Printer, blue},
  {"images/return_blue.png", buttonPixels, Glyphs::Return, blue},
  {"images/icon_window_minimize.png", titleButtonPixels, Glyphs::WindowMinimize, titleGrey},
  {"images/icon_window_maximize.png", titleButtonPixels, Glyphs::WindowMaximize, titleGrey},
  {"images/icon_window_restore.png", titleButtonPixels, Glyphs::WindowRestore, titleGrey},
  {"images/icon_window_close.png", titleButtonPixels, Glyphs::WindowClose, titleGrey},
  {"images/velkaro_blue.png", emblemPixels, Glyphs::Emblem, blue},
  {"images/Velkaro_2.png", emblemPixels, Glyphs::Emblem, blue},
  {"images/Velkaro_one.ico", emblemPixels, Glyphs::Emblem, blue},
  {"darkstyle/icon_checkbox_unchecked.png", indicatorPixels, Glyphs::CheckBox, indicatorGrey},
  {"darkstyle/icon_checkbox_checked.png", indicatorPixels, Glyphs::CheckBoxChecked, indicatorGrey},
  {"darkstyle/icon_checkbox_indeterminate.png", indicatorPixels, Glyphs::CheckBoxIndeterminate,
   indicatorGrey},
  {"darkstyle/icon_checkbox_unchecked_disabled.png", indicatorPixels, Glyphs::CheckBox, disabledGrey},
  {"darkstyle/icon_checkbox_checked_disabled.png", indicatorPixels, Glyphs::CheckBoxChecked,
   disabledGrey},
  {"darkstyle/icon_checkbox_indeterminate_disabled.png", indicatorPixels,
   Glyphs::CheckBoxIndeterminate, disabledGrey},
  {"darkstyle/icon_radiobutton_unchecked.png", indicatorPixels, Glyphs::RadioButton, indicatorGrey},
  {"darkstyle/icon_radiobutton_checked.png", indicatorPixels, Glyphs::RadioButtonChecked,
   indicatorGrey},
  {"darkstyle/icon_radiobutton_unchecked_disabled.png", indicatorPixels, Glyphs::RadioButton,
   disabledGrey},
  {"darkstyle/icon_radiobutton_checked_disabled.png", indicatorPixels, Glyphs::RadioButtonChecked,
   disabledGrey},
};

// Where the number goes; the drawing moves towards the bottom corner on the other side.
enum class NumberCorner
{
  TopLeft,
  TopRight
};

// The sensor kinds of the addressable loop: one unnumbered picture for the type popup and a
// set of numbered pictures for the 64 sensor buttons.
struct SensorKind
{
  // Null when the kind has no unnumbered picture, as for the add button's set.
  const char* popupPath;
  // Only the start of a path: the number and ".png" are appended, giving for example
  // images/heatSens/heatSensor_7.png.
  const char* setPath;
  Drawing drawing;
  QColor colour;
  NumberCorner corner;
};

// Each row yields 64 numbered pictures, plus one for the popup when its path is set. The add set
// alone has its number on the right.
const SensorKind sensorKinds[] = {
  {nullptr, "images/sensorAdd/addSens_", Glyphs::Add, blue, NumberCorner::TopRight},
  {"images/smokeSensor.png", "images/smokeSens/smokeSensor_", Glyphs::SmokeSensor,
   QColor(170, 205, 235), NumberCorner::TopLeft},
  {"images/heatSensor.png", "images/heatSens/heatSensor_", Glyphs::HeatSensor, QColor(255, 150, 30),
   NumberCorner::TopLeft},
  {"images/handSensor.png", "images/handSens/handSensor_", Glyphs::HandSensor, QColor(235, 70, 60),
   NumberCorner::TopLeft},
  {"images/securityMarkSens.png", "images/securityMarkSens/securityMarkSens_", Glyphs::SecurityMark,
   QColor(60, 200, 110), NumberCorner::TopLeft},
};

// Numbers are drawn in the 100-unit box of the picture.
constexpr qreal numberHeight = 22;
constexpr qreal numberMargin = 4;
// The drawing shrinks into the corner opposite the number to leave the number room.
constexpr qreal numberedDrawingScale = 0.84;

// Paints the kind's drawing at 84 percent, then the number at full scale on top. The drawing
// starts 16 units down and the number spans 4 to 26, so the two can overlap and the number has to
// come last.
void PaintNumbered(QPainter& painter, const SensorKind& kind, int number)
{
  const QString text = QString::number(number);
  const qreal width = StrokeText::Width(text, numberHeight);
  const bool left = kind.corner == NumberCorner::TopLeft;
  // 100 * (1 - 0.84) = 16 units become free. With the number on the left the drawing covers 16 to
  // 100 across, with it on the right 0 to 84; downwards it covers 16 to 100 in both cases.
  const qreal shift = 100 * (1 - numberedDrawingScale);
  painter.save();
  // Translating before scaling keeps the shift at 16 units; the other way round it would shrink to
  // 13.44 and leave a gap at the far edges.
  painter.translate(left ? shift : 0, shift);
  painter.scale(numberedDrawingScale, numberedDrawingScale);
  kind.drawing(painter, kind.colour);
  painter.restore();
  // On the right the start depends on the text's width: "64" is 35.2 units wide and starts at 100
  // - 4 - 35.2 = 60.8, so one and two digits end at the same margin.
  const qreal x = left ? numberMargin : 100 - numberMargin - width;
  StrokeText::Draw(painter, text, {x, numberMargin}, numberHeight, numberWhite);
}
}  // namespace

// The lambdas keep references to rows of the constant tables, which live as long as the program,
// so the returned list can be copied and painted later. Moving the tables into this function as
// plain locals would leave those references dangling.
QVector<Picture> PictureCatalog::All()
{
  QVector<Picture> pictures;
  for (const Plain& plain : plainPictures)
    pictures.append({plain.path, {plain.pixels, plain.pixels},
                     [&plain](QPainter& painter) { plain.drawing(painter, plain.colour); }});
  pictures.append({"images/logo.png", logoPixels,
                   [](QPainter& painter) { Glyphs::Logo(painter, blue); }});
  for (const SensorKind& kind : sensorKinds)
  {
    if (kind.popupPath)
      pictures.append({kind.popupPath, {buttonPixels, buttonPixels},
                       [&kind](QPainter& painter) { kind.drawing(painter, kind.colour); }});
    // The number is captured by value because the loop variable is gone by the time the picture is
    // painted.
    for (int number = 1; number <= sensorCount; ++number)
      pictures.append({kind.setPath + QString::number(number) + ".png", {sensorPixels, sensorPixels},
                       [&kind, number](QPainter& painter) { PaintNumbered(painter, kind, number); }});
  }
  return pictures;
}
