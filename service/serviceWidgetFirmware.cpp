/*
 * Chooses a firmware file and turns the press of update into the request that suits the device.
 * OpenFirmwareFile fills firmwareImage and its captions or clears both, and UpdateFromFileReq
 * later compares that image with the device's type, which may have changed since the file was
 * opened.
 */
#include "service/serviceWidget.h"

#include "ui_serviceWidget.h"

#include "service/FirmwareFile.h"

namespace {

// The request that updates a device of this type and the file types it takes.
struct FirmwareMatch
{
    deviceConfiguration::Type deviceType;
    quint32 targets;
    serviceWidget::ServiceRequest request;
};

using FirmwareFile::consoleTargets;
using FirmwareFile::k35Targets;
using FirmwareFile::k70PanelTargets;
using Type = deviceConfiguration::Type;

// One row for each device type, so the first match is the only one. The panel bootloader takes
// files of either panel family, while a running panel takes its own family only.
const FirmwareMatch firmwareMatches[] = {
    {Type::FirePanel, k70PanelTargets, serviceWidget::FirmwareUpdate},
    {Type::SecurityPanel, k70PanelTargets, serviceWidget::FirmwareUpdate},
    {Type::CombinedPanel, k70PanelTargets, serviceWidget::FirmwareUpdate},
    {Type::FireConsole, consoleTargets, serviceWidget::FirmwareUpdate},
    {Type::SecurityConsole, consoleTargets, serviceWidget::FirmwareUpdate},
    {Type::CombinedConsole, consoleTargets, serviceWidget::FirmwareUpdate},
    {Type::K35Panel, k35Targets, serviceWidget::FirmwareUpdate},
    {Type::PanelBootloader, k70PanelTargets | k35Targets, serviceWidget::BootloaderFirmwareUpdate},
    {Type::ConsoleBootloader, consoleTargets, serviceWidget::BootloaderFirmwareUpdate},
};

} // namespace

void serviceWidget::OpenFirmwareFile()
{
    // Checked before the dialog, so no new file is chosen once a request is running.
    if (Busy())
        return;
    const QString path = seams.openName(this, "Подгрузка файла ПО", "Kxx Firmware (*.kxxfirm);;");
    // Cancelling keeps the file opened earlier, with its captions.
    if (path.isEmpty())
        return;
    // This overwrites the earlier image before the new one is checked, so a refusal below has to
    // clear everything.
    firmwareImage = FirmwareFile::Load(path);
    FirmwareFile::Parse(firmwareImage);
    if (!firmwareImage.parsed) {
        DropFirmwareFile("Файл ПО не выбран либо поврежден.");
        return;
    }
    // Refused now rather than after the press of update, when the update could not be built.
    if (firmwareImage.header.blockCount > FirmwareImage::maxBlocks) {
        DropFirmwareFile(QString("Число блоков в файле ПО (%1) больше %2: такой файл не может быть передан устройству.")
                             .arg(firmwareImage.header.blockCount)
                             .arg(FirmwareImage::maxBlocks));
        return;
    }
    ui->firmFileNameLabel->setText("Имя файла: " + firmwareImage.fileName + ".");
    ui->firmTypeLabel->setText(FirmwareFile::TypeCaption(firmwareImage.header.targetType));
    ui->firmVersionLabel->setText(FirmwareFile::VersionCaption(firmwareImage.header.version));
}

void serviceWidget::DropFirmwareFile(const QString& reason)
{
    firmwareImage = FirmwareImage();
    ResetFirmwareCaptions();
    emit MessageRequest("Операция отменена", reason);
}

void serviceWidget::ResetFirmwareCaptions()
{
    ui->firmFileNameLabel->setText("Имя файла: Файл не выбран. ");
    ui->firmTypeLabel->setText("ПО для: Файл не выбран.");
    ui->firmVersionLabel->setText("Версия ПО: Файл не выбран.");
}

void serviceWidget::UpdateFromFileReq()
{
    if (!firmwareImage.parsed) {
        emit MessageRequest("Операция отменена", "Файл ПО не выбран либо поврежден.");
        return;
    }
    const quint16 target = firmwareImage.header.targetType;
    for (const FirmwareMatch& match : firmwareMatches) {
        // Both the device type and the file's target must fit: a console file on a K35Panel
        // matches no row and ends at the message below.
        if (match.deviceType != deviceType || !deviceConfiguration::InGroup(target, match.targets))
            continue;
        StartRequest(match.request);
        return;
    }
    emit MessageRequest("Операция отменена", "Выбран неподходящий файл.");
}
