/*
 * Saves the journal to a file, loads one back and prints it. Saving and loading are refused while
 * a request runs and report their outcome through MessageRequest; a dialog closed without a name
 * ends them silently. Loaded events join the records already held, and AppendRows then adds their
 * rows. Saving writes the records held whatever the filters hide, while printing takes only the
 * rows they let through.
 */
#include "journal/journalWidget.h"

#include "journal/JournalPrint.h"
#include "journal/JournalRowFilter.h"
#include "model/ConfigStorage.h"
#include "model/FileLoadCheck.h"

#include <QFile>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

const char fileFilter[] = "K70 ConsoleHub (*.k70cj);;";
const char cancelledHeader[] = "Операция отменена";
const char saveFailedHeader[] = "Сохранение прервано";
// A journal file of the largest ring is well below this; anything larger is not read at all.
constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

// Every check a journal file passes before its events join the table.
FileLoadCheck::Step CheckFile(const QString& name, int deviceType, ConfigStorage& storage, QByteArray& image)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return FileLoadCheck::Open;
    // Measured before reading, so an oversized file is not pulled into memory; it is reported as
    // Remainder, with image left empty.
    if (file.size() > maxFileBytes)
        return FileLoadCheck::Remainder;
    image = file.readAll();
    return FileLoadCheck::Run(storage, image, ConfigStorage::JournalFile, deviceType);
}

}

void journalWidget::SaveJournalFile()
{
    if (currentRequest != NoJournalRequest) {
        RequestBusy(cancelledHeader);
        return;
    }
    if (records.GetRecords().isEmpty()) {
        emit MessageRequest(cancelledHeader, "Сообщения отсутствуют.");
        return;
    }
    const QString name = seams.saveName(this, "Сохранение событий", fileFilter);
    if (name.isEmpty())
        return;
    // The old file stays whole until the new one is completely written.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        emit MessageRequest(saveFailedHeader, "Ошибка открытия файла.");
        return;
    }
    ConfigStorage storage;
    const QByteArray image = storage.BuildJournalFile(records.GetRecords(), deviceType);
    // The order matters: commit puts the new file in the old one's place, so it comes last, after
    // the image was built without error and written in full. A short write, say 900 bytes of 1000,
    // leaves without a commit and QSaveFile drops what it wrote.
    if (storage.HasError() || seams.write(file, image) != image.size() || !file.commit()) {
        emit MessageRequest(saveFailedHeader, "Возникла ошибка. События не сохранены.");
        return;
    }
    emit MessageRequest("Сохранение завершено", "Все события успешно сохранены.");
}

void journalWidget::LoadJournalFile()
{
    if (currentRequest != NoJournalRequest) {
        RequestBusy(cancelledHeader);
        return;
    }
    const QString name = seams.openName(this, "Загрузка конфигурации", fileFilter);
    if (name.isEmpty())
        return;
    ConfigStorage storage;
    QByteArray image;
    // storage keeps what the check decoded, so the same object has to serve JoinEvents below.
    const FileLoadCheck::Step step = CheckFile(name, deviceType, storage, image);
    if (step == FileLoadCheck::Success) {
        const int held = records.GetRecords().size();
        // Journals above one record's length come as several records, joined here.
        records.ParseRecords(storage.JoinEvents());
        // With 40 records held and 10 loaded, this adds rows for records 40 to 49.
        AppendRows(held);
    }
    emit MessageRequest(FileLoadCheck::Header(step), FileLoadCheck::Message(step, ConfigStorage::JournalFile, image));
}

void journalWidget::PrintRequest()
{
    // Counts the filtered rows, so a table whose events are all hidden is refused too.
    if (shownRows->rowCount() == 0) {
        emit MessageRequest("Запрос на печать отменен", "В таблице отсутствуют события.");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!seams.choosePrinter(printer, this))
        return;
    QTextDocument document;
    document.setHtml(JournalPrint::Html(*shownRows));
    document.print(&printer);
}
