#pragma once

#include <QByteArray>

// One type-length-value item of a frame. The length is written to the wire as it stands, so whoever
// builds an item for a request keeps it equal to the size of the data.
class packetItem
{
public:
    packetItem() = default;
    packetItem(quint16 itemType, const QByteArray &itemData)
        : type(itemType), length(quint16(itemData.size())), data(itemData)
    {
    }

    bool operator==(const packetItem &other) const
    {
        return type == other.type && length == other.length && value == other.value && data == other.data;
    }
    bool operator!=(const packetItem &other) const { return !(*this == other); }

    quint16 type = 0;
    quint16 length = 0;
    // Only the address, command and CRC items of a parsed frame carry their number here; never written.
    quint16 value = 0;
    QByteArray data;
};
