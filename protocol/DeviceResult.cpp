/*
 * Takes the result item out of an answer at construction, so the accessors need no Host
 * afterwards.
 */
#include "protocol/DeviceResult.h"

#include "protocol/ItemTypes.h"

#include "model/ByteReader.h"

namespace {

constexpr quint16 wordLength = 2;

}

DeviceResult::DeviceResult(const Host &answer)
{
    const packetItem &item = answer.FindItem(ItemTypes::result);
    // The type of the item handed back tells whether a result was found.
    present = item.type == ItemTypes::result;
    // IsWord goes by this length field, not by the number of bytes in data.
    length = item.length;
    data = item.data;
}

bool DeviceResult::IsWord() const
{
    return present && length == wordLength;
}

quint8 DeviceResult::Status() const
{
    return ByteReader(data).U8At(0);
}

quint8 DeviceResult::Flags() const
{
    return ByteReader(data).U8At(1);
}

quint16 DeviceResult::Word() const
{
    return ByteReader(data).U16At(0);
}
