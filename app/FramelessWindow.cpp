/*
 * Runs a window that draws its own title bar, so minimising, maximising, restoring and closing are
 * done here by the bar's buttons. The maximise and restore buttons share one place, and
 * ShowMaximizeButton keeps just one of them shown. Changes of state made from outside the buttons
 * arrive through changeEvent, which sets the same pair.
 */
#include "app/FramelessWindow.h"

#include "ui_FramelessWindow.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>

namespace
{
constexpr int iconPixels = 24;
const char* const titleStyle = "QLabel {color : rgb(0, 180, 255); }";
}  // namespace

FramelessWindow::FramelessWindow(QWidget* parent) : QWidget(parent), ui(new Ui::FramelessWindow)
{
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  // This also connects the on_object_signal slots by name, so renaming a slot or its form object
  // breaks the link without a compile error.
  ui->setupUi(this);
  ui->restoreButton->setVisible(false);
  setMouseTracking(true);
  ui->titleText->setStyleSheet(titleStyle);
}

FramelessWindow::~FramelessWindow()
{
  delete ui;
}

QWidget* FramelessWindow::contentHolder() const
{
  return ui->windowContent;
}

void FramelessWindow::placeContent(QWidget* content)
{
  ui->windowContent->layout()->addWidget(content);
}

void FramelessWindow::setWindowTitle(const QString& text)
{
  ui->titleText->setText(text);
}

void FramelessWindow::setIcon(const QIcon& ico)
{
  ui->icon->setPixmap(ico.pixmap(iconPixels, iconPixels));
  setWindowIcon(ico);
}

void FramelessWindow::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::WindowStateChange)
  {
    // Minimised without maximised, or full screen, leaves the buttons as they were.
    if (windowState() & Qt::WindowMaximized)
      ShowMaximizeButton(false);
    else if (!(windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen)))
      ShowMaximizeButton(true);
  }
  QWidget::changeEvent(event);
}

void FramelessWindow::on_minimizeButton_clicked()
{
  setWindowState(windowState() | Qt::WindowMinimized);
}

void FramelessWindow::on_restoreButton_clicked()
{
  ShowMaximizeButton(true);
  setWindowState(Qt::WindowNoState);
  // Empty if the window was maximised other than by the button; it is then centred on its screen
  // at its least size.
  if (normalGeometry.isValid())
    setGeometry(normalGeometry);
  else if (const QScreen* screen = this->screen())
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                    minimumSize().expandedTo(minimumSizeHint()),
                                    screen->availableGeometry()));
}

void FramelessWindow::on_maximizeButton_clicked()
{
  ShowMaximizeButton(false);
  // Read before the state changes, while it is still the normal geometry.
  normalGeometry = geometry();
  setWindowState(Qt::WindowMaximized);
}

void FramelessWindow::on_closeButton_clicked()
{
  close();
}

void FramelessWindow::on_windowTitlebar_doubleClicked()
{
  // isHidden tells the button's own setting, whether or not the window is on screen.
  if (ui->restoreButton->isHidden())
    on_maximizeButton_clicked();
  else
    on_restoreButton_clicked();
}

void FramelessWindow::ShowMaximizeButton(bool show)
{
  ui->maximizeButton->setVisible(show);
  ui->restoreButton->setVisible(!show);
}
