#pragma once

class QTabWidget;

// Which of the window's tabs open for a device type in a work mode. A tab is switched one at a
// time in a fixed order, as the tab widget moves its current tab off a tab that closes.
class TabTable
{
public:
    // The configuration tabs follow the type, where the table knows it; an unknown type closes
    // them all and a type without a row leaves them as they are. The link, service, journal and
    // monitoring tabs follow the mode.
    static void Open(QTabWidget& tabs, int type, int mode);
    // The first open tab becomes the current one.
    static void ShowFirstOpen(QTabWidget& tabs);
};
