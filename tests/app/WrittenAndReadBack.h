#pragma once

#include "WindowOnDevice.h"

constexpr int pressAgainMs = 500;
// A few rounds of the bus scan.
constexpr int guardWaitMs = 30000;

// What the window holds is written to the connected device, which then restarts; after the write
// the window starts over with nothing connected, so what the device took is seen only by reading
// it back. The restart's block is waived: the emulated device is back at once.

// Presses write until the device takes it and confirms; the result box is left open.
MessageBox* Written(WindowOnDevice& w, quint16 address);

bool ReadBack(WindowOnDevice& w, quint16 address);

bool WrittenAndReadBack(WindowOnDevice& w, quint16 address);
