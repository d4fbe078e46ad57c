#pragma once

#include "FreshWindow.h"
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
#include <QTest>

// Writes the configuration as a file of the type and presses the window's load button.
void LoadThroughButton(MainWindow& window, const QString& path, systemConfiguration configuration, int type);

// An offline window of one device type, opened through the offline button and its type box, with a
// configuration of the test's own loaded through the load button; what the window holds is read
// back by saving it through the save button.
struct OfflineWindow
{
    // The entries of the type box, in its order.
    static int ChoiceOf(int type);

    explicit OfflineWindow(int type);
    ~OfflineWindow();

    // Offline work started again, for a device of the type, as a user starts it.
    void StartAgain(int type);

    // Loads the configuration as a file of the window's type.
    void Load(systemConfiguration configuration);

    // What the window holds, as its save button writes it.
    systemConfiguration Saved();

    template <class T>
    T* Find(const char* name) const
    {
        return WindowChild<T>(window, name);
    }

    static void Settle();

    static MessageBox* Box(const QString& header);

    // Every message box on screen as "header / text", or its text alone when asked.
    static QStringList Texts(bool withHeader = false);

    static void CloseBoxes();

    QTemporaryDir dir;
    QString path;
    MainWindow window;
    int type;
};

// Built for a program's cases to share. The fixture starts offline, where a reset does not leave a
// window: the look each reset must give back is a fresh window's after one.
void BuildShared(SharedWindow<OfflineWindow>& shared);
