#pragma once

#include <QByteArray>
#include <QList>

class QRandomGenerator;

struct EmulatorItem
{
    quint16 type = 0;
    QByteArray data;
};

// The device side's own frame codec, written from the wire layout alone: it shares the cipher,
// the CRC and the build-setting constants with the program and nothing else, so that a misread
// layout cannot cancel out on both ends.
class EmulatorFrame
{
public:
    quint16 address = 0;
    quint8 valueByte = 1;
    quint32 counter = 0;
    quint16 command = 0;
    // The items after the command item, in frame order.
    QList<EmulatorItem> items;
    // Whether the check marker carried the shared fixed bytes.
    bool markerMatched = true;

    // Empty when there is no item of that type.
    QByteArray Item(quint16 type) const;
    bool HasItem(quint16 type) const;
    // In frame order.
    QList<quint16> ItemTypes() const;

    QByteArray Build(QRandomGenerator &random) const;
    // False for anything that is not a sound frame of exactly this size.
    static bool Parse(const QByteArray &bytes, EmulatorFrame &frame);
    // Takes every whole frame off the front of a byte stream, skipping junk; a partial frame stays.
    static QList<QByteArray> Cut(QByteArray &stream);
};
