#pragma once

#include "model/DeviceTime.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QVector>

// Service data of one device: raw and scaled readings, calibration, identity, clock, service
// word and version, and the values that the service page wants written to the device.
class serviceSettings
{
public:
    static const int inputCount = 24;

    struct IdentityStruct
    {
        quint16 marker = 0;          // 0x1408 when the device holds an identity record
        quint8 macSet = 0;
        quint8 serialSet = 0;
        quint8 flag2 = 0;
        quint8 dateSet = 0;
        QByteArray mac = QByteArray(6, '\0');
        quint16 word = 0;
        quint32 serialNumber = 0;
        DeviceTime date = 0;
    };

    struct VersionStruct
    {
        quint16 marker = 0;          // 0x1984 when the device reports its versions
        quint16 flags = 0;           // bit 1: the device holds a firmware
        quint16 firmwareVersion = 0; // hundreds are the major version
        quint16 bootloaderVersion = 0;
        quint16 word4 = 0;
        quint16 word5 = 0;
    };

    // One frame item to send: its type and its data bytes.
    struct WriteItem
    {
        quint16 type = 0;
        QByteArray data;
    };

    serviceSettings();

    void DecodeState(const QByteArray &data);        // item 39
    void DecodeCalibration(const QByteArray &data);  // item 40
    void DecodeIdentity(const QByteArray &data);     // item 59
    void DecodeVersion(const QByteArray &data);      // item 69

    void ScaleState();
    qint32 ScaleInput(float k, quint16 i) const;
    qint32 ScaleAkb(float k) const;
    qint32 ScalePower(float k) const;
    qint32 ScaleReserve(float k) const;
    void CopyState(const serviceSettings &other);

    // The item that a write task sends; type 0 and no data for a task that writes nothing of this record.
    WriteItem GetWriteItem(int task) const;

    qint32 GetValue(int i) const;
    qint32 GetAkbValue() const { return akbValue; }
    // Power is the mains supply ("Питание"), reserve the reserve supply ("Резерв").
    qint32 GetPowerValue() const { return mainsValue; }
    qint32 GetReserveValue() const { return reserveValue; }

    float GetKxxK() const { return calibration[kxxK]; }
    float GetZV40K() const { return calibration[zv40K]; }
    float GetAkbK() const { return calibration[akbK]; }
    float GetKxxOffset() const { return calibration[kxxOffset]; }
    float GetZV40Offset() const { return calibration[zv40Offset]; }
    float GetAkbOffset() const { return calibration[akbOffset]; }
    void SetKxxK(float value) { calibration[kxxK] = value; }
    void SetZV40K(float value) { calibration[zv40K] = value; }
    void SetAkbK(float value) { calibration[akbK] = value; }
    void SetKxxOffset(float value) { calibration[kxxOffset] = value; }
    void SetZV40Offset(float value) { calibration[zv40Offset] = value; }
    void SetAkbOffset(float value) { calibration[akbOffset] = value; }

    const IdentityStruct &GetIdentity() const { return identity; }
    void SetIdentity(const IdentityStruct &value) { identity = value; }
    QByteArray GetMac() const { return identity.mac; }
    quint32 GetFirmNum() const { return identity.serialNumber; }
    DeviceTime GetFirmDate() const { return identity.date; }
    const VersionStruct &GetVersion() const { return version; }

    DeviceTime GetDevTimeDate() const { return devTime; }
    void SetDevTimeDate(DeviceTime value) { devTime = value; }
    void SetDevTimeDate(const QDateTime &value) { devTime = DateTimeToDeviceTime(value); }
    QDateTime GetDevDateTime() const { return DeviceTimeToDateTime(devTime); }
    DeviceTime GetTmpTimeDate() const { return tmpDate; }
    void SetTmpTimeDate(DeviceTime value) { tmpDate = value; }
    void SetTmpTimeDate(const QDateTime &value) { tmpDate = DateTimeToDeviceTime(value); }
    quint32 GetTmpFirmNum() const { return tmpFirmNum; }
    void SetTmpFirmNum(quint32 value) { tmpFirmNum = value; }
    quint16 GetTmpDevType() const { return tmpDevType; }
    void SetTmpDevType(quint16 value) { tmpDevType = value; }
    QByteArray GetMacTmp() const { return macTmp; }
    void SetMacTmp(const QByteArray &value) { macTmp = value; }
    quint16 GetServiceWord() const { return serviceWord; }
    void SetServiceWord(quint16 value) { serviceWord = value; }

    // Local date and time of a device time; an invalid QDateTime for a day that the format has
    // and the calendar lacks (29 February 2100).
    static QDateTime DeviceTimeToDateTime(DeviceTime value);

private:
    enum Calibration { kxxK, zv40K, akbK, kxxOffset, zv40Offset, akbOffset, calibrationCount };
    enum StateKind { longStateKind = 0, shortStateKind = 1 };

    void DecodeLongState(const QByteArray &data);
    void DecodeShortState(const QByteArray &data);
    QByteArray EncodeDevTime() const;
    QByteArray EncodeMacTmp() const;
    QByteArray EncodeTmpFirmNum() const;
    QByteArray EncodeTmpDate() const;
    QByteArray EncodeCalibration() const;
    QByteArray EncodeTmpDevType() const;

    int stateKind = longStateKind;
    QVector<quint16> rawInputs;
    QVector<quint16> extraWords;
    QVector<qint32> values;
    quint16 akbRaw = 0;
    quint16 supplyRaw2 = 0;
    quint16 reserveRaw = 0;
    quint16 mainsRaw = 0;
    quint16 wordA = 0;
    quint16 wordB = 0;
    qint32 akbValue = 0;
    qint32 supplyValue2 = 0;
    qint32 reserveValue = 0;
    qint32 mainsValue = 0;
    float calibration[calibrationCount] = {};
    IdentityStruct identity;
    DeviceTime devTime = 0;
    DeviceTime tmpDate = 0;
    quint32 tmpFirmNum = 0;
    quint16 tmpDevType = 0;
    quint16 serviceWord = 0;
    QByteArray macTmp;
    VersionStruct version;
};

Q_DECLARE_METATYPE(serviceSettings)

// IEEE-754 single-precision bit pattern of a float, and back; calibration values travel so.
quint32 FloatToBits(float value);
float BitsToFloat(quint32 bits);
