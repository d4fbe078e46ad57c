/*
 * Passes the shown device's network, expanded and SMS settings to the expandedLine editor,
 * together with the firmware version and build they are to be shown for.
 */
#include "app/tabs/ExtendedTab.h"

#include "app/tabs/TabView.h"
#include "editors/expandedLineWidget.h"
#include "ui_MainWindow.h"

namespace {

// What a configuration made without a device is taken to run.
constexpr ushort offlineVersion = 202;
constexpr uint offlineBuild = 87101730;

}

void ExtendedTab::FollowChoice(deviceConfiguration* dev, const QString&, bool)
{
    if (dev)
        FillExtendedPage(*dev);
}

void ExtendedTab::FillExtendedPage(deviceConfiguration& dev)
{
    ushort version = offlineVersion;
    uint build = offlineBuild;
    // The constants serve offline mode only; in every other mode both numbers come from the status
    // line, for the connected address rather than for dev.
    if (view.Mode() != TabView::ModeOffline) {
        version = ui.statusLine->GetFirmwareVersion(view.ConnectedAddress());
        build = ui.statusLine->GetBuild(view.ConnectedAddress());
    }
    ui.expandedLine->SetConfiguration(dev.GetNetwork(), dev.GetExpanded(), dev.GetSms(), view.ConnectedType(),
                                      version, build);
}
