#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

// What the service page asks of the desktop: the PC clock and the firmware file's name. The
// program uses the system clock and the dialog; tests give their own.
struct ServiceSeams
{
    std::function<QDateTime()> now;
    // The dialog's parent, caption and filter; an empty name means the user cancelled.
    std::function<QString(QWidget*, const QString&, const QString&)> openName;

    static ServiceSeams System();
};
