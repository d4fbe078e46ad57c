/*
 * Starts the program behind a splash screen; the splash is declared before Program and so outlives
 * it on exit.
 */
#include "app/Program.h"
#include "app/SplashScreen.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    Program::PrepareToolkit();
    QApplication application(argc, argv);
    Program::LoadToolkitTranslations();
    SplashScreen splash;
    splash.show();
    Program::ShowSplashProgress(splash);
    Program::UseOwnStyle();
    Program program;
    program.Start(&splash);
    return program.Run();
}
