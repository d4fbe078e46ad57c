/*
 * Builds the desktop's own pair of seams: the system clock and Qt's file dialog, opened with no
 * start folder.
 */
#include "service/ServiceSeams.h"

#include <QFileDialog>

ServiceSeams ServiceSeams::System()
{
    ServiceSeams seams;
    seams.now = [] { return QDateTime::currentDateTime(); };
    seams.openName = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
    return seams;
}
