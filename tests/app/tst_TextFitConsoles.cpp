#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, on the fire and security consoles
// with a filled installation and a subordinate device chosen in each tab's device box.
class tst_TextFitConsoles : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"fire console", TextFitRows::Console, deviceConfiguration::FireConsole},
            {"security console", TextFitRows::Console, deviceConfiguration::SecurityConsole},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitConsoles)
#include "tst_TextFitConsoles.moc"
