#pragma once

#include "model/DeviceOffer.h"

class deviceConfiguration;
class systemConfiguration;

// What the device the pages edit offered when it was bound or last edited: the base against which
// an edit's consequences are carried through the configuration.
class ShownOffer
{
public:
    void Take(const deviceConfiguration *dev);
    // What the edit took from dev leaves every record that named it; dev's offer is then taken anew.
    // A device not taken before has no known base: it is only taken.
    void Carry(systemConfiguration &configuration, deviceConfiguration *dev);

private:
    const deviceConfiguration *device = nullptr;
    DeviceOffer offer;
};
