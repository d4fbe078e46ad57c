/*
 * Fills the extended settings page from one device's configuration, with the firmware version and
 * build read from the status line or, offline, set to fixed values.
 */
#include "app/MainWindow.h"

#include "app/statusLineWidget.h"
#include "editors/expandedLineWidget.h"
#include "ui_MainWindow.h"

namespace {

// What a configuration made without a device is taken to run.
constexpr ushort offlineVersion = 202;
constexpr uint offlineBuild = 87101730;

}

void MainWindow::FillExtendedPage(deviceConfiguration& dev)
{
    ushort version = offlineVersion;
    uint build = offlineBuild;
    // Offline, both constants stay and the status line is not asked.
    if (workMode != ModeOffline) {
        version = ui->statusLine->GetFirmwareVersion(connectedAddress);
        build = ui->statusLine->GetBuild(connectedAddress);
    }
    ui->expandedLine->SetConfiguration(dev.GetNetwork(), dev.GetExpanded(), dev.GetSms(), connectedType, version,
                                       build);
}
