#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Every key list of a device or an installation, and the device's master key.
// A key is a 7-byte code whose first byte is its family: 0x01 plain, 0x33 protected.
// Panels use the key table or the panel lists; consoles the console lists, where each entry
// belongs to a subordinate device (slot + 1, 1..30; 0 or above 30 marks a free entry).
class KeySettings
{
public:
    // Of a fixed type, so that a key type from past the list is a value the texts can answer.
    enum KeyType : int { OwnerKeyType = 0, GzKeyType = 1, InstallerKeyType = 2 };

    // List sizes; the per-device limits of the console lists use the panel sizes.
    static constexpr quint16 maxOwnerKeys = 255;
    static constexpr quint16 maxVpuOwnerKeys = 2000;
    static constexpr quint16 maxVpuGzKeys = 255;
    static constexpr quint16 maxVpuInstallerKeys = 255;
    static constexpr quint16 maxGzKeys = 30;
    static constexpr quint16 maxInstallerKeys = 30;

    static constexpr int codeSize = 7;
    static constexpr int entrySize = 8;
    static constexpr int channelCount = 4;
    static constexpr int relayBytes = 2;
    static constexpr int masterKeySize = 6;
    static constexpr quint8 maxDevice = 30;

    // Entry sizes in configuration sections and device items.
    static constexpr int ownerEntrySize = entrySize + channelCount + relayBytes;
    static constexpr int vpuOwnerEntrySize = ownerEntrySize + 1;
    static constexpr int vpuKeyEntrySize = codeSize + 1;

    // Panel owner key. code: key code and one byte carried unchanged; zones: zone per reader
    // channel, 0 none; relays: access-control relay per channel as 4-bit values, channel 1 in the
    // low nibble of byte 0, channel 2 in its high nibble, channels 3 and 4 likewise in byte 1.
    struct OwnerKeyItem
    {
        QByteArray code = QByteArray(entrySize, '\0');
        QByteArray zones = QByteArray(channelCount, '\0');
        QByteArray relays = QByteArray(relayBytes, '\0');
    };

    // Console owner key: a panel owner key and the subordinate device that owns it.
    struct VpuOwnerKeyItem : OwnerKeyItem
    {
        quint8 device = 0;
    };

    // Console GZ or installer key.
    struct VpuKeyItem
    {
        QByteArray code = QByteArray(codeSize, '\0');
        quint8 device = 0;
    };

    // One subordinate device's console keys, copied in list order, with their list positions.
    struct DeviceKeys
    {
        QVector<VpuOwnerKeyItem> ownerKeys;
        QVector<VpuKeyItem> gzKeys;
        QVector<VpuKeyItem> installerKeys;
        QVector<quint16> ownerPositions;
        QVector<quint16> gzPositions;
        QVector<quint16> installerPositions;
    };

    KeySettings();

    static bool IsKey(const QByteArray &code);
    // What a slot without a key and a reader channel without a zone show.
    static QString NoKeyText();
    static QString NoZoneText();
    // Keys travel with the two bytes of every 16-bit pair traded; an odd last byte stays.
    static QByteArray SwapBytePairs(const QByteArray &bytes);

    void StoreMasterKey(const QByteArray &bytes);
    QByteArray GetMasterKey() const { return masterKey; }

    // Key table.
    void SetKeyTableItem(const QByteArray &bytes, quint16 i);
    QByteArray GetKeyTableItem(quint16 i) const;
    // Bit n of the option byte: 7 reset function, 6 sound off. Only an entry holding a key has them.
    void SetKeyTableFlag(quint16 i, quint8 n, bool on);
    bool GetKeyTableFlag(quint16 i, quint8 n) const;
    QString KeyTableText(quint16 i) const;

    // Panel lists.
    QString KeyText(KeyType type, quint16 i) const;
    void SetOwnerCode(const QByteArray &bytes, quint16 i);
    void SetOwnerKey(const OwnerKeyItem &item, quint16 i);
    OwnerKeyItem GetOwnerKey(quint16 i) const;
    QByteArray GetOwnerCode(quint16 i) const;
    QByteArray GetOwnerAreas(quint16 i) const;
    QByteArray GetOwnerSkdRelays(quint16 i) const;
    void SetOwnerChannelArea(quint8 zone, quint16 i, quint16 j);
    quint8 GetOwnerChannelArea(quint16 i, quint16 j) const;
    QString OwnerChannelAreaText(quint16 i, quint16 j) const;
    void SetOwnerSkdRelay(quint8 value, quint16 i, quint16 j);
    quint8 GetOwnerSkdRelay(quint16 i, quint16 j) const;
    void SetGzKey(const QByteArray &bytes, quint16 i);
    QByteArray GetGzKey(quint16 i) const;
    void SetInstallerKey(const QByteArray &bytes, quint16 i);
    QByteArray GetInstallerKey(quint16 i) const;

    // Console lists.
    void SetVpuOwnerCode(const QByteArray &bytes, quint16 i);
    void SetVpuOwnerDevice(quint16 i, quint8 d);
    void SetVpuOwnerChannelArea(quint8 zone, quint16 i, quint16 j);
    quint8 GetVpuOwnerChannelArea(quint16 i, quint16 j) const;
    void SetVpuOwnerSkdRelay(quint8 value, quint16 i, quint16 j);
    quint8 GetVpuOwnerSkdRelay(quint16 i, quint16 j) const;
    VpuOwnerKeyItem GetVpuOwnerKey(quint16 i) const;
    // bytes 0..6 code, byte 7 device; a device outside 1..30 frees the entry.
    void SetVpuGzKey(const QByteArray &bytes, quint16 i);
    VpuKeyItem GetVpuGzItem(quint16 i) const;
    void SetVpuInstallerKey(const QByteArray &bytes, quint16 i);
    VpuKeyItem GetVpuInstallerItem(quint16 i) const;

    // Reader channels of owner keys that guard the zone (its number, 1..24) guard none; on a console
    // only the keys of the device (slot + 1).
    void ClearOwnerZone(quint8 zone);
    void ClearVpuOwnerZone(quint8 device, quint8 zone);
    // Access-control channels of owner keys that use the relay (its number, 1..10) use none; on a
    // console only the keys of the device (slot + 1).
    void ClearOwnerSkdRelay(quint8 relay);
    void ClearVpuOwnerSkdRelay(quint8 device, quint8 relay);
    // Gives device slot d the first free entry of the console list of the kind, as the device's last
    // key of that kind; no other device's entries move.
    void AllocateKey(KeyType type, quint16 d);
    QVector<DeviceKeys> BuildDeviceKeyIndex() const;
    // Moves the keys that have a device to the front, device by device; the rest, and owner entries
    // without a key, become free.
    void CompactKeys();
    QString VpuKeyText(const QVector<DeviceKeys> &index, KeyType type, quint16 p, quint16 d) const;
    QString VpuOwnerChannelAreaText(const QVector<DeviceKeys> &index, quint16 p, quint16 j, quint16 d) const;

    // Entries as they travel in configuration sections and device items: fixed size, zero bytes
    // for an index beyond the list and for a console owner entry without a key, which reads back
    // free, pair-swapped as each kind requires.
    QByteArray EncodeKeyTableItem(quint16 i) const;
    QByteArray EncodeOwnerKey(quint16 i) const;
    QByteArray EncodeVpuOwnerKey(quint16 i) const;
    QByteArray EncodeGzKey(quint16 i) const;
    QByteArray EncodeVpuGzKey(quint16 i) const;
    QByteArray EncodeInstallerKey(quint16 i) const;
    QByteArray EncodeVpuInstallerKey(quint16 i) const;

    // Reads one travelling entry back into entry i; an index beyond the list is ignored.
    void DecodeKeyTableItem(const QByteArray &entry, quint16 i);
    void DecodeOwnerKey(const QByteArray &entry, quint16 i);
    void DecodeVpuOwnerKey(const QByteArray &entry, quint16 i);
    void DecodeGzKey(const QByteArray &entry, quint16 i);
    void DecodeVpuGzKey(const QByteArray &entry, quint16 i);
    void DecodeInstallerKey(const QByteArray &entry, quint16 i);
    void DecodeVpuInstallerKey(const QByteArray &entry, quint16 i);

private:
    QVector<VpuOwnerKeyItem> vpuOwnerKeys;
    QVector<VpuKeyItem> vpuGzKeys;
    QVector<VpuKeyItem> vpuInstallerKeys;
    QVector<QByteArray> keyTable;
    QVector<QByteArray> gzKeys;
    QVector<QByteArray> installerKeys;
    QVector<OwnerKeyItem> ownerKeys;
    QByteArray masterKey;
};
