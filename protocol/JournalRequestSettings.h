#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

// Read plan of a device journal, handed by value from the journal page to the engine.
struct JournalRequestSettings
{
    quint32 startPointer = 0;
    quint16 chunkIndex = 0;
    // Record count of each chunk, at most 50 each.
    QByteArray chunkSizes;
    quint8 planReady = 0;
    // 1: 32-bit journal pointers and a 6-byte part header; 0: 16-bit pointers and a 4-byte header.
    quint8 wideHeader = 0;
};

Q_DECLARE_METATYPE(JournalRequestSettings)
