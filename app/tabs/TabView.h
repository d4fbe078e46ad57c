#pragma once

#include "app/statusLineWidget.h"
#include "model/deviceConfiguration.h"

#include <QtGlobal>

class systemConfiguration;

// What the tabs share of the window and nothing more: where it stands and the configuration it works
// on. The window alone changes these; a tab reads them when it acts, never keeps a copy.
class TabView
{
public:
    // What the window works on: nothing, a configuration without a device, or a connected device.
    enum WorkMode { ModeNone = 0, ModeOffline = 1, ModeConnected = 2 };

    // The pages of the window's tab widget, in the order they stand.
    enum Tab {
        LinkPage,
        AddressPage,
        LoopsPage,
        ZonesPage,
        RelaysPage,
        DirectionsPage,
        KeysPage,
        PiuBasePage,
        PiuAutPage,
        RulesPage,
        NetworkPage,
        ExtendedPage,
        ServicePage,
        JournalPage,
        MonitoringPage,
        PageCount
    };

    virtual int Mode() const = 0;
    virtual deviceConfiguration::Type ConnectedType() const = 0;
    virtual quint16 ConnectedAddress() const = 0;
    // The console slot the device pickers show, 0 on a panel.
    virtual int SelectedDevice() const = 0;
    virtual systemConfiguration& Configuration() = 0;
    // The device the pages edit; none while the window works on nothing.
    virtual deviceConfiguration* CurrentConfiguration() = 0;
    virtual statusLineWidget::RequestType PendingRequest() const = 0;
    // The device pickers chose another console slot, -1 for none.
    virtual void SetSelectedDevice(int slot) = 0;
    // Whether a console's indication panels are offered in the given work mode.
    virtual bool PanelsAvailable(int mode) const = 0;
    // Whether the pages are wired to the bound configuration; buttons wired from the start act only then.
    virtual bool UiConnected() const = 0;
    // An edit of the shown device's loops, zones, relays or address loop is complete: what it took away
    // leaves every record that named it, and the pages show the result.
    virtual void CarryEdit() = 0;

protected:
    ~TabView() = default;
};
