#include "app/MainWindow.h"

#include "ui_MainWindow.h"

namespace {

constexpr int noPanel = -1;
// "Панель-Б " or "Панель-А " and the blank before the number.
constexpr int panelPrefixLength = 9;

// The slot of a panel combo entry: its number plus the offset, or none for the empty-list entries.
int PanelSlot(const QString& value, const char* panelWord, int offset)
{
    if (!value.contains(panelWord, Qt::CaseSensitive))
        return noPanel;
    return value.mid(panelPrefixLength).toInt() + offset;
}

}

void MainWindow::BasePiuNumChanged(QString value)
{
    constexpr int firstBaseSlot = -1;
    const QSignalBlocker blocker(ui->piuBaseCmBx);
    const int slot = PanelSlot(value, "Панель-Б", firstBaseSlot);
    ui->piuLine->setEnabled(slot != noPanel);
    ui->piuLine->SetPiuNumber(slot);
}

void MainWindow::AutPiuNumChanged(QString value)
{
    // Automatic panels follow the six base panel slots.
    constexpr int firstAutSlot = 5;
    const QSignalBlocker blocker(ui->piuAutCmBx);
    const int slot = PanelSlot(value, "Панель-А", firstAutSlot);
    ui->piuAutLine->setEnabled(slot != noPanel);
    ui->piuAutLine->SetPiuNumber(slot);
}

void MainWindow::DeviceClearRequest(int)
{
}

void MainWindow::PiuClearRequest(int)
{
}
