#pragma once

#include <QString>

// The connection status line while a configuration is edited without a device.
class OfflineCaption
{
public:
    static QString Text(int type);
};
