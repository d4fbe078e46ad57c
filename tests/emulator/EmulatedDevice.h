#pragma once

#include <QtGlobal>

// One device on the emulated bus; the command handlers read and change it.
struct EmulatedDevice
{
    quint16 address = 0;
};
