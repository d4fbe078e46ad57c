/*
 * Runs the generated setupUi in one place for several tests.
 */
#include "MainWindowForm.h"

#include "ui_MainWindow.h"

void SetUpMainWindowForm(Ui_MainWindow& form, QMainWindow* host)
{
    form.setupUi(host);
}
