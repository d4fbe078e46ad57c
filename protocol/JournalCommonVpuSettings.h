#pragma once

#include <QMetaType>
#include <QtGlobal>

// Journal information of a device with 32-bit journal pointers (the 24-byte answer of a console).
struct JournalCommonVpuSettings
{
    quint32 firstAddr = 0;
    quint32 endAddr = 0;
    quint32 oldestAddr = 0;
    quint32 writeAddr = 0;
    quint32 recordCount = 0;
    quint32 baseAddr = 0;
    quint32 capacity = 0;
    quint8 valid = 0;
};

Q_DECLARE_METATYPE(JournalCommonVpuSettings)
