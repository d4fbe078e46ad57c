#pragma once

#include "model/KeySettings.h"
#include "protocol/Host.h"

#include <QBitArray>
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <QWidget>

class AreaSettings;
class RelaySettings;
class addrZoneSettings;

// Keys tab page beside the main window's key table: key entry and deletion, reader channels,
// the master key, protected-key initialisation and the key requests to the device.
class keyLineWidget : public QWidget, public KeySettings
{
    Q_OBJECT

public:
    enum KeyLineRequest {
        KeyReadRequest = 1,
        MasterKeyChangeRequest = 2,
    };
    Q_ENUM(KeyLineRequest)

    // Why a key was refused, and where the same code is already stored.
    struct ErrorStruct
    {
        int code = 0;
        QByteArray key;
        int keyType = 0;
        quint16 position = 0;
        bool report = false;
    };

    explicit keyLineWidget(QWidget* parent = nullptr);

    // Panel types 1, 2, 3, 7, 8, 9.
    void Init(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
              KeySettings& keys, int deviceType, bool online);
    // Console types 4, 5, 6.
    void Init(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
              KeySettings& keys, const QBitArray& deviceMask, int deviceType, bool online);
    void Reset();
    void ClearReady();
    KeySettings::KeyType GetKeyType() const;
    void ShowReadKey(const QByteArray& code, const QString& text);
    void RequestAnswer(const Host& answer);
    void EndRequest();
    QByteArray GetBoundMasterKey() const;

signals:
    void KeySettingsChanged(KeySettings::KeyType type, KeySettings& settings, ushort devNum);
    void SetKeyRequest(ushort row, QString value);
    void SetKeyError(keyLineWidget::ErrorStruct data);
    void MessageRequest(QString headerStr, QString dataStr);
    void ChannelAreaChanged(ushort keyNum, ushort channel, QString value);
    void AddKeyRequest(KeySettings::KeyType type, ushort devNum);
    void DeleteKeyRequest(KeySettings::KeyType type, ushort keyNum, ushort devNum);
    void KeyRequest(keyLineWidget::KeyLineRequest value);
    void DefenceChanged(bool state);
    void DefenceTO(bool state);
    void ReplaceConnectPassword(QByteArray data);
    void DeviceChangeRequest(QString value);

public slots:
    void KeyNumberChanged(int num);
    void DeviceChanged(QString value);
    void DeviceMaskChanged(QBitArray devMask);
    void AreaMaskChanged();
    void RelayTypeChanged();
    void DefenceRequestAnswer(bool state);
};

Q_DECLARE_METATYPE(keyLineWidget::ErrorStruct)
