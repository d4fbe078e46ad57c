#pragma once

#include "app/tabs/TabController.h"

#include <QString>

class QComboBox;
class systemConfiguration;

// The rules tab: the lists of direction rules and fire-relay rules of the working configuration.
class RulesTab : public TabController
{
    Q_OBJECT

public:
    RulesTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void Bind(deviceConfiguration&, int, quint16) override;
    void List() override { FillRuleLists(); }
    void ChooseFirst() override;

    void FillRuleLists();
    // The listed rules that `kept` (what a save or a write keeps) does not hold, named for a message
    // box, "правила для направлений: Правило 1, Правило 3; для реле ..."; empty where none.
    QString LeftOut(const systemConfiguration& kept) const;
    // The listed rules that `kept` holds with other sources than the page marks (a write drops those
    // the installation lacks), named alike.
    QString WithoutSources(const systemConfiguration& kept) const;
    void DirRuleAdd();
    void RelayRuleAdd();
    void DirRuleDel();
    void RelayRuleDel();
    void CurrentDirRuleChanged(const QString& value);
    void CurrentRelayRuleChange(const QString& value);

private:
    bool RuleListBound(const QComboBox* box) const;
};
