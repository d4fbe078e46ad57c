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
    void Take(const systemConfiguration &configuration);
    // What the edit took from dev leaves every record that named it; dev's offer is then taken anew.
    // A device with no known base is only taken. Returns the zones the edit ended.
    quint32 Carry(systemConfiguration &configuration, deviceConfiguration *dev);

private:
    QHash<const deviceConfiguration *, DeviceOffer> offers;
};
