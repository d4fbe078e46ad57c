/*
 * Keeps a buffer with one copied zone and turns the entries of two panel lists into slot numbers
 * for the panel lines. ZoneBufferChanged tells listeners whether a copy is held, and ZonePasteSend
 * delivers it. The remaining methods have empty bodies and ignore their arguments.
 */
#include "app/MainWindow.h"
#include "model/ZoneSettings.h"
#include "ui_MainWindow.h"

namespace {

// Slots count from 0, so -1 cannot be mistaken for a panel.
constexpr int noPanel = -1;
// "Панель-Б " or "Панель-А " and the blank before the number.
constexpr int panelPrefixLength = 9;

// The slot of a panel combo entry: its number plus the offset, or none for the empty-list entries.
int PanelSlot(const QString& value, const char* panelWord, int offset)
{
    if (!value.contains(panelWord, Qt::CaseSensitive))
        return noPanel;
    // "Панель-Б 3" leaves "3" after nine characters; with the base offset of -1 that is slot 2.
    // "Панель-А 3" with the offset of 5 is slot 8.
    return value.mid(panelPrefixLength).toInt() + offset;
}

}

void MainWindow::ZoneConfChanged()
{
}

void MainWindow::CurrentDirChanged(int)
{
}

void MainWindow::ZoneCopy(int index, ZoneSettings& settings)
{
    // With no zone chosen, the earlier copy stays in the buffer.
    if (index == -1)
        return;
    zoneBufferIndex = index;
    *zoneBuffer = settings;
    emit ZoneBufferChanged(true);
}

// Only the index marks the buffer as empty; the settings in it are left alone. The signal is sent
// just once, as a second call finds -1.
void MainWindow::ZoneClearBuffer()
{
    if (zoneBufferIndex == -1)
        return;
    zoneBufferIndex = -1;
    emit ZoneBufferChanged(false);
}

void MainWindow::ZonePaste(int index)
{
    // The buffer is not changed here, so one copy can be pasted into several zones.
    emit ZonePasteSend(index, *zoneBuffer);
}

void MainWindow::AddrZoneStateChanged(int)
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

void MainWindow::PrepareConfigForWrite()
{
}

void MainWindow::CurrentRelayChanged(const QString&)
{
}

void MainWindow::RelayFill(deviceConfiguration&)
{
}

void MainWindow::RelayTypeChanged(const QString&)
{
}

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

void MainWindow::BasePiuNumChanged(QString value)
{
    constexpr int firstBaseSlot = -1;
    // Keeps the list from signalling a change, and so from calling back in here, while the line is
    // updated.
    const QSignalBlocker blocker(ui->piuBaseCmBx);
    const int slot = PanelSlot(value, "Панель-Б", firstBaseSlot);
    // An entry without a panel disables the line, which still receives the -1 below.
    ui->piuLine->setEnabled(slot != noPanel);
    ui->piuLine->SetPiuNumber(slot);
}

// The first automatic panel gets slot 6, right after base slots 0 to 5.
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

void MainWindow::KeyAddError(keyLineWidget::ErrorStruct)
{
}

void MainWindow::FillRelayFunctions(bool, bool)
{
}

void MainWindow::KeyColumnsByType(int)
{
}

void MainWindow::FillExtendedPage(deviceConfiguration&)
{
}

void MainWindow::LoadZoneLines(deviceConfiguration&)
{
}

void MainWindow::FillRuleLists()
{
}

void MainWindow::RebuildDirList(deviceConfiguration&)
{
}
