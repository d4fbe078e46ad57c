#pragma once

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "model/ConfigStorage.h"
#include "model/FileLoadCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Writes the configuration as a file of the type and presses the window's load button.
inline void LoadThroughButton(MainWindow& window, const QString& path, systemConfiguration configuration, int type)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ConfigStorage().BuildConfigFile(configuration, type));
    file.close();
    window.findChild<QPushButton*>("loadBtn")->click();
}

// An offline window of one device type, opened through the offline button and its type box, with a
// configuration of the test's own loaded through the load button; what the window holds is read
// back by saving it through the save button.
struct OfflineWindow
{
    // The entries of the type box, in its order.
    static int ChoiceOf(int type)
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

    explicit OfflineWindow(int type)
        : path(dir.filePath(type == deviceConfiguration::K35Panel ? "configuration.k35ch" : "configuration.k70ch"))
        , window(nullptr, NoPorts())
        , type(type)
    {
        window.SetFileNames({[this](QWidget*, const QString&, const QString&) { return path; },
                             [this](QWidget*, const QString&, const QString&) { return path; }});
        window.findChild<QPushButton*>("offlineBtn")->click();
        MessageBox* box = Box("Предварительная настройка");
        box->findChild<QComboBox*>("firstCmBx")->setCurrentIndex(ChoiceOf(type));
        box->findChild<QPushButton*>("applyBtn")->click();
        Settle();
    }

    ~OfflineWindow()
    {
        CloseBoxes();
        DropPendingEvents();
    }

    // Loads the configuration as a file of the window's type.
    void Load(systemConfiguration configuration)
    {
        configuration.GetMainConfiguration()->SetType(type);
        for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
            configuration.GetDevice(slot)->SetType(type);
        LoadThroughButton(window, path, configuration, type);
        Settle();
        QCOMPARE(Texts(), QStringList{"Конфигурация успешно загружена."});
        CloseBoxes();
    }

    // What the window holds, as its save button writes it.
    systemConfiguration Saved()
    {
        QFile::remove(path);
        window.findChild<QPushButton*>("saveBtn")->click();
        Settle();
        CloseBoxes();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return systemConfiguration();
        ConfigStorage storage;
        if (FileLoadCheck::Run(storage, file.readAll(), ConfigStorage::ConfigurationFile, type)
            != FileLoadCheck::Success)
            return systemConfiguration();
        storage.ApplyRecords();
        return *storage.GetConfiguration();
    }

    template <class T>
    T* Find(const char* name) const
    {
        return WindowChild<T>(window, name);
    }

    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static MessageBox* Box(const QString& header)
    {
        for (MessageBox* box : ShownBoxes()) {
            if (box->findChild<QLabel*>("headerLabel")->text() == header)
                return box;
        }
        return nullptr;
    }

    // Every message box on screen as "header / text", or its text alone when asked.
    static QStringList Texts(bool withHeader = false)
    {
        QStringList texts;
        for (MessageBox* box : ShownBoxes()) {
            const QString text = box->findChild<QLabel*>("infoLabel")->text();
            texts << (withHeader ? box->findChild<QLabel*>("headerLabel")->text() + " / " + text : text);
        }
        return texts;
    }

    static void CloseBoxes()
    {
        for (MessageBox* box : ShownBoxes()) {
            if (auto* close = box->findChild<QPushButton*>("applyBtn"))
                close->click();
        }
        Settle();
    }

    QTemporaryDir dir;
    QString path;
    MainWindow window;
    int type;
};
