#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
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
    // chosen entries ("relayTab relayDevCmBx=Прибор 2 relayNumCmBx=ППКПиУ. Реле 1").
    using Seen = std::function<void(QWidget& page, const QString& where)>;

    explicit ViewEverything(QWidget& window) : window(window) {}

    // Every tab, or only the tabs named; the lists named in passOver are left as they are, those named
    // in firstOnly are set to their first entry and to no other, those named in most to their first
    // entries and their last, that many in all.
    void Walk(const Seen& seen = {}, const QStringList& onlyTabs = {}, const QStringList& passOver = {},
              const QStringList& firstOnly = {}, const QHash<QString, int>& most = {});

    // Every list of every tab, or of the tabs named, set to its first entry, tab by tab in the walk's
    // order: two windows then make the walk from the same choices.
    void ChooseFirstEntries(const QStringList& onlyTabs = {});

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
    // those that read alike cell for cell (rows without a key) once, at the last of them; the first
    // row where none is shown.
    static QList<int> Entries(QWidget* list);

    static void Choose(QWidget* list, int entry);

    static void Settle() { QCoreApplication::processEvents(); }

    QWidget& window;
    Seen seen;
    QStringList passOver;
    QStringList firstOnly;
    QHash<QString, int> most;
};
