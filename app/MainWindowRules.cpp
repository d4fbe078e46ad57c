/*
 * Window methods for direction and relay rules; the bodies are empty, so calls change nothing.
 */
#include "app/MainWindow.h"

void MainWindow::DirRuleAdd()
{
}

void MainWindow::RelayRuleAdd()
{
}

void MainWindow::CurrentDirRuleChanged(QString)
{
}

void MainWindow::CurrentRelayRuleChange(QString)
{
}

void MainWindow::DirRuleDel()
{
}

void MainWindow::RelayRuleDel()
{
}

void MainWindow::FillRuleLists()
{
}
