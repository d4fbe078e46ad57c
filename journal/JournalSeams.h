#pragma once

#include "app/FileNames.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPrinter;
class QSaveFile;
class QWidget;

// What the journal pages ask of the desktop: file names, writing a file and a printer. The
// program uses the dialogs; tests give their own.
struct JournalSeams
{
    using Ask = FileNames::Ask;

    Ask saveName;
    Ask openName;
    // Writes the image into the opened file and gives the number of bytes written.
    std::function<qint64(QSaveFile&, const QByteArray&)> write;
    // Lets the user choose and set up the printer; false when he declines.
    std::function<bool(QPrinter&, QWidget*)> choosePrinter;

    static JournalSeams System();
};
