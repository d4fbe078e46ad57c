#pragma once

#include "protocol/ItemTypes.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QVector>

// Which devices are on the bus. Addresses 0..30 are bus addresses; 31..254 are slots for devices
// that answer only by their twelve-byte ID. Every answer keeps its sender online for a while; a
// device that stays silent longer is lost.
class DevicePresence
{
public:
    static constexpr int addressCount = 255;
    static constexpr quint16 lastBusAddress = 30;
    static constexpr quint16 firstSlot = 31;
    static constexpr quint16 lastSlot = 254;
    // The call to every device that answers only by its ID.
    static constexpr quint16 allIdDevices = 0xFFFF;
    static constexpr int onlineTimeMs = 25000;
    static constexpr int idSize = ItemTypes::deviceIdSize;

    // What one answer changed: the addresses that gave up a device now heard elsewhere, and the
    // address registered anew (-1 for none).
    struct Registration
    {
        QList<quint16> repeated;
        int found = -1;
    };

    // An answer from addrD (0xFFFF: a device known by its ID alone), with the ID it carried (empty
    // for none) and whether it carried its firmware version.
    Registration Take(quint16 addrD, const QByteArray &id, bool hasVersion);
    // Back to the full online time, lost no longer.
    void Refresh(quint16 address);
    void RefreshAll();
    // The answer's sender: its address, or for a device known by its ID the first address holding it.
    void RefreshSender(quint16 addrD, const QByteArray &id);
    // One tick of the given length; the present addresses whose online time ran out with it.
    QList<quint16> Tick(int elapsedMs);
    // The address's online time runs out now; the address when it was present.
    QList<quint16> Expire(quint16 address);

    bool IsPresent(quint16 address) const;
    bool IsConfigured(quint16 address) const;
    void SetConfigured(quint16 address, bool value);
    void ClearConfigured();
    QByteArray Id(quint16 address) const;
    // The first address holding that ID; -1 for none or for an empty ID.
    int AddressOf(const QByteArray &id) const;
    // In order of discovery.
    QList<quint16> Found() const { return found; }
    int OnlineTime(quint16 address) const;

    // The address that the bus scan polls after this one: 0..30 in turn, then the configured slots
    // in ascending order, then the call to every ID-only device, then 0 again.
    quint16 NextScanAddress(quint16 address) const;

    // Forgets every device; the configured marks stay until they are cleared.
    void Reset();

private:
    static bool IsTable(quint16 address) { return address < addressCount; }
    void Register(quint16 address, const QByteArray &id);
    void Free(quint16 address);
    // The online time of a present address ran out; whether that makes it lost now.
    bool Lose(quint16 address);
    QList<quint16> FreeHolders(const QByteArray &id, quint16 from, quint16 to);
    int FindId(const QByteArray &id, quint16 from, quint16 to, bool last) const;
    int FirstFreeSlot() const;

    QBitArray present = QBitArray(addressCount);
    QBitArray lost = QBitArray(addressCount);
    QBitArray configured = QBitArray(addressCount);
    QVector<int> onlineMs = QVector<int>(addressCount, 0);
    QVector<QByteArray> ids = QVector<QByteArray>(addressCount);
    QList<quint16> found;
};
