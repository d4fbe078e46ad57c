#pragma once

#include "model/DeviceTime.h"
#include "model/deviceState.h"
#include "model/serviceSettings.h"
#include "protocol/FirmwareImage.h"
#include "protocol/Host.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QWidget>

// Service page: device clock, state table, calibration, identity, device type and firmware update.
class serviceWidget : public QWidget
{
    Q_OBJECT
    friend class tst_MainWindowOnDevice;

public:
    enum ServiceRequest {
        NoServiceRequest = 0,
        CalibrationWrite = 1,
        CalibrationReset = 2,
        MacWrite = 3,
        SerialNumberWrite = 4,
        ManufacturingDateWrite = 5,
        DeviceClockRead = 6,
        DeviceClockSet = 7,
        DeviceTypeChange = 8,
        AddressReset = 9,
        AddressChange = 10,
        ProgramClear = 11,
        BootloaderFirmwareUpdate = 12,
        FirmwareUpdate = 13,
    };
    Q_ENUM(ServiceRequest)

    explicit serviceWidget(QWidget* parent = nullptr);

    void Reset();
    void SetAddress(ushort address);
    void SetDeviceType(int type);
    void SetDeviceDateTime(DeviceTime time);
    void SetServiceWord(quint16 word);
    void SetDeviceIdentity(const serviceSettings::IdentityStruct& identity);
    void SetVersionInfo(const serviceSettings::VersionStruct& version);
    void SetStateTableEnabled(bool enabled);
    void ServiceChanged(const serviceSettings& record);
    void ShowDeviceState(const deviceState& state);

    void RequestAnswer(const Host& answer);
    void EndRequest();

    QDateTime CurrentDeviceDateTime() const;
    serviceSettings GetServiceSettings() const;
    QByteArray GetMac() const;
    quint32 GetFirmwareNumber() const;
    DeviceTime GetFirmwareDate() const;
    FirmwareImage GetFirmwareImage() const;

signals:
    void RequestIsSet(serviceWidget::ServiceRequest value);
    void MessageRequest(QString headerStr, QString dataStr);
    void DisconnectFromDevice(ushort addr);
    void ClearDeviceInfo(ushort addr);

public slots:
    void ModuleInfoUpdate(QByteArray data);

private slots:
    void MacFocussed(bool focussed);
    void FirmwareNumFocussed(bool focussed);

private:
    // The page's own service record: the values to write live here.
    serviceSettings record;
    QDateTime deviceClock;
    FirmwareImage firmwareImage;
};
