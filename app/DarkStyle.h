#pragma once

#include <QProxyStyle>

// The application style: "Fusion" with a dark palette, the application font one point larger
// and the project's style sheet ":/darkstyle/darkstyle.qss".
class DarkStyle : public QProxyStyle
{
  Q_OBJECT

public:
  DarkStyle();

  void polish(QPalette& palette) override;
  void polish(QApplication* app) override;
  using QProxyStyle::polish;

private:
  bool appPolished = false;
};
