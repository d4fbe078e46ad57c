#include "ProgramWindow.h"
#include "TextFitWalk.h"

#include "tests/model/FilledInstallation.h"

// No text of the window is cut, as the program shows it, on every panel type with a filled
// configuration, on the bootloaders, offline and before anything is chosen, at the smallest and at
// a large window size.
class tst_TextFitDevices : public QObject
{
    Q_OBJECT

private:
    enum Start { Nothing, Connected, Offline };

private slots:
    void nothingIsCut_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        const struct
        {
            const char* name;
            Start start;
            int type;
        } devices[] = {
            {"started", Nothing, deviceConfiguration::UnknownType},
            {"fire panel", Connected, deviceConfiguration::FirePanel},
            {"security panel", Connected, deviceConfiguration::SecurityPanel},
            {"combined panel", Connected, deviceConfiguration::CombinedPanel},
            {"K35 panel", Connected, deviceConfiguration::K35Panel},
            {"panel bootloader", Connected, deviceConfiguration::PanelBootloader},
            {"console bootloader", Connected, deviceConfiguration::ConsoleBootloader},
            {"offline fire panel", Offline, deviceConfiguration::FirePanel},
        };
        const QList<QPair<const char*, QSize>> sizes{{"first", QSize()}, {"smallest", QSize(1024, 768)}, {"large", QSize(1600, 900)}};
        for (const auto& device : devices)
            for (const auto& size : sizes)
                QTest::addRow("%s, %s", device.name, size.first) << int(device.start) << device.type << size.second;
    }

    void nothingIsCut()
    {
        QFETCH(int, start);
        QFETCH(int, type);
        QFETCH(QSize, size);
        ProgramWindow w;
        if (start == Connected) {
            w.SetMode(type, MainWindow::ModeConnected);
            w.ShowFoundDevices({{3, type}, {30, deviceConfiguration::K35Panel}});
        } else if (start == Offline) {
            w.GoOffline(type);
        }
        if (start != Nothing && !deviceConfiguration::IsBootloader(type)) {
            systemConfiguration configuration;
            QVERIFY(FillDevice(*configuration.GetMainConfiguration(), type, 77));
            FillKeys(*configuration.GetKeySettings(), 11);
            w.Load(configuration);
        }
        w.Show(size);
        // At the first size a loop row shows whole.
        const QStringList cuts = TextFitWalk(size.isValid() ? QStringList() : QStringList{"zoneScrollArea"}).Walk(&w.window);
        QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
    }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitDevices)
#include "tst_TextFitDevices.moc"
