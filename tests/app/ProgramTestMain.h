#pragma once

#include "app/Program.h"

#include <QApplication>
#include <QTest>

// The main of a test of the window as the program shows it: the toolkit prepared, the application
// made, translated and styled in the order the program's own main does.
#define PROGRAM_WINDOW_TEST_MAIN(TestObject) \
    int main(int argc, char* argv[]) \
    { \
        Program::PrepareToolkit(); \
        QApplication application(argc, argv); \
        Program::LoadToolkitTranslations(); \
        Program::UseOwnStyle(); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }

