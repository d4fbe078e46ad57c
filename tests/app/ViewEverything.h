#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>

// Every tab of the window opened, and on each every entry of every list it has chosen in turn
// (devices of a console, relays, directions, panels, rules and their sources, key kinds, devices,
// keys and reader channels, the address tables' devices and panels), as a user looks through a
// configuration without editing it.
class ViewEverything
{
public:
    // Told of what each tab shows once every list of a nest has an entry chosen (or once the tab is
    // shown, where it has none to choose): the tab's page and where the walk stands, as the tab and the
    // chosen entries ("relayTab relayDevCmBx=Прибор 2 relayNumCmBx=ППКПиУ. Реле 1"); a table's row
    // by what it shows (RowLook), so that two tables holding the same rows in other places match.
    using Seen = std::function<void(QWidget& page, const QString& where)>;

    explicit ViewEverything(QWidget& window) : window(window) {}

    // Every tab, or only the tabs named; the lists named in passOver are left as they are, those named
    // in firstOnly are set to their first entry and to no other. A device page's own picker is not
    // set to no device, which closes the page.
    void Walk(const Seen& seen = {}, const QStringList& onlyTabs = {}, const QStringList& passOver = {},
              const QStringList& firstOnly = {});

    // Every list of every tab, or of the tabs named, set to its first entry, tab by tab in the walk's
    // order: two windows then make the walk from the same choices.
    void ChooseFirstEntries(const QStringList& onlyTabs = {});

    // What a table's row shows in its shown columns, its cells and its check boxes in column order
    // ("clear off|clear off|Ключ не установлен"); "none" for a hidden row, which no user reads.
    static QString RowLook(const QTableWidget& table, int row);

    // The lists that choose a console's device on every page at once, and the key page's of the
    // address page's name.
    static inline const QStringList devicePickers{"devCmBx", "zoneDevCmBx", "areaDevCmBx", "relayDevCmBx",
                                                  "dirDevCmBx", "netDevCmBx", "expDevCmBx"};

private:
    // By tab, the lists that choose what its page shows, outer first; those of one level are gone
    // through one after the other within each entry of the level above.
    static QHash<QString, QList<QList<QStringList>>> Lists();

    // On a console, its first device chosen on the address page.
    void OpenDeviceTabs();

    void Visit(QWidget* page, const QList<QStringList>& nest, int level, const QString& where);

    // The page's tab shown again; false where the window no longer offers it.
    bool BackTo(QWidget* page);

    static QWidget* Shown(QWidget* page, const QString& name);

    // What the walk chooses in the list: a combo's entries; a table's shown rows, in their order,
    // those that read alike (rows without a key) once, at the last of them; the first row where none
    // is shown.
    static QList<int> Entries(QWidget* list);

    static void Choose(QWidget* list, int entry);

    static void Settle() { QCoreApplication::processEvents(); }

    QWidget& window;
    Seen seen;
    QStringList passOver;
    QStringList firstOnly;
};
