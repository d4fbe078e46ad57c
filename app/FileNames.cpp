#include "app/FileNames.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// The suffix of the filter's first pattern, "k70ch" of "Kxx ConsoleHub (*.k70ch)".
QString FilterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    return pattern.match(filter).captured(1);
}

QString AskName(QWidget* parent, const QString& caption, const QString& filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) {
        // A name typed without a suffix would be written so and then hidden by the filter on loading.
        dialog.setDefaultSuffix(FilterSuffix(filter));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}

FileNames FileNames::System()
{
    FileNames names;
    names.saveName = [](QWidget* parent, const QString& caption, const QString& filter) {
        return AskName(parent, caption, filter, QFileDialog::AcceptSave);
    };
    names.openName = [](QWidget* parent, const QString& caption, const QString& filter) {
        return AskName(parent, caption, filter, QFileDialog::AcceptOpen);
    };
    return names;
}
