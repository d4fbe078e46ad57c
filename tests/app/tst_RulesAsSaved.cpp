#include "SavedAndOpened.h"

#include "editors/rulesLineWidget.h"
#include "tests/fixtures/CaptionContrast.h"

#include <QLabel>
#include <QScreen>
#include <QTextLayout>

// The rules tab after edits on its own and on other tabs: a rule whose target an edit takes waits
// for a new one with its sources, a save leaves such rules out of the file and says which while the
// window keeps them, and the tab shows what a second window as the program starts it shows on the
// file the first one saved.
class tst_RulesAsSaved : public QObject
{
    Q_OBJECT

private slots:
    void ruleWaitsForItsTarget_data();
    void ruleWaitsForItsTarget();
    void waitingRuleStaysAtSave_data();
    void waitingRuleStaysAtSave();
    void manyLeftOutRulesFitTheScreen();
    void ruleSourcesThroughACarriedEdit_data();
    void ruleSourcesThroughACarriedEdit();
    void loopButtonsWithNoSourceShown_data();
    void loopButtonsWithNoSourceShown();
    void waitingRuleSourcesReadable();
    void addedSourceShownAsSaved_data();
    void addedSourceShownAsSaved();
    void emptiedSourceLetsGoOfItsDevice_data();
    void emptiedSourceLetsGoOfItsDevice();
};

namespace
{
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int fireRelay = 1;

// Devices 1 to 3: zones 1 to 3 on fire loops 1 to 3, loop 4 technological, directions 1 and 2 in
// use (device 3: direction 1 alone), fire relays 1 and 2. Direction rule 1 and relay rule 1 aim at
// device 2's direction 2 and relay 2, rules 2 at device 3's first; each takes zone 1 of device 1.
systemConfiguration RuledConsole()
{
    systemConfiguration configuration;
    for (quint16 slot : {0, 1, 2}) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        for (quint16 loop = 0; loop < 4; ++loop) {
            device->GetZone(loop).SetType(1);
            device->GetZone(loop).SetMode(loop == 3 ? 1 : 0);
            if (loop < 3)
                device->GetAreas()->SetZone(loop, loop, true);
        }
        for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d)
            device->SetDirMode(d < (slot == 2 ? 1 : 2) ? DirSettings::ModeAutomatic : DirSettings::ModeNone, d);
        device->SetRelayType(0, fireRelay);
        device->SetRelayType(1, fireRelay);
    }
    for (quint16 r : {0, 1}) {
        DirRuleSettings* dirRule = configuration.GetDirRule(r);
        dirRule->SetDevice(quint8(2 + r));
        dirRule->SetDirection(quint8(2 - r));
        dirRule->SetAreaSource(0, 1);
        dirRule->SetAreaMask(0, 1);
        RelayRuleSettings* relayRule = configuration.GetRelayRule(r);
        relayRule->SetDevice(quint8(2 + r));
        relayRule->SetRelay(quint8(2 - r));
        relayRule->SetAreaSource(0, 1);
        relayRule->SetAreaMask(0, 1);
    }
    configuration.UpdateRuleMasks();
    return configuration;
}

// As RuledConsole, and direction rule 3, held as read, aims at device 9, which the installation
// lacks, and takes zones 1 and 3 of device 2 and loop 4 of device 1.
systemConfiguration AimlessRuleConsole()
{
    systemConfiguration configuration = RuledConsole();
    DirRuleSettings* rule = configuration.GetDirRule(2);
    rule->SetDevice(9);
    rule->SetDirection(1);
    rule->SetAreaSource(0, 2);
    rule->SetAreaMask(0, 0x5);
    rule->SetZoneSource(0, 1);
    rule->SetZoneMask(0, 0x8);
    configuration.UpdateRuleMasks();
    return configuration;
}

// As RuledConsole, with device 4: loop 1 technological, fire loop 2 alone in zone 1. Direction rule
// 1 also takes loop 1 and zone 1 of device 4, relay rule 1 zone 1 of device 4.
systemConfiguration FourthSourceConsole()
{
    systemConfiguration configuration = RuledConsole();
    configuration.SetDevice(3, true);
    deviceConfiguration* fourth = configuration.GetDevice(3);
    fourth->GetZone(0).SetType(1);
    fourth->GetZone(0).SetMode(1);
    fourth->GetZone(1).SetType(1);
    fourth->GetZone(1).SetMode(0);
    fourth->GetAreas()->SetZone(0, 1, true);
    DirRuleSettings* dirRule = configuration.GetDirRule(0);
    dirRule->SetAreaSource(1, 4);
    dirRule->SetAreaMask(1, 0x1);
    dirRule->SetZoneSource(0, 4);
    dirRule->SetZoneMask(0, 0x1);
    RelayRuleSettings* relayRule = configuration.GetRelayRule(0);
    relayRule->SetAreaSource(1, 4);
    relayRule->SetAreaMask(1, 0x1);
    configuration.UpdateRuleMasks();
    return configuration;
}

QComboBox* RulesPageBox(MainWindow& window, const char* name)
{
    return window.findChild<rulesLineWidget*>("rulesLine")->findChild<QComboBox*>(name);
}

// Both rule lists on the rules given.
void ChooseRules(MainWindow& window, const QString& dirRule, const QString& relayRule)
{
    ShowEntry(window, "Правила", "ruleDirCmBx", dirRule);
    ShowEntry(window, "Правила", "ruleRelayCmBx", relayRule);
}

enum Edit { RelayNoLongerFire, RelayFireAgain, DirectionDeleted, DeviceDeleted, RuleAdded, TargetWithoutDirection,
            SzuRelay, DirectionAdded };

void Perform(MainWindow& window, Edit edit)
{
    switch (edit) {
    case RelayNoLongerFire:
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 2");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 2");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле управления");
        break;
    case RelayFireAgain:
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 2");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 2");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле пожар");
        break;
    case SzuRelay:
        ShowEntry(window, "Реле", "relayDevCmBx", "Прибор 1");
        ShowEntry(window, "Реле", "relayNumCmBx", "ППКПиУ. Реле 1");
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Реле СЗУ");
        break;
    case DirectionDeleted:
        ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 2");
        ShowEntry(window, "Направления", "dirCmBx", "Направление 2");
        WindowChild<QPushButton>(window, "deleteDirBtn")->click();
        break;
    case DirectionAdded:
        ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 1");
        WindowChild<QPushButton>(window, "addDirBtn")->click();
        break;
    case DeviceDeleted: {
        ShowTab(window, "Адресация");
        auto* addresses = WindowChild<QWidget>(window, "addressLine");
        Choose(addresses->findChild<QComboBox*>("devCmBx"), "Прибор 2");
        addresses->findChild<QPushButton*>("delDevBtn")->click();
        break;
    }
    case RuleAdded:
        ShowTab(window, "Правила");
        WindowChild<QPushButton>(window, "addDirRuleBtn")->click();
        break;
    case TargetWithoutDirection:
        ShowEntry(window, "Правила", "ruleDirCmBx", "Правило 1");
        Choose(RulesPageBox(window, "dirDevCmBx"), "Прибор 3");
        break;
    }
}

const QString savedLead = QStringLiteral(
    "Сохранение завершено / Конфигурация успешно сохранена.\nПравила без прибора-назначения, направления или реле "
    "не сохраняются ни в файле, ни в приборе. Не сохранены ");

// A choice on the rules page, "box=entry".
void ChooseOnRulesPage(MainWindow& window, const QString& choice)
{
    ShowTab(window, "Правила");
    Choose(RulesPageBox(window, qPrintable(choice.section('=', 0, 0))), choice.section('=', 1));
}

QString ShownOnRulesPage(MainWindow& window, const QString& box)
{
    return RulesPageBox(window, qPrintable(box))->currentText();
}

}  // namespace

void tst_RulesAsSaved::ruleWaitsForItsTarget_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<QList<int>>("back");
    QTest::addColumn<QStringList>("aimed");
    QTest::addColumn<QList<int>>("targets");
    QTest::newRow("fire relay given another function, then the fire function again")
        << int(RelayNoLongerFire) << "правила для реле \"Пожар\": Правило\u00A01"
        << QStringList{"relayDevCmBx=Прибор 2", "relayNumCmBx=Не выбрано", "relaySourceCmBx=Прибор 1"}
        << QList<int>{RelayFireAgain} << QStringList{"relayNumCmBx=ППКПиУ. Реле 2"} << QList<int>{2, 2, 2, 2};
    QTest::newRow("target direction deleted")
        << int(DirectionDeleted) << "правила для направлений: Правило\u00A01"
        << QStringList{"dirDevCmBx=Прибор 2", "dirNumCmBx=Не выбрано", "dirSourceAreaCmBx=Прибор 1"} << QList<int>{}
        << QStringList{"dirNumCmBx=Направление 1"} << QList<int>{2, 1, 2, 2};
    QTest::newRow("target device taken off the address table")
        << int(DeviceDeleted) << "правила для направлений: Правило\u00A01; для реле \"Пожар\": Правило\u00A01"
        << QStringList{"dirDevCmBx=Не выбран", "dirNumCmBx=Нет направлений", "dirSourceAreaCmBx=Прибор 1",
                       "relayDevCmBx=Не выбран", "relayNumCmBx=Нет реле", "relaySourceCmBx=Прибор 1"}
        << QList<int>{}
        << QStringList{"dirDevCmBx=Прибор 3", "dirNumCmBx=Направление 1", "relayDevCmBx=Прибор 3",
                       "relayNumCmBx=ППКПиУ. Реле 1"}
        << QList<int>{3, 1, 3, 1};
}

// An edit on another tab takes rule 1's target: the rule stays listed with its sources, waiting; a
// save leaves it out of the file and names it, the window still lists it; once the user aims it
// again, the rule holds its sources and the save keeps it as a window on the file shows it.
void tst_RulesAsSaved::ruleWaitsForItsTarget()
{
    QFETCH(int, edit);
    QFETCH(QString, named);
    QFETCH(QStringList, waiting);
    QFETCH(QList<int>, back);
    QFETCH(QStringList, aimed);
    QFETCH(QList<int>, targets);
    ProgramWindow p;
    StartOn(p, fireConsole, RuledConsole());
    MainWindow& window = p.window;
    const systemConfiguration& held = window.Configuration();
    const QByteArray sources = RuledConsole().GetDirRule(0)->Encode().mid(2);
    ChooseRules(window, "Правило 1", "Правило 1");

    Perform(window, Edit(edit));

    QCOMPARE(TakeBoxes(p), QStringList());
    ShowTab(window, "Правила");
    for (const QString& shown : waiting)
        QCOMPARE(ShownOnRulesPage(window, shown.section('=', 0, 0)), shown.section('=', 1));
    QCOMPARE(held.GetDirRule(0)->Encode().mid(2), sources);
    QCOMPARE(held.GetRelayRule(0)->Encode().mid(2), RuledConsole().GetRelayRule(0)->Encode().mid(2));
    for (const char* list : {"ruleDirCmBx", "ruleRelayCmBx"})
        QCOMPARE(Items(WindowChild<QComboBox>(window, list)), (QStringList{"Не выбрано", "Правило 1", "Правило 2"}));
    QCOMPARE(WindowChild<QLabel>(window, "ruleRelayLabel")->text(), QString("Всего правил для реле \"Пожар\": 2."));
    {
        ProgramWindow fresh;
        QCOMPARE(SaveAndOpen(p, fresh, fireConsole), QStringList{savedLead + named + "."});
        QCOMPARE(WindowChild<QComboBox>(window, "ruleDirCmBx")->currentText(), QString("Правило 1"));
        QCOMPARE(WindowChild<QComboBox>(window, "ruleRelayCmBx")->currentText(), QString("Правило 1"));
        for (const QString& shown : waiting)
            QCOMPARE(ShownOnRulesPage(window, shown.section('=', 0, 0)), shown.section('=', 1));
        for (const char* list : {"ruleDirCmBx", "ruleRelayCmBx"})
            QCOMPARE(WindowChild<QComboBox>(fresh.window, list)->findText("Правило 1") > 0,
                     !named.contains(QString(list) == "ruleDirCmBx" ? "направлений" : "реле"));
    }

    for (int edit : back)
        Perform(window, Edit(edit));
    TakeBoxes(p);
    ChooseRules(window, "Правило 1", "Правило 1");
    for (const QString& choice : aimed)
        ChooseOnRulesPage(window, choice);

    systemConfiguration aimedAgain = RuledConsole();
    aimedAgain.GetDirRule(0)->SetDevice(quint8(targets[0]));
    aimedAgain.GetDirRule(0)->SetDirection(quint8(targets[1]));
    aimedAgain.GetRelayRule(0)->SetDevice(quint8(targets[2]));
    aimedAgain.GetRelayRule(0)->SetRelay(quint8(targets[3]));
    QCOMPARE(held.GetDirRule(0)->Encode(), aimedAgain.GetDirRule(0)->Encode());
    QCOMPARE(held.GetRelayRule(0)->Encode(), aimedAgain.GetRelayRule(0)->Encode());
    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, fireConsole), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    for (MainWindow* shown : {&window, &fresh.window})
        ChooseRules(*shown, "Правило 1", "Правило 1");
    const QString difference = Unlike(*WindowChild<QWidget>(window, "ruleTab"), *WindowChild<QWidget>(fresh.window, "ruleTab"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_RulesAsSaved::waitingRuleStaysAtSave_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("listed");
    QTest::newRow("rule added, no target chosen") << int(RuleAdded) << "правила для направлений: Правило\u00A03"
                                                  << "Правило 3" << 3;
    QTest::newRow("target changed to a device without the direction")
        << int(TargetWithoutDirection) << "правила для направлений: Правило\u00A01" << "Правило 1" << 2;
}

// A rule the user leaves without its target or direction is left out of the file, and the save says
// so; the window goes on listing it, on the rule it showed, for the user to finish.
void tst_RulesAsSaved::waitingRuleStaysAtSave()
{
    QFETCH(int, edit);
    QFETCH(QString, named);
    QFETCH(QString, rule);
    QFETCH(int, listed);
    ProgramWindow p;
    StartOn(p, fireConsole, RuledConsole());
    MainWindow& window = p.window;
    Perform(window, Edit(edit));
    QCOMPARE(TakeBoxes(p), QStringList());
    const QByteArray waiting = window.Configuration().GetDirRule(quint16(rule.mid(8).toInt() - 1))->Encode();

    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, fireConsole), QStringList{savedLead + named + "."});
    auto* list = WindowChild<QComboBox>(window, "ruleDirCmBx");
    QCOMPARE(list->currentText(), rule);
    QCOMPARE(list->count(), listed + 1);
    QCOMPARE(WindowChild<QLabel>(window, "ruleDirLabel")->text(), QString("Всего правил для направлений: %1.").arg(listed));
    QCOMPARE(window.Configuration().GetDirRule(quint16(rule.mid(8).toInt() - 1))->Encode(), waiting);
    QCOMPARE(WindowChild<QComboBox>(fresh.window, "ruleDirCmBx")->findText(rule), -1);
    QCOMPARE(fresh.window.Configuration().GetDirRuleMask().count(true), listed - 1);
    for (MainWindow* shown : {&window, &fresh.window})
        ChooseRules(*shown, "Правило 2", "Правило 1");
    const QString difference = Unlike(*window.findChild<rulesLineWidget*>("rulesLine"),
                                      *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Twelve rules of each kind wait once their target device leaves: the save's box names them all on
// a screen of 1024 x 768, the text wrapped within it and shown whole.
void tst_RulesAsSaved::manyLeftOutRulesFitTheScreen()
{
    constexpr int rules = 12;
    systemConfiguration configuration = RuledConsole();
    for (quint16 r = 0; r < rules; ++r) {
        *configuration.GetDirRule(r) = *configuration.GetDirRule(0);
        *configuration.GetRelayRule(r) = *configuration.GetRelayRule(0);
    }
    configuration.UpdateRuleMasks();
    ProgramWindow p;
    p.Show(QSize(1024, 768));
    StartOn(p, fireConsole, configuration);
    Perform(p.window, DeviceDeleted);
    QCOMPARE(TakeBoxes(p), QStringList());

    QFile::remove(p.path);
    p.window.findChild<QPushButton*>("saveBtn")->click();
    ProgramWindow::Settle();
    MessageBox* box = WindowFixture::FindBox("Сохранение завершено");
    QVERIFY(box);
    const QString text = WindowFixture::BoxText(box);
    for (int r = 1; r <= rules; ++r)
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("Правило\u00A0%1\\b").arg(r))), 2);
    const QRect screen(QPoint(), p.program.Frame().size());
    QVERIFY2(box->width() <= screen.width() && box->height() <= screen.height(),
             qPrintable(QStringLiteral("the box is %1 x %2 px").arg(box->width()).arg(box->height())));
    auto* label = box->findChild<QLabel*>("infoLabel");
    QVERIFY(label->wordWrap());
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("the text needs %1 px and has %2").arg(label->heightForWidth(label->width())).arg(label->height())));
    QVERIFY(box->rect().contains(QRect(label->mapTo(box, QPoint()), label->size())));
    // However the text wraps, a rule's number stays on the line of its word.
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        const QString shown = label->text().mid(line.textStart(), line.textLength()).trimmed();
        QVERIFY2(!shown.endsWith("Правило"), qPrintable(shown));
    }
    layout.endLayout();
    p.CloseBoxes();
}

void tst_RulesAsSaved::ruleSourcesThroughACarriedEdit_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("\"Реле СЗУ\" chosen") << int(SzuRelay);
    QTest::newRow("a direction added") << int(DirectionAdded);
}

// Through an edit carried on another tab, the closed sources of direction rule 3, whose target the
// installation lacks, show what a window on the saved file shows.
void tst_RulesAsSaved::ruleSourcesThroughACarriedEdit()
{
    QFETCH(int, edit);
    ProgramWindow p;
    StartOn(p, fireConsole, AimlessRuleConsole());
    MainWindow& window = p.window;
    ChooseRules(window, "Правило 3", "Не выбрано");
    QCOMPARE(RulesPageBox(window, "dirSourceAreaCmBx")->currentText(), QString("Прибор 2"));

    Perform(window, Edit(edit));
    TakeBoxes(p);

    QCOMPARE(RulesPageBox(window, "dirSourceAreaCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(RulesPageBox(window, "dirSourceZoneCmBx")->currentText(), QString("Прибор 1"));
    QVERIFY(MemberMarked(window.findChild<rulesLineWidget*>("rulesLine")->findChild<QPushButton*>("zoneButton3_2")));
    ProgramWindow fresh;
    SaveAndOpen(p, fresh, fireConsole);
    for (MainWindow* shown : {&window, &fresh.window})
        ChooseRules(*shown, "Правило 3", "Не выбрано");
    const QString difference = Unlike(*window.findChild<rulesLineWidget*>("rulesLine"),
                                      *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_RulesAsSaved::loopButtonsWithNoSourceShown_data()
{
    QTest::addColumn<QString>("rule");
    QTest::newRow("no rule chosen") << "Не выбрано";
    QTest::newRow("a rule without loop sources") << "Правило 1";
}

// Direction rule 3 takes loop 4 of device 1, rules 1 and 2 no loop: shown after rule 3, a rule
// without a loop source, or none, shows the loop buttons with their numbers alone, as a window on
// the saved file that showed rule 1 first does.
void tst_RulesAsSaved::loopButtonsWithNoSourceShown()
{
    QFETCH(QString, rule);
    ProgramWindow p;
    StartOn(p, fireConsole, AimlessRuleConsole());
    MainWindow& window = p.window;
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    ChooseRules(window, "Правило 3", "Не выбрано");
    QVERIFY(page->findChild<QPushButton*>("areaButton4")->text().endsWith("технологический"));

    ChooseRules(window, rule, "Не выбрано");

    for (int loop = 1; loop <= deviceConfiguration::zoneCount; ++loop)
        QCOMPARE(page->findChild<QPushButton*>(QStringLiteral("areaButton%1").arg(loop))->text(),
                 QStringLiteral("Шлейф %1").arg(loop));
    ProgramWindow fresh;
    SaveAndOpen(p, fresh, fireConsole);
    ChooseRules(fresh.window, rule, "Не выбрано");
    const QString difference = Unlike(*page, *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Device 2 taken off the address table, rule 1 waits with its sources closed: zone 1 of device 1,
// marked on a disabled button, reads as well as the guidelines ask of text (4.5:1) and unlike the
// enabled mark of rule 2; an unmarked disabled button keeps the style's own grey.
void tst_RulesAsSaved::waitingRuleSourcesReadable()
{
    ProgramWindow p;
    p.Show();
    StartOn(p, fireConsole, RuledConsole());
    MainWindow& window = p.window;
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    ChooseRules(window, "Правило 2", "Правило 2");
    QHash<QString, QColor> enabledText;
    for (const char* name : {"zoneButton1_2", "zoneButton1_3"}) {
        auto* button = page->findChild<QPushButton*>(name);
        QVERIFY(button->isEnabled() && MemberMarked(button));
        enabledText[name] = RenderedCaption(button).second;
    }
    ChooseRules(window, "Правило 1", "Правило 1");
    Perform(window, DeviceDeleted);
    QCOMPARE(TakeBoxes(p), QStringList());
    ShowTab(window, "Правила");
    ProgramWindow::Settle();

    for (const char* name : {"zoneButton1_2", "zoneButton1_3"}) {
        auto* button = page->findChild<QPushButton*>(name);
        QVERIFY(!button->isEnabled() && MemberMarked(button));
        const QPalette& palette = button->palette();
        const QColor text = palette.color(QPalette::Disabled, QPalette::ButtonText);
        const QColor mark = palette.color(QPalette::Disabled, QPalette::Button);
        QVERIFY2(Contrast(text, mark) >= 4.5, qPrintable(QString("%1 on %2: %3").arg(text.name(), mark.name())
                                                             .arg(Contrast(text, mark))));
        const QPair<QColor, QColor> shown = RenderedCaption(button);
        QVERIFY2(Contrast(shown.second, shown.first) >= 4.5,
                 qPrintable(QString("%1 shows %2 on %3: %4").arg(name, shown.second.name(), shown.first.name())
                                .arg(Contrast(shown.second, shown.first))));
        QVERIFY2(Contrast(shown.second, enabledText[name]) >= 3,
                 qPrintable(QString("%1 shows %2, enabled %3").arg(name, shown.second.name(), enabledText[name].name())));
    }
    auto* unmarked = page->findChild<QPushButton*>("zoneButton2_2");
    QVERIFY(!unmarked->isEnabled() && !MemberMarked(unmarked));
    QCOMPARE(unmarked->palette().color(QPalette::Disabled, QPalette::ButtonText),
             QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
}

void tst_RulesAsSaved::addedSourceShownAsSaved_data()
{
    QTest::addColumn<bool>("directionRule");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("source");
    struct Kind
    {
        const char* name;
        bool directionRule;
        const char* add;
        const char* sources;
        const char* button;
    };
    const Kind kinds[] = {
        {"zones of a direction rule", true, "addAreaDevBtn", "dirSourceArea", "zoneButton1_2"},
        {"loops of a direction rule", true, "addZoneDevBtn", "dirSourceZone", "areaButton4"},
        {"zones of a fire-relay rule", false, "addRelayAreaDevBtn", "relaySource", "zoneButton1_3"},
    };
    for (const Kind& kind : kinds) {
        QTest::addRow("%s, a device held", kind.name)
            << kind.directionRule << kind.add << kind.sources << kind.button << "Прибор 1";
        QTest::addRow("%s, a device added", kind.name)
            << kind.directionRule << kind.add << kind.sources << kind.button << "Прибор 4";
    }
}

// Offline, a rule added and aimed at device 2 takes a source device through its "+": device 1 as
// the console held it, or device 4 that the user has just added on the address page and given zone
// 1, on loop 1, and technological loop 4. The source list stands on the device added, its zones or
// loops open to a press, and the page shows what a window opened on the save shows.
void tst_RulesAsSaved::addedSourceShownAsSaved()
{
    QFETCH(bool, directionRule);
    QFETCH(QString, add);
    QFETCH(QString, sources);
    QFETCH(QString, button);
    QFETCH(QString, source);
    ProgramWindow p;
    StartOn(p, fireConsole, RuledConsole());
    MainWindow& window = p.window;
    if (source == "Прибор 4") {
        ShowTab(window, "Адресация");
        WindowChild<QPushButton>(window, "addDevBtn")->click();
        ShowEntry(window, "Шлейфы", "zoneDevCmBx", source);
        for (const char* row : {"zoneLine1", "zoneLine4"})
            Choose(WindowChild<QWidget>(window, row)->findChild<QComboBox*>("cmBx1"), "Нормально-замкнутый");
        Choose(WindowChild<QWidget>(window, "zoneLine4")->findChild<QComboBox*>("cmBx2"), "Технологический");
        ShowEntry(window, "Зоны", "areaDevCmBx", source);
        WindowChild<QPushButton>(window, "addAreaBtn")->click();
        WindowChild<QWidget>(window, "areaLine1")->findChild<QPushButton*>("pushButton1")->click();
        QCOMPARE(TakeBoxes(p), QStringList());
    }
    ShowTab(window, "Правила");
    WindowChild<QPushButton>(window, directionRule ? "addDirRuleBtn" : "addRelayRuleBtn")->click();
    QCOMPARE(WindowChild<QComboBox>(window, directionRule ? "ruleDirCmBx" : "ruleRelayCmBx")->currentText(),
             QString("Правило 3"));
    ChooseOnRulesPage(window, directionRule ? "dirDevCmBx=Прибор 2" : "relayDevCmBx=Прибор 2");
    ChooseOnRulesPage(window, directionRule ? "dirNumCmBx=Направление 1" : "relayNumCmBx=ППКПиУ. Реле 1");
    auto* page = window.findChild<rulesLineWidget*>("rulesLine");
    QComboBox* candidates = RulesPageBox(window, qPrintable(sources + "AddCmBx"));
    Choose(candidates, source);
    page->findChild<QPushButton*>(add)->click();
    QCOMPARE(TakeBoxes(p), QStringList());

    QCOMPARE(RulesPageBox(window, qPrintable(sources + "CmBx"))->currentText(), source);
    auto* member = page->findChild<QPushButton*>(button);
    QVERIFY(member->isEnabled() && member->parentWidget()->isEnabled());
    member->click();
    QVERIFY(MemberMarked(member));
    // The candidate list only points at the device its buttons act on: the user leaves it as a
    // fresh window shows it.
    Choose(candidates, candidates->itemText(0));
    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, fireConsole), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    ChooseRules(fresh.window, WindowChild<QComboBox>(window, "ruleDirCmBx")->currentText(),
                WindowChild<QComboBox>(window, "ruleRelayCmBx")->currentText());
    const QString difference = Unlike(*page, *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_RulesAsSaved::emptiedSourceLetsGoOfItsDevice_data()
{
    QTest::addColumn<QString>("loopRow");
    QTest::addColumn<QStringList>("loopSources");
    QTest::addColumn<QStringList>("zoneSources");
    QTest::newRow("the only loop of the loop source turned off")
        << "zoneLine1" << QStringList{"Нет приборов"} << QStringList{"Не выбран", "Прибор 1", "Прибор 4"};
    QTest::newRow("the only loop of zone 1 turned off: the zone sources that held only it")
        << "zoneLine2" << QStringList{"Не выбран", "Прибор 4"} << QStringList{"Не выбран", "Прибор 1"};
}

// A loop of device 4 turned off on the loops page: a source of rule 1 that held nothing else of
// device 4 no longer lists it, as a window on the saved file shows; what else the rules take of
// device 4 stays.
void tst_RulesAsSaved::emptiedSourceLetsGoOfItsDevice()
{
    QFETCH(QString, loopRow);
    QFETCH(QStringList, loopSources);
    QFETCH(QStringList, zoneSources);
    ProgramWindow p;
    StartOn(p, fireConsole, FourthSourceConsole());
    MainWindow& window = p.window;
    ChooseRules(window, "Правило 1", "Правило 1");
    for (const char* box : {"dirSourceAreaCmBx", "dirSourceZoneCmBx", "relaySourceCmBx"})
        QVERIFY(Items(RulesPageBox(window, box)).contains("Прибор 4"));

    ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 4");
    Choose(WindowChild<QWidget>(window, qPrintable(loopRow))->findChild<QComboBox*>("cmBx1"), "Отключен");
    QCOMPARE(TakeBoxes(p), QStringList());

    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, fireConsole), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    for (MainWindow* shown : {&window, &fresh.window}) {
        ChooseRules(*shown, "Правило 1", "Правило 1");
        QCOMPARE(Items(RulesPageBox(*shown, "dirSourceZoneCmBx")), loopSources);
        QCOMPARE(Items(RulesPageBox(*shown, "dirSourceAreaCmBx")), zoneSources);
        QCOMPARE(Items(RulesPageBox(*shown, "relaySourceCmBx")), zoneSources);
    }
    const QString difference = Unlike(*window.findChild<rulesLineWidget*>("rulesLine"),
                                      *fresh.window.findChild<rulesLineWidget*>("rulesLine"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

PROGRAM_WINDOW_TEST_MAIN(tst_RulesAsSaved)
#include "tst_RulesAsSaved.moc"
