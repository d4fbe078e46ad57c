#include "editors/keyLineWidget.h"

keyLineWidget::keyLineWidget(QWidget* parent)
    : QWidget(parent)
{
}

void keyLineWidget::Init(addrZoneSettings*, AreaSettings*, QVector<RelaySettings>*, KeySettings&, int, bool)
{
}

void keyLineWidget::Init(addrZoneSettings*, AreaSettings*, QVector<RelaySettings>*, KeySettings&, const QBitArray&,
                         int, bool)
{
}

void keyLineWidget::Reset()
{
}

void keyLineWidget::ClearReady()
{
}

KeySettings::KeyType keyLineWidget::GetKeyType() const
{
    return OwnerKeyType;
}

void keyLineWidget::ShowReadKey(const QByteArray&, const QString&)
{
}

void keyLineWidget::RequestAnswer(const Host&)
{
}

void keyLineWidget::EndRequest()
{
}

QByteArray keyLineWidget::GetBoundMasterKey() const
{
    return QByteArray();
}

void keyLineWidget::KeyNumberChanged(int)
{
}

void keyLineWidget::DeviceChanged(QString)
{
}

void keyLineWidget::DeviceMaskChanged(QBitArray)
{
}

void keyLineWidget::AreaMaskChanged()
{
}

void keyLineWidget::RelayTypeChanged()
{
}

void keyLineWidget::DefenceRequestAnswer(bool)
{
}
