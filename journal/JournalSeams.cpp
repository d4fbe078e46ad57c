/*
 * Fills the seams with the desktop's dialogs and a plain file write. The write returns QSaveFile's
 * own result, -1 on error, and leaves the commit to the caller.
 */
#include "journal/JournalSeams.h"

#include "app/FileNames.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

JournalSeams JournalSeams::System()
{
    JournalSeams seams;
    const FileNames names = FileNames::System();
    seams.saveName = names.saveName;
    seams.openName = names.openName;
    seams.write = [](QSaveFile& file, const QByteArray& image) { return file.write(image); };
    seams.choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return seams;
}
