#include "editors/relayLineWidget.h"

relayLineWidget::relayLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void relayLineWidget::SetButtonPrefix(const QString&)
{
}

void relayLineWidget::SetSettings(QVector<ZoneSettings>*, AreaSettings*, RelaySettings&, addrZoneSettings*, int)
{
}

void relayLineWidget::SetSettings(QVector<ZoneSettings>*, AreaSettings*, RelaySettings&, addrZoneSettings*, int,
                                  bool)
{
}

void relayLineWidget::SetRelayType(int)
{
}

void relayLineWidget::DataFill(bool)
{
}

void relayLineWidget::StateChanged()
{
}

void relayLineWidget::SetName()
{
}
