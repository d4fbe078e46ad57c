#include "model/DirRuleSettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

void DirRuleSettings::Clear()
{
    *this = DirRuleSettings();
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
