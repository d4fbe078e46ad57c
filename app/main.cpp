#include "app/Program.h"

#include <QApplication>
#include <QSplashScreen>

int main(int argc, char* argv[])
{
    Program::PrepareToolkit();
    QApplication application(argc, argv);
    Program::LoadToolkitTranslations();
    QSplashScreen splash(QPixmap(":/images/logo.png"));
    splash.show();
    Program::ShowSplashProgress(splash);
    Program::UseOwnStyle();
    Program program;
    program.Start(&splash);
    return program.Run();
}
