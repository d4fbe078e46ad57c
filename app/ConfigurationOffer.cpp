/*
 * Remembers a DeviceOffer for each device, keyed by its pointer, and compares it with the device's
 * present state after an edit. Take must run again when the configuration's devices are replaced.
 */
#include "app/ConfigurationOffer.h"

#include "model/systemConfiguration.h"

void ConfigurationOffer::Take(const systemConfiguration &configuration)
{
    offers.clear();
    offers.insert(configuration.GetMainConfiguration(), DeviceOffer(*configuration.GetMainConfiguration()));
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        offers.insert(configuration.GetDevice(slot), DeviceOffer(*configuration.GetDevice(slot)));
}

ConfigurationOffer::Carried ConfigurationOffer::Carry(systemConfiguration &configuration, deviceConfiguration *dev)
{
    if (!dev)
        return {};
    Carried carried;
    // For an unknown device this is a default offer, so the comparisons below depend on known
    // first.
    const DeviceOffer before = offers.value(dev);
    const bool known = offers.contains(dev);
    if (known)
        carried.ended = configuration.CarryEdit(dev, before);
    const DeviceOffer now(*dev);
    carried.zonesChanged = !known || !now.SameZones(before);
    offers.insert(dev, now);
    return carried;
}
