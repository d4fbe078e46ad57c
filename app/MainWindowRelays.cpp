/*
 * Relay handlers with empty bodies: calling them changes nothing.
 */
#include "app/MainWindow.h"

void MainWindow::CurrentRelayChanged(const QString&)
{
}

void MainWindow::RelayFill(deviceConfiguration&)
{
}

void MainWindow::RelayTypeChanged(const QString&)
{
}

void MainWindow::FillRelayFunctions(bool, bool)
{
}
