/*
 * Turns the text chosen in each of the two panel combos into a slot number and points the matching
 * page at that slot of the window's configuration. Base and automatic panels share one slot
 * numbering, so their two paths differ only in the word looked for and the offset added. An entry
 * that names no panel disables its page.
 */
#include "app/tabs/PanelsTab.h"

#include "app/tabs/TabView.h"
#include "editors/ListItems.h"
#include "editors/piuAutWidget.h"
#include "editors/piuLineWidget.h"
#include "ui_MainWindow.h"

namespace {

constexpr int noPanel = -1;
const char* const baseWord = "Панель-Б";
const char* const autWord = "Панель-А";
// Base panel 1 is slot 0; automatic panels follow the six base panel slots.
constexpr int firstBaseSlot = -1;
// "Панель-А 1" becomes 1 + 5 = slot 6, right after "Панель-Б 6" in slot 5.
constexpr int firstAutSlot = 5;

// The slot of a panel combo entry ("Панель-Б 3"): its number plus the offset, or none for the
// placeholder entries.
int PanelSlot(const QString& value, const QString& word, int offset)
{
    if (!value.contains(word, Qt::CaseSensitive))
        return noPanel;
    return ListItems::Number(word + ' ', value) + offset;
}

}

PanelsTab::PanelsTab(TabView& view, Ui::MainWindow& ui, QObject* parent) : TabController(view, ui, parent)
{
}

void PanelsTab::BasePiuNumChanged(const QString& value)
{
    const QSignalBlocker blocker(ui.piuBaseCmBx);
    const int slot = PanelSlot(value, baseWord, firstBaseSlot);
    ui.piuLine->setEnabled(slot != noPanel);
    ui.piuLine->SetPiuNumber(slot);
}

void PanelsTab::AutPiuNumChanged(const QString& value)
{
    const QSignalBlocker blocker(ui.piuAutCmBx);
    const int slot = PanelSlot(value, autWord, firstAutSlot);
    ui.piuAutLine->setEnabled(slot != noPanel);
    ui.piuAutLine->SetPiuNumber(slot);
}

void PanelsTab::FollowLists()
{
    BasePiuNumChanged(ui.piuBaseCmBx->currentText());
    AutPiuNumChanged(ui.piuAutCmBx->currentText());
}

void PanelsTab::BindPages()
{
    ui.piuLine->SetConfiguration(&view.Configuration());
    ui.piuAutLine->SetConfiguration(&view.Configuration());
}

void PanelsTab::ShowFirstPanels()
{
    for (QComboBox* panels : {ui.piuBaseCmBx, ui.piuAutCmBx}) {
        QWidget* page = panels == ui.piuBaseCmBx ? static_cast<QWidget*>(ui.piuLine) : ui.piuAutLine;
        // Entry 0 names no panel, so a list needs a second entry before there is a panel to edit.
        if (panels->count() < 2)
            page->setEnabled(false);
        else
            panels->setCurrentIndex(1);
    }
}

bool PanelsTab::Available(int mode) const
{
    // A security console before version 2.01 keeps no indication panels.
    constexpr quint16 oldConsoleVersion = 200;
    // The version is read, from address 0, only for a security console outside offline mode: 200
    // gives false, 201 gives true.
    return mode == TabView::ModeOffline || view.ConnectedType() != deviceConfiguration::SecurityConsole
           || ui.statusLine->GetFirmwareVersion(0) > oldConsoleVersion;
}
