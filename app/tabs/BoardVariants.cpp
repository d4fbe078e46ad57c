/*
 * Sets up the two board combos of the loops tab from small tables keyed by device type. ShowType
 * builds the main-board list and its caption, and Show then picks the device's stored variants by
 * position, so the list for the device's type has to be in place first. Both keep the combos'
 * signals blocked while they change them, and EnableByType decides separately whether the main
 * board can be changed.
 */
#include "app/tabs/BoardVariants.h"

#include "app/tabs/TabView.h"
#include "model/BoardLoops.h"
#include "model/deviceConfiguration.h"
#include "ui_MainWindow.h"

namespace {

const char* const k70TwoLoopBoard = "К70/2";
const char* const otherBoardCaption = "Реализация ППК:";

// Panels have the main-board combo locked, consoles and bootloaders have it open.
struct EnableRow
{
    deviceConfiguration::Type type;
    bool mainBoardEnabled;
};

const EnableRow enableTable[] = {
    {deviceConfiguration::FirePanel, false},      {deviceConfiguration::CombinedPanel, false},
    {deviceConfiguration::SecurityPanel, false},  {deviceConfiguration::K35Panel, false},
    {deviceConfiguration::FireConsole, true},     {deviceConfiguration::SecurityConsole, true},
    {deviceConfiguration::CombinedConsole, true}, {deviceConfiguration::PanelBootloader, true},
    {deviceConfiguration::ConsoleBootloader, true},
};

struct CaptionRow
{
    deviceConfiguration::Type type;
    const char* caption;
    // False takes the "К70/2" entry out of the list for this type.
    bool twoLoopBoard;
};

const CaptionRow captionTable[] = {
    {deviceConfiguration::FirePanel, "Реализация ППКПиУ:", true},
    {deviceConfiguration::SecurityPanel, "Реализация ППКО:", false},
    {deviceConfiguration::CombinedPanel, "Реализация ППК:", true},
    {deviceConfiguration::FireConsole, "Реализация ППКПиУ:", true},
    {deviceConfiguration::SecurityConsole, "Реализация ППКО:", false},
    {deviceConfiguration::CombinedConsole, "Реализация ППК:", true},
    {deviceConfiguration::K35Panel, "Реализация ППКО:", true},
};

}

void BoardVariants::EnableByType(int type)
{
    for (const EnableRow& row : enableTable) {
        if (row.type == type)
            ui.mainBoardRealizCmBx->setEnabled(row.mainBoardEnabled);
    }
}

void BoardVariants::ShowType(int type, int mode)
{
    // Online the combo stays as EnableByType left it.
    if (mode == TabView::ModeOffline)
        ui.mainBoardRealizCmBx->setEnabled(true);

    const bool k35 = type == deviceConfiguration::K35Panel;
    // Refilling the board list must not lay the loops out for a transient variant and store it.
    const QSignalBlocker boardBlocker(ui.mainBoardRealizCmBx);
    ui.mainBoardRealizCmBx->clear();
    for (const BoardLoops::Variant& board : BoardLoops::MainBoards(type))
        ui.mainBoardRealizCmBx->addItem(board.caption);
    ui.expBoardRealizCmBx->setVisible(!k35);
    ui.expBoardRealizLabel->setVisible(!k35);

    // Stays for types without a caption row, such as the bootloaders; a matching row below
    // replaces it.
    ui.mainBoardRealizLabel->setText(otherBoardCaption);
    for (const CaptionRow& row : captionTable) {
        if (row.type != type)
            continue;
        ui.mainBoardRealizLabel->setText(row.caption);
        // Found by text, so its position does not matter, and removeItem ignores the -1 of a
        // missing entry. Entries after it move up by one, and the indexes used in Show refer to
        // this shortened list.
        if (!row.twoLoopBoard)
            ui.mainBoardRealizCmBx->removeItem(ui.mainBoardRealizCmBx->findText(k70TwoLoopBoard));
    }
}

void BoardVariants::Show(const deviceConfiguration& dev)
{
    const QSignalBlocker mainBoard(ui.mainBoardRealizCmBx);
    const QSignalBlocker expBoard(ui.expBoardRealizCmBx);
    // The stored variant is used directly as the position in the combo.
    ui.mainBoardRealizCmBx->setCurrentIndex(dev.GetMainBoardRealiz());
    ui.expBoardRealizCmBx->setCurrentIndex(dev.GetExpBoardRealiz());
}
