#include "app/ConfigurationOffer.h"

#include "model/systemConfiguration.h"

void ConfigurationOffer::Take(const systemConfiguration &configuration)
{
    offers.clear();
    offers.insert(configuration.GetMainConfiguration(), DeviceOffer(*configuration.GetMainConfiguration()));
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        offers.insert(configuration.GetDevice(slot), DeviceOffer(*configuration.GetDevice(slot)));
}

quint32 ConfigurationOffer::Carry(systemConfiguration &configuration, deviceConfiguration *dev)
{
    if (!dev)
        return 0;
    const auto known = offers.constFind(dev);
    const quint32 ended = known != offers.constEnd() ? configuration.CarryEdit(dev, *known) : 0;
    offers.insert(dev, DeviceOffer(*dev));
    return ended;
}
