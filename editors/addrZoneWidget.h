#pragma once

#include "model/addrZoneSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class EngineTimer;
class QPushButton;
class TimeSource;
class sensorWidget;

namespace Ui {
class addrZoneWidget;
}

// Addressable-loop page: the 64 sensor addresses of the edited device and the sensor configuration mode.
class addrZoneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit addrZoneWidget(QWidget* parent = nullptr);
    ~addrZoneWidget() override;

    void SetSettings(addrZoneSettings* settings, int mode);
    void SetControlsVisible(bool visible);
    void Reset();
    // The clock of the requests' ticks and their time-out: the real one unless a test gives its own.
    void UseClock(TimeSource& clock);

signals:
    void SensorTypeChanged(ushort index);
    void MessageRequest(QString headerStr, QString dataStr);
    void ChangeConfModeState(bool state);
    void UpdateConfAddr(ushort addr);
    void DeclineRequests();

public slots:
    void LostFocus();
    void AnswerConfDataRecieved(bool connectState, uint8_t currentAddr, ushort num, ushort factoryNum,
                                addrZoneSettings::AddrSensorType type);
    void AnswerConfModeChanged(bool state);
    void AnswerAddressUpdated();
    void ConnectLostStateChanged(bool state);

private slots:
    void ShowSensorSettings(int index);
    void DeleteButtonRequest();
    void SetSmokeRequest();
    void SetHeatRequest();
    void SetHandRequest();
    void SetSecurityMarkRequest();
    void TaskHandler();
    void ConfStateChanged();
    void UpdateAddrRequest();
    void CancelAnyRequest();

private:
    enum RequestState { NoRequest = 0, SwitchingOn = 1, SwitchingOff = 2, ChangingAddress = 3 };

    void EnableDetails(bool enabled);
    void ShowAsBuilt();
    void SetConfControlsEnabled(bool enabled);
    void ShowKind(int index, int kind);
    void RestoreButton(int index);
    void ChooseType(addrZoneSettings::AddrSensorType code);
    void CloseChoice();
    void ShowModeButton(bool on);
    bool RefusedForLink();
    bool RefusedAsBusy();
    void StartRequest(RequestState state);
    void EndRequest();
    QPushButton* BlinkingButton() const;

    Ui::addrZoneWidget* ui;
    sensorWidget* typePopup;
    addrZoneSettings* settings = nullptr;
    QList<QPushButton*> buttons;
    QStringList typePictures;
    QStringList shownPictures;
    int chosenIndex = -1;
    int requestState = NoRequest;
    // The engine still holds a switch-off that the page gave up waiting for.
    bool switchOffPending = false;
    EngineTimer* timer = nullptr;
    quint16 tickCount = 0;
    const quint16 tickLimit = 15;
    bool linkLost = false;
    bool confMode = false;
    quint8 currentAddr = 0;
    quint16 serialNumber = 0;
    quint16 factoryDate = 0;
    quint8 sensorType = 0;
    bool sensorConnected = false;
    // What the form shows before any sensor reports.
    QString builtHint;
    int builtAddress = 0;
};
