#pragma once

#include "model/DeviceTime.h"
#include "model/deviceState.h"
#include "model/serviceSettings.h"
#include "protocol/FirmwareImage.h"
#include "protocol/Host.h"
#include "protocol/TimeSource.h"
#include "service/ServiceSeams.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

class MyLineEdit;
class QAbstractButton;
class QDoubleSpinBox;

namespace Ui {
class serviceWidget;
}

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

    // Table rows.
    static constexpr int akbRow = 0;
    static constexpr int powerRow = 1;
    static constexpr int reserveRow = 2;
    static constexpr int firstLoopRow = 3;
    static constexpr int tamperRow = 27;
    static constexpr int buttonRow = 28;
    static constexpr int firstSensorRow = 29;
    static constexpr int rowCount = 93;

    explicit serviceWidget(QWidget* parent = nullptr);
    ~serviceWidget() override;

    // The clock and the file dialog come from here; the system's unless a test says otherwise.
    void SetSeams(const ServiceSeams& value) { seams = value; }
    // The page's timers and the running device clock keep time on this source; the real one unless a
    // test says otherwise.
    void UseClock(TimeSource& clock);

    void Reset();
    void SetAddress(ushort address);
    void SetDeviceType(int type);
    // Takes the device time that an answer arriving at arrivedMs on the page's clock brought. The
    // clock runs from the latest such answer: a binding shown long after its answer came, or one
    // that brings an older answer again, sets it neither late nor back.
    void SetDeviceDateTime(DeviceTime time, qint64 arrivedMs);
    void SetServiceWord(quint16 word);
    void SetDeviceIdentity(const serviceSettings::IdentityStruct& identity);
    void SetVersionInfo(const serviceSettings::VersionStruct& version);
    void SetStateTableEnabled(bool enabled);
    void ServiceChanged(const serviceSettings& answer);
    void ShowDeviceState(const deviceState& state);
    void SetRowVisible(int row, bool visible);

    void RequestAnswer(const Host& answer);
    void EndRequest();

    QDateTime CurrentDeviceDateTime() const;
    // Now on the page's clock: when an answer with a device time arrives.
    qint64 ClockMs() const { return timeSource->NowMs(); }
    serviceSettings GetServiceSettings() const;
    QByteArray GetMac() const;
    quint32 GetFirmwareNumber() const;
    DeviceTime GetFirmwareDate() const;
    FirmwareImage GetFirmwareImage() const;
    // The device's own calibration, to which ReturnCalibration goes back: three coefficients, then three offsets.
    float GetSavedCalibration(int i) const { return savedCalibration[i]; }

signals:
    void RequestIsSet(serviceWidget::ServiceRequest value);
    void MessageRequest(QString headerStr, QString dataStr);
    void DisconnectFromDevice(ushort addr);
    void ClearDeviceInfo(ushort addr);

public slots:
    void ModuleInfoUpdate(QByteArray data);

private slots:
    void UpdateCalibration();
    void ClearCalibration();
    void ReturnCalibration();
    void SetMAC();
    void SetFirmwareNumber();
    void SetFirmwareDate();
    void GetDeviceDateTime();
    void SyncDateTime();
    void ChangeDevType();
    void ResetDevAddress();
    void ChangeDevAddress();
    void ClearProgramm();
    void MacFocussed(bool focussed);
    void FirmwareNumFocussed(bool focussed);
    void OffsetKxxChanged(double value);
    void OffsetZV40Changed(double value);
    void OffsetAkbChanged(double value);
    void DateTimeHandler();
    void TaskHandler();
    void OpenFirmwareFile();
    void UpdateFromFileReq();

private:
    enum Calibration { kxxK, zv40K, akbK, kxxOffset, zv40Offset, akbOffset, calibrationCount };

    static constexpr int clockIntervalMs = 100;
    static constexpr int blinkIntervalMs = 750;

    // What an identity edit shows while the device has no value for it.
    static constexpr const char* macPlaceholder = "MAC не установлен.";
    static constexpr const char* serialPlaceholder = "Номер не установлен.";
    static constexpr const char* datePlaceholder = "Дата не установлена.";

    void BuildStateTable(const QString& caption);
    void FitDeviceTypeBox();
    void FitPageToGroups();
    void ConnectOffsets();
    void DisconnectOffsets();
    void ShowDeviceIdentity();
    void ShowDeviceClock();
    // The device clock read value at takenMs on the page's clock and runs on from there.
    void SetDeviceClock(const QDateTime& value, qint64 takenMs);
    // What the page shows of a device, gone before another device's values come in.
    void ForgetShownDevice();
    // Tells the user when the page's own request still runs.
    bool Busy();
    // Starts a request unless the page's own request still runs.
    void StartRequest(ServiceRequest value);
    QAbstractButton* RequestButton(int request) const;
    void SetButtonColor(QAbstractButton* button, const QColor& color);
    void ShowCalibration(const float values[calibrationCount]);
    void SetCorrected(int row, qint32 value);
    float Nominal(int channel) const;
    float Coefficient(int channel, double offset) const;
    void ShowLoopStates(const deviceState& state);
    void ShowSensorStates(const deviceState& state);
    void ShowModules(const QByteArray& data);
    void ShowShortModule(const QByteArray& data);
    void ShowGsmMode(quint16 version, bool modeKnown);
    void ResetModuleLabels();
    void ResetFirmwareCaptions();
    // Refuses a firmware file for the reason given: nothing of an earlier file stays usable.
    void DropFirmwareFile(const QString& reason);
    void AnswerIdentity(const Host& answer, int doneBit, quint8 setFlag, quint16 valueItem, const QString& already,
                        const QString& done);

    Ui::serviceWidget* ui;
    ServiceSeams seams = ServiceSeams::System();
    MyLineEdit* macEdit;
    MyLineEdit* firmwareNumEdit;
    MyLineEdit* firmwareDateEdit;
    serviceSettings record;
    TimeSource* timeSource = &TimeSource::Real();
    EngineTimer* clockTimer = nullptr;
    EngineTimer* blinkTimer = nullptr;
    // The device time last taken and the moment on the time source when its answer arrived: the
    // clock runs on from there, so neither missed ticks nor a change of the PC's clock move it.
    QDateTime deviceClock;
    qint64 deviceClockTakenMs = 0;
    QColor buttonColor;
    int currentRequest = NoServiceRequest;
    float savedCalibration[calibrationCount];
    bool calibrationKnown = false;
    int deviceType = 0;
    ushort deviceAddress = 0;
    qint32 powerValue = 0;
    qint32 reserveValue = 0;
    serviceSettings::VersionStruct versionInfo;
    QStringList networkModes;
    int moduleTypes[3] = {0, 0, 0};
    quint16 moduleVersions[3] = {0, 0, 0};
    quint16 signalLevels[2] = {0, 0};
    quint16 networkMode = 0;
    // The device whose values the page shows: its address and type.
    int shownAddress = -1;
    int shownType = -1;
    FirmwareImage firmwareImage;
};
