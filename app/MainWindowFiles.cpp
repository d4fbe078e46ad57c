#include "app/MainWindow.h"

#include "app/ReadBackLists.h"
#include "app/tabs/AddressTab.h"
#include "app/tabs/DirectionsTab.h"
#include "app/tabs/RulesTab.h"
#include "model/ConfigStorage.h"
#include "model/FileLoadCheck.h"
#include "ui_MainWindow.h"

#include <QSaveFile>

namespace {

const char* const saveCaption = "Сохранение конфигурации";
const char* const loadCaption = "Загрузка конфигурации";
const char* const saveFailedHeader = "Сохранение прервано";
const char* const savedHeader = "Сохранение завершено";

QString FileFilter(int type)
{
    return type == deviceConfiguration::K35Panel ? QStringLiteral("Kxx ConsoleHub (*.k35ch)")
                                                 : QStringLiteral("Kxx ConsoleHub (*.k70ch)");
}

// The device whose service record is the physical device's own: the main device of a panel or a
// bootloader, subordinate slot 0 of a console.
deviceConfiguration* ServiceHolder(systemConfiguration& configuration, int type)
{
    if (deviceConfiguration::IsMainDevice(type))
        return configuration.GetMainConfiguration();
    if (deviceConfiguration::IsConsole(type))
        return configuration.GetDevice(0);
    return nullptr;
}

// What a load keeps of the connected device: its calibration and identity, and the board
// variants it really has.
struct DeviceIdentity
{
    serviceSettings service;
    int mainBoard = 0;
    int expBoard = 0;
};

}

void MainWindow::SaveConfRequest()
{
    const QString name = fileNames.saveName(this, saveCaption, FileFilter(connectedType));
    if (name.isEmpty())
        return;
    if (connectedType < deviceConfiguration::FirePanel || connectedType > deviceConfiguration::K35Panel) {
        ShowMessage(MessageBox::Information, saveFailedHeader, "Ошибка типа устройства.");
        return;
    }
    // The old file stays whole until the new one is completely written.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowMessage(MessageBox::Information, saveFailedHeader, "Ошибка открытия файла.");
        return;
    }
    // A listed rule waiting for its target is listed by no file: the file leaves it out, the window
    // keeps it for the user to aim again, and the user is told once the file is safely written.
    systemConfiguration saved = *configuration;
    saved.EndUnsetRules();
    ConfigStorage storage;
    const QByteArray image = storage.BuildConfigFile(saved, connectedType);
    if (storage.HasError() || file.write(image) != image.size() || !file.commit()) {
        ShowMessage(MessageBox::Information, saveFailedHeader, "Возникла ошибка. Конфигурация не сохранена.");
        return;
    }
    const QString leftOut = rulesTab->LeftOut(saved);
    ShowMessage(MessageBox::Information, savedHeader,
                "Конфигурация успешно сохранена."
                    + (leftOut.isEmpty() ? QString()
                                         : "\nПравила без прибора-назначения, направления или реле не сохраняются ни в "
                                           "файле, ни в приборе. Не сохранены "
                                               + leftOut + "."));
}

void MainWindow::LoadConfRequest()
{
    const QString name = fileNames.openName(this, loadCaption, FileFilter(connectedType));
    if (name.isEmpty())
        return;
    // The check builds the file's configuration in the storage: a file that any step refuses
    // leaves the working configuration and the pages untouched.
    ConfigStorage storage;
    const FileLoadCheck::Result loaded =
        FileLoadCheck::Load(storage, name, ConfigStorage::ConfigurationFile, connectedType);
    if (loaded.step != FileLoadCheck::Success) {
        ShowMessage(MessageBox::Information, loaded.header, loaded.text);
        return;
    }

    DisconnectUi();
    ReadBackLists readBack(*configuration);
    DeviceIdentity kept;
    const deviceConfiguration* holder = ServiceHolder(*configuration, connectedType);
    if (holder) {
        kept.service = *holder->GetServiceSettings();
        kept.mainBoard = holder->GetMainBoardRealiz();
        kept.expBoard = holder->GetExpBoardRealiz();
    }
    const bool keepPanels = PanelsAvailable(workMode);

    ui->addressLine->Reset();
    ui->keyLine->Reset();
    ui->rulesLine->ClearView();
    ui->journalTable->ResetWidget();
    ui->monitoringTable->ResetWidget();
    directionsTab->ForgetUsedDirs();
    AreaDelAll();
    // The configuration goes as a whole: what the deletions end of its rules is nothing to tell.
    directionsTab->DirDelAll();
    addressTab->ClearLists();

    // In place: the pages hold pointers into the working configuration.
    *configuration = *storage.GetConfiguration();

    deviceConfiguration* target = ServiceHolder(*configuration, connectedType);
    if (target) {
        target->SetServiceSettings(kept.service);
        // Offline, the board variants are the file's; connected, the device's own.
        if (deviceConfiguration::IsMainDevice(connectedType) && workMode == ModeConnected) {
            target->SetMainBoardRealiz(kept.mainBoard);
            target->SetExpBoardRealiz(kept.expBoard);
        }
    }

    readBack.DropListed(*configuration);
    if (!keepPanels) {
        readBack.ClearPanels();
        for (quint16 i = 0; i < systemConfiguration::piuSlots; ++i)
            configuration->ClearPiu(i);
    }
    readBack.WriteTo(*configuration);

    SetMode(workMode, false);
    ShowMessage(MessageBox::Information, loaded.header, loaded.text);
}
