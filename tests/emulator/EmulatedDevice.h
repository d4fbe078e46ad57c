#pragma once

#include <QByteArray>
#include <QHash>

// One device on the emulated bus; the command handlers read and change it.
struct EmulatedDevice
{
    quint16 address = 0;
    quint16 type = 1;
    // Major times 100 plus minor: 200 is 2.00.
    quint16 version = 200;
    quint32 build = 0;
    // Twelve bytes; empty for a device that is known by its bus address alone.
    QByteArray id;
    // The key held to the reader: family byte first, zeros for none.
    QByteArray keyCode = QByteArray(8, '\0');
    // Device time, seconds.
    quint32 clock = 0;
    // Six singles: loop, module and battery coefficients, then their offsets.
    QByteArray calibration = QByteArray(24, '\0');
    // The last value written to each service item.
    QHash<quint16, QByteArray> serviceWrites;
};
