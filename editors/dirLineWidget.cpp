#include "editors/dirLineWidget.h"

dirLineWidget::dirLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void dirLineWidget::ClearView()
{
}

void dirLineWidget::BindParts(QVector<ZoneSettings>*, AreaSettings*, QVector<RelaySettings>*, QVector<DirSettings>*,
                              addrZoneSettings*)
{
}

void dirLineWidget::SetConfiguration(QVector<ZoneSettings>*, AreaSettings*, QVector<RelaySettings>*,
                                     QVector<DirSettings>*, addrZoneSettings*, quint16)
{
}

void dirLineWidget::AreaStateChanged()
{
}

void dirLineWidget::ZoneButtonFill(ushort)
{
}

void dirLineWidget::RelayButtonFill(int)
{
}
