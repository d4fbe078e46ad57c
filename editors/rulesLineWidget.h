#pragma once

#include "model/deviceConfiguration.h"

#include <QString>
#include <QWidget>

class systemConfiguration;

// Rules tab page: the installation's inter-device direction rules and fire-relay rules.
class rulesLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit rulesLineWidget(QWidget* parent = nullptr);

    void SetConfiguration(systemConfiguration* configuration, deviceConfiguration::Type type);
    void SetDeviceNumber(int index);
    void ClearView();
    void SetDirRule(int index);
    void SetDirRuleEnabled(bool enabled);
    void DirDataFill(ushort index);
    void SetRelayRule(int index);
    void SetRelayRuleEnabled(bool enabled);

signals:
    void MessageRequest(QString headerStr, QString dataStr);

public slots:
    void RelayDataFill(ushort index);
    void ZoneDataFill(ushort index);
    void AreaDataFill();
    void DeviceDataFill();
};
