/*
 * Holds one copied ZoneSettings for pasting: zoneBufferIndex is -1 while nothing is held, copying
 * and clearing are announced through ZoneBufferChanged, and the slots with empty bodies do
 * nothing.
 */
#include "app/MainWindow.h"

#include "model/ZoneSettings.h"

void MainWindow::ZoneConfChanged()
{
}

void MainWindow::ZoneCopy(int index, ZoneSettings& settings)
{
    if (index == -1)
        return;
    zoneBufferIndex = index;
    *zoneBuffer = settings;
    emit ZoneBufferChanged(true);
}

void MainWindow::ZoneClearBuffer()
{
    if (zoneBufferIndex == -1)
        return;
    zoneBufferIndex = -1;
    emit ZoneBufferChanged(false);
}

void MainWindow::ZonePaste(int index)
{
    emit ZonePasteSend(index, *zoneBuffer);
}

void MainWindow::AddrZoneStateChanged(int)
{
}

void MainWindow::PrepareConfigForWrite()
{
}

void MainWindow::LoadZoneLines(deviceConfiguration&)
{
}
