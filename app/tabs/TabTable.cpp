/*
 * Opens and closes the window's tabs in two passes: first by the device type, from a table of tab
 * groups, then by the work mode for the link, service, journal and monitoring tabs. The result
 * lives in the tab widget alone, where a tab that neither pass touches stays as it was.
 * ShowFirstOpen reads that result, so it belongs after Open.
 */
#include "app/tabs/TabTable.h"

#include "app/tabs/TabView.h"
#include "model/deviceConfiguration.h"

#include <QTabWidget>

namespace {

struct TabRow
{
    deviceConfiguration::Type type;
    bool address;
    bool loopsZonesRelays;
    bool directions;
    bool keys;
    bool panelsAndRules;
    bool networkAndExtended;
};

// Columns follow the order of TabRow's fields, and the tabs of one group open together. A security
// panel, for example, opens loops, zones and relays but not directions.
const TabRow tabTable[] = {
    {deviceConfiguration::FirePanel, false, true, true, true, false, true},
    {deviceConfiguration::CombinedPanel, false, true, true, true, false, true},
    {deviceConfiguration::SecurityPanel, false, true, false, true, false, true},
    {deviceConfiguration::K35Panel, false, true, false, true, false, true},
    {deviceConfiguration::FireConsole, true, false, false, true, false, false},
    {deviceConfiguration::SecurityConsole, true, false, false, true, false, false},
    {deviceConfiguration::CombinedConsole, true, true, true, true, false, false},
    {deviceConfiguration::PanelBootloader, false, false, false, false, false, false},
    {deviceConfiguration::ConsoleBootloader, false, false, false, false, false, false},
};

void OpenByType(QTabWidget& tabs, int type)
{
    if (type == deviceConfiguration::UnknownType) {
        // The mode always decides the link page: turned off and on again here, all of its hundreds
        // of rows would be told twice.
        for (int i = 0; i < TabView::PageCount; ++i) {
            if (i != TabView::LinkPage)
                tabs.setTabEnabled(i, false);
        }
    }
    for (const TabRow& row : tabTable) {
        if (row.type != type)
            continue;
        tabs.setTabEnabled(TabView::AddressPage, row.address);
        for (int tab : {TabView::LoopsPage, TabView::ZonesPage, TabView::RelaysPage})
            tabs.setTabEnabled(tab, row.loopsZonesRelays);
        tabs.setTabEnabled(TabView::DirectionsPage, row.directions);
        tabs.setTabEnabled(TabView::KeysPage, row.keys);
        for (int tab : {TabView::PiuBasePage, TabView::PiuAutPage, TabView::RulesPage})
            tabs.setTabEnabled(tab, row.panelsAndRules);
        for (int tab : {TabView::NetworkPage, TabView::ExtendedPage})
            tabs.setTabEnabled(tab, row.networkAndExtended);
    }
}

void OpenByMode(QTabWidget& tabs, int type, int mode)
{
    if (mode == TabView::ModeOffline) {
        tabs.setTabEnabled(TabView::LinkPage, false);
        tabs.setTabEnabled(TabView::ServicePage, false);
        tabs.setTabEnabled(TabView::JournalPage, true);
        tabs.setTabEnabled(TabView::MonitoringPage, false);
    } else if (mode == TabView::ModeConnected) {
        tabs.setTabEnabled(TabView::LinkPage, true);
        tabs.setTabEnabled(TabView::ServicePage, true);
        tabs.setTabEnabled(TabView::JournalPage, !deviceConfiguration::IsBootloader(type));
        tabs.setTabEnabled(TabView::MonitoringPage, !deviceConfiguration::IsBootloader(type));
    } else {
        // Here the link tab alone is touched: service, journal and monitoring stay as the type
        // pass left them, which is closed for an unknown type.
        tabs.setTabEnabled(TabView::LinkPage, true);
    }
}

}

void TabTable::Open(QTabWidget& tabs, int type, int mode)
{
    // For an unknown type this pass closes all pages but the link page, so run second it would
    // undo the mode's choice for service, journal and monitoring.
    OpenByType(tabs, type);
    OpenByMode(tabs, type, mode);
}

// Pages are tried in the order of the Tab enum; with none open, the current tab stays.
void TabTable::ShowFirstOpen(QTabWidget& tabs)
{
    for (int i = 0; i < TabView::PageCount; ++i) {
        if (tabs.isTabEnabled(i)) {
            tabs.setCurrentIndex(i);
            break;
        }
    }
}
