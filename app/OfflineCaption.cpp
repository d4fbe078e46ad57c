/*
 * Builds the status text for work without a device by looking the type up in a fixed table and
 * putting its name in quotes.
 */
#include "app/OfflineCaption.h"

#include "model/deviceConfiguration.h"

namespace {

struct TypeName
{
    deviceConfiguration::Type type;
    const char* name;
};

const TypeName typeNames[] = {
    {deviceConfiguration::FirePanel, "ППКПиУ"},
    {deviceConfiguration::SecurityPanel, "ППКО"},
    {deviceConfiguration::CombinedPanel, "ППК Комбинированный"},
    {deviceConfiguration::FireConsole, "ВПУ-К70/700"},
    {deviceConfiguration::SecurityConsole, "ВПУ-К70/700 (О)"},
    {deviceConfiguration::CombinedConsole, "ВПУ-К70/700 (К)"},
    {deviceConfiguration::K35Panel, "ППКО К35"},
};

}

// FirePanel, for example, gives the name "ППКПиУ" with a full stop after the closing quote.
QString OfflineCaption::Text(int type)
{
    for (const TypeName& row : typeNames) {
        if (row.type != type)
            continue;
        const QString caption = QString("Оффлайн режим: \"%1\"").arg(row.name);
        // The K35 caption has always gone without the full stop.
        return type == deviceConfiguration::K35Panel ? caption : caption + ".";
    }
    // A type without a row in the table ends here.
    return "Оффлайн режим: ошибка типа устройства.";
}
