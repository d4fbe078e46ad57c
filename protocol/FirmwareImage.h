#pragma once

#include "protocol/FirmwareHeader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// A firmware file cut into 1024-byte blocks; usable only when parsed is set.
struct FirmwareImage
{
    quint8 loaded = 0;
    quint8 parsed = 0;
    // File name without its folder.
    QString fileName;
    FirmwareHeader header;
    QByteArray fileBytes;
    QByteArray payload;
    QVector<QByteArray> blocks;
};
