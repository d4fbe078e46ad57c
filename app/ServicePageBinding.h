#pragma once

#include "model/deviceConfiguration.h"

class serviceWidget;
class systemConfiguration;

// The service page shows the service data of the connected device: a panel's own, or on a
// console the first subordinate slot's, where the console keeps its own. Its device time came in
// an answer that arrived at timeArrivedMs on the page's clock.
class ServicePageBinding
{
public:
    static void Bind(serviceWidget& page, systemConfiguration& configuration, deviceConfiguration::Type type,
                     qint64 timeArrivedMs);
};
