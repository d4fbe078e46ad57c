#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, on the combined and K35 panels with
// a filled configuration.
class tst_TextFitCombinedPanels : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"combined panel", TextFitRows::Connected, deviceConfiguration::CombinedPanel},
            {"K35 panel", TextFitRows::Connected, deviceConfiguration::K35Panel},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitCombinedPanels)
#include "tst_TextFitCombinedPanels.moc"
