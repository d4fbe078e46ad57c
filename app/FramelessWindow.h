#pragma once

#include <QIcon>
#include <QRect>
#include <QWidget>

namespace Ui
{
class FramelessWindow;
}

// The program's top-level window: a frame without the system's decorations, with its own title
// bar (icon, title, minimise, maximise or restore, close) around one content widget.
class FramelessWindow : public QWidget
{
  Q_OBJECT

public:
  explicit FramelessWindow(QWidget* parent = nullptr);
  ~FramelessWindow() override;

  // Where the content is made: made inside, it is not moved in when placed, which under the style
  // sheet would walk all of it again.
  QWidget* contentHolder() const;
  void placeContent(QWidget* content);

public slots:
  void setWindowTitle(const QString& text);
  void setIcon(const QIcon& ico);

protected:
  void changeEvent(QEvent* event) override;

private slots:
  void on_minimizeButton_clicked();
  void on_restoreButton_clicked();
  void on_maximizeButton_clicked();
  void on_closeButton_clicked();
  void on_windowTitlebar_doubleClicked();

private:
  void ShowMaximizeButton(bool show);

  Ui::FramelessWindow* ui;
  QRect normalGeometry;  // remembered when maximising by button; empty until then
};
