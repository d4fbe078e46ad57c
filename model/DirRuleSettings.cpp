/*
 * Keeps one rule's target and its two source tables, and maps them to a block that is read and
 * written by running position. Encode and Decode must therefore visit the parts in the same order:
 * target, both source lists, then both mask lists.
 */
#include "model/DirRuleSettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

void DirRuleSettings::Clear()
{
    *this = DirRuleSettings();
}

void DirRuleSettings::ForgetDevice(quint8 device)
{
    if (targetDevice == device) {
        targetDevice = 0;
        targetDirection = 0;
    }
    areas.ClearDevice(device);
    zones.ClearDevice(device);
}

QByteArray DirRuleSettings::Encode() const
{
    QByteArray block;
    ByteWriter writer(block);
    writer.U8(targetDevice);
    writer.U8(targetDirection);
    areas.EncodeSources(writer);
    zones.EncodeSources(writer);
    areas.EncodeMasks(writer);
    zones.EncodeMasks(writer);
    return block;
}

void DirRuleSettings::Decode(const QByteArray &block)
{
    ByteReader reader(block);
    targetDevice = reader.U8();
    targetDirection = reader.U8();
    areas.DecodeSources(reader);
    zones.DecodeSources(reader);
    areas.DecodeMasks(reader);
    zones.DecodeMasks(reader);
}
