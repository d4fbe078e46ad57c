/*
 * Lists the directions in use of the shown device and lets the user add, delete and open them. A
 * direction is in use when its mode is not ModeNone; one mask per device slot remembers this, and
 * the combo and the counter are built from the mask, not from the configuration. DirFill reads the
 * modes into the mask, so it has to run before the list is shown or a direction is added. Adding
 * and deleting change configuration and mask together, then have the panel and rule pages show
 * themselves again.
 */
#include "app/tabs/DirectionsTab.h"

#include "app/tabs/TabView.h"
#include "editors/ListItems.h"
#include "model/systemConfiguration.h"
#include "protocol/DevicePresence.h"
#include "ui_MainWindow.h"

namespace {

const QString dirPrefix = QStringLiteral("Направление ");
const char* const noDirItem = "Направление не выбрано";
constexpr int dirCount = deviceConfiguration::dirCount;
// One more than the last slot, so that the last slot is itself a valid index.
constexpr int slotCount = DevicePresence::lastSlot + 1;

}

DirectionsTab::DirectionsTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent), usedDirMasks(slotCount, QBitArray(dirCount))
{
}

// Without a selected device the index is -1 and is raised to 0, so slot 0 serves then. The
// reference lets callers change the stored mask in place.
QBitArray& DirectionsTab::ShownDirMask()
{
    return usedDirMasks[qBound(0, view.SelectedDevice(), slotCount - 1)];
}

// After this, DirFill treats each direction in use as newly listed.
void DirectionsTab::ForgetUsedDirs()
{
    for (QBitArray& used : usedDirMasks)
        used.fill(false);
}

void DirectionsTab::AnnounceDirs()
{
    ui.piuLine->Show();
    ui.piuAutLine->Show();
    ui.rulesLine->Show();
}

void DirectionsTab::UpdateDirCounter()
{
    const QBitArray& used = ShownDirMask();
    int n = 0;
    for (int d = 0; d < dirCount; ++d)
        n += used.testBit(d) ? 1 : 0;
    ui.dirTotalLabel->setText(QString("Количество активных направлений: %1").arg(n));
}

void DirectionsTab::ShowDir(deviceConfiguration& dev, int index)
{
    if (index == 0) {
        ui.dirLine->setEnabled(false);
        ui.dirLine->ClearView();
        // The page shows no direction but is still given this device's arrays.
        ui.dirLine->BindParts(dev.GetZones(), dev.GetAreas(), dev.GetRelays(), dev.GetDirs(), dev.GetAddrZones());
    } else if (index > 0) {
        ui.dirLine->setEnabled(true);
        // Unused directions have no entry, so the position says nothing about the number. With
        // directions 0 and 4 in use, entry 2 reads "Направление 5" and gives 4. An index of -1,
        // which Qt reports for an empty combo, reaches neither branch.
        const int d = ListItems::Number(dirPrefix, ui.dirCmBx->itemText(index)) - 1;
        ui.dirLine->SetConfiguration(dev.GetZones(), dev.GetAreas(), dev.GetRelays(), dev.GetDirs(),
                                     dev.GetAddrZones(), quint16(d));
    }
}

void DirectionsTab::CurrentDirChanged(int index)
{
    if (deviceConfiguration* dev = view.CurrentConfiguration())
        ShowDir(*dev, index);
}

void DirectionsTab::DirFill(deviceConfiguration& device)
{
    QBitArray& used = ShownDirMask();
    bool newlyListed = false;
    for (int d = 0; d < dirCount; ++d) {
        const bool inUse = device.GetDir(quint16(d)).GetMode() != DirSettings::ModeNone;
        // The old bit must be read before setBit overwrites it. If the mask holds 0 and the device
        // uses 0 and 3, direction 3 sets the flag.
        newlyListed = newlyListed || (inUse && !used.testBit(d));
        used.setBit(d, inUse);
    }
    ListItems::Show(ui.dirCmBx, dirPrefix, used);
    ui.dirLine->setEnabled(newlyListed);
    UpdateDirCounter();
}

void DirectionsTab::DirDelAll()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    QBitArray& used = ShownDirMask();
    for (int d = 0; d < dirCount; ++d) {
        dev->ResetDir(quint16(d));
        view.Configuration().ForgetDirection(dev, quint16(d));
        used.clearBit(d);
    }
    AnnounceDirs();
    // Signals are not blocked: the empty list reports -1, which ShowDir ignores, and the new entry
    // becomes index 0, which clears the page.
    ui.dirCmBx->clear();
    ui.dirCmBx->addItem(noDirItem);
    UpdateDirCounter();
}

void DirectionsTab::DirAdd()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    QBitArray& used = ShownDirMask();
    // The lowest free number is taken: with 0, 1 and 3 in use the new direction is 2. A negative
    // result means that none is free.
    const int d = ListItems::FirstClearBit(used, dirCount);
    if (d < 0) {
        UpdateDirCounter();
        return;
    }
    // What the record held while out of use was never chosen for this direction.
    dev->ResetDir(quint16(d));
    // A mode other than ModeNone is what marks the direction as used; without it the next DirFill
    // would drop it from the list.
    dev->SetDirMode(DirSettings::ModeAutomatic, quint16(d));
    used.setBit(d);
    ListItems::Show(ui.dirCmBx, dirPrefix, used);
    // Through the combo's signal this opens the new direction, so its record and its entry must
    // exist by now.
    ui.dirCmBx->setCurrentText(ListItems::Item(dirPrefix, d));
    AnnounceDirs();
    UpdateDirCounter();
}

void DirectionsTab::DirDel()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    // Entry 0 stands for no direction, so there is nothing to delete.
    if (ui.dirCmBx->currentIndex() == 0) {
        emit MessageRequest("Операция отменена", "Не выбрано направление для удаления.");
        UpdateDirCounter();
        return;
    }
    const int d = ListItems::Number(dirPrefix, ui.dirCmBx->currentText()) - 1;
    dev->ResetDir(quint16(d));
    view.Configuration().ForgetDirection(dev, quint16(d));
    QBitArray& used = ShownDirMask();
    if (d >= 0 && d < dirCount)
        used.clearBit(d);
    AnnounceDirs();
    // Removing the current entry makes Qt select the one before it and signal the change, so
    // configuration and mask are brought up to date first.
    ui.dirCmBx->removeItem(ui.dirCmBx->currentIndex());
    UpdateDirCounter();
}

// Another device shown: its directions are listed, and the pages that name them keep what they
// hold, as nothing was deleted.
void DirectionsTab::RebuildDirList(deviceConfiguration& dev)
{
    // The list changes under the page here; the page is bound once, at the end.
    const QSignalBlocker blocker(ui.dirCmBx);
    ListItems::Show(ui.dirCmBx, dirPrefix, ShownDirMask());
    UpdateDirCounter();
    ShowDir(dev, ui.dirCmBx->currentIndex());
}

// Through the wiring this shows the first listed direction.
void DirectionsTab::ChooseFirst()
{
    // Emitted by hand, because setCurrentIndex(0) would stay silent with entry 0 already current.
    emit ui.dirCmBx->currentIndexChanged(0);
}

void DirectionsTab::FollowChoice(deviceConfiguration* dev, const QString&, bool)
{
    if (!dev)
        return;
    // The mask is refreshed from the device before the list is built from it. Both steps use the
    // mask of the selected device, so the selection must have changed already;
    // AddressTab::ChooseDevice sets it before it emits DeviceChosen.
    DirFill(*dev);
    RebuildDirList(*dev);
}
