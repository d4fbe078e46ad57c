#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, before anything is chosen and offline.
class tst_TextFitDevices : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"started", TextFitRows::Nothing, deviceConfiguration::UnknownType},
            {"offline fire panel", TextFitRows::Offline, deviceConfiguration::FirePanel},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitDevices)
#include "tst_TextFitDevices.moc"
