/*
 * Installs DarkStyle on the application once and checks what it leaves there: font size, palette
 * colours and style sheet. The tests read this shared application state, so initTestCase has to
 * record the old font size before it sets the style. The last test checks the other direction,
 * that a button's own colours win over the application's.
 */
#include "app/DarkStyle.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

class tst_DarkStyle : public QObject
{
  Q_OBJECT

private:
  qreal fontBefore = 0;

  // Renders the widget without showing it and samples the middle pixel. The centre is taken from
  // the image, not the widget, so it also holds where the screen scales pixels.
  static QColor CentreColour(QWidget& widget)
  {
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.rect().center());
  }

private slots:
  void initTestCase()
  {
    fontBefore = QApplication::font().pointSizeF();
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new DarkStyle);
  }

  void fontOnePointLarger()
  {
    QCOMPARE(QApplication::font().pointSizeF(), fontBefore + 1);
    // A later polish (the style-sheet style repolishes through this style) must not grow it again.
    QApplication::style()->polish(qApp);
    // With a starting size of 9 both checks expect 10; a style that enlarged the font at each
    // polish would give 11 here.
    QCOMPARE(QApplication::font().pointSizeF(), fontBefore + 1);
  }

  void paletteRoles_data()
  {
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("window") << int(QPalette::Window) << QColor(53, 53, 53);
    QTest::newRow("dark") << int(QPalette::Dark) << QColor(35, 35, 35);
    QTest::newRow("shadow") << int(QPalette::Shadow) << QColor(20, 20, 20);
    QTest::newRow("alternate-base") << int(QPalette::AlternateBase) << QColor(66, 66, 66);
    QTest::newRow("highlight") << int(QPalette::Highlight) << QColor(42, 130, 218);
    QTest::newRow("button") << int(QPalette::Button) << QColor(53, 53, 53);
    QTest::newRow("button text") << int(QPalette::ButtonText) << QColor(255, 255, 255);
  }

  void paletteRoles()
  {
    QFETCH(int, role);
    QFETCH(QColor, colour);
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::ColorRole(role)), colour);
    QWidget widget;
    // A new widget without a parent takes its palette from the application, so this shows that the
    // colours reach widgets and are not just stored.
    QCOMPARE(widget.palette().color(QPalette::ColorRole(role)), colour);
  }

  void disabledTextGrey()
  {
    const QPalette palette = QApplication::palette();
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(127, 127, 127));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(127, 127, 127));
  }

  void projectStyleSheetApplied()
  {
    QFile sheet(":/darkstyle/darkstyle.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(sheet.readAll());
    // Without this check an empty resource would equal the sheet of an application that has none,
    // and the comparison would pass.
    QVERIFY(!text.isEmpty());
    QCOMPARE(qApp->styleSheet(), text);
  }

  // Pages colour their own buttons by sheet or by palette and read the palette back.
  void pageColoursSurviveApplicationSheet()
  {
    const QColor active(42, 130, 218);
    QPushButton bySheet("A");
    bySheet.setStyleSheet("QPushButton {background-color: rgb(42, 130, 218); border: none;}");
    // The button is never laid out, so it gets a fixed size; at a pixel ratio of 1 the sampled
    // point is (39, 19).
    bySheet.resize(80, 40);
    QCOMPARE(CentreColour(bySheet), active);

    QPushButton byPalette;
    QPalette palette = byPalette.palette();
    palette.setColor(QPalette::Button, active);
    byPalette.setPalette(palette);
    // Forces the polish that would otherwise wait until the button is shown, since that is when
    // the style and sheet could replace the palette.
    byPalette.ensurePolished();
    QCOMPARE(byPalette.palette().color(QPalette::Button), active);
  }
};

QTEST_MAIN(tst_DarkStyle)
#include "tst_DarkStyle.moc"
