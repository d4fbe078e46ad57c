#include "TextFitRows.h"

// No text of the window is cut, as the program shows it, on the K35 panel with a filled
// configuration, nor in the loop rows of a filled combined panel, shown in a fire panel's window.
class tst_TextFitCombinedPanels : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsCut_data()
    {
        TextFitRows::Add({
            {"combined panel", TextFitRows::CombinedLoops, deviceConfiguration::CombinedPanel},
            {"K35 panel", TextFitRows::Connected, deviceConfiguration::K35Panel},
        });
    }

    void nothingIsCut() { TextFitRows::WalkRow(); }

    // A loop row taken through every mode by its mode box, all other rows in the first mode,
    // stays whole and in line with them, its columns where they stood: the rows of the combined
    // family, which offers every mode.
    void loopRowInLineInEveryMode()
    {
        constexpr int everyMode = 9;
        deviceConfiguration combined;
        combined.SetType(deviceConfiguration::CombinedPanel);
        ProgramWindow w;
        w.Connect(deviceConfiguration::FirePanel, 0);
        w.Load(systemConfiguration());
        TextFitRows::ShowCombinedLoops(w, combined);
        w.Show();
        auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
        QWidget* loopTab = WindowChild<QWidget>(w.window, "zoneTab");
        tabs->setCurrentWidget(loopTab);
        ProgramWindow::Settle();
        auto* row = WindowChild<QWidget>(w.window, "zoneLine1");
        QVERIFY(row->isVisible());
        auto* mode = row->findChild<QComboBox*>("cmBx2");
        const QPoint parameters = row->findChild<QWidget*>("cmBx3")->pos();
        const QPoint reaction = row->findChild<QWidget*>("spinBox3")->pos();
        QCOMPARE(mode->count(), everyMode);
        for (int i = 0; i < mode->count(); ++i) {
            mode->setCurrentIndex(i);
            ProgramWindow::Settle();
            const QStringList cuts = TextFitWalk({"zoneScrollArea"}).Walk(loopTab);
            QVERIFY2(cuts.isEmpty(), qPrintable(mode->currentText() + ": " + TextFitWalk::Summary(cuts)));
            QCOMPARE(row->findChild<QWidget*>("cmBx3")->pos().x(), parameters.x());
            QCOMPARE(row->findChild<QWidget*>("spinBox3")->pos().x(), reaction.x());
        }
    }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitCombinedPanels)
#include "tst_TextFitCombinedPanels.moc"
