/*
 * Drives a main window in offline work through its own buttons. A configuration goes in as a file
 * written to path and opened by a click, and comes out by clicking save and reading the same path
 * back. Message boxes are read and closed between the steps, and Settle runs the deferred deletes
 * still pending.
 */
#include "OfflineWindow.h"

#include "WindowFixture.h"

void LoadThroughButton(MainWindow& window, const QString& path, systemConfiguration configuration, int type)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ConfigStorage().BuildConfigFile(configuration, type));
    // Closed before the click, so that buffered bytes are in the file when the window reads it.
    file.close();
    window.findChild<QPushButton*>("loadBtn")->click();
}

// The index in the list: FirePanel gives 0, K35Panel 4, a type not listed -1.
int OfflineWindow::ChoiceOf(int type)
{
    const int types[] = {deviceConfiguration::FirePanel, deviceConfiguration::FireConsole,
                         deviceConfiguration::SecurityPanel, deviceConfiguration::SecurityConsole,
                         deviceConfiguration::K35Panel};
    for (int i = 0; i < int(std::size(types)); ++i) {
        if (types[i] == type)
            return i;
    }
    return -1;
}

OfflineWindow::OfflineWindow(int type)
    : window(nullptr, NoPorts())
{
    // Both callbacks read path when called, so a path changed by StartAgain holds without setting
    // them again.
    window.SetFileNames({[this](QWidget*, const QString&, const QString&) { return path; },
                         [this](QWidget*, const QString&, const QString&) { return path; }});
    StartAgain(type);
}

void OfflineWindow::StartAgain(int newType)
{
    type = newType;
    path = dir.filePath(type == deviceConfiguration::K35Panel ? "configuration.k35ch" : "configuration.k70ch");
    WindowFixture::StartOffline(window, type);
}

OfflineWindow::~OfflineWindow()
{
    // Done here, while the window member still exists.
    CloseBoxes();
    DropPendingEvents();
}

void OfflineWindow::Load(systemConfiguration configuration)
{
    configuration.GetMainConfiguration()->SetType(type);
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        configuration.GetDevice(slot)->SetType(type);
    LoadThroughButton(window, path, configuration, type);
    Settle();
    QCOMPARE(Texts(), QStringList{"Конфигурация успешно загружена."});
    CloseBoxes();
}

systemConfiguration OfflineWindow::Saved()
{
    // Without this a save that wrote nothing would give back the file left by an earlier load.
    QFile::remove(path);
    window.findChild<QPushButton*>("saveBtn")->click();
    Settle();
    CloseBoxes();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return systemConfiguration();
    ConfigStorage storage;
    // A file that fails the check gives a default configuration, the same as no file.
    if (FileLoadCheck::Run(storage, file.readAll(), ConfigStorage::ConfigurationFile, type) != FileLoadCheck::Success)
        return systemConfiguration();
    storage.ApplyRecords();
    return *storage.GetConfiguration();
}

void OfflineWindow::Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MessageBox* OfflineWindow::Box(const QString& header)
{
    for (MessageBox* box : ShownBoxes()) {
        if (box->findChild<QLabel*>("headerLabel")->text() == header)
            return box;
    }
    return nullptr;
}

QStringList OfflineWindow::Texts(bool withHeader)
{
    QStringList texts;
    for (MessageBox* box : ShownBoxes()) {
        const QString text = box->findChild<QLabel*>("infoLabel")->text();
        texts << (withHeader ? box->findChild<QLabel*>("headerLabel")->text() + " / " + text : text);
    }
    return texts;
}

void OfflineWindow::CloseBoxes()
{
    for (MessageBox* box : ShownBoxes()) {
        // A box without this button stays open.
        if (auto* close = box->findChild<QPushButton*>("applyBtn"))
            close->click();
    }
    Settle();
}

void BuildShared(SharedWindow<OfflineWindow>& shared)
{
    shared.BuildAgainst(FreshLook(NoPorts()), deviceConfiguration::FirePanel);
}
