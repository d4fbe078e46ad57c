/*
 * Checks the journal page's save, load and print paths against real files in one temporary
 * directory. The dialogs, the write step and the printer choice are replaced through JournalSeams,
 * so a test decides which name the user picks and how a save fails. Each case fills a page from
 * device answers, a loaded file or AddMessage, clicks a button, and then compares the last
 * message, the table rows and the bytes on disk. Seams must be set before the click that uses
 * them.
 */
#include "JournalPage.h"

#include "journal/JournalPrint.h"
#include "model/ConfigStorage.h"

#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

// Journal files written and read by the storage, every refusal of a load, failed saves that keep
// the old file, and printing.
class tst_JournalFiles : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record an argument of a custom type only once Qt knows that type, so this has
    // to run before the first JournalPage is built.
    void initTestCase() { qRegisterMetaType<journalWidget::JournalRequest>(); }
    void SaveAndLoadBack();
    void LoadsAboveOneRecordWhole();
    void RefusedLoads_data();
    void RefusedLoads();
    void FailedSavesKeepTheOldFile_data();
    void FailedSavesKeepTheOldFile();
    void NothingToSave();
    void PrintHtml();
    void PrintToPdf();

private:
    // Shared by all the tests and removed with its contents when the test object goes. File names
    // must stay distinct, and nothing may create missing.k70cj, which RefusedLoads needs to be
    // absent.
    QTemporaryDir dir;
};

namespace {

QVector<JournalRecord> Events(int count, quint16 firstCode = 13)
{
    QVector<JournalRecord> events;
    const DeviceTime first = DateTimeToDeviceTime(QDateTime(QDate(2022, 5, 1), QTime(8, 0)));
    for (int i = 0; i < count; ++i) {
        JournalRecord record;
        // Codes cycle through 18 values: 13 to 30 by default, 4 to 21 when firstCode is 4. Times
        // are one second apart.
        record.code = quint16(firstCode + i % 18);
        record.time = first + DeviceTime(i);
        record.parameter = quint16(i);
        // The kind is derived from the code with the list's own function, so the tests can count
        // faults from these records.
        record.kind = JournalRecordList::GetKind(record.code);
        events << record;
    }
    return events;
}

// Returns the name so that a call can stand as an argument. The file closes on return, which
// flushes it before the page opens it.
QString Write(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

// A file that is missing or can't be opened reads as empty, the same as a file of no bytes.
QByteArray Read(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Renews the checksum after a test edits a finished file. Without it the load would stop at the
// checksum message and never reach the check under test. The low byte comes first: 0x1234 is
// stored as 34, 12.
void PutCrc(QByteArray& file)
{
    const int end = file.size() - ConfigStorage::trailerSize;
    const quint16 crc = ConfigStorage::Crc16(file, end, ConfigStorage::typeOffset);
    file[end] = char(crc & 0xFF);
    file[end + 1] = char(crc >> 8);
}

// What the page asked the last dialog for: caption and filter.
QStringList asked;

// Both dialogs answer with the given name and note what they were asked. The lambda holds its own
// copy of name because the page calls it after this function has returned. The other seams stay as
// System gives them.
void Answer(JournalPage& p, const QString& name)
{
    JournalSeams seams = JournalSeams::System();
    const auto ask = [name](QWidget*, const QString& caption, const QString& filter) {
        asked = QStringList{caption, filter};
        return name;
    };
    seams.openName = ask;
    seams.saveName = ask;
    p.page.SetSeams(seams);
}

void Load(JournalPage& p, const QString& name)
{
    Answer(p, name);
    p.Click("loadButton");
}

}

void tst_JournalFiles::SaveAndLoadBack()
{
    const QString name = dir.filePath("three.k70cj");
    JournalPage source;
    source.page.SetDeviceType(2, 1);
    source.Click("readButton");
    // The numbers agree with each other: 0x118 - 0x100 is 24 bytes, three records of 8. Below,
    // 0x108 leaves room for the single record of the second page.
    source.AnswerInfo(JournalPage::PanelInfo(0x100, 0x2000, 0x118, 3));
    source.page.JournalPartRecieved(JournalPage::PartData(3, 4), 0, 1);
    source.End();
    Answer(source, name);
    source.Click("saveButton");
    QCOMPARE(asked, (QStringList{"Сохранение событий", "K70 ConsoleHub (*.k70cj);;"}));
    QCOMPARE(source.LastMessage(), QString("Сохранение завершено / Все события успешно сохранены."));

    // Loading appends to what the device gave.
    JournalPage loaded(0, 2);
    loaded.Child<QCheckBox>("malfChBx")->setChecked(true);
    loaded.Click("readButton");
    loaded.AnswerInfo(JournalPage::PanelInfo(0x100, 0x2000, 0x108, 1));
    loaded.Part(1, 1, 0, 1);
    loaded.End();
    Load(loaded, name);
    QCOMPARE(asked, (QStringList{"Загрузка конфигурации", "K70 ConsoleHub (*.k70cj);;"}));
    QCOMPARE(loaded.LastMessage(), QString("Загрузка завершена / Сообщения успешно загружены."));
    Load(loaded, name);
    // One row from the device plus three from each of two loads. Loading the same file twice keeps
    // its events twice, so rows 1 to 3 and rows 4 to 6 both match the source.
    QCOMPARE(loaded.Rows(), 7);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(loaded.Cell(1 + row, column), source.Cell(row, column));
            QCOMPARE(loaded.Cell(4 + row, column), source.Cell(row, column));
        }
    }
    // New rows meet the filters as they stand: codes 4..6 are faults, code 1 is not.
    QCOMPARE(loaded.ShownRows(), (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(loaded.Child<QLabel>("totalMsgLabel")->text(), QString("Всего извещений: 7."));
    QCOMPARE(loaded.Child<QLabel>("malfLabel")->text(), QString("Неисправностей: 6."));
}

// When the load is reported, every row of the file is in the table, judged by the filters, and
// counted.
void tst_JournalFiles::LoadsAboveOneRecordWhole()
{
    const QVector<JournalRecord> events = Events(9000, 4);
    const QString name = Write(dir.filePath("9000.k70cj"), ConfigStorage().BuildJournalFile(events, 1));
    JournalPage p;
    p.Child<QCheckBox>("malfChBx")->setChecked(true);
    int faults = 0;
    for (const JournalRecord& event : events)
        faults += event.kind == 1;
    QStringList seen;
    // The lambda runs inside the emitting call, so seen holds the table and labels as they were at
    // the moment of the report. Reading them after Load would also pass if the rows arrived later
    // than the message.
    QObject::connect(&p.page, &journalWidget::MessageRequest, [&p, &seen] {
        seen = QStringList{QString::number(p.Rows()), QString::number(p.ShownRows().size()),
                           p.Child<QLabel>("totalMsgLabel")->text(), p.Child<QLabel>("malfLabel")->text()};
    });
    Load(p, name);
    QCOMPARE(p.LastMessage(), QString("Загрузка завершена / Сообщения успешно загружены."));
    QCOMPARE(seen, (QStringList{"9000", QString::number(faults), "Всего извещений: 9000.",
                                "Неисправностей: " + QString::number(faults) + "."}));
    // The last index is 8999, and 8999 % 18 is 17, so the code is 4 + 17 = 21, shown in
    // hexadecimal as 15.
    QCOMPARE(p.Cell(8999, 0), QString::number(events.last().code, 16).toUpper());
}

void tst_JournalFiles::RefusedLoads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const QByteArray good = ConfigStorage().BuildJournalFile(Events(3), 1);
    const QString refused = "Загрузка прервана / ";
    // The two lengths sit on either side of a limit: 38 bytes fail as damaged, while 39 bytes plus
    // an x make 40, which get as far as the size check.
    QTest::newRow("38 bytes") << good.left(38) << refused + "Ошибка целостности файла.";
    QTest::newRow("40 bytes") << good.left(39) + 'x' << refused + "Ошибка размера файла.";
    QByteArray magic = good;
    magic[0] = char(magic.at(0) ^ 1);
    QTest::newRow("magic") << magic << refused + "Ошибка типа файла.";
    QByteArray covered = good;
    // Flipping one bit guarantees a different byte. The checksum is left as it was, so this row
    // ends at the checksum message.
    covered[30] = char(covered.at(30) ^ 1);
    QTest::newRow("checksum") << covered << refused + "Ошибка контрольной суммы файла.";
    // A well-formed file of another device type: the page is bound to type 1, the file says 7, and
    // the message names the type it found.
    QTest::newRow("K35 events") << ConfigStorage().BuildJournalFile(Events(3), 7)
                                << refused + "Файл содержит данные о событиях \"ППКО К35\".";
    QByteArray unknownType = good;
    unknownType[ConfigStorage::typeOffset] = char(12);
    // Makes the edited file pass the checksum, so the refusal comes from the type byte; the row
    // with the changed salt does the same to reach decryption.
    PutCrc(unknownType);
    QTest::newRow("unknown type") << unknownType
                                  << refused + "Файл содержит данные о событиях неизвестного типа устройства.";
    QByteArray otherKey = good;
    otherKey[ConfigStorage::saltOffset] = char(otherKey.at(ConfigStorage::saltOffset) ^ 0x40);
    PutCrc(otherKey);
    QTest::newRow("other key") << otherKey << refused + "Ошибка расшифровки файла.";
    QTest::newRow("no records") << ConfigStorage().BuildFile(ConfigStorage::JournalFile, 1, {})
                                << refused + "Сообщения не найдены.";
    QTest::newRow("a configuration") << ConfigStorage().BuildFile(ConfigStorage::ConfigurationFile, 1, {})
                                     << refused + "Ошибка типа файла.";
}

void tst_JournalFiles::RefusedLoads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    JournalPage p;
    // One row is there before the load, so the row count below shows that a refused file neither
    // adds to the table nor clears it.
    p.page.AddMessage(1, 0, 0, 0);
    Load(p, Write(dir.filePath("refused.k70cj"), file));
    QCOMPARE(p.LastMessage(), message);
    QCOMPARE(p.Rows(), 1);

    Load(p, dir.filePath("missing.k70cj"));
    QCOMPARE(p.LastMessage(), QString("Загрузка прервана / Ошибка открытия файла."));

    // Far above any journal: refused before it is read.
    QFile huge(dir.filePath("huge.k70cj"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // resize sets the length without writing any content; the file is one byte over 16 MiB.
    QVERIFY(huge.resize(16 * 1024 * 1024 + 1));
    huge.close();
    Load(p, huge.fileName());
    QCOMPARE(p.LastMessage(), QString("Загрузка прервана / Ошибка размера файла."));

    // An empty name is what a cancelled file dialog returns. LastMessage would still show the
    // previous refusal, so the number of messages is compared instead.
    const int before = p.messages.size();
    Load(p, QString());
    QCOMPARE(p.messages.size(), before);
    QCOMPARE(p.Rows(), 1);
}

void tst_JournalFiles::FailedSavesKeepTheOldFile_data()
{
    QTest::addColumn<bool>("failCommit");
    QTest::newRow("short write") << false;
    QTest::newRow("failed commit") << true;
}

void tst_JournalFiles::FailedSavesKeepTheOldFile()
{
    QFETCH(bool, failCommit);
    const QString name = Write(dir.filePath("old.k70cj"), "old content");
    JournalPage p;
    p.Click("readButton");
    // The page needs events here, since saving an empty table is cancelled before anything is
    // written.
    p.AnswerInfo(JournalPage::PanelInfo(0x100, 0x2000, 0x118, 3));
    p.Part(3, 1, 0, 1);
    p.End();
    JournalSeams seams = JournalSeams::System();
    seams.saveName = [name](QWidget*, const QString&, const QString&) { return name; };
    seams.write = [failCommit](QSaveFile& file, const QByteArray& image) -> qint64 {
        // Half the image is written and that smaller count returned, so the page has to notice the
        // short write itself.
        if (!failCommit)
            return file.write(image.left(image.size() / 2));
        const qint64 written = file.write(image);
        // The full count is returned, but cancelWriting makes the later commit fail. QSaveFile
        // writes to a temporary file and replaces the target on commit, so the old content must
        // survive both rows.
        file.cancelWriting();
        return written;
    };
    p.page.SetSeams(seams);
    p.Click("saveButton");
    QCOMPARE(p.LastMessage(), QString("Сохранение прервано / Возникла ошибка. События не сохранены."));
    QCOMPARE(Read(name), QByteArray("old content"));

    // The directory doesn't exist, so the file can't even be opened, and this failure has its own
    // message.
    seams.saveName = [this](QWidget*, const QString&, const QString&) { return dir.filePath("no/such/dir/x.k70cj"); };
    p.page.SetSeams(seams);
    p.Click("saveButton");
    QCOMPARE(p.LastMessage(), QString("Сохранение прервано / Ошибка открытия файла."));
}

void tst_JournalFiles::NothingToSave()
{
    const QString name = dir.filePath("nothing.k70cj");
    JournalPage p;
    // A name is supplied so that a file would appear if the page went on to save.
    Answer(p, name);
    p.Click("saveButton");
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Сообщения отсутствуют."));
    QVERIFY(!QFile::exists(name));
}

// Row 2 is hidden by the search and keeps its number out of the print; a device's raw byte
// prints as text; a cell without text prints as "Пусто".
void tst_JournalFiles::PrintHtml()
{
    JournalPage p;
    const DeviceTime time = DateTimeToDeviceTime(QDateTime(QDate(2021, 3, 1), QTime(9, 5, 3)));
    // Code 6534 is 0x1986, the number expected in the code column. Parameter 0x3C is 60 and the
    // character <, which must reach the HTML as &lt;.
    p.page.AddMessage(6534, time, 0x3C, 0);
    p.page.AddMessage(1, time, 0, 0);
    // Kind 5 has no text, which is what puts "Пусто" in the type column.
    p.page.AddMessage(2, time, 0, 5);
    p.Child<QLineEdit>("textSearchTxtBx")->setText("ы");
    QCOMPARE(p.ShownRows(), (QList<int>{0, 2}));

    // The comparison is exact down to spaces: headers and the first three cells of a row have two
    // after the tag name, the last two cells have one.
    const QString th = "<th  style=\"padding-left:15px\">";
    const QString wide = "<td  style=\"padding-left:15px\">";
    const QString narrow = "<td style=\"padding-left:15px\">";
    const QString expected = "<table><thead><tr>" + th + "№</th>" + th + "Код</th>" + th + "Дата/Время</th>" + th
                             + "Тип сообщения</th>" + th + "Информация</th></tr></thead><tbody>"
                             + "<tr>" + wide + "1</td>" + wide + "1986</td>" + wide + "09:05:03 / 01.03.2021</td>" + narrow
                             + "Сведение</td>" + narrow + "[DEBUG CI] Принят незвестный байт = 60, &lt;, 3c</td></tr>"
                             + "<tr>" + wide + "3</td>" + wide + "2</td>" + wide + "09:05:03 / 01.03.2021</td>" + narrow
                             + "Пусто</td>" + narrow + "Выключение прибора.</td></tr>" + "</tbody></table>";
    QCOMPARE(JournalPrint::Html(*p.Shown()), expected);

    // Three rows are still in the table, but none is visible, and printing goes by the visible
    // ones.
    p.Child<QLineEdit>("textSearchTxtBx")->setText("нет такого");
    p.Click("printButton");
    QCOMPARE(p.LastMessage(), QString("Запрос на печать отменен / В таблице отсутствуют события."));
}

void tst_JournalFiles::PrintToPdf()
{
    const QString name = dir.filePath("journal.pdf");
    JournalPage p;
    p.page.AddMessage(15, 0, 3, 2);
    JournalSeams seams = JournalSeams::System();
    bool accept = false;
    // accept is captured by reference, so changing it later changes the answer without setting the
    // seams again. The printer is set up even when the answer is no, so a file after the first
    // click would mean the refusal was ignored.
    seams.choosePrinter = [&accept, name](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        return accept;
    };
    p.page.SetSeams(seams);
    p.Click("printButton");
    QVERIFY(!QFile::exists(name));
    accept = true;
    p.Click("printButton");
    QVERIFY(Read(name).startsWith("%PDF"));
    QVERIFY(p.messages.isEmpty());
}

// Creates the QApplication that the widgets and the printer need. The moc file is included below
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_JournalFiles)
#include "tst_JournalFiles.moc"
