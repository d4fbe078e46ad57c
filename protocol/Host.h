#pragma once

#include "protocol/packetItem.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>

// One protocol frame: builds an enciphered request from items and checks, deciphers and splits a
// received frame into items. It never touches a link or a clock.
class Host
{
public:
    enum MakeResult { Made = 0, NoItems = 4, BadCommand = 8 };
    enum ParseResult { Parsed = 0, BadSize = 1, BadCrc = 2, BadStart = 3, BadCommandHead = 6, BadAddressHead = 7 };

    // Frame sizes in bytes; a receiver takes nothing longer, though requests with a firmware block are.
    static constexpr int minFrameSize = 48;
    static constexpr int maxReceivedFrameSize = 512;

    int MakePacket(const QList<packetItem> &list, int command, quint16 address, quint8 value, quint32 packetCounter);
    int ParsePacket(QByteArray &frame);

    // The first item of that type; an empty item of type 0 when there is none.
    const packetItem &FindItem(quint16 type) const;

    // The engine's own answer for a device that restarts instead of answering.
    void SetItems(const QList<packetItem> &list) { items = list; }

    QByteArray GetRaw() const { return raw; }
    quint8 GetValueByte() const { return valueByte; }
    quint32 GetCounter() const { return counter; }

    static quint16 Crc16(const QByteArray &bytes, quint16 from, quint16 to);
    // Whole 16-byte blocks in place; a range that is not whole blocks inside the array is left alone.
    static void EncryptBody(QByteArray &bytes, int start, int count);
    static void DecryptBody(QByteArray &bytes, int start, int count);

private:
    QList<packetItem> items;
    quint8 valueByte = 0;
    quint32 counter = 0;
    // Nobody writes through FindItem's result, so the spare item stays empty and copies need not share it.
    packetItem spare;
    QByteArray raw;
};

Q_DECLARE_METATYPE(Host)
