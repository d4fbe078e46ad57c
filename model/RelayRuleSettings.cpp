/*
 * Stores one rule as its target device and relay followed by its sources and their masks. Decode
 * must read the parts in the order Encode writes them.
 */
#include "model/RelayRuleSettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

void RelayRuleSettings::Clear()
{
    *this = RelayRuleSettings();
}

void RelayRuleSettings::ForgetDevice(quint8 device)
{
    // The relay number is cleared too, as it means nothing without its device.
    if (targetDevice == device) {
        targetDevice = 0;
        targetRelay = 0;
    }
    areas.ClearDevice(device);
}

QByteArray RelayRuleSettings::Encode() const
{
    QByteArray block;
    ByteWriter writer(block);
    writer.U8(targetDevice);
    writer.U8(targetRelay);
    areas.EncodeSources(writer);
    areas.EncodeMasks(writer);
    return block;
}

void RelayRuleSettings::Decode(const QByteArray &block)
{
    ByteReader reader(block);
    targetDevice = reader.U8();
    targetRelay = reader.U8();
    areas.DecodeSources(reader);
    areas.DecodeMasks(reader);
}
