#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where the names of configuration and journal files come from: the file dialogs, or names that tests give.
// An empty name means the user cancelled.
struct FileNames
{
    // The dialog's parent, caption and filter.
    using Ask = std::function<QString(QWidget*, const QString&, const QString&)>;

    Ask saveName;
    Ask openName;

    static FileNames System();
};
