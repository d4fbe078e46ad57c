#pragma once

#include <QtGlobal>

// The first 4024 bytes of a firmware file, field by field.
struct FirmwareHeader
{
    static constexpr int infoWordCount = 2000;

    quint16 crc = 0;
    quint16 magic = 0;
    quint16 version = 0;
    quint16 word3 = 0;
    quint16 targetType = 0;
    quint16 word5 = 0;
    quint16 word6 = 0;
    quint16 blockCount = 0;
    quint16 infoArea[infoWordCount] = {};
    // Bytes between the end of the header and the payload.
    quint32 extraLength = 0;
    quint32 totalSize = 0;
};
