#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, on the bootloaders.
class tst_TextFitBootloaders : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"panel bootloader", TextFitRows::Connected, deviceConfiguration::PanelBootloader},
            {"console bootloader", TextFitRows::Connected, deviceConfiguration::ConsoleBootloader},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitBootloaders)
#include "tst_TextFitBootloaders.moc"
