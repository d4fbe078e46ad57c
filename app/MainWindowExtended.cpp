#include "app/MainWindow.h"

void MainWindow::FillExtendedPage(deviceConfiguration&)
{
}
