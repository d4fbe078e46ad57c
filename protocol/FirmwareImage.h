#pragma once

#include "protocol/FirmwareHeader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// A firmware file cut into 1024-byte blocks; usable only when parsed is set.
struct FirmwareImage
{
    // The update sends one block per step of a single command, which has no more steps than this.
    static constexpr int maxBlocks = 200;

    quint8 loaded = 0;
    quint8 parsed = 0;
    // File name without its folder.
    QString fileName;
    FirmwareHeader header;
    QByteArray fileBytes;
    QByteArray payload;
    QVector<QByteArray> blocks;
};
