#include "service/serviceWidget.h"

#include "ui_serviceWidget.h"

#include "service/FirmwareFile.h"

namespace {

// The request that updates a device of this type and the file types it takes.
struct FirmwareMatch
{
    int deviceType;
    quint32 targetMask;
    serviceWidget::ServiceRequest request;
};

constexpr quint32 Types(std::initializer_list<int> types)
{
    quint32 mask = 0;
    for (int type : types)
        mask |= 1u << type;
    return mask;
}

const FirmwareMatch firmwareMatches[] = {
    {1, Types({1, 2, 3}), serviceWidget::FirmwareUpdate},
    {2, Types({1, 2, 3}), serviceWidget::FirmwareUpdate},
    {3, Types({1, 2, 3}), serviceWidget::FirmwareUpdate},
    {4, Types({4, 5, 6}), serviceWidget::FirmwareUpdate},
    {5, Types({4, 5, 6}), serviceWidget::FirmwareUpdate},
    {6, Types({4, 5, 6}), serviceWidget::FirmwareUpdate},
    {7, Types({7}), serviceWidget::FirmwareUpdate},
    {8, Types({1, 2, 3, 7}), serviceWidget::BootloaderFirmwareUpdate},
    {9, Types({4, 5, 6}), serviceWidget::BootloaderFirmwareUpdate},
};

} // namespace

void serviceWidget::OpenFirmwareFile()
{
    if (Busy())
        return;
    const QString path = seams.openName(this, "Подгрузка файла ПО", "Kxx Firmware (*.kxxfirm);;");
    if (path.isEmpty())
        return;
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
        if (match.deviceType != deviceType || target >= 32 || !(match.targetMask & (1u << target)))
            continue;
        StartRequest(match.request);
        return;
    }
    emit MessageRequest("Операция отменена", "Выбран неподходящий файл.");
}
