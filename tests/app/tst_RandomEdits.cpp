#include "DanglingReferences.h"
#include "FreshWindow.h"
#include "ProgramTestMain.h"
#include "RandomEdit.h"
#include "RoundTrip.h"

#include "editors/ButtonMark.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// The drawn devices report a firmware one step past the one that brings every block: the read
// brings the same blocks, and the loops page offers the address loop.
constexpr int firmware = DrawnContent::version + 1;
constexpr int defaultSeeds = 200;
const QColor memberMark(29, 140, 16);
const QString written = QStringLiteral("Операция завершена / Конфигурация успешно записана.");
// The tabs that show the configuration: the others show the link and the device's state. Those of
// the first list show the device chosen in any device list; the others choose their own.
const QStringList deviceTabs{"zoneTab", "areaTab", "relayTab", "dirTab"};
const QStringList installationTabs{"addressTab", "keyTab", "piuBaseTab", "piuAutomaticTab", "ruleTab"};
// A console's device lists, one on each tab of the first list, all choosing the same device. The
// keys are seen in their table, whose cells show every key's reader channels: the walk does not
// choose each key and channel in turn.
const QStringList passedOver{"zoneDevCmBx", "areaDevCmBx", "relayDevCmBx", "dirDevCmBx", "keyTableWidget", "channelCmBx"};
const QString devicePrefix = QStringLiteral("Прибор ");
// What a console's write changes in the window: the rules it clears.
const QStringList writtenTabs{"ruleTab"};

int SeedCount()
{
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("K70_PROPERTY_SEEDS", &ok);
    return ok && seeds > 0 ? seeds : defaultSeeds;
}

// What the walk through every tab and list showed, page by page, with the buttons' member marks
// that the lines of a look leave out; and the member marks on the direction page's disabled
// buttons, which no click can take out.
struct Looks
{
    QStringList lines;
    // By where and button, what the button says: a relay or loop keeps its button as its function or
    // mode changes.
    QMap<QString, QString> strayMarks;

    // The tabs of a device are walked device by device, each chosen once.
    explicit Looks(MainWindow& window, const QStringList& tabs = deviceTabs + installationTabs)
    {
        auto* devices = WindowChild<QComboBox>(window, "zoneDevCmBx");
        QStringList chosen;
        for (int i = 0; deviceConfiguration::IsConsole(window.State().connectedType) && i < devices->count(); ++i)
            if (devices->itemText(i).startsWith(devicePrefix))
                chosen << devices->itemText(i);
        if (chosen.isEmpty())
            chosen << QString();
        QStringList ofDevice = deviceTabs;
        QStringList ofInstallation = installationTabs;
        for (QStringList* part : {&ofDevice, &ofInstallation})
            part->erase(std::remove_if(part->begin(), part->end(), [&tabs](const QString& tab) { return !tabs.contains(tab); }),
                        part->end());
        for (const QString& device : chosen) {
            if (!device.isEmpty()) {
                devices->setCurrentText(device);
                QCoreApplication::processEvents();
            }
            Walk(window, ofDevice, device);
        }
        Walk(window, ofInstallation, QString());
    }

    void Walk(MainWindow& window, const QStringList& tabs, const QString& device)
    {
        if (!tabs.isEmpty())
            ViewEverything(window).Walk(
                [this, &device](QWidget& page, const QString& where) { See(page, device.isEmpty() ? where : device + ' ' + where); },
                tabs, passedOver);
    }

    // What the edits govern: the zone list and rows, the direction page's relay, loop and zone
    // buttons, the board variants, the member marks of every page but the loop rows', the key
    // table. Lists of directions and which controls a relay's function enables are outside them.
    static bool Governed(const QString& where, const QString& line)
    {
        static const QRegularExpression directionButton(QStringLiteral("/dirLine/.*/(relayButton|zoneButton|areaButton)\\d+ "));
        static const QRegularExpression boardVariant(QStringLiteral("/(main|exp)BoardRealizCmBx "));
        return where.contains("areaTab") || line.contains(directionButton) || line.contains(boardVariant);
    }

    void See(QWidget& page, const QString& where)
    {
        lines << "@ " + where;
        for (const QString& line : WidgetLook(page)) {
            if (!Governed(where, line))
                continue;
            // What a hidden widget holds is not shown.
            if (line.section(' ', 1, 2).split(' ').contains("hidden"))
                continue;
            // The sensor setup speaks of the sensor on the line now, not of the configuration.
            if (line.contains("/addrZoneWidget/") && !line.section(' ', 0, 0).section('/', -1).startsWith("button"))
                continue;
            // The zone to delete is the user's pointer, not the configuration.
            lines << (line.contains("/areaDelCmBx ") ? line.section(' ', 0, 1) + " of " + line.section(' ', 4, 4) : line);
        }
        // A hidden row keeps the text it last showed: no user reads it.
        for (const QTableWidget* table : page.findChildren<QTableWidget*>())
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    if (const QTableWidgetItem* cell = table->item(row, column);
                        cell && !table->isRowHidden(row) && !table->isColumnHidden(column))
                        lines << QStringLiteral("cell %1 %2,%3 '%4'").arg(table->objectName()).arg(row).arg(column).arg(cell->text());
        // A button on a disabled part of the page keeps whatever it last showed: no user reads it.
        for (const QPushButton* button : page.findChildren<QPushButton*>())
            if (button->isVisibleTo(&page) && button->parentWidget()->isEnabled() && !where.contains("zoneTab"))
                lines << QStringLiteral("mark %1/%2 %3").arg(button->parentWidget()->objectName(), button->objectName(),
                                                             ButtonMark::Get(button).name());
        // Only a chosen direction binds the page.
        if (!where.contains(QRegularExpression("dirCmBx=Направление \\d")))
            return;
        const QWidget* direction = page.findChild<QWidget*>("dirLine");
        for (const QPushButton* button : direction->findChildren<QPushButton*>())
            if (!button->isEnabledTo(direction) && ButtonMark::Get(button) == memberMark)
                strayMarks.insert(where + ": " + button->objectName(), where + ": " + button->text().simplified());
    }

    // The walk's lines by the place they were seen.
    static QMap<QString, QStringList> Places(const QStringList& lines)
    {
        QMap<QString, QStringList> places;
        QString where;
        for (const QString& line : lines) {
            if (line.startsWith("@ "))
                where = line;
            else
                places[where] << line;
        }
        return places;
    }

    // Where the two walks first show otherwise, place by place; empty where they agree. A place
    // that only one walk showed is no part of what the edits govern.
    static QString FirstDifference(const Looks& was, const Looks& now)
    {
        const QMap<QString, QStringList> before = Places(was.lines);
        const QMap<QString, QStringList> after = Places(now.lines);
        for (auto place = before.cbegin(); place != before.cend(); ++place) {
            const QStringList& then = place.value();
            const QStringList later = after.value(place.key());
            if (then.isEmpty() || later.isEmpty())
                continue;
            for (int i = 0; i < qMax(then.size(), later.size()); ++i) {
                if (then.value(i, "(nothing)") != later.value(i, "(nothing)"))
                    return QStringLiteral("%1\n      was: %2\n      now: %3")
                        .arg(place.key(), then.value(i, "(nothing)"), later.value(i, "(nothing)"));
            }
        }
        return QString();
    }
};

QStringList Sorted(const QSet<QString>& items)
{
    QStringList list(items.cbegin(), items.cend());
    list.sort();
    return list;
}

// A console's devices other than the one edited: their loops are written as drawn, whichever device
// the pages showed before.
QStringList OtherDevicesAsDrawn(const DrawnContent& drawn, const EmulatedDevice& device, const QString& edited)
{
    QStringList broken;
    const DeviceContent& content = drawn.Content();
    for (auto block = content.blocks.cbegin(); block != content.blocks.cend(); ++block) {
        const quint16 item = block.key().first;
        const int slot = block.key().second;
        if ((item != BlockItem::loopTypes && item != BlockItem::loopParams) || devicePrefix + QString::number(slot + 1) == edited)
            continue;
        if (device.blocks.value(block.key()) != HeldOtherwise::AsHeld(item, slot, block.value(), drawn.Type(), content))
            broken << QStringLiteral("item %1 of %2%3 written otherwise, the edit made on %4")
                          .arg(item).arg(devicePrefix).arg(slot + 1).arg(edited.isEmpty() ? "the console" : edited);
    }
    return broken;
}

// One seed: the drawn device read in the window, one edit drawn and made, the walk, the write and
// the read back. What broke, each on a line; empty when nothing did.
QStringList Trial(WindowOnDevice& w, int type, quint32 seed, RandomEdit& edit, QString& done)
{
    const DrawnContent drawn(type, seed);
    EmulatedDevice& device = w.AddDevice(DrawnContent::address, type, firmware);
    drawn.Content().LoadInto(device);
    // Off guard: a security device is written only once it has said so.
    if (deviceConfiguration::DeviceKind(type) == ZoneSettings::KindSecurity)
        device.presenceItems[RoundTrip::guardItem] = QByteArray(8, '\0');
    w.Open();
    if (!w.Found(DrawnContent::address) || !w.ConnectTo(DrawnContent::address))
        return {"no connection"};
    MainWindow& window = w.f.window;
    const Looks unedited(window, {"dirTab"});
    const QString shown = edit.ShowSomeDirection();
    done = edit.Make() + (shown.isEmpty() ? QString() : " (" + shown + ")");
    w.f.CloseBoxes();
    // A console's write clears rules that name what it lacks, and the window then holds what it
    // wrote: its rules are seen once the write has ended.
    const bool console = deviceConfiguration::IsConsole(type);
    QStringList seenBefore = deviceTabs + installationTabs;
    if (console)
        for (const QString& tab : writtenTabs)
            seenBefore.removeAll(tab);
    Looks edited(window, seenBefore);

    QStringList broken = edit.Broken();
    for (auto mark = edited.strayMarks.cbegin(); mark != edited.strayMarks.cend(); ++mark)
        if (!unedited.strayMarks.contains(mark.key()))
            broken << "marked on a disabled button: " + mark.value();
    MessageBox* result = Written(w, DrawnContent::address);
    if (!result || WindowFixture::BoxText(result) != written)
        return broken << "no write: " + WindowFixture::Boxes().join("; ");
    if (console) {
        // Seen as a read leaves the rule lists, each on its first rule shown anew with its first
        // source: a section shows the rule of its own list while the other list is walked.
        for (const char* list : {"ruleDirCmBx", "ruleRelayCmBx"})
            if (auto* rules = WindowChild<QComboBox>(window, list); rules->count() > 1) {
                rules->setCurrentIndex(0);
                rules->setCurrentIndex(1);
            }
        edited.lines << Looks(window, writtenTabs).lines;
    }
    WindowFixture::Accept(result);
    if (console)
        broken << OtherDevicesAsDrawn(drawn, device, edit.EditedDevice());
    const QSet<QString> before = DanglingReferences(drawn.Content(), type);
    for (const QString& reference : Sorted(DanglingReferences(DeviceContent::Of(device), type) - before))
        broken << "written dangling: " + reference;
    if (!ReadBack(w, DrawnContent::address))
        return broken << "no read back";
    if (const QString difference = Looks::FirstDifference(edited, Looks(window)); !difference.isEmpty())
        broken << "read back shows otherwise: " + difference;
    return broken;
}

}

// Over devices drawn at random, one edit drawn at random and made as a user makes it reaches every
// record it touches at once: nothing written names what the device no longer has or can no longer
// hold it beyond what the device held as drawn, no member stays on a disabled direction button, and
// what the window shows before the write (a console's rules: once the write has ended) it shows
// again after reading the device back. Each
// failing seed is printed with its edit; K70_PROPERTY_SEED replays one seed alone, and
// K70_PROPERTY_SEEDS sets how many run.
class tst_RandomEdits : public QObject
{
    Q_OBJECT

    // Shown as the program shows it: the pages' lists and controls are then visible to a user.
    struct ShownWindow : WindowOnDevice
    {
        ShownWindow() { f.window.show(); }
    };

    SharedWindow<ShownWindow> shared;

private slots:
    void initTestCase() { shared.Build(); }
    void cleanup()
    {
        const QString difference = shared.Reset();
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    void cleanupTestCase() { shared.Drop(); }
    void editReachesEveryRecord_data();
    void editReachesEveryRecord();
};

void tst_RandomEdits::editReachesEveryRecord_data()
{
    QTest::addColumn<int>("type");
    for (const int type : {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel, deviceConfiguration::FireConsole,
                           deviceConfiguration::SecurityConsole, deviceConfiguration::K35Panel})
        QTest::addRow("type%d", type) << type;
}

void tst_RandomEdits::editReachesEveryRecord()
{
    QFETCH(int, type);
    WindowOnDevice& w = shared.Take();
    bool replay = false;
    const quint32 only = quint32(qEnvironmentVariableIntValue("K70_PROPERTY_SEED", &replay));
    const quint32 first = replay ? only : 1;
    const quint32 last = replay ? only : quint32(SeedCount());
    QMap<QString, int> made;
    QMap<QString, int> failed;
    QStringList failures;
    QElapsedTimer clock;
    clock.start();
    for (quint32 seed = first; seed <= last; ++seed) {
        RandomEdit edit(w.f.window, seed);
        QString done;
        const QStringList broken = Trial(w, type, seed, edit, done);
        const QString kind = RandomEdit::KindName(edit.Made());
        ++made[kind];
        if (!broken.isEmpty()) {
            ++failed[kind];
            failures << QStringLiteral("type %1 seed %2, %3:\n    %4").arg(type).arg(seed).arg(done, broken.join("\n    "));
            qWarning("%s", qPrintable(failures.last()));
        }
        w.ResetAsUser();
    }
    const qint64 ms = clock.elapsed();
    const int seeds = int(last - first + 1);
    QStringList tally;
    for (auto kind = made.cbegin(); kind != made.cend(); ++kind)
        tally << QStringLiteral("%1 %2/%3").arg(kind.key()).arg(failed.value(kind.key())).arg(kind.value());
    qInfo("type %d: %d seeds in %.1f s, %.0f ms a seed; failed/made by edit: %s", type, seeds, ms / 1000.0,
          double(ms) / seeds, qPrintable(tally.join(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of %2 seeds failed (replay one with K70_PROPERTY_SEED=<seed> "
                                                           "and the data tag type%3)")
                                                .arg(failures.size()).arg(seeds).arg(type)));
}

PROGRAM_WINDOW_TEST_MAIN(tst_RandomEdits)
#include "tst_RandomEdits.moc"
