/*
 * Gives the key slots of the main window empty bodies: they ignore their arguments and leave all
 * state alone, so a call such as KeyTableRepaint changes neither the key table nor the
 * configuration.
 */
#include "app/MainWindow.h"

void MainWindow::KeyTableRepaint(KeySettings::KeyType, KeySettings&, ushort)
{
}

void MainWindow::KeyAddRequest(KeySettings::KeyType, ushort)
{
}

void MainWindow::KeyDeleteRequest(KeySettings::KeyType, ushort, ushort)
{
}

void MainWindow::KeyResetChanged(int)
{
}

void MainWindow::KeySoundChanged(int)
{
}

void MainWindow::KeyTableCellChanged(int, int, int, int)
{
}

void MainWindow::KeyCodeChanged(ushort, QString)
{
}

void MainWindow::KeyDefenceRequest(bool)
{
}

void MainWindow::KeyDefenceTimeOut(bool)
{
}

void MainWindow::KeyChannelAreaChanged(ushort, ushort, QString)
{
}

void MainWindow::KeyAddError(keyLineWidget::ErrorStruct)
{
}

void MainWindow::KeyColumnsByType(int)
{
}
