#include "app/SplashScreen.h"

#include <QPainter>

namespace {

const char* const logoPath = ":/images/logo.png";
// The logo's frame is drawn 1.2 % of its 600 px wide: the toolkit, which keeps a message 5 px from
// the edges, would draw a bottom message's lower strokes on the frame's border.
constexpr int frameBorderPx = 8;

}

SplashScreen::SplashScreen()
    : QSplashScreen(QPixmap(logoPath))
{
}

void SplashScreen::drawContents(QPainter* painter)
{
    // The program's messages stand at the foot: lifted clear of the border.
    painter->translate(0, -frameBorderPx);
    QSplashScreen::drawContents(painter);
}
