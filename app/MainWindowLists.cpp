/*
 * Keeps the device and panel combos in step with the occupancy masks, carries a choice of device
 * to the pages, and returns the window to its disconnected state. A new mask is compared with the
 * stored deviceMask or piuMask; slots that drop out lose their settings and their entries, new
 * ones gain an entry. A chosen entry becomes selectedDevice, a zero-based slot with -1 for none,
 * and RebindShownDevice then shows that slot's configuration. Signals are blocked while the combos
 * are filled or aligned, because they would otherwise come back as user choices.
 */
#include "app/MainWindow.h"

#include "app/tabs/DirectionsTab.h"
#include "app/tabs/RelaysTab.h"
#include "editors/addrZoneWidget.h"
#include "model/AreaSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_MainWindow.h"

#include <vector>

namespace {

const char* const noDevicesItem = "Нет приборов";
const char* const noDeviceChosenItem = "Не выбран";
const char* const noPanelsItem = "Нет панелей";
const char* const noPanelChosenItem = "Не выбрана";
// "Прибор " with its blank before the device number.
constexpr int devicePrefixLength = 7;
// Positions in tabWidget; they must follow the order of its pages.
constexpr int loopsTab = 2;
constexpr int zonesTab = 3;
constexpr int keyTableDeviceColumn = 6;
constexpr int basePanelsTab = 7;
constexpr int autPanelsTab = 8;
constexpr int networkTab = 10;
constexpr int extendedTab = 11;
constexpr int linkTab = 0;
constexpr int addressTab = 1;

// Slots count from 0 and captions from 1: slot 2 reads "Прибор 3". The lists find entries by this
// exact text.
QString DeviceItem(int slot)
{
    return QString("Прибор %1").arg(slot + 1);
}

// One kind of panel combo: its slots, their entries and where each entry goes.
struct PanelList
{
    int firstSlot;
    // One past the last slot of this kind.
    int endSlot; // -1: up to the end of the mask
    const char* format;
};

const PanelList basePanels{0, systemConfiguration::basePiuCount, "Панель-Б %1"};
const PanelList autPanels{systemConfiguration::basePiuCount, -1, "Панель-А %1"};

// Numbering restarts in each list, so the first slot of autPanels, basePiuCount, gets number 1.
QString PanelItem(const PanelList& list, int slot)
{
    return QString(list.format).arg(slot - list.firstSlot + 1);
}

int CountIn(const QBitArray& mask, int from, int to)
{
    int count = 0;
    for (int i = from; i < qMin(to, mask.size()); ++i)
        count += mask.testBit(i) ? 1 : 0;
    return count;
}

// A slot beyond the end of the mask counts as clear, so a shorter new mask drops the slots it
// lacks.
bool IsSet(const QBitArray& mask, int i)
{
    return i < mask.size() && mask.testBit(i);
}

bool IsConsoleWithKeysPerDevice(int type)
{
    return type == deviceConfiguration::SecurityConsole || type == deviceConfiguration::CombinedConsole;
}

}

void MainWindow::ExternDeviceNumChanged(QString value)
{
    const QList<QComboBox*> combos = DeviceCombos();
    QList<QObject*> quiet(combos.begin(), combos.end());
    quiet << ui->keyLine << ui->addressLine;
    // Showing the choice on every combo and page must not come back as a further choice.
    const std::vector<QSignalBlocker> blockers(quiet.begin(), quiet.end());

    // The comparison is case-sensitive: the placeholder "Нет приборов" lacks the capitalised word
    // and therefore counts as no choice.
    const bool chosen = value.contains("Прибор") && !value.contains("не") && !value.contains("отсутствуют");
    if (chosen) {
        for (QComboBox* box : combos)
            box->setCurrentText(value);
        // "Прибор 3" leaves "3" after the first seven characters, which selects slot 2.
        const int number = value.mid(devicePrefixLength).toInt();
        SetDeviceTabs(true);
        if (number != selectedDevice + 1)
            selectedDevice = number - 1;
    } else {
        ui->keyLine->ClearReady();
        for (QComboBox* box : combos)
            box->setCurrentIndex(0);
        selectedDevice = -1;
        SetDeviceTabs(false);
        // The page being shown may just have been disabled; the link and address pages stay usable
        // without a device.
        const int tab = ui->tabWidget->currentIndex();
        if (tab != linkTab && tab != addressTab)
            ui->tabWidget->setCurrentIndex(addressTab);
    }

    // Runs after selectedDevice is set, so that the configuration fetched is that of the new slot.
    if (deviceConfiguration* dev = CurrentConfiguration())
        RebindShownDevice(*dev);

    ui->addressLine->DeviceChanged(value);
    ui->keyLine->DeviceChanged(value);
    ui->piuLine->SetDeviceNumber(selectedDevice);
    ui->piuAutLine->SetDeviceNumber(selectedDevice);
    ui->rulesLine->SetDeviceNumber(selectedDevice);

    if (IsConsoleWithKeysPerDevice(connectedType)) {
        KeyTableRepaint(ui->keyLine->GetKeyType(), *configuration->GetKeySettings(), ushort(selectedDevice));
        QTableWidget* table = ui->keyTableWidget;
        // Setting the cell that is already current emits no signal, so the key line is told
        // directly in that case; otherwise the cell change does it.
        if (table->currentRow() == 0 && table->currentColumn() == keyTableDeviceColumn)
            ui->keyLine->KeyNumberChanged(0);
        else
            table->setCurrentCell(0, keyTableDeviceColumn);
    }
}

void MainWindow::SetDeviceTabs(bool chosen)
{
    const bool securityConsole = connectedType == deviceConfiguration::SecurityConsole;
    for (int tab : {loopsTab, zonesTab, int(TabView::RelaysTab), networkTab, extendedTab})
        ui->tabWidget->setTabEnabled(tab, chosen);
    // Base panels depend on the mode and firmware through PanelsAvailable, while a security
    // console keeps the direction, automatic panel and rule tabs closed even with a device chosen.
    ui->tabWidget->setTabEnabled(basePanelsTab, chosen && PanelsAvailable(workMode));
    for (int tab : {int(TabView::DirectionsTab), autPanelsTab, int(TabView::RulesTab)})
        ui->tabWidget->setTabEnabled(tab, chosen && !securityConsole);
}

void MainWindow::RebindShownDevice(deviceConfiguration& dev)
{
    if (selectedDevice != -1) {
        // Taken by reference, so the stored mask itself is updated. A row counts as used when the
        // area exists or when addressed zones belong to it, even without an area record.
        QBitArray& used = ShownAreaMask();
        for (int i = 0; i < rowCount; ++i)
            used.setBit(i, dev.GetAreas()->Exists(quint16(i)) || dev.GetAddrZones()->AreaHasMembers(quint16(i)));
    }
    {
        // Showing the stored variants must not be taken for a new choice by the user.
        const QSignalBlocker mainBoard(ui->mainBoardRealizCmBx);
        const QSignalBlocker expBoard(ui->expBoardRealizCmBx);
        ui->mainBoardRealizCmBx->setCurrentIndex(dev.GetMainBoardRealiz());
        ui->expBoardRealizCmBx->setCurrentIndex(dev.GetExpBoardRealiz());
    }
    ShowNetworkOptions(dev, true);

    ZoneConfChanged();
    FillAreaLines(dev);
    DirFill(dev);
    RefreshNetworkPage();
    LoadZoneLines(dev);
    FillExtendedPage(dev);

    relaysTab->ShowChosenRelay(dev);
    directionsTab->RebuildDirList(dev);

    // Consoles also pass the device mask, since their keys can belong to several devices; a type
    // that is neither console nor panel leaves the key line as it was.
    if (deviceConfiguration::IsConsole(connectedType))
        ui->keyLine->Init(dev.GetAddrZones(), dev.GetAreas(), dev.GetRelays(), *configuration->GetKeySettings(),
                          configuration->GetDeviceMask(), connectedType, workMode == ModeConnected);
    else if (deviceConfiguration::IsPanel(connectedType))
        ui->keyLine->Init(dev.GetAddrZones(), dev.GetAreas(), dev.GetRelays(), *configuration->GetKeySettings(),
                          connectedType, workMode == ModeConnected);
}

QList<QComboBox*> MainWindow::DeviceCombos() const
{
    return {ui->zoneDevCmBx, ui->areaDevCmBx, ui->relayDevCmBx, ui->dirDevCmBx, ui->netDevCmBx, ui->expDevCmBx};
}

void MainWindow::DeviceMaskChanged(QBitArray mask)
{
    // FillDeviceLists silences the combos itself; these two widgets need their own blockers.
    const QSignalBlocker keys(ui->keyLine);
    const QSignalBlocker addresses(ui->addressLine);
    FillDeviceLists(mask);
}

void MainWindow::PiuMaskChanged(QBitArray mask)
{
    FillPiuLists(mask);
}

void MainWindow::ForgetDevice(int slot)
{
    // In place: pages bound to the slot keep valid pointers until they are bound again.
    configuration->ResetDevice(quint16(slot));
    // These consoles keep keys by device, so the keys of a vanished slot must go with it.
    if (IsConsoleWithKeysPerDevice(connectedType))
        configuration->DeleteDeviceKeys(quint16(slot));
}

// Works on the difference between the stored mask and the new one, so slots set in both keep their
// settings. The loops run over the size of the stored mask, which therefore sets the range of
// slots that can appear.
void MainWindow::FillDeviceLists(QBitArray mask)
{
    const QList<QComboBox*> combos = DeviceCombos();
    // Setting a combo's text must not come back as a device choice.
    const std::vector<QSignalBlocker> blockers(combos.begin(), combos.end());
    const QBitArray old = deviceMask;

    if (mask.count(true) > 0) {
        for (QComboBox* box : combos) {
            if (box->itemText(0) == noDevicesItem)
                box->setItemText(0, noDeviceChosenItem);
        }
        for (int i = 0; i < old.size(); ++i) {
            const bool before = old.testBit(i);
            const bool after = IsSet(mask, i);
            if (before && !after) {
                ForgetDevice(i);
                // The entry is found by text because its index depends on the lower slots: with
                // slots 0 and 4 set, "Прибор 5" stands at index 2.
                for (QComboBox* box : combos)
                    box->removeItem(box->findText(DeviceItem(i)));
            } else if (!before && after) {
                for (QComboBox* box : combos)
                    box->insertItem(i + 1, DeviceItem(i));
            }
        }
    } else {
        for (QComboBox* box : combos) {
            box->clear();
            box->addItem(noDevicesItem);
        }
        // Clearing the combos does not touch the configuration, so the dropped slots are reset
        // separately.
        for (int i = 0; i < old.size(); ++i) {
            if (old.testBit(i) && !IsSet(mask, i))
                ForgetDevice(i);
        }
    }

    deviceMask = mask;
    // With nothing chosen, slot -1 gives "Прибор 0", which matches no entry, and the combos stay
    // where they are.
    const QString shown = DeviceItem(selectedDevice);
    for (QComboBox* box : combos) {
        const int item = box->findText(shown);
        if (item >= 0)
            box->setCurrentIndex(item);
    }
    ui->keyLine->DeviceMaskChanged(deviceMask);
}

void MainWindow::FillPiuLists(QBitArray mask)
{
    const QBitArray old = piuMask;
    // Each kind is judged by its own slots: the base list can fall back to its placeholder while
    // the automatic list keeps its entries.
    for (const PanelList* list : {&basePanels, &autPanels}) {
        QComboBox* box = list == &basePanels ? ui->piuBaseCmBx : ui->piuAutCmBx;
        const QSignalBlocker blocker(box);
        // Clamped to the stored mask because testBit below must stay inside it; the new mask is
        // read through IsSet, which tolerates any length.
        const int end = list->endSlot < 0 ? old.size() : qMin(list->endSlot, old.size());
        const int newEnd = list->endSlot < 0 ? mask.size() : list->endSlot;
        if (CountIn(mask, list->firstSlot, newEnd) > 0) {
            if (box->itemText(0) == noPanelsItem)
                box->setItemText(0, noPanelChosenItem);
            for (int slot = list->firstSlot; slot < end; ++slot) {
                const bool before = old.testBit(slot);
                const bool after = IsSet(mask, slot);
                if (before && !after) {
                    configuration->ClearPiu(quint16(slot));
                    box->removeItem(box->findText(PanelItem(*list, slot)));
                } else if (!before && after) {
                    // Index 0 belongs to the placeholder, so the first slot of a list goes to
                    // index 1.
                    box->insertItem(slot - list->firstSlot + 1, PanelItem(*list, slot));
                }
            }
        } else {
            for (int slot = list->firstSlot; slot < end; ++slot) {
                if (old.testBit(slot))
                    configuration->ClearPiu(quint16(slot));
            }
            box->clear();
            box->addItem(noPanelsItem);
        }
    }
    piuMask = mask;
}

// Empties everything tied to the connected device, then lets SetMode close the pages. In ModeNone
// there is nothing to undo, which also makes a repeated call harmless.
void MainWindow::ResetToDisconnected()
{
    if (workMode == ModeNone)
        return;
    // Must run while connectedType still names the device, as SetMode sets it to UnknownType at
    // the end.
    if (selectedDevice == -1 || deviceConfiguration::IsConsole(connectedType))
        selectedDevice = 0;
    deviceLost = false;
    emit ConnectLostStateChanged(false);
    deviceMask.fill(false);
    piuMask.fill(false);
    ZoneClearBuffer();

    // The status line's connected row is that of the device, not the console slot the pages showed.
    const quint16 connectedRow = readAddress;
    readAddress = noConnectedAddress;
    connectedAddress = noConnectedAddress;
    emit RequestChangeConnAddr(connectedAddress);
    emit RequestResetConfig();
    emit RequestResetJournMonitor();
    ui->connectLabel->setText(noLinkCaption);
    DisconnectUi();

    ui->addressLine->Reset();
    ui->keyLine->Reset();
    ui->serviceTable->Reset();
    ui->statusLine->ResetToDisconnected(connectedRow);
    ui->rulesLine->ClearView();
    addrZonePage->Reset();
    ui->journalTable->ResetWidget();
    ui->monitoringTable->ResetWidget();

    // In place: the pages still hold pointers into it until the next mode binds them again.
    *configuration = systemConfiguration();
    for (QBitArray& used : usedAreaMasks)
        used.fill(false);
    directionsTab->ForgetUsedDirs();

    deviceConfiguration* main = configuration->GetMainConfiguration();
    // The key line is bound to the fresh main configuration, with FirePanel as its type since no
    // device type applies any more.
    ui->keyLine->Init(main->GetAddrZones(), main->GetAreas(), main->GetRelays(), *configuration->GetKeySettings(),
                      deviceConfiguration::FirePanel, false);
    // Both masks were cleared above, so old and new are equal here: the lists shrink to their
    // placeholders and no slot is reset a second time.
    FillDeviceLists(deviceMask);
    FillPiuLists(piuMask);
    SetMode(ModeNone, true);
}
