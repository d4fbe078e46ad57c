/*
 * Drives the window's tabs and selection lists as a user would and tells a callback what is shown
 * after each combination of choices. Walk opens the tabs and hands each nest of lists from the
 * table in Lists to Visit, which goes down one level per call and reports once the last level is
 * reached. The callback and the name filters are kept as members for the length of a walk, because
 * the recursion reads them. Each choice is followed by Settle, since it can refill other lists or
 * move the window to another tab, and BackTo then returns to the page being walked.
 */
#include "ViewEverything.h"

#include "editors/ListItems.h"

#include <QCheckBox>

#include <algorithm>

void ViewEverything::Walk(const Seen& seen, const QStringList& onlyTabs, const QStringList& passOver,
                          const QStringList& firstOnly)
{
    // Visit reads these three from the object, so they must be set before the first page is
    // visited, and each walk replaces those of the one before.
    this->seen = seen;
    this->passOver = passOver;
    this->firstOnly = firstOnly;
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    for (int t = 0; t < tabs->count(); ++t) {
        QWidget* page = tabs->widget(t);
        const QString name = page->objectName();
        if (!tabs->isTabEnabled(t) || !tabs->isTabVisible(t) || (!onlyTabs.isEmpty() && !onlyTabs.contains(name)))
            continue;
        tabs->setCurrentIndex(t);
        Settle();
        const QList<QList<QStringList>> nests = Lists().value(name);
        // A tab without an entry in the table has nothing to choose, so it is reported once as it
        // stands.
        if (nests.isEmpty() && seen)
            seen(*page, name);
        // The nests of a page are walked separately, each from its outermost level, so their
        // choices are not multiplied with each other.
        for (const QList<QStringList>& nest : nests)
            Visit(page, nest, 0, name);
    }
}

void ViewEverything::ChooseFirstEntries(const QStringList& onlyTabs)
{
    QStringList lists;
    // Every list name in the table is gathered for firstOnly, which limits each list to its first
    // entry.
    for (const QList<QList<QStringList>>& nests : Lists())
        for (const QList<QStringList>& nest : nests)
            for (const QStringList& level : nest)
                lists << level;
    // A console's device pickers start on "no device", which closes the tabs of a device, the rules
    // among them: the first device opens them, their lists are set, then the pickers.
    OpenDeviceTabs();
    Walk({}, onlyTabs, devicePickers, lists);
    Walk({}, onlyTabs, {}, lists);
}

void ViewEverything::OpenDeviceTabs()
{
    QWidget* page = window.findChild<QTabWidget*>("tabWidget")->findChild<QWidget*>("addressTab");
    if (!page || !BackTo(page))
        return;
    // Entry 0 is taken to be "no device", so the first device is entry 1. A list with a single
    // entry is left alone.
    if (QWidget* devices = Shown(page, "devCmBx"); devices && Entries(devices).size() > 1)
        Choose(devices, 1);
}

QHash<QString, QList<QList<QStringList>>> ViewEverything::Lists()
{
    // From the outside in, the braces hold the nests of a tab, the levels of a nest and the lists
    // of a level. Levels multiply and lists within a level add up: 2 devices with 3 relays each on
    // relayTab make 6 reports, while 2 devices and 3 panels on addressTab make 5.
    return {
        {"addressTab", {{{"devCmBx", "piuCmBx"}}}},
        {"zoneTab", {{{"zoneDevCmBx"}}}},
        {"areaTab", {{{"areaDevCmBx"}}}},
        {"relayTab", {{{"relayDevCmBx"}, {"relayNumCmBx"}}}},
        {"dirTab", {{{"dirDevCmBx"}, {"dirCmBx"}}}},
        {"keyTab", {{{"keyTypeCmBx"}, {"devCmBx"}, {"keyTableWidget"}, {"channelCmBx"}}}},
        {"piuBaseTab", {{{"piuBaseCmBx"}}}},
        {"piuAutomaticTab", {{{"piuAutCmBx"}}}},
        {"ruleTab", {{{"ruleDirCmBx"}, {"dirSourceAreaCmBx", "dirSourceZoneCmBx"}}, {{"ruleRelayCmBx"}, {"relaySourceCmBx"}}}},
        {"networkTab", {{{"netDevCmBx"}}}},
        {"expTab", {{{"expDevCmBx"}}}},
    };
}

void ViewEverything::Visit(QWidget* page, const QList<QStringList>& nest, int level, const QString& where)
{
    if (level == nest.size()) {
        if (seen)
            seen(*page, where);
        return;
    }
    bool chosen = false;
    for (const QString& name : nest.at(level)) {
        // The list is looked up anew on each visit, because a choice on an outer level can change
        // which widget of that name is shown.
        QWidget* list = passOver.contains(name) ? nullptr : Shown(page, name);
        QList<int> entries = list ? Entries(list) : QList<int>();
        if (firstOnly.contains(name))
            entries = entries.mid(0, 1);
        for (const int entry : qAsConst(entries)) {
            // Set before the skip below, so a picker that offers only "no device" still counts as
            // having entries, and the deeper levels are not visited without a device.
            chosen = true;
            // A device page closes while its own picker names no device: the walk would see nothing.
            if (const auto* combo = qobject_cast<QComboBox*>(list); combo && name != "devCmBx" && devicePickers.contains(name)
                && ListItems::Number(ListItems::devicePrefix, combo->itemText(entry)) == 0)
                continue;
            Choose(list, entry);
            // A choice may take the window to another tab ("no device" on a console): the user comes
            // back, where the tab is still offered.
            if (!BackTo(page))
                continue;
            // The combo's text is read after the choice has settled, so the report names what the
            // list shows then; a table row is named by its look instead.
            const auto* combo = qobject_cast<QComboBox*>(list);
            Visit(page, nest, level + 1,
                  QStringLiteral("%1 %2=%3")
                      .arg(where, name, combo ? combo->currentText() : RowLook(*qobject_cast<QTableWidget*>(list), entry)));
        }
    }
    // A level that offers nothing to choose (a console's device list on a panel) is passed over.
    if (!chosen)
        Visit(page, nest, level + 1, where);
}

bool ViewEverything::BackTo(QWidget* page)
{
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    const int t = tabs->indexOf(page);
    if (t < 0 || !tabs->isTabEnabled(t) || !tabs->isTabVisible(t))
        return false;
    // Events are processed only when the tab really changes, so a choice that stays on the page
    // costs no extra round.
    if (tabs->currentIndex() != t) {
        tabs->setCurrentIndex(t);
        Settle();
    }
    return true;
}

QWidget* ViewEverything::Shown(QWidget* page, const QString& name)
{
    // Several widgets on a page may bear the same name; the first that is both visible and enabled
    // is the one the user can work with.
    for (QWidget* widget : page->findChildren<QWidget*>(name))
        if (widget->isVisible() && widget->isEnabled())
            return widget;
    return nullptr;
}

QList<int> ViewEverything::Entries(QWidget* list)
{
    QList<int> entries;
    if (auto* table = qobject_cast<QTableWidget*>(list)) {
        // A later row with the same look overwrites the earlier one: rows reading A, empty, B,
        // empty leave 0, 3 and 2, which the sort turns into 0, 2, 3. Without it the order would be
        // the hash's, which is arbitrary.
        QHash<QString, int> lastAlike;
        for (int row = 0; row < table->rowCount(); ++row)
            if (!table->isRowHidden(row))
                lastAlike.insert(RowLook(*table, row), row);
        entries = lastAlike.values();
        std::sort(entries.begin(), entries.end());
        // With none shown, the first row stands current, as the window makes it.
        if (entries.isEmpty() && table->rowCount() > 0)
            entries << 0;
        return entries;
    }
    // Whatever is not a table must be a combo box, here and in Choose, as the cast is used without
    // a check.
    for (int entry = 0; entry < qobject_cast<QComboBox*>(list)->count(); ++entry)
        entries << entry;
    return entries;
}

QString ViewEverything::RowLook(const QTableWidget& table, int row)
{
    if (table.isRowHidden(row))
        return QStringLiteral("none");
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column) {
        if (table.isColumnHidden(column))
            continue;
        // An item's text goes before a check box in the same cell. A cell with neither still adds
        // an empty string, so that the later columns keep their place between the bars.
        const QTableWidgetItem* cell = table.item(row, column);
        const QWidget* holder = table.cellWidget(row, column);
        const auto* box = holder ? holder->findChild<QCheckBox*>() : nullptr;
        if (cell)
            cells << cell->text();
        else if (box)
            cells << QString(box->isChecked() ? "checked" : "clear") + (box->isEnabled() ? "" : " off");
        else
            cells << QString();
    }
    return cells.join('|');
}

// Choosing the entry that is already current sends no change signal, so the window reacts only to
// a real change.
void ViewEverything::Choose(QWidget* list, int entry)
{
    if (auto* table = qobject_cast<QTableWidget*>(list))
        table->setCurrentCell(entry, 0);
    else
        qobject_cast<QComboBox*>(list)->setCurrentIndex(entry);
    Settle();
}
