/*
 * Sets the dark look through the two polish overloads that Qt calls for a style: one overwrites
 * palette roles from a table, the other enlarges the font and loads the style sheet. The second
 * runs its own part once for each style object, guarded by appPolished.
 */
#include "app/DarkStyle.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QStyleFactory>

namespace
{
const char* const styleSheetPath = ":/darkstyle/darkstyle.qss";
constexpr int fontGrowthPt = 1;

struct PaletteEntry
{
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  QColor colour;
};

// These stand above darkPalette because the table copies them: globals of one source file are
// initialised in order of definition, and a colour defined further down would be copied before it
// held its value.
const QColor white(255, 255, 255);
const QColor disabledText(127, 127, 127);
const QColor buttonGrey(53, 53, 53);
const QColor highlightBlue(42, 130, 218);

// The order matters: an entry for All writes the disabled group too, so a role's Disabled entry
// has to follow it. WindowText becomes white everywhere and then (127, 127, 127) where disabled;
// the other way round the grey would be lost.
const PaletteEntry darkPalette[] = {
  {QPalette::All, QPalette::Window, buttonGrey},
  {QPalette::All, QPalette::WindowText, white},
  {QPalette::Disabled, QPalette::WindowText, disabledText},
  {QPalette::All, QPalette::Base, QColor(42, 42, 42)},
  {QPalette::All, QPalette::AlternateBase, QColor(66, 66, 66)},
  {QPalette::All, QPalette::ToolTipBase, white},
  {QPalette::All, QPalette::ToolTipText, buttonGrey},
  {QPalette::All, QPalette::Text, white},
  {QPalette::Disabled, QPalette::Text, disabledText},
  {QPalette::All, QPalette::Light, QColor(80, 80, 80)},
  {QPalette::All, QPalette::Midlight, QColor(66, 66, 66)},
  {QPalette::All, QPalette::Mid, QColor(45, 45, 45)},
  {QPalette::All, QPalette::Dark, QColor(35, 35, 35)},
  {QPalette::All, QPalette::Shadow, QColor(20, 20, 20)},
  {QPalette::All, QPalette::Button, buttonGrey},
  {QPalette::All, QPalette::ButtonText, white},
  {QPalette::Disabled, QPalette::ButtonText, disabledText},
  {QPalette::All, QPalette::BrightText, QColor(255, 0, 0)},
  {QPalette::All, QPalette::Link, highlightBlue},
  {QPalette::All, QPalette::LinkVisited, QColor(140, 90, 220)},
  {QPalette::All, QPalette::Highlight, highlightBlue},
  {QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80)},
  {QPalette::All, QPalette::HighlightedText, white},
  {QPalette::Disabled, QPalette::HighlightedText, disabledText},
  {QPalette::All, QPalette::PlaceholderText, disabledText},
};
}  // namespace

DarkStyle::DarkStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void DarkStyle::polish(QPalette& palette)
{
  for (const PaletteEntry& entry : darkPalette)
    palette.setColor(entry.group, entry.role, entry.colour);
}

void DarkStyle::polish(QApplication* app)
{
  QProxyStyle::polish(app);
  // Setting the style sheet wraps this style in the style-sheet style, which polishes the
  // application again through this style; the font must grow only once.
  if (!app || appPolished)
    return;
  // Set before setStyleSheet below, since that call comes back into this method.
  appPolished = true;
  QFont font = app->font();
  font.setPointSizeF(font.pointSizeF() + fontGrowthPt);
  app->setFont(font);
  QFile sheet(styleSheetPath);
  // If the sheet cannot be opened, the palette and the larger font still apply.
  if (sheet.open(QIODevice::ReadOnly | QIODevice::Text))
    app->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}
