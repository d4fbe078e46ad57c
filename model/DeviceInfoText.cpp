/*
 * Turns type and version numbers into display text, returning an empty string for values out of
 * range so that callers can put in their own wording.
 */
#include "model/DeviceInfoText.h"

#include "model/deviceConfiguration.h"

QString DeviceInfoText::TypeText(int type)
{
    if (type < 0 || type >= deviceConfiguration::typeCount)
        return QString();
    const QString caption = type == deviceConfiguration::UnknownType ? QStringLiteral("Неопределен")
                                                                      : deviceConfiguration::TypeCaption(type);
    return QStringLiteral("Тип: ") + caption + QStringLiteral(". ");
}

QString DeviceInfoText::VersionNumber(int type, int version)
{
    if (version < firstVersion)
        return QString();
    const int minor = version % versionDivisor;
    // Only minors below 10 differ between the two forms: 210 reads "2.10" in both.
    const QString minorText = type == deviceConfiguration::K35Panel ? QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'))
                                                                     : QString::number(minor);
    return QString::number(version / versionDivisor) + QLatin1Char('.') + minorText;
}
