#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, on the combined console with a
// filled installation and a subordinate device chosen in each tab's device box.
class tst_TextFitCombinedConsole : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"combined console", TextFitRows::Console, deviceConfiguration::CombinedConsole},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitCombinedConsole)
#include "tst_TextFitCombinedConsole.moc"
