#pragma once

#include "model/deviceConfiguration.h"
#include "protocol/FirmwareImage.h"

#include <QString>

// The firmware file's checks, in their fixed order, and its cut into blocks.
namespace FirmwareFile {

constexpr qint64 minSize = 0x20000;
constexpr int headerSize = 4024;
constexpr int blockSize = 1024;
constexpr quint16 magic = 0x1984;

// The device types a file's target type stands for, as deviceConfiguration's type bits.
constexpr quint32 k70PanelTargets = 1u << deviceConfiguration::FirePanel | 1u << deviceConfiguration::SecurityPanel
                                    | 1u << deviceConfiguration::CombinedPanel;
constexpr quint32 consoleTargets = deviceConfiguration::consoleMask;
constexpr quint32 k35Targets = 1u << deviceConfiguration::K35Panel;

// Reads the file into a fresh image; loaded is set once its bytes are in. Nothing above the
// file loading cap is read.
FirmwareImage Load(const QString& path);
// Checks the bytes held by the image and fills the header, payload and blocks; parsed tells the outcome.
void Parse(FirmwareImage& image);

QString TypeCaption(quint16 targetType);
QString VersionCaption(quint16 version);

} // namespace FirmwareFile
