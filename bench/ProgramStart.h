#pragma once

#include "app/Program.h"

#include <QApplication>

#include <cstdio>

// The benchmarks of the window as the program starts it: headless unless a platform is named, the
// toolkit prepared before the application and translated and styled after it, as the program's own
// main does, and of the toolkit's messages only the failures printed beside the figures.
namespace ProgramStart {

inline void BeforeApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Program::PrepareToolkit();
}

inline void AfterApplication()
{
    Program::LoadToolkitTranslations();
    Program::UseOwnStyle();
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

}
