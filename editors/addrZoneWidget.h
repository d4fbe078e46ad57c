#pragma once

#include "model/addrZoneSettings.h"

#include <QString>
#include <QWidget>

// Addressable-loop page: the 64 sensor addresses of the edited device and the sensor configuration mode.
class addrZoneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit addrZoneWidget(QWidget* parent = nullptr);

    void SetSettings(addrZoneSettings* settings, int mode);
    void SetControlsVisible(bool visible);
    void Reset();

signals:
    void SensorTypeChanged(ushort index);
    void MessageRequest(QString headerStr, QString dataStr);
    void ChangeConfModeState(bool state);
    void UpdateConfAddr(ushort addr);
    void DeclineRequests();

public slots:
    void LostFocus();
    void ConnectLostStateChanged(bool state);
    void AnswerConfModeChanged(bool state);
    void AnswerConfDataRecieved(bool connectState, uint8_t currentAddr, ushort num, ushort factoryNum,
                                addrZoneSettings::AddrSensorType type);
    void AnswerAddressUpdated();
};
