#pragma once

#include "app/tabs/TabController.h"

#include <QString>

class QComboBox;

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
    // The lists again from the rules now held, each on the rule it showed while that rule is still set.
    void ListKeepingChoice();
    void DirRuleAdd();
    void RelayRuleAdd();
    void DirRuleDel();
    void RelayRuleDel();
    void CurrentDirRuleChanged(const QString& value);
    void CurrentRelayRuleChange(const QString& value);

private:
    bool RuleListBound(const QComboBox* box) const;
};
