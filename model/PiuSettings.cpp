/*
 * Keeps two fixed-length tables and converts each to and from its own byte block. Reading past the
 * end of a table gives entry 0 and writing there does nothing. Setters store values as they come;
 * the limits are applied at the blocks, by masking indicator lines when encoding and by zeroing
 * out-of-range autonomous values when decoding. Sensor numbers are translated to and from line
 * entries without touching either table.
 */
#include "model/PiuSettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

namespace {
const quint8 lineNumberMask = 0x1F;
const int lineTypeShift = 5;
const quint8 lineTypeMask = 0x07;
const quint8 maxAutDevice = 30;
const quint8 maxAutDirection = 8;
const quint8 firstSensorType = 5;
const quint8 lastSensorType = 7;
const quint16 sensorsPerType = 31;
}

PiuSettings::PiuSettings() : lines(lineCount), autLines(autLineCount, 0)
{
}

void PiuSettings::Clear()
{
    *this = PiuSettings();
}

PiuSettings::LineEntry PiuSettings::GetLine(quint16 i) const
{
    return lines.at(i < lineCount ? i : 0);
}

void PiuSettings::SetLine(const LineEntry &entry, quint16 i)
{
    if (i < lineCount)
        lines[i] = entry;
}

void PiuSettings::SetLine(quint32 packed, quint16 i)
{
    // The casts keep one byte each: 0x030205 gives number 5, type 2, device 3, and the top byte is
    // dropped.
    SetLine(LineEntry{quint8(packed), quint8(packed >> 8), quint8(packed >> 16)}, i);
}

quint16 PiuSettings::GetAutLine(quint16 i) const
{
    return autLines.at(i < autLineCount ? i : 0);
}

void PiuSettings::SetAutLine(quint16 value, quint16 i)
{
    if (i < autLineCount)
        autLines[i] = value;
}

PiuSettings::LineEntry PiuSettings::SensorLine(quint16 sensor)
{
    // Sensors count from 1, so 1 is subtracted before dividing: 31 stays in range 0, 32 opens
    // range 1 and 63 opens range 2. Sensor 0 is treated as 1 here to avoid wrapping below zero,
    // and the cap of 2 keeps the type at 7 or below.
    const quint16 range = qMin<quint16>(quint16((qMax<quint16>(sensor, 1) - 1) / sensorsPerType), 2);
    // Sensor 32 becomes number 1 of type 6, and sensor 64 number 2 of type 7.
    return {quint8(sensor - range * sensorsPerType), quint8(firstSensorType + range), 0};
}

int PiuSettings::LineSensor(const LineEntry &entry)
{
    if (entry.type < firstSensorType || entry.type > lastSensorType)
        return 0;
    // Reverses SensorLine: number 1 of type 6 gives 1 + 1 * 31 = 32.
    return entry.number + (entry.type - firstSensorType) * sensorsPerType;
}

void PiuSettings::ClearLinesOf(quint8 type, quint8 device, quint8 number)
{
    for (LineEntry &entry : lines) {
        // With number 0 the type is not compared either, so the device loses its lines of every
        // type.
        if (entry.device == device && (number == 0 || (entry.type == type && entry.number == number)))
            entry = LineEntry();
    }
}

void PiuSettings::ClearAutLinesOf(quint8 device, quint8 direction)
{
    for (quint16 &line : autLines) {
        if (quint8(line) == device && (direction == 0 || line >> 8 == direction))
            line = 0;
    }
}

QByteArray PiuSettings::EncodeLines() const
{
    QByteArray block;
    ByteWriter writer(block);
    // Masked so an oversized number cannot spill into the type bits.
    for (const LineEntry &entry : lines) {
        // The type takes the top three bits: type 5 with number 3 is written as 0xA3.
        writer.U8(quint8(((entry.type & lineTypeMask) << lineTypeShift) | (entry.number & lineNumberMask)));
        writer.U8(entry.device);
    }
    return block;
}

bool PiuSettings::DecodeLines(const QByteArray &block)
{
    // Checked before the loop, so a refused block leaves the table as it was.
    if (block.size() != linesBlockSize)
        return false;
    ByteReader reader(block);
    for (LineEntry &entry : lines) {
        const quint8 item = reader.U8();
        entry.number = item & lineNumberMask;
        // The shift alone leaves just the three type bits, so no mask is needed.
        entry.type = item >> lineTypeShift;
        entry.device = reader.U8();
    }
    return true;
}

QByteArray PiuSettings::EncodeAutLines() const
{
    QByteArray block;
    ByteWriter writer(block);
    for (quint16 line : autLines)
        writer.U16BE(line);
    return block;
}

bool PiuSettings::DecodeAutLines(const QByteArray &block)
{
    if (block.size() != autLinesBlockSize)
        return false;
    ByteReader reader(block);
    for (quint16 &line : autLines) {
        // The direction comes first because EncodeAutLines writes the high byte first: bytes 2 and
        // 5 give 0x0205.
        quint8 direction = reader.U8();
        quint8 device = reader.U8();
        // Device and direction are checked separately, so a device of 31 becomes 0 while a valid
        // direction beside it is kept.
        if (device > maxAutDevice)
            device = 0;
        if (direction > maxAutDirection)
            direction = 0;
        line = quint16((direction << 8) | device);
    }
    return true;
}
