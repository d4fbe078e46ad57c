/*
 * Works out which configuration the pages edit, the slot a binding starts from, the bus address
 * and the firmware version, from the values passed in alone; it keeps no state.
 */
#include "app/tabs/ShownDevice.h"

#include "app/tabs/TabView.h"
#include "model/systemConfiguration.h"
#include "protocol/DevicePresence.h"

namespace {

struct OfflineVersion
{
    deviceConfiguration::Type type;
    quint16 version;
};

const OfflineVersion offlineVersions[] = {
    {deviceConfiguration::FirePanel, 206},     {deviceConfiguration::FireConsole, 206},
    {deviceConfiguration::SecurityPanel, 202}, {deviceConfiguration::SecurityConsole, 202},
    {deviceConfiguration::K35Panel, 100},
};
constexpr quint16 defaultOfflineVersion = 200;

}

deviceConfiguration* ShownDevice::Of(systemConfiguration& configuration, int type, int slot)
{
    switch (type) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::K35Panel:
    case deviceConfiguration::PanelBootloader:
    case deviceConfiguration::ConsoleBootloader:
        return configuration.GetMainConfiguration();
    case deviceConfiguration::FireConsole:
    case deviceConfiguration::SecurityConsole:
    case deviceConfiguration::CombinedConsole:
        // The sign is tested before the cast, which would turn -1 into 65535.
        return slot < 0 ? nullptr : configuration.GetDevice(quint16(slot));
    default:
        return nullptr;
    }
}

// Relies on the order of the enum: only types after UnknownType and up to CombinedPanel turn slot
// -1 into 0.
int ShownDevice::StartSlot(int type, int slot)
{
    const bool k70Panel = type > deviceConfiguration::UnknownType && type <= deviceConfiguration::CombinedPanel;
    return k70Panel && slot == -1 ? 0 : slot;
}

quint16 ShownDevice::BusAddress(int slot)
{
    return slot > DevicePresence::lastBusAddress ? DevicePresence::allIdDevices : quint16(slot);
}

// Modes other than offline take the reported version, ModeNone included. Offline, a fire panel
// gets 206 from its row, while a combined panel has no row and gets 200.
quint16 ShownDevice::Version(int type, int mode, quint16 reported)
{
    if (mode != TabView::ModeOffline)
        return reported;
    for (const OfflineVersion& fixed : offlineVersions) {
        if (fixed.type == type)
            return fixed.version;
    }
    return defaultOfflineVersion;
}
