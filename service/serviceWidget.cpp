#include "service/serviceWidget.h"

serviceWidget::serviceWidget(QWidget* parent)
    : QWidget(parent)
{
}

void serviceWidget::Reset()
{
}

void serviceWidget::SetAddress(ushort)
{
}

void serviceWidget::SetDeviceType(int)
{
}

void serviceWidget::SetDeviceDateTime(DeviceTime)
{
}

void serviceWidget::SetServiceWord(quint16)
{
}

void serviceWidget::SetDeviceIdentity(const serviceSettings::IdentityStruct&)
{
}

void serviceWidget::SetVersionInfo(const serviceSettings::VersionStruct&)
{
}

void serviceWidget::SetStateTableEnabled(bool)
{
}

void serviceWidget::ServiceChanged(const serviceSettings&)
{
}

void serviceWidget::ShowDeviceState(const deviceState&)
{
}

void serviceWidget::RequestAnswer(const Host&)
{
}

void serviceWidget::EndRequest()
{
}

QDateTime serviceWidget::CurrentDeviceDateTime() const
{
    return deviceClock;
}

serviceSettings serviceWidget::GetServiceSettings() const
{
    return record;
}

QByteArray serviceWidget::GetMac() const
{
    return record.GetMacTmp();
}

quint32 serviceWidget::GetFirmwareNumber() const
{
    return record.GetTmpFirmNum();
}

DeviceTime serviceWidget::GetFirmwareDate() const
{
    return record.GetTmpTimeDate();
}

FirmwareImage serviceWidget::GetFirmwareImage() const
{
    return firmwareImage;
}

void serviceWidget::ModuleInfoUpdate(QByteArray)
{
}

void serviceWidget::MacFocussed(bool)
{
}

void serviceWidget::FirmwareNumFocussed(bool)
{
}
