/*
 * Keeps the two rule lists, one for directions and one for the fire relay, in step with the
 * working configuration and the settings page they share. Filling, adding, deleting and selecting
 * go through a RuleList built afresh for the call, so one set of helpers serves both kinds. The
 * configuration's masks decide which rules are listed; the combo boxes show them behind a
 * placeholder at index 0, and a chosen rule travels back as the number in its item text. LeftOut
 * and WithoutSources compare the listed rules with another configuration and name the differences.
 */
#include "app/tabs/RulesTab.h"

#include "app/tabs/TabView.h"
#include "editors/ListItems.h"
#include "model/RuleSources.h"
#include "model/systemConfiguration.h"
#include "ui_MainWindow.h"

#include <QMap>

namespace {

// ListItems builds the item texts with this prefix and reads the numbers back with it. SelectRule
// looks for the word itself, so a new wording has to be changed there too.
const QString rulePrefix = QStringLiteral("Правило ");
// In a message box a wrapped line never parts the word from the number.
const QString boxRulePrefix = QStringLiteral("Правило\u00A0");
// The two texts for index 0 must not contain the capitalised word of the rule prefix, as
// SelectRule takes a text with that word for a rule. The lower-case "правил" here does not match,
// because the search is case-sensitive.
const char* const noRulesItem = "Нет правил";
const char* const noRuleChosenItem = "Не выбрано";
constexpr int ruleCount = systemConfiguration::ruleCount;

// The direction rules and the fire-relay rules differ only in what they touch.
struct RuleList
{
    bool dirRules;
    systemConfiguration& configuration;
    QComboBox* box;
    QLabel* label;
    rulesLineWidget* page;

    const QBitArray& Mask() const
    {
        return dirRules ? configuration.GetDirRuleMask() : configuration.GetRelayRuleMask();
    }
    // A rule added is only listed: its settings stay as they are.
    void Mark(int i) const
    {
        if (dirRules)
            configuration.SetDirRule(quint16(i), true);
        else
            configuration.SetRelayRule(quint16(i), true);
    }
    void End(int i) const
    {
        if (dirRules)
            configuration.EndDirRule(quint16(i));
        else
            configuration.EndRelayRule(quint16(i));
    }
    // An index of -1 stands for no rule; SelectRule passes it for the placeholder.
    void Show(int i) const
    {
        if (dirRules)
            page->SetDirRule(i);
        else
            page->SetRelayRule(i);
    }
    void Enable(bool on) const
    {
        if (dirRules)
            page->SetDirRuleEnabled(on);
        else
            page->SetRelayRuleEnabled(on);
    }
    QString CounterText(int n) const
    {
        return dirRules ? QString("Всего правил для направлений: %1.").arg(n)
                        : QString("Всего правил для реле \"Пожар\": %1.").arg(n);
    }
};

// Needs item 0 to exist, since its text is replaced here. The page is enabled only when rules
// exist and one is chosen: with two rules listed but the box at index 0, the placeholder says that
// none is chosen and the page stays disabled.
void UpdateCounter(const RuleList& list)
{
    const int n = list.Mask().count(true);
    list.box->setItemText(0, n > 0 ? noRuleChosenItem : noRulesItem);
    list.Enable(n > 0 && list.box->currentIndex() != 0);
    list.label->setText(list.CounterText(n));
}

// Leaves the no-rules text at index 0 whatever the mask holds; UpdateCounter has to follow to
// correct it.
void FillList(const RuleList& list)
{
    list.box->clear();
    list.box->addItem(noRulesItem);
    ListItems::Show(list.box, rulePrefix, list.Mask());
}

// Which rules are set, whether listed or not.
QBitArray SetRules(const systemConfiguration& configuration, bool dirRules)
{
    QBitArray set(ruleCount);
    for (quint16 i = 0; i < ruleCount; ++i)
        set.setBit(i, dirRules ? configuration.GetDirRule(i)->IsSet() : configuration.GetRelayRule(i)->IsSet());
    return set;
}

// What the sources of one kind feed a rule, as the page marks them: the zones or loops of each
// source device. A device with nothing marked feeds nothing.
template<typename Rule>
QMap<quint8, quint32> Fed(const Rule& rule, quint8 (Rule::*device)(quint16) const, quint32 (Rule::*mask)(quint16) const)
{
    // Masks of the same device are merged, so neither the order of the sources nor their split
    // matters: device 3 given twice with masks 0x1 and 0x4 yields the same entry, 0x5, as one
    // source with 0x5.
    QMap<quint8, quint32> fed;
    for (quint16 j = 0; j < RuleSources::sourceCount; ++j) {
        if ((rule.*device)(j) != 0 && (rule.*mask)(j) != 0)
            fed[(rule.*device)(j)] |= (rule.*mask)(j);
    }
    return fed;
}

bool SameSources(const DirRuleSettings& a, const DirRuleSettings& b)
{
    using R = DirRuleSettings;
    return Fed(a, &R::GetAreaSource, &R::GetAreaMask) == Fed(b, &R::GetAreaSource, &R::GetAreaMask)
        && Fed(a, &R::GetZoneSource, &R::GetZoneMask) == Fed(b, &R::GetZoneSource, &R::GetZoneMask);
}

bool SameSources(const RelayRuleSettings& a, const RelayRuleSettings& b)
{
    using R = RelayRuleSettings;
    return Fed(a, &R::GetAreaSource, &R::GetAreaMask) == Fed(b, &R::GetAreaSource, &R::GetAreaMask);
}

// The listed rules that kept holds set, with other sources.
QBitArray CutRules(const systemConfiguration& listed, const systemConfiguration& kept, bool dirRules)
{
    QBitArray cut = (dirRules ? listed.GetDirRuleMask() : listed.GetRelayRuleMask()) & SetRules(kept, dirRules);
    for (quint16 i = 0; i < ruleCount; ++i) {
        if (cut.testBit(i))
            cut.setBit(i, dirRules ? !SameSources(*listed.GetDirRule(i), *kept.GetDirRule(i))
                                   : !SameSources(*listed.GetRelayRule(i), *kept.GetRelayRule(i)));
    }
    return cut;
}

QString BoxNamed(const QBitArray& rules)
{
    QStringList named;
    for (int i = 0; i < rules.size(); ++i) {
        if (rules.testBit(i))
            named << ListItems::Item(boxRulePrefix, i);
    }
    return named.join(", ");
}

QString BoxNamed(const QBitArray& dirRules, const QBitArray& relayRules)
{
    QStringList named;
    if (dirRules.count(true) > 0)
        named << "для направлений: " + BoxNamed(dirRules);
    if (relayRules.count(true) > 0)
        named << "для реле \"Пожар\": " + BoxNamed(relayRules);
    return named.isEmpty() ? QString() : "правила " + named.join("; ");
}

// Takes the lowest free number: with rules 1 and 3 listed, bit 1 is clear and rule 2 is added. The
// mask is marked before the box is shown from it, and the item must be there before it can be
// chosen. With no number free, only the counter is refreshed.
void AddRule(const RuleList& list)
{
    const int i = ListItems::FirstClearBit(list.Mask(), ruleCount);
    if (i >= 0) {
        list.Mark(i);
        ListItems::Show(list.box, rulePrefix, list.Mask());
        list.box->setCurrentText(ListItems::Item(rulePrefix, i));
    }
    UpdateCounter(list);
}

// Reads the number from the current text before the item is removed, because removal moves the box
// to another item. The text counts from 1 and the configuration from 0, so rule 3 ends index 2.
// The placeholder is not a rule and is left alone.
void DeleteRule(const RuleList& list)
{
    if (list.box->currentIndex() == 0)
        return;
    list.End(ListItems::Number(rulePrefix, list.box->currentText()) - 1);
    list.box->removeItem(list.box->currentIndex());
    UpdateCounter(list);
}

void SelectRule(const RuleList& list, const QString& text)
{
    list.Show(text.contains("Правило") ? ListItems::Number(rulePrefix, text) - 1 : -1);
}

// The result refers to the window's widgets and the configuration without owning them, so it is
// meant for one call and not for keeping.
RuleList DirRules(Ui::MainWindow& ui, systemConfiguration& configuration)
{
    return {true, configuration, ui.ruleDirCmBx, ui.ruleDirLabel, ui.rulesLine};
}

RuleList RelayRules(Ui::MainWindow& ui, systemConfiguration& configuration)
{
    return {false, configuration, ui.ruleRelayCmBx, ui.ruleRelayLabel, ui.rulesLine};
}

}

RulesTab::RulesTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent)
{
    for (QComboBox* box : {ui.ruleDirCmBx, ui.ruleRelayCmBx})
        box->addItem(noRulesItem);
}

bool RulesTab::RuleListBound(const QComboBox* box) const
{
    // The rule buttons are wired from the start, but a list exists only once a configuration is bound.
    return view.UiConnected() && box->count() > 0;
}

void RulesTab::FillRuleLists()
{
    FillList(DirRules(ui, view.Configuration()));
    FillList(RelayRules(ui, view.Configuration()));
    UpdateCounter(DirRules(ui, view.Configuration()));
    UpdateCounter(RelayRules(ui, view.Configuration()));
}

QString RulesTab::LeftOut(const systemConfiguration& kept) const
{
    const systemConfiguration& listed = view.Configuration();
    // With rules 1 and 3 listed and only rule 1 set in kept, bit 2 remains and rule 3 is named.
    return BoxNamed(listed.GetDirRuleMask() & ~SetRules(kept, true), listed.GetRelayRuleMask() & ~SetRules(kept, false));
}

QString RulesTab::WithoutSources(const systemConfiguration& kept) const
{
    const systemConfiguration& listed = view.Configuration();
    return BoxNamed(CutRules(listed, kept, true), CutRules(listed, kept, false));
}

void RulesTab::DirRuleAdd()
{
    if (RuleListBound(ui.ruleDirCmBx))
        AddRule(DirRules(ui, view.Configuration()));
}

void RulesTab::RelayRuleAdd()
{
    if (RuleListBound(ui.ruleRelayCmBx))
        AddRule(RelayRules(ui, view.Configuration()));
}

void RulesTab::DirRuleDel()
{
    if (RuleListBound(ui.ruleDirCmBx))
        DeleteRule(DirRules(ui, view.Configuration()));
}

void RulesTab::RelayRuleDel()
{
    if (RuleListBound(ui.ruleRelayCmBx))
        DeleteRule(RelayRules(ui, view.Configuration()));
}

void RulesTab::CurrentDirRuleChanged(const QString& value)
{
    SelectRule(DirRules(ui, view.Configuration()), value);
}

void RulesTab::CurrentRelayRuleChange(const QString& value)
{
    SelectRule(RelayRules(ui, view.Configuration()), value);
}

void RulesTab::Bind(deviceConfiguration&, int, quint16)
{
    ui.rulesLine->SetConfiguration(&view.Configuration(), view.ConnectedType());
    view.Configuration().UpdateRuleMasks();
}

void RulesTab::ChooseFirst()
{
    // Index 0 is the placeholder, so the first rule stands at 1; a box with nothing else keeps the
    // placeholder.
    for (QComboBox* rules : {ui.ruleDirCmBx, ui.ruleRelayCmBx}) {
        if (rules->count() > 1)
            rules->setCurrentIndex(1);
    }
}

