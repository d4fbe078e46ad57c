#pragma once

#include <QSplashScreen>

// The start-up splash: the program's logo, with the loading messages at its foot inside the logo's
// frame.
class SplashScreen : public QSplashScreen
{
public:
    SplashScreen();

protected:
    void drawContents(QPainter* painter) override;
};
