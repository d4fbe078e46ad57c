#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplashScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

// Every text of a window cut as it is shown now: a label, button, check box, tab or combo item
// that does not fit the room its widget gives it; a widget that reaches past a parent that shows
// it, or past the visible width of the scroll area it sits in; widgets that overlap; a table
// column narrower than its widest shown cell or its header; and rows of one kind in one column
// whose like controls do not line up. Each tab the user can open is walked, nested tab widgets
// included; whatever a page shows is measured, so pages need no entry here.
class TextFitWalk
{
public:
    // The scroll areas named must show their content's whole width: none other is asked to.
    explicit TextFitWalk(const QStringList& wholeWidth = {}) : wholeWidth(wholeWidth) {}

    // Every cut of every tab of the window as it is shown now, "where: what"; each also as a
    // warning, so that a failed run names them all.
    QStringList Walk(QWidget* window);

    static QString Summary(const QStringList& cuts);

    // Where the splash's current message is not drawn whole on the plain inside of its picture:
    // any pixel of it that lands on the picture's frame, lines or emblem, "where: what". The plain
    // inside is the picture's commonest colour.
    static QStringList SplashCuts(QSplashScreen& splash);

private:
    // Text as wide as its room can still lose a pixel to rounding.
    static constexpr int tolerancePx = 1;
    // A table's cells are measured in its shown rows, at most this many.
    static constexpr int measuredRows = 200;

    static int TextWidth(const QFontMetrics& metrics, const QString& text);

    // Where the widget's text or the one of its items does not fit: "needs N px, has M".
    static QStringList Cuts(QWidget* widget);

    // Columns narrower than their header or their widest cell in the rows shown.
    static QStringList ColumnCuts(QTableView* table);

    // Where the view would not paint the cell's text whole: the text laid out as the style lays it
    // out when it paints, at its unrounded width, in the cell the view gives it (the column less its
    // grid line) within the style's margins. Wider than that room, or wrapped into more lines than
    // the row holds, the text is cut.
    static QString CellCut(QTableView* table, const QModelIndex& index);

    static QStyleOptionViewItem ViewOption(QTableView* table);

    // A widget that reaches past a parent that shows it, up to the first that scrolls, or past
    // the width that scroll area shows.
    QString Clipped(QWidget* widget) const;

    // A widget that another one shown beside it covers.
    static QString Covered(QWidget* widget);

    static bool HasText(QWidget* widget);

    // Rows of one kind stacked in one parent: their like-named controls, where both show, start at
    // the same x.
    static QStringList Misaligned(QWidget* parent);

    // Every cut under root as it is shown now, leaving out what lies in the skipped tab widgets.
    void Collect(QWidget* root, const QString& where, QStringList& cuts, const QList<QTabWidget*>& skipped = {});

    static bool Inside(QWidget* widget, const QList<QTabWidget*>& tabs);

    static QTabWidget* OuterTabs(QWidget* widget);

    // Each round of layout can ask for another (a wrapped text's height follows its width), as
    // the program's own event loop settles them before anything is painted.
    static void Settle();

    // Each tab that the user can open, and within it each tab of the tab widgets it holds.
    void WalkTabs(QTabWidget* tabs, const QString& where, QStringList& cuts);

    const QStringList wholeWidth;
};
