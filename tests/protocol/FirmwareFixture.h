#pragma once

#include "protocol/FirmwareImage.h"
#include "protocol/Scenario.h"

// A parsed firmware image of whole blocks, block b filled with the byte b; the header may claim
// another block count.
inline FirmwareImage FirmwareFixture(int blocks, int headerBlocks)
{
    FirmwareImage image;
    image.loaded = 1;
    image.parsed = 1;
    image.header.blockCount = quint16(headerBlocks);
    for (int b = 0; b < blocks; ++b)
        image.blocks.append(QByteArray(Scenario::firmwareBlockSize, char(b)));
    return image;
}
