#pragma once

class QMainWindow;
class Ui_MainWindow;

// The window's form set up on a bare window. The form's set-up is ten thousand widgets of code:
// compiled here once rather than in every test that builds the form.
void SetUpMainWindowForm(Ui_MainWindow& form, QMainWindow* host);
