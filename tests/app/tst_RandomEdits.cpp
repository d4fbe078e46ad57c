#include "DanglingReferences.h"
#include "FreshWindow.h"
#include "PropertyEntry.h"
#include "ProgramTestMain.h"
#include "ProgramWindow.h"
#include "RandomEdit.h"
#include "RoundTrip.h"
#include "ViewEverything.h"

#include "editors/ListItems.h"
#include "model/ConfigStorage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// The drawn devices report a firmware one step past the one that brings every block: the read
// brings the same blocks, and the loops page offers the address loop.
constexpr int firmware = DrawnContent::version + 1;
// A run makes 1..longestRun edits.
constexpr int longestRun = 30;
// A write names on its box, a line each, the listed rules it leaves out (those waiting for a target
// and those naming what the installation lacks or nothing they can use) and those it sends without
// some of their sources; the read back holds the rules as it says. The window keeps them as they were.
const QRegularExpression written(QRegularExpression::anchoredPattern(
    QStringLiteral("Операция завершена / Конфигурация успешно записана\\.(\nПравила без прибора-назначения, направления, "
                   "реле или источников в установке, которые правило может использовать, не записываются в прибор\\. "
                   "Не записаны правила для [^\n]+\\.)?"
                   "(\nИсточники, которых нет в установке или которые правило не может использовать, не записываются "
                   "в прибор\\. Записаны без них правила для [^\n]+\\.)?")));
const QString saved = QStringLiteral("Сохранение завершено / Конфигурация успешно сохранена.");
// A save names on its box the listed rules it leaves out for want of a target: the user set one's
// target to "Не выбран", or an edit took it. The window keeps them waiting; the file lists them not.
const QRegularExpression savedLeavingRules(QRegularExpression::anchoredPattern(
    QStringLiteral("Сохранение завершено / Конфигурация успешно сохранена\\.\nПравила без прибора-назначения, направления "
                   "или реле не сохраняются ни в файле, ни в приборе\\. Не сохранены правила для [^\n]+\\.")));
const QString loaded = QStringLiteral("Загрузка завершена / Конфигурация успешно загружена.");
const QString devicePrefix = QStringLiteral("Прибор ");
// The pages mark a zone, loop or source that a record holds so.
const QString memberMark = QColor(29, 140, 16).name();
// A console is the bus master, at address 0: the window takes its firmware from there, and with it
// whether the console keeps panels and offers the address loop.
constexpr quint16 consoleAddress = 0;
// The tabs that show the configuration: the others show the link and the device's state.
const QStringList configurationTabs{"addressTab", "zoneTab", "areaTab", "relayTab", "dirTab", "keyTab",
                                    "piuBaseTab", "piuAutomaticTab", "ruleTab", "networkTab", "expTab"};
// The walk names a key row by what it shows: a row is matched with the row of the other window that
// reads the same, wherever the table holds it.
const QString keyRowChosen = QStringLiteral(" keyTableWidget=");
// Lists that point at what a button acts on (the zone to delete, a rule's source device to add or
// delete), by tab: set to their first entry in both windows before a page is seen.
const QHash<QString, QStringList> pointers{{"areaTab", {"areaDelCmBx"}},
                                           {"ruleTab", {"dirSourceAreaAddCmBx", "dirSourceZoneAddCmBx", "relaySourceAddCmBx"}}};

// The property's entries: each device type's seeds, in ranges that each take well within a third
// of an entry's time limit.
struct Entry
{
    const char* tag;
    int type;
    quint32 first;
    quint32 last;
    // Started offline as a user starts it, with no file: no device is read or written.
    bool offline = false;
};
const Entry entries[] = {
    {"type1_seeds1-25", deviceConfiguration::FirePanel, 1, 25},
    {"type1_seeds26-50", deviceConfiguration::FirePanel, 26, 50},
    {"type2_seeds1-25", deviceConfiguration::SecurityPanel, 1, 25},
    {"type2_seeds26-50", deviceConfiguration::SecurityPanel, 26, 50},
    {"type4_seeds1-14", deviceConfiguration::FireConsole, 1, 14},
    {"type4_seeds15-28", deviceConfiguration::FireConsole, 15, 28},
    {"type4_seeds29-42", deviceConfiguration::FireConsole, 29, 42},
    {"type5_seeds1-14", deviceConfiguration::SecurityConsole, 1, 14},
    {"type5_seeds15-28", deviceConfiguration::SecurityConsole, 15, 28},
    {"type5_seeds29-42", deviceConfiguration::SecurityConsole, 29, 42},
    {"type7_seeds1-25", deviceConfiguration::K35Panel, 1, 25},
    {"type7_seeds26-50", deviceConfiguration::K35Panel, 26, 50},
    {"offline_type1_seeds1-10", deviceConfiguration::FirePanel, 1, 10, true},
    {"offline_type2_seeds1-10", deviceConfiguration::SecurityPanel, 1, 10, true},
    {"offline_type4_seeds1-6", deviceConfiguration::FireConsole, 1, 6, true},
    {"offline_type5_seeds1-6", deviceConfiguration::SecurityConsole, 1, 6, true},
    {"offline_type7_seeds1-10", deviceConfiguration::K35Panel, 1, 10, true},
};

// Each step of a run draws from its own seed, so that a step is made alone as it was in the run.
quint32 StepSeed(quint32 seed, int step)
{
    return seed * 0x9E3779B1u + quint32(step) * 0x85EBCA6Bu;
}

// The steps of a seed's run, numbered from 1.
QList<int> RunOf(quint32 seed)
{
    QRandomGenerator random(seed ^ 0x52554e53u);
    QList<int> steps;
    const int length = 1 + int(random.bounded(quint32(longestRun)));
    for (int step = 1; step <= length; ++step)
        steps << step;
    return steps;
}

// What a window shows, place by place, walked as a user looks through the configuration: every
// device on every picker, every direction, relay, panel and rule with each of its sources.
struct Look
{
    QStringList places;
    QMap<QString, QStringList> lines;

    explicit Look(MainWindow& window)
    {
        auto* tabs = window.findChild<QTabWidget*>("tabWidget");
        auto* keyLine = window.findChild<QWidget*>("keyLine");
        // The walk reads the pages and paints none: painting each choice would cost it most of its time.
        window.setUpdatesEnabled(false);
        ViewEverything(window).ChooseFirstEntries(configurationTabs);
        ViewEverything(window).Walk(
            [this, tabs, keyLine](QWidget& page, const QString& where) {
                for (const QString& name : pointers.value(page.objectName()))
                    if (auto* list = page.findChild<QComboBox*>(name); list && list->isEnabled() && list->currentIndex() > 0) {
                        list->setCurrentIndex(0);
                        QCoreApplication::processEvents();
                    }
                QStringList offered;
                for (int t = 0; t < tabs->count(); ++t)
                    offered << QStringLiteral("%1 %2%3").arg(tabs->widget(t)->objectName(), tabs->isTabEnabled(t) ? "on" : "off",
                                                             tabs->isTabVisible(t) ? "" : " hidden");
                const QString shownTabs = "tabs " + offered.join(' ');
                // Choosing a key row changes the key line alone: the page is seen whole at the table's
                // first row, each row by its key line.
                if (const int row = where.indexOf(keyRowChosen); row >= 0) {
                    if (const QString table = where.left(row); !lines.contains(table))
                        Add(table, QStringList{shownTabs} + WidgetLook(page));
                    Add(where, QStringList{shownTabs} + KeyLineLook(page, *keyLine));
                    return;
                }
                Add(where, QStringList{shownTabs} + WidgetLook(page));
            },
            configurationTabs);
        window.setUpdatesEnabled(true);
    }

private:
    void Add(const QString& where, const QStringList& seen)
    {
        QString place = where;
        for (int n = 2; lines.contains(place); ++n)
            place = QStringLiteral("%1 (%2)").arg(where).arg(n);
        places << place;
        lines.insert(place, seen);
    }

    // The key line's widgets as the page's look names them.
    static QStringList KeyLineLook(const QWidget& page, const QWidget& line)
    {
        QStringList path;
        for (const QWidget* widget = &line; widget && widget != &page; widget = widget->parentWidget())
            path.prepend(widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName());
        const QString top = path.join('/');
        QStringList seen{top + (line.isEnabled() ? " on" : " off") + WidgetLookLines::ShownContent(line)};
        WidgetLookLines::ShownLines(line, top, true, seen);
        seen.sort();
        return seen;
    }
};

// The two lines where they first part, cut around that place.
QString Contrast(const QString& was, const QString& now)
{
    int at = 0;
    while (at < was.size() && at < now.size() && was.at(at) == now.at(at))
        ++at;
    const int path = was.indexOf(' ');
    constexpr int before = 80;
    constexpr int after = 160;
    const int from = qMax(path, at - before);
    const auto cut = [from](const QString& line) {
        return line.left(qMax(0, line.indexOf(' '))) + " …" + line.mid(from, before + after);
    };
    return QStringLiteral("\n      edited: %1\n      fresh:  %2").arg(cut(was), cut(now));
}

// The control where two lines part, its numbers left out: "dirTab dirLine/relayButton#".
QString ControlOf(const QString& place, const QString& line)
{
    QString control = place.section(' ', 0, 0) + ' ' + line.section(' ', 0, 0);
    return control.replace(QRegularExpression("\\d+"), "#");
}

// The rule list entries a save's box names as left out, as "ruleDirCmBx=Правило 3".
QStringList WaitingRules(const QString& box)
{
    QStringList entries;
    for (const QString& part : box.section("Не сохранены правила ", 1).split("; ", Qt::SkipEmptyParts)) {
        const QString list = part.startsWith("для направлений") ? "ruleDirCmBx=" : "ruleRelayCmBx=";
        // A box keeps each rule's word with its number (a no-break space); the list names it plainly.
        QRegularExpressionMatchIterator rules = QRegularExpression(QStringLiteral("Правило\u00A0(\\d+)")).globalMatch(part);
        while (rules.hasNext())
            entries << list + "Правило " + rules.next().captured(1);
    }
    return entries;
}

// A place the walk reaches on a rule the save left out, only the window that keeps it shows it: its
// rule list entry ("ruleDirCmBx=Правило 3"), empty where the place shows none.
QString ShownWaitingRule(const QString& place, const QStringList& waitingRules)
{
    for (const QString& rule : waitingRules)
        if (place.startsWith("ruleTab") && (place + ' ').contains(' ' + rule + ' '))
            return rule;
    return QString();
}

// The line of the control whose path ends in name.
QString LineOf(const QMap<QString, QString>& lines, const QString& name)
{
    for (auto line = lines.cbegin(); line != lines.cend(); ++line)
        if (line.key().endsWith('/' + name))
            return line.value();
    return QString();
}

int ListIndex(const QString& line)
{
    return line.section(" of ", 0, 0).section(' ', -1).toInt();
}

QString ListText(const QString& line)
{
    return line.section(" '", 1).section("' in [", 0, 0);
}

QStringList ListEntries(const QString& line)
{
    return line.section(" in [", 1).chopped(1).split('|');
}

bool Enabled(const QString& line)
{
    return line.section(' ', 1, 1) == "on";
}

// A rule's sources of one kind as the rules page lists them: the list, its group, its buttons (%1
// the button's number), and each source slot's device and mask.
struct RuleSourceKind
{
    const char* list;
    const char* group;
    const char* button;
    std::function<QPair<int, quint32>(int)> source;
};

// The page of a rule waiting for its target shows what the window holds of it: its target device
// where the installation still has it, else none; no direction or relay; its sources listed as
// held, the first shown with its zones or loops marked, all of them closed to edits.
QStringList WaitingRulePage(const QString& entry, const QMap<QString, QString>& lines, const systemConfiguration& held)
{
    const bool direction = entry.startsWith("ruleDirCmBx=");
    const auto r = quint16(ListItems::Number(QStringLiteral("Правило "), entry.section('=', 1)) - 1);
    const DirRuleSettings& dirRule = *held.GetDirRule(r);
    const RelayRuleSettings& relayRule = *held.GetRelayRule(r);
    const int target = direction ? dirRule.GetDevice() : relayRule.GetDevice();
    QList<RuleSourceKind> kinds;
    if (direction)
        kinds = {{"dirSourceAreaCmBx", "dirAreaGpBx", "zoneButton%1_2",
                  [&dirRule](int j) { return qMakePair(int(dirRule.GetAreaSource(quint16(j))), dirRule.GetAreaMask(quint16(j))); }},
                 {"dirSourceZoneCmBx", "dirZoneGpBx", "areaButton%1",
                  [&dirRule](int j) { return qMakePair(int(dirRule.GetZoneSource(quint16(j))), dirRule.GetZoneMask(quint16(j))); }}};
    else
        kinds = {{"relaySourceCmBx", "relayAreaGpBx", "zoneButton%1_3",
                  [&relayRule](int j) { return qMakePair(int(relayRule.GetAreaSource(quint16(j))), relayRule.GetAreaMask(quint16(j))); }}};
    QStringList broken;
    const QString targetLine = LineOf(lines, direction ? "dirDevCmBx" : "relayDevCmBx");
    const bool targetHeld = target != 0 && held.HasDevice(quint16(target - 1));
    if (targetHeld ? ListText(targetLine) != ListItems::Numbered(ListItems::devicePrefix, target) : ListIndex(targetLine) != 0)
        broken << "its target shows otherwise than held: " + targetLine;
    if (const QString items = LineOf(lines, direction ? "dirNumCmBx" : "relayNumCmBx"); ListIndex(items) != 0)
        broken << "its direction or relay shows one: " + items;
    for (const RuleSourceKind& kind : kinds) {
        QList<int> devices;
        for (int j = 0; j < RuleSources::sourceCount; ++j)
            if (const int device = kind.source(j).first; device != 0 && !devices.contains(device))
                devices << device;
        std::sort(devices.begin(), devices.end());
        QStringList listed;
        for (int device : qAsConst(devices))
            listed << ListItems::Numbered(ListItems::devicePrefix, device);
        const QString list = LineOf(lines, kind.list);
        if (ListEntries(list).mid(1) != listed || Enabled(list))
            broken << QStringLiteral("its sources are not %1, closed: %2").arg(listed.join(", "), list);
        if (const QString group = LineOf(lines, kind.group); Enabled(group))
            broken << "its sources open to edits: " + group;
        const int shown = ListItems::Number(ListItems::devicePrefix, ListText(list));
        quint32 mask = 0;
        for (int j = 0; j < RuleSources::sourceCount && shown != 0; ++j)
            if (kind.source(j).first == shown) {
                mask = kind.source(j).second;
                break;
            }
        for (int b = 0; b < deviceConfiguration::zoneCount; ++b) {
            const QString button = LineOf(lines, QString(kind.button).arg(b + 1));
            if (button.endsWith(" mark " + memberMark) != bool(mask >> b & 1u))
                broken << QStringLiteral("source %1 shows its mask %2 otherwise: %3").arg(shown).arg(mask, 0, 16).arg(button);
        }
    }
    return broken;
}

// Where the fresh window shows what the edited one shows at its place: a rule list whose rules all
// wait offers "Не выбрано" where the fresh one, listing none, offers "Нет правил".
QString FreshPlace(const QString& place, const Look& fresh, const QStringList& waitingRules)
{
    if (fresh.lines.contains(place) || waitingRules.isEmpty())
        return place;
    QString other = place;
    other.replace(QRegularExpression("\\b(rule(Dir|Relay)CmBx)=Не выбрано(?= |$)"), "\\1=Нет правил");
    return other;
}

// The page states that may show otherwise than a window freshly opened on the same file does: each
// is the page's own until the user ends what was begun, and no part of the configuration. A line
// that differs is one of them when it names it; an empty string when it is none.
class PageStates
{
public:
    PageStates(const QString& place, const QMap<QString, QString>& edited, const QMap<QString, QString>& fresh,
               const QStringList& waitingRules, const QStringList& typed)
        : place(place), edited(edited), fresh(fresh), waitingRules(waitingRules), typed(typed)
    {
        if (!place.startsWith("areaTab"))
            return;
        for (auto line = edited.cbegin(); line != edited.cend(); ++line) {
            const QRegularExpressionMatch row = QRegularExpression("/areaLine(\\d+)$").match(line.key());
            if (row.hasMatch() && !line.value().endsWith(" hidden") && fresh.value(line.key()).endsWith(" hidden")
                && !HasMember(line.key()))
                waitingZones << row.captured(1).toInt();
        }
    }

    QString Of(const QString& path) const
    {
        const QString was = edited.value(path);
        const QString now = fresh.value(path);
        // Typing into a box that its button did not take.
        if (TypedInto(path) && was.startsWith(path + " on") && Unquoted(was) == Unquoted(now))
            return "typing";
        // A phone row added on the extended page before its number is set.
        const QRegularExpressionMatch phone = QRegularExpression("^.*/smsLine\\d+").match(path);
        if (phone.hasMatch() && edited.value(phone.captured(0) + "/phoneStateLabel").contains("'Номер не установлен'")
            && fresh.value(phone.captured(0)).endsWith(" hidden"))
            return "phone row";
        // A zone added and waiting for its first loop: its row, the zone list and the count.
        const QRegularExpressionMatch zone = QRegularExpression("/areaLine(\\d+)(/|$)").match(path);
        if (zone.hasMatch() && waitingZones.contains(zone.captured(1).toInt()))
            return "zone waiting";
        if (!waitingZones.isEmpty() && path.endsWith("/areaDelCmBx") && WithoutWaiting(Items(was)) == Items(now))
            return "zone waiting";
        if (!waitingZones.isEmpty() && path.endsWith("/areaTotalLabel") && Number(was) == Number(now) + waitingZones.size())
            return "zone waiting";
        // A key added on a console's device and waiting for its code: its row, the last one shown.
        if (path.endsWith("/keyTableWidget") && KeyWaiting(was, now))
            return "key waiting";
        // A rule waiting for its target, which the file leaves out: its entry in the rule list, the
        // count, and the rules page's section while it shows that rule.
        if (IsWaitingRuleState(path, was, now))
            return "rule waiting";
        // Device tabs off while a device picker stands on "Не выбран".
        static const QRegularExpression noDevice(
            QStringLiteral(" (%1)=Не выбран( |$)").arg(ViewEverything::devicePickers.join('|')));
        if (path == "tabs" && place.contains(noDevice))
            return "device tabs off";
        return QString();
    }

    // The key table of the edited window shows one row more than the fresh one's, last, a key
    // without its code.
    static bool KeyWaiting(const QString& was, const QString& now)
    {
        static const QRegularExpression waitingKey(" \\| row \\d+( \\d:'Нет зоны')* 6:'Ключ не установлен'$");
        const QRegularExpressionMatch key = waitingKey.match(was);
        return key.hasMatch() && was.left(key.capturedStart()) == now;
    }

private:
    bool IsWaitingRuleState(const QString& path, const QString& was, const QString& now) const
    {
        if (!place.startsWith("ruleTab"))
            return false;
        static const QRegularExpression count("(\\d+)\\.'$");
        for (const auto& [list, label, section] : {std::tuple{"ruleDirCmBx", "ruleDirLabel", "/dirGpBx"},
                                                    std::tuple{"ruleRelayCmBx", "ruleRelayLabel", "/relayGpBx"}}) {
            QStringList waiting;
            for (const QString& rule : waitingRules)
                if (rule.startsWith(QString(list) + '='))
                    waiting << rule.section('=', 1);
            if (waiting.isEmpty())
                continue;
            const QString shown = ShownRule(list);
            if (path.endsWith(QString('/') + list)) {
                QStringList kept = Items(was).mid(1);
                for (const QString& rule : waiting)
                    kept.removeAll(rule);
                static const QRegularExpression atFirst(" 0 of \\d+ '");
                return kept == Items(now).mid(1)
                       && (waiting.contains(shown) || shown == Current(now) || (was.contains(atFirst) && now.contains(atFirst)));
            }
            if (path.endsWith(QString('/') + label))
                return count.match(was).captured(1).toInt() == count.match(now).captured(1).toInt() + waiting.size();
            if (path.contains(section) && waiting.contains(shown))
                return true;
        }
        return false;
    }

    // Whether a step typed into the box of this path on the place's tab: its tab, then the names from
    // the page down to the box, which the path holds in that order.
    bool TypedInto(const QString& path) const
    {
        QStringList segments = path.split('/');
        for (QString& segment : segments)
            segment = segment.section('#', 0, 0);
        for (const QString& box : typed) {
            const QStringList names = box.split(' ');
            if (place.section(' ', 0, 0) != names.first() || segments.last() != names.last())
                continue;
            int at = 0;
            for (int n = 1; n < names.size() && at >= 0; ++n)
                if ((at = segments.indexOf(names.at(n), at)) >= 0)
                    ++at;
            if (at >= 0)
                return true;
        }
        return false;
    }

    // The rule a rule list of the edited window shows at this place.
    QString ShownRule(const QString& list) const
    {
        for (auto line = edited.cbegin(); line != edited.cend(); ++line)
            if (line.key().endsWith(QString('/') + list))
                return Current(line.value());
        return QString();
    }

    static QString Current(const QString& line) { return line.section(" '", 1).section("' in [", 0, 0); }

    bool HasMember(const QString& row) const
    {
        for (auto line = edited.lowerBound(row + '/'); line != edited.cend() && line.key().startsWith(row + '/'); ++line)
            if (line.value().contains(" mark " + memberMark))
                return true;
        return false;
    }

    static QString Unquoted(const QString& line) { return line.left(line.indexOf(" '")); }
    static QStringList Items(const QString& line) { return line.section(" in [", 1).chopped(1).split('|'); }
    static int Number(const QString& line) { return line.section(' ', -1).remove('\'').toInt(); }

    QStringList WithoutWaiting(QStringList items) const
    {
        for (int zone : waitingZones)
            items.removeAll(QStringLiteral("Зона %1").arg(zone));
        return items;
    }

    const QString& place;
    const QMap<QString, QString>& edited;
    const QMap<QString, QString>& fresh;
    const QStringList& waitingRules;
    const QStringList& typed;
    QList<int> waitingZones;
};

QMap<QString, QString> ByPath(const QStringList& lines)
{
    QMap<QString, QString> paths;
    for (const QString& line : lines)
        paths.insert(line.section(' ', 0, 0), line);
    return paths;
}

// A key row that only the edited window shows: a key without its code, waiting, where the table's
// page shows the row as the key waiting.
bool ShowsWaitingKey(const QString& place, const Look& edited, const Look& fresh)
{
    const int row = place.indexOf(keyRowChosen);
    if (row < 0 || !place.mid(row + keyRowChosen.size()).section(" channelCmBx=", 0, 0).endsWith(KeySettings::NoKeyText()))
        return false;
    const QMap<QString, QString> was = ByPath(edited.lines.value(place.left(row)));
    const QMap<QString, QString> now = ByPath(fresh.lines.value(place.left(row)));
    for (auto line = was.cbegin(); line != was.cend(); ++line)
        if (line.key().endsWith("/keyTableWidget"))
            return PageStates::KeyWaiting(line.value(), now.value(line.key()));
    return false;
}

// Where the edited window shows otherwise than the fresh one: each control once, where it first
// differs, with how many places more it differs at.
QList<Finding> Differences(const Look& edited, const Look& fresh, const QStringList& waitingRules,
                           const QStringList& typed, const systemConfiguration& held)
{
    QList<Finding> found;
    QMap<QString, int> places;
    const auto add = [&found, &places](const Finding& finding) {
        if (places[finding.signature]++ == 0)
            found << finding;
    };
    for (const QString& place : edited.places) {
        const QString freshPlace = FreshPlace(place, fresh, waitingRules);
        if (!fresh.lines.contains(freshPlace)) {
            if (const QString rule = ShownWaitingRule(place, waitingRules); !rule.isEmpty()) {
                for (const QString& broken : WaitingRulePage(rule, ByPath(edited.lines.value(place)), held))
                    add(Finding{"waiting " + rule.section('=', 0, 0), "at " + place + ": " + broken});
            } else if (!ShowsWaitingKey(place, edited, fresh)) {
                add(Finding{"look " + ControlOf(place, "place"), "only the edited window shows " + place});
            }
            continue;
        }
        const QMap<QString, QString> was = ByPath(edited.lines.value(place));
        const QMap<QString, QString> now = ByPath(fresh.lines.value(freshPlace));
        QStringList paths = was.keys() + now.keys();
        paths.sort();
        const PageStates states(place, was, now, waitingRules, typed);
        // A widget shown in one window and hidden in the other differs once, not again in each child.
        QString differing;
        for (const QString& path : paths) {
            const QString a = was.value(path, path + " (nothing)");
            const QString b = now.value(path, path + " (nothing)");
            if (a == b || !states.Of(path).isEmpty() || (!differing.isEmpty() && path.startsWith(differing + '/')))
                continue;
            differing = path;
            add(Finding{"look " + ControlOf(place, a), "at " + place + Contrast(a, b)});
        }
    }
    QSet<QString> compared;
    for (const QString& place : edited.places)
        compared << FreshPlace(place, fresh, waitingRules);
    for (const QString& place : fresh.places)
        if (!compared.contains(place))
            add(Finding{"look " + ControlOf(place, "place"), "only the fresh window shows " + place});
    for (Finding& finding : found)
        if (const int more = places.value(finding.signature) - 1; more > 0)
            finding.text += QStringLiteral("\n      (and at %1 more places)").arg(more);
    return found;
}

// An ID table with every absent ID as zeros: an ID of 0x00 and 0xFF bytes alone is none, whichever.
QByteArray AbsentIdsAsZeros(QByteArray ids)
{
    constexpr int size = systemConfiguration::idBytes;
    for (int at = 0; at + size <= ids.size(); at += size) {
        const QByteArray id = ids.mid(at, size);
        if (id.count('\0') + id.count('\xFF') == size)
            ids.replace(at, size, QByteArray(size, '\0'));
    }
    return ids;
}

QVector<ConfigRecord> RecordsOf(const QByteArray& file)
{
    ConfigStorage storage;
    storage.ParseFile(file);
    return storage.GetRecords();
}

// Records as their sections and payloads read in hex.
QStringList Records(const QVector<ConfigRecord>& held)
{
    QStringList records;
    for (const ConfigRecord& record : held) {
        const bool ids = record.Is(ConfigSection::DeviceIds) || record.Is(ConfigSection::PiuIds);
        records << QStringLiteral("section %1 index %2: %3").arg(record.section).arg(record.index)
                       .arg(QString((ids ? AbsentIdsAsZeros(record.payload) : record.payload).toHex()));
    }
    return records;
}

QStringList Records(const QByteArray& file)
{
    return Records(RecordsOf(file));
}

// Where two files' records part: each section once, at its first record that differs, the bytes in
// hex from a little before the first byte they part at.
QList<Finding> RecordDifferences(const QString& check, const QStringList& first, const QStringList& second)
{
    QList<Finding> found;
    QSet<QString> sections;
    for (int i = 0; i < qMax(first.size(), second.size()); ++i) {
        const QString one = first.value(i, "(nothing): ");
        const QString other = second.value(i, "(nothing): ");
        const QString head = (one == "(nothing): " ? other : one).section(": ", 0, 0);
        if (one == other || sections.contains(head.section(' ', 0, 1)))
            continue;
        sections << head.section(' ', 0, 1);
        const QString a = one.section(": ", 1);
        const QString b = other.section(": ", 1);
        int at = 0;
        while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
            ++at;
        constexpr int shownBytes = 48;
        const int from = qMax(0, at / 2 - shownBytes / 4);
        found << Finding{check + ' ' + head.section(' ', 0, 1),
                         QStringLiteral("%1 part in %2 from byte %3 on (of %4 and %5 bytes):\n      first:  %6\n"
                                        "      second: %7")
                             .arg(check, head).arg(at / 2).arg(a.size() / 2).arg(b.size() / 2)
                             .arg(a.mid(2 * from, 2 * shownBytes), b.mid(2 * from, 2 * shownBytes))};
    }
    return found;
}

// Where the two windows hold otherwise once both were walked, each configuration as a file of it
// reads without a load: the edited window keeps the rules the save named as waiting, the fresh one
// lists none of them; nothing else may differ.
QList<Finding> HeldDifferences(const systemConfiguration& edited, const systemConfiguration& fresh, int type,
                               const QStringList& waitingRules)
{
    systemConfiguration kept = edited;
    for (const QString& rule : waitingRules) {
        const auto r = quint16(ListItems::Number(QStringLiteral("Правило "), rule.section('=', 1)) - 1);
        if (rule.startsWith("ruleDirCmBx="))
            kept.EndDirRule(r);
        else
            kept.EndRelayRule(r);
    }
    systemConfiguration opened = fresh;
    return RecordDifferences("held", Records(ConfigStorage().BuildConfigFile(kept, type)),
                             Records(ConfigStorage().BuildConfigFile(opened, type)));
}

// The file as a console's write sends it: its keys gathered device by device, without the holes a
// deletion left; each device's keys in their order.
QByteArray KeysGathered(const QByteArray& file, int type)
{
    ConfigStorage storage;
    storage.ParseFile(file);
    storage.ApplyRecords();
    storage.GetConfiguration()->GetKeySettings()->CompactKeys();
    return ConfigStorage().BuildConfigFile(*storage.GetConfiguration(), type);
}

template <class Records>
auto RecordIn(Records& records, ConfigSection section, int index) -> decltype(&records[0])
{
    for (auto& record : records)
        if (record.Is(section) && record.index == index)
            return &record;
    return nullptr;
}

// The rules a write's result names, by kind (0 direction rules, 1 fire relay rules) and number: those
// it leaves out whole, and those it writes without some of their sources.
struct NamedRules
{
    QSet<int> leftOut[2];
    QSet<int> cut[2];
};

NamedRules NamedInResult(const QString& box)
{
    static const QRegularExpression named(QStringLiteral("для (направлений|реле \"Пожар\"):\\s*([^;\n]*)"));
    static const QRegularExpression number(QStringLiteral("Правило\u00A0(\\d+)"));
    NamedRules rules;
    const QStringList lines = box.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        QSet<int>* sets = lines.at(i).contains("Не записаны") ? rules.leftOut : rules.cut;
        for (QRegularExpressionMatchIterator part = named.globalMatch(lines.at(i)); part.hasNext();) {
            const QRegularExpressionMatch kind = part.next();
            for (QRegularExpressionMatchIterator rule = number.globalMatch(kind.captured(2)); rule.hasNext();)
                sets[kind.captured(1).startsWith("направлений") ? 0 : 1] << rule.next().captured(1).toInt();
        }
    }
    return rules;
}

// A rule's target and its sources, kind by kind (direction rules: zones then loops), slot by slot;
// a source without zones or loops feeds nothing, as none.
struct HeldRule
{
    bool set = false;
    QPair<int, int> target;
    QList<QPair<int, quint32>> sources;

    HeldRule(const QByteArray& block, bool direction)
    {
        systemConfiguration decoded;
        if (direction) {
            decoded.ParseDirRule(block, 0);
            const DirRuleSettings& rule = *decoded.GetDirRule(0);
            set = rule.IsSet();
            target = {rule.GetDevice(), rule.GetDirection()};
            for (quint16 j = 0; j < RuleSources::sourceCount; ++j)
                sources << Source(rule.GetAreaSource(j), rule.GetAreaMask(j)) << Source(rule.GetZoneSource(j), rule.GetZoneMask(j));
        } else {
            decoded.ParseRelayRule(block, 0);
            const RelayRuleSettings& rule = *decoded.GetRelayRule(0);
            set = rule.IsSet();
            target = {rule.GetDevice(), rule.GetRelay()};
            for (quint16 j = 0; j < RuleSources::sourceCount; ++j)
                sources << Source(rule.GetAreaSource(j), rule.GetAreaMask(j));
        }
    }

    static QPair<int, quint32> Source(quint8 device, quint32 mask) { return {mask == 0 ? 0 : device, mask}; }

    bool operator==(const HeldRule& other) const
    {
        return set == other.set && target == other.target && sources == other.sources;
    }

    // This rule, as a write sent it, is the saved one with some of its sources gone, whole or in part.
    bool WithFewerSourcesThan(const HeldRule& saved) const
    {
        bool fed = false;
        for (int j = 0; j < sources.size(); ++j) {
            const auto& [device, mask] = sources.at(j);
            const auto& [savedDevice, savedMask] = saved.sources.at(j);
            if ((device != savedDevice || (mask & ~savedMask) != 0) && mask != 0)
                return false;
            fed |= mask != 0;
        }
        return set && target == saved.target && fed && sources != saved.sources;
    }
};

// The rules read back against the saved ones and what the write's result named: a rule it names left
// out reads back as none, one it names written without some sources as the saved rule with fewer,
// any other as saved. Where a rule reads back as the result says, expected takes it as read.
QStringList RulesAsWritten(QVector<ConfigRecord>& expected, const QVector<ConfigRecord>& back, const QString& result)
{
    const NamedRules named = NamedInResult(result);
    QStringList broken;
    for (const int kind : {0, 1}) {
        const bool direction = kind == 0;
        const int size = direction ? DirRuleSettings::blockSize : RelayRuleSettings::blockSize;
        const ConfigSection section = direction ? ConfigSection::DirRules : ConfigSection::RelayRules;
        ConfigRecord* saved = RecordIn(expected, section, 0);
        const ConfigRecord* read = RecordIn(back, section, 0);
        if (!saved || !read)
            continue;
        for (int r = 0; r < systemConfiguration::ruleCount; ++r) {
            const QByteArray was = saved->payload.mid(r * size, size);
            const QByteArray now = read->payload.mid(r * size, size);
            const HeldRule rule(now, direction);
            const HeldRule kept(was, direction);
            const int number = r + 1;
            QString otherwise;
            if (named.leftOut[kind].contains(number)) {
                if (rule.set)
                    otherwise = "named as left out, read back";
            } else if (named.cut[kind].contains(number)) {
                if (!rule.WithFewerSourcesThan(kept))
                    otherwise = "named as written without some sources, read back otherwise";
            } else if (!(rule == kept)) {
                otherwise = "not named, read back otherwise than saved";
            }
            if (!otherwise.isEmpty())
                broken << QStringLiteral("%1 rule %2 %3:\n      saved:     %4\n      read back: %5")
                              .arg(direction ? "direction" : "fire relay").arg(number).arg(otherwise)
                              .arg(QString(was.toHex()), QString(now.toHex()));
            saved->payload.replace(r * size, size, now);
        }
    }
    return broken;
}

// The read back: what the window saved, a console's keys gathered device by device.
QVector<ConfigRecord> ExpectedReadBack(const QByteArray& saved, int type)
{
    static const QList<ConfigSection> keySections{ConfigSection::KeyTable, ConfigSection::OwnerKeys, ConfigSection::GzKeys,
                                                  ConfigSection::InstallerKeys, ConfigSection::MasterKey};
    QVector<ConfigRecord> expected = RecordsOf(saved);
    if (!deviceConfiguration::IsConsole(type))
        return expected;
    const QVector<ConfigRecord> gathered = RecordsOf(KeysGathered(saved, type));
    for (ConfigRecord& record : expected) {
        if (!keySections.contains(ConfigSection(record.section)))
            continue;
        if (const ConfigRecord* kept = RecordIn(gathered, ConfigSection(record.section), record.index))
            record.payload = kept->payload;
    }
    return expected;
}

// References with their key codes left out: a key given another code keeps what its channels name.
QSet<QString> WithoutKeyCodes(const QSet<QString>& references)
{
    static const QRegularExpression code(QStringLiteral("\\b[0-9a-f]{%1}\\b").arg(2 * KeySettings::codeSize));
    QSet<QString> kept;
    for (QString reference : references)
        kept << reference.replace(code, "(code)");
    return kept;
}

QStringList Sorted(const QSet<QString>& items)
{
    QStringList list(items.cbegin(), items.cend());
    list.sort();
    return list;
}

// A console's devices that no edit was made on: their loops are written as drawn, whichever device
// the pages showed before.
QStringList OtherDevicesAsDrawn(const DrawnContent& drawn, const EmulatedDevice& device, const QSet<QString>& edited)
{
    QStringList broken;
    const DeviceContent& content = drawn.Content();
    for (auto block = content.blocks.cbegin(); block != content.blocks.cend(); ++block) {
        const quint16 item = block.key().first;
        const int slot = block.key().second;
        if ((item != BlockItem::loopTypes && item != BlockItem::loopParams) || edited.contains(devicePrefix + QString::number(slot + 1)))
            continue;
        if (device.blocks.value(block.key()) != HeldOtherwise::AsHeld(item, slot, block.value(), drawn.Type(), content))
            broken << QStringLiteral("item %1 of %2%3 written otherwise, no edit made on it").arg(item).arg(devicePrefix).arg(slot + 1);
    }
    return broken;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Presses the window's save button with the file name given; the box it shows, closed.
QString SaveThroughButton(MainWindow& window, const QString& path)
{
    QFile::remove(path);
    window.findChild<QPushButton*>("saveBtn")->click();
    QCoreApplication::processEvents();
    const QString box = WindowFixture::Boxes().join("; ");
    WindowFixture::CloseBoxesOf(window);
    return box;
}

// The first window: as the window tests join it to the engine on emulated devices, shown as the
// program shows it, so that the pages' lists and controls are visible to a user.
struct ShownWindow : WindowOnDevice
{
    ShownWindow() { f.window.show(); }
};

// The second window: built by the program and shown in its frame.
struct ShownProgramWindow : ProgramWindow
{
    ShownProgramWindow() { Show(); }
};

// How many devices an offline console's run adds before its edits, as a user starts on one.
constexpr int fewestAddedDevices = 2;
constexpr int mostAddedDevices = 4;

// One run, each in windows of its own, so that a run gives the same alone as after others. On the
// drawn device: read in the first window, the run's steps made, the window's save opened in a second
// window as the program starts it, both walked and compared, the second window's save compared with
// the first's, then the write, the dangling references and the read back. Offline: the first window
// started offline on the type as the program starts it, a console given a few devices first, the
// second window offline too; with no device, nothing is written or read back.
class Trial
{
public:
    Trial(const QString& dir, int type, quint32 seed, bool offline = false)
        : dir(dir), type(type), seed(seed), address(deviceConfiguration::IsConsole(type) ? consoleAddress : DrawnContent::address),
          offline(offline)
    {
    }

    // What broke, in the order found; empty when nothing did. done holds each step as it was made,
    // kinds the kind of each edit.
    QList<Finding> Run(const QList<int>& steps, QStringList& done, QStringList* kinds = nullptr) const
    {
        if (offline) {
            ShownProgramWindow w;
            QList<Finding> found = OfflineSteps(w, steps, done, kinds);
            w.CloseBoxes();
            return found;
        }
        ShownWindow w;
        QList<Finding> found = Steps(w, steps, done, kinds);
        w.f.CloseBoxes();
        return found;
    }

private:
    // The run's steps made on the window, each as a user makes it; the console devices they were
    // made on go to edited.
    QList<Finding> Edits(MainWindow& window, const std::function<void()>& closeBoxes, const QList<int>& steps,
                         QStringList& done, QStringList* kinds, QSet<QString>& edited, QStringList& typed) const
    {
        QList<Finding> found;
        for (const int step : steps) {
            RandomEdit edit(window, StepSeed(seed, step));
            QString made = edit.Make();
            if (const QStringList boxes = WindowFixture::Boxes(); !boxes.isEmpty())
                made += " (boxes: " + boxes.join("; ") + ")";
            closeBoxes();
            done << QStringLiteral("step %1: %2").arg(step).arg(made);
            if (kinds)
                *kinds << RandomEdit::KindName(edit.Made());
            for (const QString& device : edit.EditedDevices())
                edited << device;
            typed << edit.Typed();
            for (const QString& broken : edit.Broken())
                found << Finding{"step " + RandomEdit::KindName(edit.Made()), QStringLiteral("step %1: %2").arg(step).arg(broken)};
        }
        return found;
    }

    // The window saved as the first file and opened in a second window as the program starts it,
    // started by start; both walked and compared, and the second window's save with the first's.
    // False when a save or the load failed, which found then says.
    bool SavedAndOpened(MainWindow& window, const std::function<void(ShownProgramWindow&)>& start, const QStringList& typed,
                        QList<Finding>& found) const
    {
        const QString first = dir + "/first";
        const QString second = dir + "/second";
        window.SetFileNames({[first](QWidget*, const QString&, const QString&) { return first; },
                             [first](QWidget*, const QString&, const QString&) { return first; }});
        const QString box = SaveThroughButton(window, first);
        if (box != saved && !savedLeavingRules.match(box).hasMatch()) {
            found << Finding{"save", "the save showed " + box};
            return false;
        }
        const Look editedLook(window);
        {
            ShownProgramWindow fresh;
            start(fresh);
            fresh.Open(first);
            if (const QString box = WindowFixture::Boxes().join("; "); box != loaded) {
                found << Finding{"load", "the load showed " + box};
                return false;
            }
            fresh.CloseBoxes();
            found << Differences(editedLook, Look(fresh.window), WaitingRules(box), typed, window.Configuration());
            found << HeldDifferences(window.Configuration(), fresh.window.Configuration(), type, WaitingRules(box));
            fresh.path = second;
            if (const QString box = SaveThroughButton(fresh.window, second); box != saved) {
                found << Finding{"save", "the second window's save showed " + box};
                return false;
            }
        }
        found << RecordDifferences("saves", Records(FileBytes(first)), Records(FileBytes(second)));
        return true;
    }

    QList<Finding> OfflineSteps(ShownProgramWindow& w, const QList<int>& steps, QStringList& done, QStringList* kinds) const
    {
        w.GoOffline(type);
        if (deviceConfiguration::IsConsole(type)) {
            QRandomGenerator random(seed ^ 0x44455653u);
            const int devices = int(random.bounded(fewestAddedDevices, mostAddedDevices + 1));
            ShowTab(w.window, "Адресация");
            auto* line = w.window.findChild<QWidget*>("addressLine");
            QStringList added;
            for (int i = 0; i < devices; ++i) {
                line->findChild<QPushButton*>("addDevBtn")->click();
                QCoreApplication::processEvents();
                added << line->findChild<QComboBox*>("devCmBx")->currentText();
            }
            done << QStringLiteral("%1 devices added").arg(devices);
            // Each given loops and zones, so that the rules find sources.
            for (int i = 0; i < added.size(); ++i)
                done << QStringLiteral("%1 set up: %2").arg(added.at(i), RandomEdit(w.window, StepSeed(seed, -1 - i)).SetUpDevice(added.at(i)));
            w.CloseBoxes();
        }
        QSet<QString> edited;
        QStringList typed;
        QList<Finding> found = Edits(w.window, [&w] { w.CloseBoxes(); }, steps, done, kinds, edited, typed);
        SavedAndOpened(w.window, [this](ShownProgramWindow& fresh) { fresh.GoOffline(type); }, typed, found);
        return found;
    }

    QList<Finding> Steps(WindowOnDevice& w, const QList<int>& steps, QStringList& done, QStringList* kinds) const
    {
        const DrawnContent drawn(type, seed);
        EmulatedDevice& device = w.AddDevice(address, type, firmware);
        drawn.Content().LoadInto(device);
        for (auto block = drawn.Stale().blocks.cbegin(); block != drawn.Stale().blocks.cend(); ++block)
            device.blocks.insert(block.key(), block.value());
        // Off guard: a security device is written only once it has said so.
        if (deviceConfiguration::DeviceKind(type) == ZoneSettings::KindSecurity)
            device.presenceItems[RoundTrip::guardItem] = QByteArray(8, '\0');
        w.Open();
        if (!w.Found(address) || !w.ConnectTo(address))
            return {Finding{"no connection", "no connection"}};
        MainWindow& window = w.f.window;
        QSet<QString> edited;
        QStringList typed;
        QList<Finding> found = Edits(window, [&w] { w.f.CloseBoxes(); }, steps, done, kinds, edited, typed);

        // Connected to a device that holds what the first window does, as the device does once the
        // first window has written it.
        const auto connect = [this, &window](ShownProgramWindow& fresh) {
            fresh.Connect(type, address, firmware, &window.Configuration());
        };
        if (!SavedAndOpened(window, connect, typed, found))
            return found;
        const QString first = dir + "/first";

        MessageBox* result = Written(w, address);
        const QString resultText = result ? WindowFixture::BoxText(result) : QString();
        if (!result || !written.match(resultText).hasMatch())
            return found << Finding{"write", "no write: " + WindowFixture::Boxes().join("; ")};
        WindowFixture::Accept(result);
        const bool console = deviceConfiguration::IsConsole(type);
        if (console)
            for (const QString& broken : OtherDevicesAsDrawn(drawn, device, edited))
                found << Finding{"written loops", broken};
        const QSet<QString> before = WithoutKeyCodes(DanglingReferences(drawn.Content(), type));
        for (const QString& reference : Sorted(WithoutKeyCodes(DanglingReferences(DeviceContent::Of(device), type)) - before))
            found << Finding{"dangling " + QString(reference).replace(QRegularExpression("\\d+"), "#"),
                             "written dangling: " + reference};
        if (!ReadBack(w, address))
            return found << Finding{"read back", "no read back"};
        systemConfiguration held = window.Configuration();
        const QVector<ConfigRecord> back = RecordsOf(ConfigStorage().BuildConfigFile(held, type));
        QVector<ConfigRecord> expected = ExpectedReadBack(FileBytes(first), type);
        for (const QString& broken : RulesAsWritten(expected, back, resultText))
            found << Finding{"read back " + broken.section(' ', 0, 1), broken};
        found << RecordDifferences("read back", Records(expected), Records(back));
        return found;
    }

    QString dir;
    int type;
    quint32 seed;
    quint16 address;
    bool offline;
};

// The steps named ("3,7"); "0" names none, a run without edits.
QList<int> StepsOf(const QString& list)
{
    QList<int> steps;
    for (const QString& number : list.split(',', Qt::SkipEmptyParts))
        if (number.toInt() > 0)
            steps << number.toInt();
    return steps;
}

}

// Over devices drawn at random, a run of edits drawn at random and made as a user makes them, with
// choices of devices and entries in between, leaves every page showing what a window as the program
// starts it shows once it has opened the file the edited window saved, walked the same way through
// every device, direction, relay, panel and rule, and the page of a rule that only the edited window
// lists, waiting for its target, shows what that window holds of it; once both are walked they hold
// the same but for the waiting rules, and the second window's save holds what the first's does; the
// write names nothing the device no longer has or holds, and reading the device back gives what the
// save holds, but for the rules the write's result names. Runs started
// offline on a type, with no file, hold the same of their save. A failing seed is printed at once,
// each step as made and what broke, and once the entry's seeds have run, with the shortest run found
// within the entry's time limit that still fails. K70_PROPERTY_SEED replays one seed alone,
// K70_PROPERTY_STEPS ("3,7") only those steps of its run, and K70_PROPERTY_SEEDS=n runs only the
// first n seeds of each entry (none for 0).
class tst_RandomEdits : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void runOfEditsShowsWhatIsHeld_data();
    void runOfEditsShowsWhatIsHeld();
    void failingSeedReportedWithinTheLimit_data();
    void failingSeedReportedWithinTheLimit();
};

void tst_RandomEdits::runOfEditsShowsWhatIsHeld_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("first");
    QTest::addColumn<quint32>("last");
    QTest::addColumn<bool>("offline");
    for (const Entry& entry : entries)
        QTest::newRow(entry.tag) << entry.type << entry.first << entry.last << entry.offline;
}

void tst_RandomEdits::runOfEditsShowsWhatIsHeld()
{
    QFETCH(int, type);
    QFETCH(quint32, first);
    QFETCH(quint32, last);
    QFETCH(bool, offline);
    bool replay = false;
    const quint32 only = quint32(qEnvironmentVariableIntValue("K70_PROPERTY_SEED", &replay));
    bool capped = false;
    const int cap = qEnvironmentVariableIntValue("K70_PROPERTY_SEEDS", &capped);
    if (replay)
        first = last = only;
    else if (capped)
        last = qMin(last, first + quint32(qMax(cap, 0)) - 1);
    if (first > last)
        QSKIP("K70_PROPERTY_SEEDS leaves this entry's seeds out");
    const bool stepsChosen = replay && qEnvironmentVariableIsSet("K70_PROPERTY_STEPS");
    const QList<int> chosenSteps = StepsOf(qEnvironmentVariable("K70_PROPERTY_STEPS"));
    QElapsedTimer clock;
    clock.start();
    PropertyEntry entry(
        type, PropertyEntry::FunctionLimitMs(),
        [this, type, offline](quint32 seed, const QList<int>& steps, QStringList& done, QStringList* kinds) {
            return Trial(dir.path(), type, seed, offline).Run(steps, done, kinds);
        },
        [&clock] { return clock.elapsed(); }, [](const QString& text) { qWarning("%s", qPrintable(text)); });
    QList<quint32> seeds;
    for (quint32 seed = first; seed <= last; ++seed)
        seeds << seed;
    entry.Run(seeds, [stepsChosen, &chosenSteps](quint32 seed) { return stepsChosen ? chosenSteps : RunOf(seed); }, stepsChosen);
    const qint64 ms = clock.elapsed();
    QStringList tally;
    for (auto kind = entry.Made().cbegin(); kind != entry.Made().cend(); ++kind)
        tally << QStringLiteral("%1 %2").arg(kind.key()).arg(kind.value());
    qInfo("type %d%s: %d seeds, %d edits, %d runs in %.1f s; edits made: %s", type, offline ? " offline" : "",
          int(seeds.size()), entry.Edits(), entry.Runs(), ms / 1000.0, qPrintable(tally.join(", ")));
    QVERIFY2(entry.FailedSeeds() == 0,
             qPrintable(QStringLiteral("%1 of %2 seeds failed (replay one with K70_PROPERTY_SEED=<seed> and "
                                       "K70_PROPERTY_STEPS=<steps> on its data tag)")
                            .arg(entry.FailedSeeds()).arg(seeds.size())));
}

void tst_RandomEdits::failingSeedReportedWithinTheLimit_data()
{
    QTest::addColumn<int>("limitS");
    QTest::addColumn<QString>("shortest");
    QTest::addColumn<int>("searchRuns");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("slowingDown");
    // Three seeds of 10 s a run end at 30 s; one run's time is kept for the report, the rest is the
    // search's. On a machine slowing down each run of the search takes twice the one before.
    QTest::newRow("time to the end") << 1000 << "3" << 8 << false << false;
    QTest::newRow("time for four runs") << 85 << "1,2,3,4" << 4 << true << false;
    QTest::newRow("no time left") << 45 << "1,2,3,4,5,6,7,8" << 0 << true << false;
    QTest::newRow("slowing down") << 150 << "1,2,3,4,5,6,7,8" << 2 << true << true;
}

// A fault planted in an entry's second seed, found where a run makes step 3, each run taking 10 s on
// a clock the trial advances, or longer and longer: the seed is reported with its steps and what
// broke before the next seed runs, and the search for a shorter run ends within the entry's limit
// with the shortest found.
void tst_RandomEdits::failingSeedReportedWithinTheLimit()
{
    QFETCH(int, limitS);
    QFETCH(QString, shortest);
    QFETCH(int, searchRuns);
    QFETCH(bool, stopped);
    QFETCH(bool, slowingDown);
    qint64 runMs = 10000;
    qint64 now = 0;
    QStringList log;
    PropertyEntry entry(
        deviceConfiguration::FirePanel, limitS * 1000,
        [&](quint32 seed, const QList<int>& steps, QStringList& done, QStringList*) {
            if (slowingDown && log.contains("run of seed 3"))
                runMs *= 2;
            now += runMs;
            log << QStringLiteral("run of seed %1").arg(seed);
            for (int step : steps)
                done << QStringLiteral("step %1: edit %1").arg(step);
            return seed == 2 && steps.contains(3) ? QList<Finding>{Finding{"planted", "step 3: planted fault"}}
                                                  : QList<Finding>{};
        },
        [&now] { return now; }, [&log](const QString& text) { log << text; });
    entry.Run({1, 2, 3}, [](quint32) { return QList<int>{1, 2, 3, 4, 5, 6, 7, 8}; }, false);

    QCOMPARE(entry.FailedSeeds(), 1);
    const int reported = log.indexOf(QRegularExpression("^type 1 seed 2: 8 steps fail .*K70_PROPERTY_SEED=2 "
                                                        "K70_PROPERTY_STEPS=1,2,3,4,5,6,7,8.*step 8: edit 8\n  broke:\n"
                                                        "    step 3: planted fault$",
                                                        QRegularExpression::DotMatchesEverythingOption));
    QVERIFY2(reported >= 0 && reported < log.indexOf("run of seed 3"), qPrintable(log.join("\n")));
    QCOMPARE(log.count("run of seed 2"), 1 + searchRuns);
    QVERIFY2(log.last().startsWith(QStringLiteral("type 1 seed 2: %1 of 8 steps still fail")
                                       .arg(StepsOf(shortest).size())),
             qPrintable(log.last()));
    QVERIFY(log.last().contains("K70_PROPERTY_STEPS=" + shortest + ')'));
    QVERIFY(log.last().endsWith("\n  broke:\n    step 3: planted fault"));
    QCOMPARE(log.last().contains("stopped at its time budget"), stopped);
    QVERIFY2(now <= limitS * 1000, qPrintable(QString::number(now)));
}

PROGRAM_WINDOW_TEST_MAIN(tst_RandomEdits)
#include "tst_RandomEdits.moc"
