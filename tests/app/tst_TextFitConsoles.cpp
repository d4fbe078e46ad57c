#include "ProgramWindow.h"
#include "TextFitWalk.h"

#include "tests/model/FilledInstallation.h"

// No text of the window is cut, as the program shows it, on every console type with a filled
// installation and a subordinate device chosen in each tab's device box, at the smallest and at a
// large window size.
class tst_TextFitConsoles : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        const QList<QPair<const char*, int>> types{{"fire console", deviceConfiguration::FireConsole},
                                                    {"security console", deviceConfiguration::SecurityConsole},
                                                    {"combined console", deviceConfiguration::CombinedConsole}};
        const QList<QPair<const char*, QSize>> sizes{{"first", QSize()}, {"smallest", QSize(1024, 768)}, {"large", QSize(1600, 900)}};
        for (const auto& type : types)
            for (const auto& size : sizes)
                QTest::addRow("%s, %s", type.first, size.first) << type.second << size.second;
    }

    void nothingIsCut()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        ProgramWindow w;
        w.SetMode(type, MainWindow::ModeConnected);
        w.ShowFoundDevices({{0, type}});
        systemConfiguration configuration;
        QVERIFY(FillConsole(configuration, type));
        w.Load(configuration);
        // The last device of each list: the longest number.
        for (const char* name : {"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "netDevCmBx", "expDevCmBx"}) {
            auto* box = WindowChild<QComboBox>(w.window, name);
            QVERIFY2(box->count() > 1, name);
            box->setCurrentIndex(box->count() - 1);
        }
        w.Show(size);
        // At the first size a loop row shows whole.
        const QStringList cuts = TextFitWalk(size.isValid() ? QStringList() : QStringList{"zoneScrollArea"}).Walk(&w.window);
        QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
    }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitConsoles)
#include "tst_TextFitConsoles.moc"
