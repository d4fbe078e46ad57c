#pragma once

#include "WrittenAndReadBack.h"

#include "DrawnContent.h"
#include "HeldOtherwise.h"
#include "ViewEverything.h"

// Blocks and key lists that came back otherwise than drawn: beyond the cases the device could never
// hold, and only as those cases say.
struct Differences
{
    QStringList beyondTable;
    QStringList withinTable;
    // Each block beyond the table as drawn and as it came back, in hex.
    QStringList shown;
    int blocks = 0;

    Differences() = default;

    Differences(const DrawnContent& drawn, const DeviceContent& held);

    // "item 10 of 3 at 12 (+2): 0a00 -> 0000": the block, its first byte that differs, how many
    // more do.
    static QString BlockName(const EmulatedDevice::BlockKey& key, const QByteArray& drawn, const QByteArray& back);
};

// A device of a type holding drawn content, read in the window, looked through and written back.
struct RoundTrip
{
    static constexpr quint16 guardItem = 41;

    // What the read brought before any page was bound, against what was drawn: the model's share.
    Differences read;
    // What the device holds after the write, against what was drawn.
    Differences written;
    // Empty when the read, the walk and the write went through.
    QString failure;

    // On a window of its own.
    RoundTrip(int type, quint32 seed);
    // On a window that a user brought back as fresh, without devices; a console drawn with a
    // device and a panel without an ID when asked.
    RoundTrip(WindowOnDevice& w, int type, quint32 seed, bool withoutIds = false);
};
