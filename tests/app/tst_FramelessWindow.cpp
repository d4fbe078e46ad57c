/*
 * Exercises FramelessWindow as a shown window, mostly through child widgets found by object name:
 * the maximise and restore buttons against the window state, dragging and double-clicking the
 * title bar, and the title, icon and content. Each case makes its own Frame, so no window state
 * passes between cases. Input is sent straight to the widgets and the outcome is read back at once
 * from the window, without waiting for it.
 */
#include "EventCounter.h"

#include "app/FramelessWindow.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

class tst_FramelessWindow : public QObject
{
  Q_OBJECT

private:
  struct Frame
  {
    // Declared first because the initialisers below search its children. They go by object name,
    // so renaming a child in the window leaves a null pointer here.
    FramelessWindow window;
    QToolButton* restore = window.findChild<QToolButton*>("restoreButton");
    QToolButton* maximize = window.findChild<QToolButton*>("maximizeButton");
    QWidget* titlebar = window.findChild<QWidget*>("windowTitlebar");

    Frame() { window.show(); }
    // Exactly one of the two buttons shows, and it is the one that matches the window state.
    void CheckButtons(bool maximized) const
    {
      // A failed comparison returns from this helper only; the calling case is marked failed but
      // runs on.
      QCOMPARE(window.isMaximized(), maximized);
      // isHidden() tells the button's own state, whereas isVisible() would also depend on its
      // parents.
      QCOMPARE(restore->isHidden(), !maximized);
      QCOMPARE(maximize->isHidden(), maximized);
    }
  };

  // Takes the point in the widget's coordinates and derives the global one from where the widget
  // stands at that moment. The buttons argument is the state after the event, so a release passes
  // none held.
  static void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
  {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }

private slots:
  void startsFramelessNormalWithMaximizeButton()
  {
    Frame frame;
    frame.CheckButtons(false);
    const Qt::WindowFlags flags = frame.window.windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(frame.window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(frame.window.testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(frame.window.hasMouseTracking());
  }

  void maximizeAndRestoreByButton()
  {
    Frame frame;
    // The explicit position tells a remembered geometry from a window merely centred on restoring.
    const QRect normal(QPoint(40, 30), frame.window.size());
    frame.window.setGeometry(normal);
    QTest::mouseClick(frame.maximize, Qt::LeftButton);
    frame.CheckButtons(true);
    QTest::mouseClick(frame.restore, Qt::LeftButton);
    frame.CheckButtons(false);
    QCOMPARE(frame.window.geometry(), normal);
  }

  void doubleClickOnTitleBarToggles()
  {
    Frame frame;
    // The title bar is held as a plain QWidget, which has no such signal to point to, so the
    // signal is named by string.
    QSignalSpy doubleClicks(frame.titlebar, SIGNAL(doubleClicked()));
    QTest::mouseDClick(frame.titlebar, Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
    QCOMPARE(doubleClicks.count(), 1);
    frame.CheckButtons(true);
    QTest::mouseDClick(frame.titlebar, Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
    frame.CheckButtons(false);
  }

  void buttonsFollowStateChangesFromOutside()
  {
    Frame frame;
    // No title bar button is involved, so the buttons have to follow the state change itself.
    frame.window.showMaximized();
    frame.CheckButtons(true);
    frame.window.showNormal();
    frame.CheckButtons(false);
  }

  // Maximised at start-up without the button, the frame has no remembered geometry.
  void restoreWithoutRememberedGeometryCentresAtMinimumSize()
  {
    Frame frame;
    frame.window.showMaximized();
    QTest::mouseClick(frame.restore, Qt::LeftButton);
    frame.CheckButtons(false);
    const QRect available = frame.window.screen()->availableGeometry();
    QCOMPARE(frame.window.size(), frame.window.minimumSize());
    const QPoint offCentre = frame.window.geometry().center() - available.center();
    // QRect::center() rounds to whole pixels, so an odd leftover may put the centres one pixel
    // apart.
    QVERIFY(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1);
  }

  // Title bar included, so that the whole frame fits a 1024 x 768 screen.
  void neverSmallerThanMinimum()
  {
    Frame frame;
    frame.window.resize(100, 100);
    QCOMPARE(frame.window.size(), QSize(1024, 768));
  }

  void minimizeAndClose()
  {
    Frame frame;
    QTest::mouseClick(frame.window.findChild<QToolButton*>("minimizeButton"), Qt::LeftButton);
    QVERIFY(frame.window.isMinimized());
    QTest::mouseClick(frame.window.findChild<QToolButton*>("closeButton"), Qt::LeftButton);
    // A minimised window still counts as visible to Qt, so this shows that the click closed it.
    QVERIFY(!frame.window.isVisible());
  }

  void draggingTitleBarMovesWindow()
  {
    Frame frame;
    frame.window.move(50, 40);
    const QPoint grab(60, 8);
    SendMouse(frame.titlebar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    SendMouse(frame.titlebar, QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    // The window has already moved, so the same local point now maps 30, 20 further across the
    // screen; the release must not add that to the position, which stays 50 + 30, 40 + 20.
    SendMouse(frame.titlebar, QEvent::MouseButtonRelease, grab + QPoint(30, 20), Qt::NoButton);
    QCOMPARE(frame.window.pos(), QPoint(80, 60));
    // With no button held a move must leave the window where the drag ended.
    SendMouse(frame.titlebar, QEvent::MouseMove, grab + QPoint(90, 90), Qt::NoButton);
    QCOMPARE(frame.window.pos(), QPoint(80, 60));
  }

  void draggingMaximizedWindowDoesNothing()
  {
    Frame frame;
    frame.window.showMaximized();
    // Read after maximising, which may itself move the window.
    const QPoint before = frame.window.pos();
    SendMouse(frame.titlebar, QEvent::MouseButtonPress, QPoint(60, 8), Qt::LeftButton);
    SendMouse(frame.titlebar, QEvent::MouseMove, QPoint(160, 108), Qt::LeftButton);
    QCOMPARE(frame.window.pos(), before);
  }

  void titleTextAndSheet()
  {
    Frame frame;
    QLabel* title = frame.window.findChild<QLabel*>("titleText");
    QCOMPARE(title->text(), QString("Frameless Window (Dark Style)"));
    QCOMPARE(title->styleSheet(), QString("QLabel {color : rgb(0, 180, 255); }"));
    frame.window.setWindowTitle("Консолхаб К70/К35");
    // The label starts with a text of its own, and setting the window title must replace it.
    QCOMPARE(title->text(), QString("Консолхаб К70/К35"));
  }

  void iconShownAt24Pixels()
  {
    Frame frame;
    // Larger than 24 x 24, so the label's picture has to be scaled down.
    QPixmap picture(64, 64);
    picture.fill(Qt::red);
    frame.window.setIcon(QIcon(picture));
    QCOMPARE(frame.window.findChild<QLabel*>("icon")->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    QVERIFY(!frame.window.windowIcon().isNull());
  }

  void contentGoesIntoContentArea()
  {
    Frame frame;
    // Made without a parent and not deleted here: once placed, it belongs to the windowContent
    // widget.
    QWidget* content = new QWidget;
    frame.window.placeContent(content);
    QCOMPARE(content->parentWidget(), frame.window.findChild<QWidget*>("windowContent"));
  }

  // Under a style sheet a move walks all of the content again.
  void contentMadeInPlaceIsNotMovedAgain()
  {
    Frame frame;
    auto* content = new QWidget(frame.window.contentHolder());
    EventCounter counter(QEvent::ParentChange);
    // Installed after the parent is set, so only a change made by placeContent is counted.
    content->installEventFilter(&counter);
    frame.window.placeContent(content);
    QCOMPARE(counter.count, 0);
    // A count of zero would also hold if placeContent did nothing, so the content must be in the
    // holder's layout as well.
    QVERIFY(frame.window.contentHolder()->layout()->indexOf(content) >= 0);
  }
};

QTEST_MAIN(tst_FramelessWindow)
#include "tst_FramelessWindow.moc"
