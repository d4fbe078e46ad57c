/*
 * Reads a firmware file into an image and then, as a separate step, checks its bytes and cuts the
 * payload into blocks. Parsing needs a loaded image and reports through its parsed flag. The
 * caption functions turn header values into text for display.
 */
#include "service/FirmwareFile.h"

#include "model/ByteReader.h"
#include "model/Crc16.h"
#include "model/FileLoadCheck.h"

#include <QFile>
#include <QFileInfo>

namespace FirmwareFile {

FirmwareImage Load(const QString& path)
{
    FirmwareImage image;
    QFile file(path);
    // The size is checked before reading, so an oversized file never reaches memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > FileLoadCheck::maxFileSize)
        return image;
    image.fileBytes = file.readAll();
    // A failed read may leave part of the bytes, so a fresh image is returned instead.
    if (file.error() != QFileDevice::NoError)
        return FirmwareImage();
    image.loaded = 1;
    image.fileName = QFileInfo(path).fileName();
    return image;
}

// Header, payload and blocks are replaced only after every check has passed; on failure they keep
// their earlier contents, so look at parsed first.
void Parse(FirmwareImage& image)
{
    image.parsed = 0;
    const QByteArray& bytes = image.fileBytes;
    const qint64 size = bytes.size();
    if (!image.loaded || size < minSize)
        return;
    ByteReader reader(bytes);
    FirmwareHeader header;
    header.crc = reader.U16();
    // The sum starts at byte 2 because the first two bytes hold the sum itself.
    if (Crc16Modbus(bytes, 2, size) != header.crc)
        return;
    header.magic = reader.U16();
    if (header.magic != magic)
        return;
    header.version = reader.U16();
    header.word3 = reader.U16();
    header.targetType = reader.U16();
    header.word5 = reader.U16();
    header.word6 = reader.U16();
    header.blockCount = reader.U16();
    for (quint16& word : header.infoArea)
        word = reader.U16();
    header.extraLength = reader.U32();
    header.totalSize = reader.U32();
    if (header.totalSize != size)
        return;
    // In 64 bits: a huge extra length must not wrap round to the start of the file.
    const qint64 payloadStart = qint64(headerSize) + header.extraLength;
    if (payloadStart > size)
        return;
    const qint64 payloadSize = size - payloadStart;
    // For example, 131072 bytes with an extra length of 72 put the payload at 4096, leaving 126976
    // bytes, which is exactly 124 blocks.
    if (payloadSize % blockSize != 0 || payloadSize != qint64(header.blockCount) * blockSize)
        return;
    image.header = header;
    image.payload = bytes.mid(int(payloadStart));
    // Parsing the same image again must not append to the old blocks.
    image.blocks.clear();
    for (int k = 0; k < header.blockCount; ++k)
        image.blocks.append(image.payload.mid(k * blockSize, blockSize));
    image.parsed = 1;
}

// The first matching row wins; a type in none of the groups gets the error caption.
QString TypeCaption(quint16 targetType)
{
    static const struct
    {
        quint32 targets;
        const char* caption;
    } captions[] = {{k70PanelTargets, "ПО для: ППК К70 на процессоре STM32F071."},
                    {consoleTargets, "ПО для: ВПУ-К70/700."},
                    {k35Targets, "ПО для: ППКО К35."}};
    for (const auto& row : captions) {
        if (deviceConfiguration::InGroup(targetType, row.targets))
            return row.caption;
    }
    return "ПО для: Ошибка типа.";
}

// The last two decimal digits are the minor part: 312 becomes 3.12.
QString VersionCaption(quint16 version)
{
    return "Версия ПО: " + QString::number(version / 100) + "." + QString::number(version % 100) + ".";
}

} // namespace FirmwareFile
