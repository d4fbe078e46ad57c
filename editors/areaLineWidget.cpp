#include "editors/areaLineWidget.h"

areaLineWidget::areaLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void areaLineWidget::SetLoopLine(QVector<ZoneSettings>*, AreaSettings*, const QString&, quint16, const QString&,
                                 quint16)
{
    lineType = LoopLine;
}

void areaLineWidget::SetSensorLine(addrZoneSettings*, const QString&, quint16, const QString&, quint16)
{
    lineType = SensorLine;
}

void areaLineWidget::AnnounceMembers()
{
}

void areaLineWidget::SetConnectMode(bool)
{
}

void areaLineWidget::SetConnectVisible(bool)
{
}

void areaLineWidget::ButtonPressed(int)
{
}

void areaLineWidget::ZoneChanged(ushort)
{
}

void areaLineWidget::SensorChanged(ushort)
{
}

void areaLineWidget::AreaChanged(QBitArray, areaLineWidget::Actions, areaLineWidget::LineType)
{
}
