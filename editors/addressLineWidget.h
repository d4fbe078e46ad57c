#pragma once

#include "model/deviceConfiguration.h"

#include <QBitArray>
#include <QString>
#include <QWidget>

class systemConfiguration;

// Address tab page of a console: the subordinate devices and indication panels with their IDs.
class addressLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit addressLineWidget(QWidget* parent = nullptr);

    void SetConfiguration(systemConfiguration* configuration, deviceConfiguration::Type deviceType,
                          bool panelsAvailable);
    void Reset();

signals:
    void DeviceCountChanged(QBitArray array);
    void DeviceChangeRequest(QString value);
    void PiuCountChanged(QBitArray array);
    void PiuChangeRequest(QString value);

public slots:
    void DeviceChanged(QString value);
};
