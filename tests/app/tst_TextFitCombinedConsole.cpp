#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, in the loop rows of a combined console's
// filled device, shown in a fire console's window with a filled installation and its last device
// chosen in each tab's device box.
class tst_TextFitCombinedConsole : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"combined console", TextFitRows::CombinedLoops, deviceConfiguration::CombinedConsole},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitCombinedConsole)
#include "tst_TextFitCombinedConsole.moc"
