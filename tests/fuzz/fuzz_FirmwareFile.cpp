#include "model/ByteReader.h"
#include "model/Crc16.h"
#include "service/FirmwareFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int totalSizeOffset = FirmwareFile::headerSize - 4;
// Files up to this size are made as large as their header claims; past it the claim is left false.
constexpr qint64 largestBuilt = 4 * 1024 * 1024;

void Check(const QByteArray &file)
{
    FirmwareImage image;
    image.fileBytes = file;
    image.loaded = 1;
    FirmwareFile::Parse(image);
    if (!image.parsed)
        return;
    // What the page shows of an accepted file, and the blocks it sends.
    FirmwareFile::TypeCaption(image.header.targetType);
    FirmwareFile::VersionCaption(image.header.version);
    if (image.blocks.size() != image.header.blockCount)
        std::abort();
    for (const QByteArray &block : image.blocks) {
        if (block.size() != FirmwareFile::blockSize)
            std::abort();
    }
}

// Random bytes almost never carry a good CRC and the least size, so the input also goes in as the
// head of a file padded with zeros to the size its header claims (or the least size) and sealed with
// its true CRC, to reach the header's own checks.
QByteArray Sealed(const QByteArray &head)
{
    const qint64 least = qMax<qint64>(FirmwareFile::minSize, head.size());
    const qint64 claimed = ByteReader(head).U32At(totalSizeOffset);
    const qint64 size = claimed >= least && claimed <= largestBuilt ? claimed : least;
    QByteArray file = head;
    file.append(int(size - head.size()), '\0');
    const quint16 crc = Crc16Modbus(file, 2, file.size());
    file[0] = char(crc & 0xFF);
    file[1] = char(crc >> 8);
    return file;
}

}

// Any bytes as a firmware file the user picked, and as the head of a file that passes the size and CRC checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    Check(input);
    Check(Sealed(input));
    return 0;
}
