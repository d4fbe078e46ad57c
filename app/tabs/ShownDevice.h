#pragma once

#include <QtGlobal>

class deviceConfiguration;
class systemConfiguration;

// Which device the pages edit: a panel's own configuration, or on a console the subordinate device
// in the slot the pickers chose, and the firmware the pages take it to run.
class ShownDevice
{
public:
    // None for a type the window does not know and for a console with no slot chosen.
    static deviceConfiguration* Of(systemConfiguration& configuration, int type, int slot);
    // The slot a binding starts from: a K70 panel left without a choice shows its own configuration.
    static int StartSlot(int type, int slot);
    // The shown panel's bus address, or the call to all devices for slot devices above the bus.
    static quint16 BusAddress(int slot);
    // The firmware version the pages offer their settings for: the one the device reported, or
    // offline, where no device reports one, the version assumed for the type.
    static quint16 Version(int type, int mode, quint16 reported);
};
