#pragma once

#include <QMetaType>
#include <QtGlobal>

// Journal information of a device with 16-bit journal pointers (the 8-byte answer).
struct JournalCommonSettings
{
    quint16 firstAddr = 0;
    quint16 endAddr = 0;
    quint16 writeAddr = 0;
    quint16 recordCount = 0;
    quint32 capacity = 0;
    quint8 valid = 0;
    quint8 wrapped = 0;
};

Q_DECLARE_METATYPE(JournalCommonSettings)
