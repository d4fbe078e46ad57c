/*
 * Defines the window's direction methods with empty bodies, so calling them changes nothing.
 */
#include "app/MainWindow.h"

void MainWindow::CurrentDirChanged(int)
{
}

void MainWindow::DirAdd()
{
}

void MainWindow::DirFill(deviceConfiguration&)
{
}

void MainWindow::DirDel()
{
}

void MainWindow::DirDelAll()
{
}

void MainWindow::RebuildDirList(deviceConfiguration&)
{
}
