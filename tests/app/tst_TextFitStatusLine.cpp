#include "TextFitRows.h"

#include "protocol/Scenario.h"

#include <QGroupBox>

// The status page stays whole inside the page's width while a read runs: each stage of the
// progress list with its running dots, at each of the window's sizes, as the program shows it.
class tst_TextFitStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void wholeDuringARead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addRow("fire console") << int(deviceConfiguration::FireConsole);
        QTest::addRow("security console") << int(deviceConfiguration::SecurityConsole);
        QTest::addRow("fire panel") << int(deviceConfiguration::FirePanel);
    }

    void wholeDuringARead()
    {
        QFETCH(int, type);
        ProgramWindow w;
        w.Show();
        const quint16 address = deviceConfiguration::IsConsole(type) ? 0 : 3;
        WindowFixture::PressConnect(w.window, type, address);
        WindowFixture::Accept(WindowFixture::FindBox("Авторизация"), WindowFixture::connectPassword);
        ProgramWindow::Settle();
        auto* line = WindowChild<statusLineWidget>(w.window, "statusLine");
        auto* tabs = WindowChild<QTabWidget>(w.window, "tabWidget");
        QWidget* statusTab = tabs->findChild<QWidget*>("statusTab");
        tabs->setCurrentWidget(statusTab);
        auto* progress = WindowChild<QGroupBox>(w.window, "groupBox");
        auto* devState = WindowChild<QGroupBox>(w.window, "devStateGpBx");
        QStringList cuts;
        for (const auto& size : TextFitRows::Sizes()) {
            if (size.second.isValid())
                w.Resize(size.second);
            // The engine's part: each command of the read done in turn.
            Scenario read = *w.window.State().scenario;
            line->StartStages(read.CurrentCommand());
            while (read.HasCurrentCommand()) {
                // The widest a stage shows: its caption and all its dots.
                for (int tick = 0; tick < 4; ++tick) {
                    QVERIFY(QMetaObject::invokeMethod(line, "TaskHandler"));
                    ProgramWindow::Settle();
                    for (const QString& cut : TextFitWalk(TextFitRows::WholeWidth(false)).Walk(statusTab))
                        cuts << QStringLiteral("%1 size, %2: %3").arg(size.first, read.CurrentCommand().Caption(), cut);
                    // Where the page is wide enough, the group keeps its one row.
                    if (qstrcmp(size.first, "smallest") != 0 && devState->y() != progress->y())
                        cuts << QStringLiteral("%1 size, %2: the state columns stand one above the other").arg(size.first, read.CurrentCommand().Caption());
                }
                read.NextCommand();
                if (read.HasCurrentCommand())
                    line->NextStage(read.CurrentCommand());
            }
            line->EndStages();
        }
        cuts.removeDuplicates();
        QVERIFY2(cuts.isEmpty(), qPrintable(TextFitWalk::Summary(cuts)));
    }
};

PROGRAM_WINDOW_TEST_MAIN(tst_TextFitStatusLine)
#include "tst_TextFitStatusLine.moc"
