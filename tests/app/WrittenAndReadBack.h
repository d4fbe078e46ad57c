#pragma once

#include "WindowOnDevice.h"

constexpr int pressAgainMs = 500;
// A few rounds of the bus scan.
constexpr int guardWaitMs = 30000;

// What the window holds is written to the connected device, which then restarts; after the write
// the window starts over with nothing connected, so what the device took is seen only by reading
// it back. The restart's block is waived: the emulated device is back at once.

inline bool WrittenAndReadBack(WindowOnDevice& w, quint16 address)
{
    // A security device is written only once the scan has brought its guard state after the
    // connection: until then the press is refused, and the user presses again.
    const auto confirmation = [&w, address] {
        w.f.CloseBoxes();
        w.Press("GetInfo", address);
        if (WindowFixture::FindBox("Запись конфигурации устройства"))
            return true;
        QTest::qWait(pressAgainMs);
        return false;
    };
    if (!QTest::qWaitFor(confirmation, guardWaitMs))
        return false;
    WindowFixture::Accept(WindowFixture::FindBox("Запись конфигурации устройства"));
    MessageBox* result = w.WaitForBox("Операция завершена");
    if (!result)
        return false;
    WindowFixture::Accept(result);
    w.f.CloseBoxes();
    w.StatusLine()->SetBlockTime(address, 0);
    return w.ConnectTo(address);
}
