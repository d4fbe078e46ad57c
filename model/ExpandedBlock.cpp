/*
 * Writes the settings as a block of fixed size and reads them back from blocks of varying length.
 * Encode appends the fields in order while Decode addresses each by its offset, so the offset
 * table must agree with the order of the writes. Decode works in stages: buzzer time, LED levels,
 * the switch byte, then each later field on its own if the block reaches it.
 */
#include "model/ExpandedBlock.h"

#include "model/Bits.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"

#include <cstring>

namespace {

// Bits of the switch byte at offset 6.
enum SwitchBit { addrZoneModeBit, ledModeBit, indicEntTimeBit, usartBit, contactIdBit, tarkeshBit };

// Stages of older devices' blocks: the buzzer time alone, then the two LED levels, then the rest.
const int ledStageBytes = 6;
// The switch byte is at 6, but the byte after it must be there too: a 7-byte block leaves the
// switches alone.
const int fullStageBytes = 8;

const int szuTimeOffset = 0;
const int sysLedOffset = 2;
const int zoneLedOffset = 4;
const int switchesOffset = 6;
const int gsmTechOffset = 8;
const int cidAccountOffset = 10;
const int cidRepeatOffset = 12;
const int reservePcnIpOffset = 14;
const int tarkeshIdOffset = 18;
const int subnetMaskOffset = 38;
// End of the subnet mask, 38 + 4; Encode fills the remaining 118 - 42 = 76 bytes with zeros.
const int writtenFieldsEnd = 42;

quint8 SwitchBitValue(quint8 on, SwitchBit bit)
{
    // A nonzero value of whatever size becomes a single bit, so it cannot spill into a
    // neighbouring switch: 2 for usartBit gives 0x08.
    return quint8((on ? 1u : 0u) << bit);
}

quint8 Switch(quint8 switches, SwitchBit bit)
{
    return TestBit(switches, bit) ? 1 : 0;
}

void WriteRaw(ByteWriter &writer, const quint8 *source, int width)
{
    writer.Bytes(QByteArray(reinterpret_cast<const char *>(source), width), width);
}

void CopyBytes(ByteReader &reader, int offset, quint8 *target, int width)
{
    reader.Seek(offset);
    // The temporary array lives until the end of this statement, so its data can be copied. The
    // callers have checked that the block holds the whole width.
    std::memcpy(target, reader.Bytes(width).constData(), size_t(width));
}

} // namespace

QByteArray ExpandedBlock::Encode(const ExpandedSettings &settings)
{
    QByteArray block;
    ByteWriter writer(block);
    writer.U16(settings.GetSzuTime());
    writer.U16(settings.GetSysLedPercent());
    writer.U16(settings.GetZoneLedPercent());
    writer.U8(SwitchBitValue(settings.GetAddrZoneMode(), addrZoneModeBit)
              | SwitchBitValue(settings.GetLedMode(), ledModeBit)
              | SwitchBitValue(settings.GetIndicEntTime(), indicEntTimeBit)
              | SwitchBitValue(settings.GetUsart(), usartBit)
              | SwitchBitValue(settings.contactId, contactIdBit)
              | SwitchBitValue(settings.tarkesh, tarkeshBit));
    // Fills byte 7, which keeps the GSM field at offset 8.
    writer.U8(0);
    writer.U16(quint16(settings.GetGsmTech()));
    writer.U16(settings.cidAccount);
    writer.U16(settings.cidRepeatCount);
    WriteRaw(writer, settings.reservePcnIp, ExpandedSettings::ipBytes);
    WriteRaw(writer, settings.tarkeshId, ExpandedSettings::tarkeshIdBytes);
    WriteRaw(writer, settings.subnetMask, ExpandedSettings::ipBytes);
    writer.Zeros(size - writtenFieldsEnd);
    return block;
}

void ExpandedBlock::Decode(const QByteArray &block, ExpandedSettings &settings)
{
    ByteReader reader(block);
    // A field is taken only when the block holds it whole; the fields a short block does not
    // reach keep their values.
    const auto holds = [&block](int offset, int width) { return block.size() >= offset + width; };

    if (holds(szuTimeOffset, 2))
        settings.SetSzuTime(reader.U16At(szuTimeOffset));
    // Both levels are taken together or not at all. The setters turn a level outside 25..100 into
    // 100.
    if (block.size() >= ledStageBytes) {
        settings.SetSysLedPercent(reader.U16At(sysLedOffset));
        settings.SetZoneLedPercent(reader.U16At(zoneLedOffset));
    }
    if (block.size() < fullStageBytes)
        return;

    const quint8 switches = reader.U8At(switchesOffset);
    settings.SetAddrZoneMode(Switch(switches, addrZoneModeBit));
    settings.SetLedMode(Switch(switches, ledModeBit));
    settings.SetIndicEntTime(Switch(switches, indicEntTimeBit));
    settings.SetUsart(Switch(switches, usartBit));
    settings.contactId = Switch(switches, contactIdBit);
    settings.tarkesh = Switch(switches, tarkeshBit);
    // With a block of 12 bytes the GSM technology and the account are read, and the fields after
    // them stay.
    if (holds(gsmTechOffset, 2))
        settings.SetGsmTech(reader.U16At(gsmTechOffset));
    if (holds(cidAccountOffset, 2))
        settings.cidAccount = reader.U16At(cidAccountOffset);
    // Clamped on reading: 0 becomes 2 and 20 becomes 15.
    if (holds(cidRepeatOffset, 2))
        settings.SetCidRepeatCount(reader.U16At(cidRepeatOffset));
    if (holds(reservePcnIpOffset, ExpandedSettings::ipBytes))
        CopyBytes(reader, reservePcnIpOffset, settings.reservePcnIp, ExpandedSettings::ipBytes);
    if (holds(tarkeshIdOffset, ExpandedSettings::tarkeshIdBytes))
        CopyBytes(reader, tarkeshIdOffset, settings.tarkeshId, ExpandedSettings::tarkeshIdBytes);
    if (holds(subnetMaskOffset, ExpandedSettings::ipBytes))
        CopyBytes(reader, subnetMaskOffset, settings.subnetMask, ExpandedSettings::ipBytes);
}
