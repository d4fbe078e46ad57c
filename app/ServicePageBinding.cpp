/*
 * Fills the service page in one pass from the service settings of a single device record, which
 * the device type selects.
 */
#include "app/ServicePageBinding.h"

#include "model/serviceSettings.h"
#include "model/systemConfiguration.h"
#include "service/serviceWidget.h"

void ServicePageBinding::Bind(serviceWidget& page, systemConfiguration& configuration, deviceConfiguration::Type type,
                              qint64 timeArrivedMs)
{
    // The selected record and its service settings must exist before the call, since both are
    // dereferenced here.
    const deviceConfiguration& device =
        deviceConfiguration::IsConsole(type) ? *configuration.GetDevice(0) : *configuration.GetMainConfiguration();
    const serviceSettings* service = device.GetServiceSettings();
    page.SetDeviceType(type);
    page.SetDeviceDateTime(service->GetDevTimeDate(), timeArrivedMs);
    page.SetServiceWord(service->GetServiceWord());
    page.SetDeviceIdentity(service->GetIdentity());
    page.SetVersionInfo(service->GetVersion());
}
