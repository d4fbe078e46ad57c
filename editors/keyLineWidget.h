#pragma once

#include "model/KeySettings.h"
#include "protocol/Host.h"

#include <QBitArray>
#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class AreaSettings;
class EngineTimer;
class QLineEdit;
class QPushButton;
class RelaySettings;
class TimeSource;
class addrZoneSettings;

namespace Ui
{
class keyLineWidget;
}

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
    ~keyLineWidget() override;

    // Panel types 1, 2, 3, 7, 8, 9.
    void Init(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
              KeySettings& keys, int deviceType, bool online);
    // Console types 4, 5, 6.
    void Init(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
              KeySettings& keys, const QBitArray& deviceMask, int deviceType, bool online);
    void Reset();
    // The clock of the blinking and the protection switch's time-out: the real one unless a test
    // gives its own.
    void UseClock(TimeSource& clock);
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

private slots:
    void SetKey();
    void KeyDeleteRequest();
    void AllKeyDeleteRequest();
    void AddKeyButtonPressed();
    void TypeChanged(int index);
    void GetKeyFromDevice();
    void MasterKeyChange();
    void DefenceRequest();
    void MasterKeyChanged(QString value);
    void KeyTextCursorChanged(int oldPos, int newPos);
    void MasterTextCursorChanged(int oldPos, int newPos);
    void TaskHandler();
    void DefenceHandler();
    void FormDeviceRequest(QString value);
    void ChannelChanged(int index);
    void AreaChanged(QString value);
    void SkdChanged(QString value);

private:
    // The connections that refilling cuts and restores; each is made at most once.
    enum Link {
        TypeLink,
        MasterKeyLink,
        DeviceLink,
        AreaLink,
        SkdLink,
        ChannelLink,
        DefenceLink,
        MasterButtonLink,
        AddKeyLink,
        KeyCursorLink,
        MasterCursorLink,
        linkCount
    };

    // An owner key that the selectors cover: its row in the key table and, on a console, its slot.
    struct OwnerRow
    {
        quint16 row;
        quint16 slot;
    };

    void Bind(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays, KeySettings& keys,
              int type, bool isOnline);
    void Join(Link link);
    void Cut(Link link);
    void Join(std::initializer_list<Link> list);
    void Cut(std::initializer_list<Link> list);
    void SelectKey(int row);
    void UpdateKeyFamily(int row);
    void UpdateEnabledState(bool keepFields);
    void ShowChannelSettings(int channel);
    // The zone and relay a channel of the shown owner key holds; false while no owner key is shown.
    bool StoredChannel(int channel, quint8& zone, quint8& relay) const;
    bool OwnerShown() const;
    bool IsConsoleType() const;
    bool KeysShown() const;
    ErrorStruct FindKey(const QByteArray& code) const;
    QByteArray ParseKeyText();
    bool StoreKey(const QByteArray& code);
    int ConsoleSlot(KeyType type, int row) const;
    void ClearConsoleKey(KeyType type, quint16 row, const QVector<DeviceKeys>& index);
    void ClearPanelKey(KeyType type, quint16 row);
    QVector<OwnerRow> CoveredOwnerKeys() const;
    QString OwnerAreaText(quint16 row, quint16 channel) const;
    QBitArray ZoneSet() const;
    int ConsideredRelays() const;
    void RebuildRelayNames();
    void EndOfRequest(bool fromDefaultPalette);
    QPushButton* RequestButton() const;
    void Blink(QPushButton* button);
    void KeepCursor(QLineEdit* field, Link link, int newPos);

    std::unique_ptr<Ui::keyLineWidget> ui;
    const QString grayButtonStyle;
    const QString blueButtonStyle;
    QColor savedButtonColor;
    int requestState = 0;
    EngineTimer* requestTimer = nullptr;
    EngineTimer* defenceTimer = nullptr;
    KeySettings* boundKeys = nullptr;
    AreaSettings* boundAreas = nullptr;
    addrZoneSettings* boundAddrZones = nullptr;
    QVector<RelaySettings>* boundRelays = nullptr;
    QMap<quint16, QString> relayNames;
    int deviceType = 0;
    int selectedDevice = -1;
    int keyNumber = -1;
    int consoleMode = 0;
    int keyFamily = 0;
    bool online = false;
    bool defencePending = false;
    bool defenceOn = false;
    bool ready = false;
    bool initInProgress = false;
    quint16 defenceTicks = 0;
    QByteArray readKey;
    QByteArray requestedMasterKey;
    QVector<QMetaObject::Connection> links;
};

Q_DECLARE_METATYPE(keyLineWidget::ErrorStruct)
