/*
 * Each setter decodes one item of a device's answer into its own field, and Text turns the stored
 * type, version and build into one line. The version is formatted by the type held at that moment,
 * so both should come from the same device.
 */
#include "model/DeviceInfo.h"

#include "model/ByteReader.h"
#include "model/DeviceInfoText.h"
#include "model/systemConfiguration.h"

void DeviceInfo::SetType(const QByteArray &data) { type = ByteReader(data).U16(); }

void DeviceInfo::SetVersion(const QByteArray &data) { version = ByteReader(data).U16(); }

void DeviceInfo::SetBuild(const QByteArray &data) { build = ByteReader(data).U32(); }

void DeviceInfo::SetId(const QByteArray &data) { id = ByteReader(data).Bytes(systemConfiguration::idBytes); }

void DeviceInfo::ForgetTypeAndVersion()
{
    type = 0;
    version = 0;
}

QString DeviceInfo::Text() const
{
    const QString typeText = DeviceInfoText::TypeText(type);
    QString text = typeText.isEmpty() ? QStringLiteral("Тип: ошибка. ") : typeText;
    const QString number = DeviceInfoText::VersionNumber(type, version);
    text += number.isEmpty() ? QStringLiteral("Версия: ошибка. ") : QStringLiteral("Версия: ") + number + QStringLiteral(". ");
    // Zero stands for a build not yet told; other values are shown in hexadecimal.
    if (build != 0)
        text += QStringLiteral("Build: ") + QString::number(build, 16);
    return text;
}
