#include "app/FileNames.h"

#include <QFileDialog>

FileNames FileNames::System()
{
    FileNames names;
    names.saveName = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
    };
    names.openName = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
    return names;
}
