/*
 * Keeps the device and panel masks of a console and the combos that list them in step with the
 * configuration. An arriving mask is compared with the stored one: slots that have gone are
 * cleared from the configuration, the combos are refilled, and the new mask is stored. A choice
 * made on one device combo is copied to the others, sets the view's selected device and enables
 * the tabs that go with it. Entering a mode runs Enter, then List, then ChooseFirst, as the last
 * needs a filled list resting on entry 0. Slots count from 0, the numbers in the entries from 1.
 */
#include "app/tabs/AddressTab.h"

#include "app/tabs/KeysTab.h"
#include "app/tabs/TabView.h"
#include "editors/ListItems.h"
#include "model/systemConfiguration.h"
#include "ui_MainWindow.h"

#include <vector>

namespace {

const char* const noPanelsItem = "Нет панелей";
const char* const noPanelChosenItem = "Не выбрана";
// Starting sizes only: the Fill methods replace the masks with what arrives, whatever its length,
// so the loops go by size().
constexpr int deviceMaskBits = 30;
constexpr int piuMaskBits = 24;

// One kind of panel combo: its slots and the word of its entries.
struct PanelList
{
    int firstSlot;
    int endSlot; // -1: up to the end of the mask
    const char* prefix;
};

const PanelList basePanels{0, systemConfiguration::basePiuCount, "Панель-Б "};
const PanelList autPanels{systemConfiguration::basePiuCount, -1, "Панель-А "};

// A bit past the end reads as clear, so masks of different lengths can be compared. If 30 bits are
// followed by a mask of 10, slots 10 to 29 count as gone.
bool IsSet(const QBitArray& mask, int i)
{
    return i < mask.size() && mask.testBit(i);
}

// The bits from one slot to another, counted from the first.
QBitArray Slots(const QBitArray& mask, int from, int to)
{
    // The result is renumbered from 0: slots 2 to 5 of 00101 give 101. A range that ends before it
    // starts, as with a mask shorter than the first slot, gives an empty part.
    QBitArray part(qMax(0, to - from));
    for (int i = from; i < to; ++i)
        part.setBit(i - from, IsSet(mask, i));
    return part;
}

}

AddressTab::AddressTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent), deviceMask(deviceMaskBits), piuMask(piuMaskBits)
{
    // Entry 0 must exist from the start, since ChooseDevice falls back to it when no device is
    // chosen.
    for (QComboBox* box : DeviceCombos())
        box->addItem(ListItems::noDevices);
    for (QComboBox* box : {ui.piuBaseCmBx, ui.piuAutCmBx})
        box->addItem(noPanelsItem);
}

void AddressTab::ChooseDevice(const QString& value)
{
    const QList<QComboBox*> combos = DeviceCombos();
    QList<QObject*> quiet(combos.begin(), combos.end());
    quiet << ui.keyLine << ui.addressLine;
    // Showing the choice on every combo and page must not come back as a further choice.
    const std::vector<QSignalBlocker> blockers(quiet.begin(), quiet.end());

    // The combos hand over plain text, so the placeholder entries are told from devices by their
    // words.
    const bool chosen = value.contains("Прибор") && !value.contains("не") && !value.contains("отсутствуют");
    if (chosen) {
        for (QComboBox* box : combos)
            box->setCurrentText(value);
        const int number = ListItems::Number(ListItems::devicePrefix, value);
        SetDeviceTabs(true);
        // Entry number 3 is slot 2. A device that is already selected is not set again.
        if (number != view.SelectedDevice() + 1)
            view.SetSelectedDevice(number - 1);
    } else {
        for (QComboBox* box : combos)
            box->setCurrentIndex(0);
        view.SetSelectedDevice(-1);
        SetDeviceTabs(false);
        // Read after the tabs were disabled, when Qt may have left the current page by itself.
        // Unless that ended on the link or address page, the address page is shown.
        const int tab = ui.tabWidget->currentIndex();
        if (tab != TabView::LinkPage && tab != TabView::AddressPage)
            ui.tabWidget->setCurrentIndex(TabView::AddressPage);
    }
    ui.addressLine->DeviceChanged(value);
    // Sent last, so that receivers find the selected device, the combos and the tabs already
    // changed.
    emit DeviceChosen(value, chosen);
}

// The base panel page also needs panels to be available in the current mode, and a security
// console has no directions, automatic panels or rules even with a device chosen.
void AddressTab::SetDeviceTabs(bool chosen)
{
    const bool securityConsole = view.ConnectedType() == deviceConfiguration::SecurityConsole;
    for (int tab : {TabView::LoopsPage, TabView::ZonesPage, TabView::RelaysPage, TabView::NetworkPage,
                    TabView::ExtendedPage})
        ui.tabWidget->setTabEnabled(tab, chosen);
    ui.tabWidget->setTabEnabled(TabView::PiuBasePage, chosen && view.PanelsAvailable(view.Mode()));
    for (int tab : {TabView::DirectionsPage, TabView::PiuAutPage, TabView::RulesPage})
        ui.tabWidget->setTabEnabled(tab, chosen && !securityConsole);
}

QList<QComboBox*> AddressTab::DeviceCombos() const
{
    return {ui.zoneDevCmBx, ui.areaDevCmBx, ui.relayDevCmBx, ui.dirDevCmBx, ui.netDevCmBx, ui.expDevCmBx};
}

// The key and address lines stay silent while the lists change under them; DevicesListed is still
// sent, as this object is not blocked.
void AddressTab::DeviceMaskChanged(const QBitArray& mask)
{
    const QSignalBlocker keys(ui.keyLine);
    const QSignalBlocker addresses(ui.addressLine);
    FillDeviceLists(mask);
}

void AddressTab::PiuMaskChanged(const QBitArray& mask)
{
    FillPiuLists(mask);
}

void AddressTab::FillLists(QBitArray devices, QBitArray panels)
{
    FillDeviceLists(devices);
    FillPiuLists(panels);
}

void AddressTab::ClearLists()
{
    // Clearing the stored masks first leaves nothing to compare: the Fill methods find no slot
    // that was set before, so neither ForgetDevice nor ClearPiu runs.
    deviceMask.fill(false);
    piuMask.fill(false);
    FillLists(deviceMask, piuMask);
}

void AddressTab::ForgetDevice(int slot)
{
    // In place: pages bound to the slot keep valid pointers until they are bound again.
    view.Configuration().ResetDevice(quint16(slot));
    view.Configuration().ForgetDevice(quint16(slot));
    // Keys go with the device just for the types that hold them per device; for other types they
    // stay.
    if (KeysTab::KeysPerDevice(view.ConnectedType()))
        view.Configuration().DeleteDeviceKeys(quint16(slot));
}

void AddressTab::FillDeviceLists(QBitArray mask)
{
    const QList<QComboBox*> combos = DeviceCombos();
    // Setting a combo's text must not come back as a device choice.
    const std::vector<QSignalBlocker> blockers(combos.begin(), combos.end());
    const QBitArray old = deviceMask;

    for (int i = 0; i < old.size(); ++i) {
        // With slots 0, 1 and 4 stored and 0 and 4 arriving, slot 1 is forgotten. Slots present in
        // both masks keep their settings.
        if (old.testBit(i) && !IsSet(mask, i))
            ForgetDevice(i);
    }
    for (QComboBox* box : combos)
        ListItems::Show(box, {ListItems::noDevices, ListItems::notChosen}, ListItems::devicePrefix, mask);

    deviceMask = mask;
    // Refilling may move the current entry, so the selected device is looked up again by its text.
    // If it has left the list, findText gives -1 and the combo stays as Show left it.
    const QString shown = ListItems::Item(ListItems::devicePrefix, view.SelectedDevice());
    for (QComboBox* box : combos) {
        const int item = box->findText(shown);
        if (item >= 0)
            box->setCurrentIndex(item);
    }
    emit DevicesListed(deviceMask);
}

void AddressTab::FillPiuLists(QBitArray mask)
{
    const QBitArray old = piuMask;
    for (const PanelList* list : {&basePanels, &autPanels}) {
        QComboBox* box = list == &basePanels ? ui.piuBaseCmBx : ui.piuAutCmBx;
        const QSignalBlocker blocker(box);
        // testBit needs an index inside the array, so the old end is cut to the old size. The new
        // end needs no such cut, because Slots reads missing bits as clear.
        const int end = list->endSlot < 0 ? old.size() : qMin(list->endSlot, old.size());
        const int newEnd = list->endSlot < 0 ? mask.size() : list->endSlot;
        for (int slot = list->firstSlot; slot < end; ++slot) {
            if (old.testBit(slot) && !IsSet(mask, slot))
                view.Configuration().ClearPiu(quint16(slot));
        }
        ListItems::Show(box, {noPanelsItem, noPanelChosenItem}, list->prefix, Slots(mask, list->firstSlot, newEnd));
    }
    piuMask = mask;
}

// Only a console has devices to choose: the pickers of every tab and the address page show then.
void AddressTab::Enter(int mode)
{
    const bool console = deviceConfiguration::IsConsole(view.ConnectedType());
    for (QWidget* picker : std::initializer_list<QWidget*>{
             ui.zoneDevLabel, ui.areaDevLabel, ui.relayDevLabel, ui.dirDevLabel, ui.netDevLabel, ui.expDevLabel,
             ui.zoneDevCmBx, ui.areaDevCmBx, ui.relayDevCmBx, ui.dirDevCmBx, ui.netDevCmBx, ui.expDevCmBx,
             ui.expandedGpBx})
        picker->setVisible(console);
    // A single panel has no device to pick, so the selected device is left untouched here.
    if (!console)
        return;
    ui.addressLine->SetConfiguration(&view.Configuration(), view.ConnectedType(), view.PanelsAvailable(mode));
    view.SetSelectedDevice(0);
}

// The pickers start on their first entry, so that choosing a device once the pages are wired is a change.
void AddressTab::List()
{
    FillLists(view.Configuration().GetDeviceMask(), view.Configuration().GetPiuMask());
    ui.zoneDevCmBx->setCurrentIndex(0);
}

void AddressTab::ChooseFirst()
{
    // Entry 0 is the placeholder, so more than one entry means that a device is listed. The
    // combo's signal then starts the choice, which is why it is not blocked.
    if (ui.zoneDevCmBx->count() > 1)
        ui.zoneDevCmBx->setCurrentIndex(1);
}
