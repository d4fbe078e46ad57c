#pragma once

#include "model/DeviceOffer.h"

#include <QHash>

class deviceConfiguration;
class systemConfiguration;

// What each device of the working configuration offered when the configuration was bound or the
// device last edited: the base against which an edit's consequences are carried, whichever device
// the pages show.
class ConfigurationOffer
{
public:
    struct Carried
    {
        // Bit z for zone index z.
        quint32 ended = 0;
        // Whether dev's loops, zones or sensors hold otherwise than before the edit.
        bool zonesChanged = false;
    };

    void Take(const systemConfiguration &configuration);
    // What the edit took from dev leaves every record that named it; dev's offer is then taken anew.
    // A device with no known base is only taken.
    Carried Carry(systemConfiguration &configuration, deviceConfiguration *dev);

private:
    QHash<const deviceConfiguration *, DeviceOffer> offers;
};
