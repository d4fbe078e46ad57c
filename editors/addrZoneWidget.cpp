#include "editors/addrZoneWidget.h"

addrZoneWidget::addrZoneWidget(QWidget* parent)
    : QWidget(parent)
{
}

void addrZoneWidget::SetSettings(addrZoneSettings*, int)
{
}

void addrZoneWidget::SetControlsVisible(bool)
{
}

void addrZoneWidget::Reset()
{
}

void addrZoneWidget::LostFocus()
{
}

void addrZoneWidget::ConnectLostStateChanged(bool)
{
}

void addrZoneWidget::AnswerConfModeChanged(bool)
{
}

void addrZoneWidget::AnswerConfDataRecieved(bool, uint8_t, ushort, ushort, addrZoneSettings::AddrSensorType)
{
}

void addrZoneWidget::AnswerAddressUpdated()
{
}
