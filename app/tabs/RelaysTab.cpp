/*
 * Fills the relay and function combos for the connected device type, shows the chosen relay in the
 * editor line, and stores a newly chosen function in the configuration. The combos deal in display
 * names, so filling them also builds the maps that lead from a name back to a relay index or
 * function code, and from a code to its name. Every later lookup rests on those maps, so the lists
 * must be filled for the current type before a relay is shown or changed.
 */
#include "app/tabs/RelaysTab.h"

#include "app/tabs/TabView.h"
#include "model/BoardLoops.h"
#include "model/RelayFunctions.h"
#include "ui_MainWindow.h"

namespace {

// The relay outputs in index order: five on the board, named after the device, then the modules'.
struct RelayName
{
    // Each row sets exactly one of the two names; a null fixed name means the device prefix goes
    // in front of the other.
    const char* prefixed;
    const char* fixed;
};

// A row's position is the relay index handed to GetRelay, so reordering rows would make names
// point at other relays.
const RelayName relayNames[deviceConfiguration::relayCount] = {
    {". Реле 1", nullptr},        {". Реле 2", nullptr},        {". Реле 3", nullptr},
    {". Реле 4 (О.К.)", nullptr}, {". Реле 5 (О.К.)", nullptr}, {nullptr, "ЛТ-К70/3. Реле 1"},
    {nullptr, "ЛТ-К70/3. Реле 2"}, {nullptr, "ЛТ-К70/3. Реле 3"}, {nullptr, "ЗВ-K70/8(16). Реле 1"},
    {nullptr, "ЗВ-K70/8(16). Реле 2"},
};

struct RelayFunction
{
    int code;
    const char* name;
    bool fireList;
    bool securityList;
};

// The codes have a gap at 7 and each device type lists only some of them, so a combo position is
// no function code: for a security panel, position 2 is code 5.
const RelayFunction relayFunctions[] = {
    {0, "Отключено", true, true},          {1, "Реле пожар", true, false},
    {2, "Реле управления", true, false},   {3, "Табло автоматика", true, false},
    {4, "Реле неисправность", true, true}, {5, "Выход СЗУ", false, true},
    {6, "Реле СКД", false, true},          {8, "Реле сброс", true, false},
    {9, "Реле внимание", true, false},     {10, "Реле оповещение", true, false},
    {11, "Выход СЗУ-Световой", false, true}, {12, "Реле СЗУ", true, false},
    {13, "Выход СЗУ-Зоны", false, true},
};

// CombinedPanel is in neither list, which is why RelayPrefix names it separately.
bool FireList(int type)
{
    return type == deviceConfiguration::FirePanel || type == deviceConfiguration::FireConsole
           || type == deviceConfiguration::CombinedConsole;
}

bool SecurityList(int type)
{
    return type == deviceConfiguration::SecurityPanel || type == deviceConfiguration::SecurityConsole
           || type == deviceConfiguration::K35Panel || type == deviceConfiguration::PanelBootloader
           || type == deviceConfiguration::ConsoleBootloader;
}

QString RelayPrefix(int type)
{
    if (FireList(type) || type == deviceConfiguration::CombinedPanel)
        return "ППКПиУ";
    if (SecurityList(type))
        return "ППКО";
    return QString();
}

}

RelaysTab::RelaysTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent)
{
}

void RelaysTab::FillRelayFunctions(bool withNumbers, bool withTypes)
{
    // Rebuilding the lists is no choice of the user's: a live function combo would store its first
    // entry, "Отключено", as the shown relay's function.
    const QSignalBlocker numbers(ui.relayNumCmBx);
    const QSignalBlocker functions(ui.relayTypeCmBx);
    const deviceConfiguration::Type type = view.ConnectedType();
    if (withNumbers) {
        // The names carry the type's prefix, so entries kept from another type would still resolve
        // to an index.
        relayIndexByName.clear();
        ui.relayNumCmBx->clear();
        const QString prefix = RelayPrefix(type);
        const int listed = type == deviceConfiguration::K35Panel ? deviceConfiguration::k35RelayCount
                                                                 : deviceConfiguration::relayCount;
        for (int i = 0; i < listed; ++i) {
            const RelayName& row = relayNames[i];
            // For a fire panel, index 0 becomes "ППКПиУ. Реле 1", while index 5 keeps its module
            // name on every type that lists it.
            const QString name = row.fixed ? QString(row.fixed) : prefix + row.prefixed;
            relayIndexByName.insert(name, quint16(i));
            ui.relayNumCmBx->addItem(name);
        }
    }
    if (withTypes) {
        relayFunctionByName.clear();
        relayFunctionText.clear();
        ui.relayTypeCmBx->clear();
        const bool fire = FireList(type);
        const bool security = SecurityList(type);
        for (const RelayFunction& function : relayFunctions) {
            if ((fire && function.fireList) || (security && function.securityList)) {
                relayFunctionByName.insert(function.name, function.code);
                relayFunctionText.insert(function.code, function.name);
                ui.relayTypeCmBx->addItem(function.name);
            }
        }
    }
}

// Outside offline mode the feature depends on version and type: at 208 only a fire console has it,
// from 209 on a fire panel has it too.
void RelaysTab::ShowRelayFeature(deviceConfiguration& dev, int mode, quint16 version)
{
    constexpr quint16 relayModeVersion = 208;
    const deviceConfiguration::Type type = view.ConnectedType();
    const bool relayFeature = mode == TabView::ModeOffline
                              || (version > relayModeVersion
                                  && (type == deviceConfiguration::FirePanel
                                      || type == deviceConfiguration::FireConsole))
                              || (version == relayModeVersion && type == deviceConfiguration::FireConsole);
    // An empty combo reports -1, which is raised to relay 0; otherwise the position equals the
    // relay index, because entries are added in table order.
    const int relay = qMax(0, ui.relayNumCmBx->currentIndex());
    ui.relayLine->SetSettings(dev.GetZones(), dev.GetAreas(), dev.GetRelay(quint16(relay)), dev.GetAddrZones(), type,
                              relayFeature);
}

quint16 RelaysTab::ChosenRelay() const
{
    // A name missing from the map, such as the empty text of an unfilled combo, falls back to
    // relay 0.
    return relayIndexByName.value(ui.relayNumCmBx->currentText(), 0);
}

// Blocks no signals itself, so callers go through ShowRelayQuietly to keep the function combo from
// reporting an edit.
void RelaysTab::ShowRelay(deviceConfiguration& dev, quint16 i)
{
    ui.relayLine->SetSettings(dev.GetZones(), dev.GetAreas(), dev.GetRelay(i), dev.GetAddrZones(), view.ConnectedType());
    ShowRelayFunction(dev.GetRelayType(i));
}

void RelaysTab::ShowRelayQuietly(deviceConfiguration& dev, quint16 i)
{
    // RelayTypeChanged is the combo's only receiver: showing the relay's function is no edit.
    const QSignalBlocker blocker(ui.relayTypeCmBx);
    ShowRelay(dev, i);
}

// On a fire panel, code 5 has no text in the map; the search for an empty name finds nothing and
// returns -1, which clears the selection.
void RelaysTab::ShowRelayFunction(int code)
{
    // A code the device type does not list shows no function rather than the previous relay's.
    ui.relayTypeCmBx->setCurrentIndex(ui.relayTypeCmBx->findText(relayFunctionText.value(code)));
}

void RelaysTab::ShowChosenRelay(deviceConfiguration& dev)
{
    ShowRelayQuietly(dev, ChosenRelay());
}

void RelaysTab::CurrentRelayChanged(const QString& str)
{
    if (deviceConfiguration* dev = view.CurrentConfiguration())
        ShowRelayQuietly(*dev, relayIndexByName.value(str, 0));
}

void RelaysTab::RelayFill(deviceConfiguration& device)
{
    ShowRelayQuietly(device, ChosenRelay());
}

void RelaysTab::RelayTypeChanged(const QString& str)
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    // An empty name is the combo showing no function: the stored code stays.
    if (!dev || str.isEmpty())
        return;
    // The map holds only the functions listed for the current type; a name outside it counts as
    // code 0, "Отключено".
    const int code = relayFunctionByName.value(str, 0);
    const deviceConfiguration::Type type = view.ConnectedType();
    const quint32 usable = RelayFunctions::Usable(code, *dev->GetZones(), *dev->GetAreas(), *dev->GetAddrZones(),
                                                  BoardLoops::Offered(*dev, type));
    // The relay changed is the one the number combo names now, and CarryEdit follows only once the
    // model holds the new function.
    RelayFunctions::Change(dev->GetRelay(ChosenRelay()), code, usable, SecurityList(type));
    view.CarryEdit();
}

void RelaysTab::ShowType(deviceConfiguration* dev, int, quint16)
{
    // Only the lists are rebuilt here; the editor line keeps its relay until one of the show
    // methods runs.
    if (dev)
        FillRelayFunctions(true, true);
}

void RelaysTab::FollowChoice(deviceConfiguration* dev, const QString&, bool)
{
    if (dev)
        ShowChosenRelay(*dev);
}
