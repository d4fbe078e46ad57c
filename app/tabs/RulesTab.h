#pragma once

#include "app/tabs/TabController.h"

#include <QBitArray>
#include <QString>

class QComboBox;

// The rules tab: the lists of direction rules and fire-relay rules of the working configuration.
class RulesTab : public TabController
{
    Q_OBJECT

public:
    // The rules listed before an edit, to tell which of them it ended.
    struct Listed
    {
        QBitArray dirRules;
        QBitArray relayRules;
    };

    RulesTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void Bind(deviceConfiguration&, int, quint16) override;
    void List() override { FillRuleLists(); }
    void ChooseFirst() override;

    void FillRuleLists();
    Listed Held() const;
    // The lists without the rules ended since `before`, each on the rule it showed while that rule
    // stays; what to tell the user of the ended ones, nothing where none ended.
    QString ShowEnded(const Listed& before);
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
