/*
 * Drives the modal file dialogs opened through FileNames::System() and JournalSeams::System() from
 * inside the test process. Those calls return only when the dialog closes, so a case first queues
 * a zero-delay timer that will answer or close the dialog, then makes the blocking call and
 * compares the name it returns. The toolkit's translations are loaded once, ahead of the cases.
 */
#include "app/FileNames.h"
#include "app/Program.h"
#include "journal/JournalSeams.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The system's file dialogs: in Russian once the toolkit's translations are loaded, and a name
// saved without a suffix gets the filter's one.
class tst_FileNames : public QObject
{
    Q_OBJECT

private:
    // Types the name into the dialog that opens next and accepts it.
    static void AnswerNextDialog(const QString& name)
    {
        // Must be called before the call that opens the dialog: the timer fires from the dialog's
        // own event loop. The name is captured by value because the lambda outlives this function.
        QTimer::singleShot(0, [name] {
            QFileDialog* dialog = nullptr;
            // On a timeout the macro returns from the lambda, so the null dialog is not used
            // below.
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr);
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }

private slots:
    void initTestCase() { QVERIFY(Program::LoadToolkitTranslations()); }

    void dialogsReadRussian()
    {
        QFileDialog dialog(nullptr, "Загрузка конфигурации", QString(), "Kxx ConsoleHub (*.k70ch)");
        // A native dialog has no child widgets to find, so lookInLabel exists only with this
        // option set first.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QString lookIn = dialog.findChild<QLabel*>("lookInLabel")->text();
        QVERIFY2(lookIn.contains(QRegularExpression("[а-яА-Я]")), qPrintable(lookIn));
        QCOMPARE(dialog.labelText(QFileDialog::FileName), QCoreApplication::translate("QFileDialog", "File &name:"));
        // Without a loaded translation translate() returns its source text and the comparison
        // above would still hold; this check rules that out.
        QVERIFY(dialog.labelText(QFileDialog::FileName) != "File &name:");
    }

    // The journal pages ask through their own seams, with their own filter.
    void savedNameTakesTheFilterSuffix_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        const QString configuration = "Kxx ConsoleHub (*.k70ch)";
        // The filter ends in the ";;" separator; the suffix is expected from the pattern before
        // it.
        const QString journal = "K70 ConsoleHub (*.k70cj);;";
        QTest::newRow("no suffix") << false << configuration << "cfg7" << "cfg7.k70ch";
        QTest::newRow("the filter's suffix") << false << configuration << "cfg7.k70ch" << "cfg7.k70ch";
        QTest::newRow("another suffix") << false << configuration << "cfg7.bak" << "cfg7.bak";
        QTest::newRow("K35 panel") << false << "Kxx ConsoleHub (*.k35ch)" << "cfg7" << "cfg7.k35ch";
        QTest::newRow("journal, no suffix") << true << journal << "j1" << "j1.k70cj";
        QTest::newRow("journal, its suffix") << true << journal << "j1.k70cj" << "j1.k70cj";
        QTest::newRow("journal, another suffix") << true << journal << "j1.txt" << "j1.txt";
    }

    void savedNameTakesTheFilterSuffix()
    {
        QFETCH(bool, journal);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        // A full path is typed, so the result does not depend on the folder the dialog starts in.
        AnswerNextDialog(dir.filePath(typed));
        const FileNames::Ask ask = journal ? JournalSeams::System().saveName : FileNames::System().saveName;
        QCOMPARE(ask(nullptr, "Сохранение", filter), dir.filePath(saved));
    }

    void openedNameStaysAsTyped()
    {
        QTemporaryDir dir;
        // The file exists but lacks the filter's suffix, so a suffix added on opening would show
        // as cfg7.k35ch.
        QFile old(dir.filePath("cfg7"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        AnswerNextDialog(old.fileName());
        QCOMPARE(FileNames::System().openName(nullptr, "Загрузка конфигурации", "Kxx ConsoleHub (*.k35ch)"), old.fileName());
    }

    void cancelledDialogGivesNoName()
    {
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            // Closing counts as rejecting, which the caller sees as an empty name.
            QApplication::activeModalWidget()->close();
        });
        QVERIFY(FileNames::System().saveName(nullptr, "Сохранение конфигурации", "Kxx ConsoleHub (*.k35ch)").isEmpty());
    }
};

QTEST_MAIN(tst_FileNames)
#include "tst_FileNames.moc"
