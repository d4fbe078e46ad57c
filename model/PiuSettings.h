#pragma once

#include <QByteArray>
#include <QVector>

// What one indication-and-control panel shows: the indicator lines of a base panel and the
// autonomous lines of an automatic panel. Every slot carries both tables.
class PiuSettings
{
public:
    static constexpr int lineCount = 144;
    static constexpr int autLineCount = 16;
    static constexpr int linesBlockSize = 288;
    static constexpr int autLinesBlockSize = 32;

    // number: 5 bits used; type: 3 bits used (0 none, 1 loop, 2 relay, 3 direction, 4 zone,
    // 5..7 addressable sensor ranges); device: slot + 1, 0 for none.
    struct LineEntry
    {
        quint8 number = 0;
        quint8 type = 0;
        quint8 device = 0;
    };

    PiuSettings();

    void Clear();

    LineEntry GetLine(quint16 i) const;
    // Stored unchecked; the block keeps only the used bits of number and type.
    void SetLine(const LineEntry &entry, quint16 i);
    // packed = number | type << 8 | device << 16
    void SetLine(quint32 packed, quint16 i);

    // Low byte device 1..30, high byte direction 1..8, 0 for none.
    quint16 GetAutLine(quint16 i) const;
    void SetAutLine(quint16 value, quint16 i);

    // The line that shows addressable sensor 1..64: three types of up to 31 sensors each.
    static LineEntry SensorLine(quint16 sensor);
    // The addressable sensor (from 1) a sensor line shows, past 64 where its number runs beyond them;
    // 0 for a line of another type.
    static int LineSensor(const LineEntry &entry);

    // Empties the lines that show item number of the type on the device; number 0 matches every
    // item of the device.
    void ClearLinesOf(quint8 type, quint8 device, quint8 number);
    // Empties the autonomous lines of direction on the device; direction 0 matches every one.
    void ClearAutLinesOf(quint8 device, quint8 direction);

    QByteArray EncodeLines() const;
    // Only a block of exactly the line-block size is taken.
    bool DecodeLines(const QByteArray &block);
    QByteArray EncodeAutLines() const;
    // Only a block of exactly the autonomous-line-block size is taken.
    bool DecodeAutLines(const QByteArray &block);

private:
    QVector<LineEntry> lines;
    QVector<quint16> autLines;
};
