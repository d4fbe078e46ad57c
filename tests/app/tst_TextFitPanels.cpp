#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, on the fire and security panels with
// a filled configuration.
class tst_TextFitPanels : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"fire panel", TextFitRows::Connected, deviceConfiguration::FirePanel},
            {"security panel", TextFitRows::Connected, deviceConfiguration::SecurityPanel},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitPanels)
#include "tst_TextFitPanels.moc"
