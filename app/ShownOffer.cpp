/*
 * Keeps one device's offer as a snapshot; Carry passes the old one on before Take overwrites it.
 */
#include "app/ShownOffer.h"

#include "model/systemConfiguration.h"

void ShownOffer::Take(const deviceConfiguration *dev)
{
    device = dev;
    offer = dev ? DeviceOffer(*dev) : DeviceOffer();
}

void ShownOffer::Carry(systemConfiguration &configuration, deviceConfiguration *dev)
{
    if (dev && dev == device)
        configuration.CarryEdit(dev, offer);
    Take(dev);
}
