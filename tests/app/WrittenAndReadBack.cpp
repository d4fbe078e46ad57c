#include "WrittenAndReadBack.h"

MessageBox* Written(WindowOnDevice& w, quint16 address)
{
    // A security device is written only once the scan has brought its guard state after the
    // connection: until then the press is refused, and the user presses again.
    const auto confirmation = [&w, address] {
        w.f.CloseBoxes();
        w.Press("GetInfo", address);
        return WindowFixture::FindBox("Запись конфигурации устройства") != nullptr;
    };
    for (int waited = 0; !confirmation(); waited += pressAgainMs) {
        if (waited >= guardWaitMs)
            return nullptr;
        w.Pass(pressAgainMs);
    }
    WindowFixture::Accept(WindowFixture::FindBox("Запись конфигурации устройства"));
    return w.WaitForBox("Операция завершена");
}

bool ReadBack(WindowOnDevice& w, quint16 address)
{
    w.f.CloseBoxes();
    w.StatusLine()->SetBlockTime(address, 0);
    return w.ConnectTo(address);
}

bool WrittenAndReadBack(WindowOnDevice& w, quint16 address)
{
    MessageBox* result = Written(w, address);
    if (!result)
        return false;
    WindowFixture::Accept(result);
    return ReadBack(w, address);
}
