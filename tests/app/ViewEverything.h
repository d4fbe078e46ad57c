#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QTabWidget>
#include <QTableWidget>

// Every tab of the window opened, and on each every entry of every list it has chosen in turn
// (devices of a console, relays, directions, panels, rules and their sources, key kinds, devices,
// keys and reader channels, the address tables' devices and panels), as a user looks through a
// configuration without editing it.
class ViewEverything
{
public:
    explicit ViewEverything(QWidget& window) : window(window) {}

    void Walk();

private:
    // By tab, the lists that choose what its page shows, outer first; those of one level are gone
    // through one after the other within each entry of the level above.
    static QHash<QString, QList<QList<QStringList>>> Lists();

    void Visit(QWidget* page, const QList<QStringList>& nest, int level);

    static QWidget* Shown(QWidget* page, const QString& name);

    static int Entries(QWidget* list);

    static void Choose(QWidget* list, int entry);

    static void Settle() { QCoreApplication::processEvents(); }

    QWidget& window;
};
