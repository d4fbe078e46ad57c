#include "ViewEverything.h"

void ViewEverything::Walk()
{
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    for (int t = 0; t < tabs->count(); ++t) {
        if (!tabs->isTabEnabled(t) || !tabs->isTabVisible(t))
            continue;
        tabs->setCurrentIndex(t);
        Settle();
        QWidget* page = tabs->widget(t);
        for (const QList<QStringList>& nest : Lists().value(page->objectName()))
            Visit(page, nest, 0);
    }
}

QHash<QString, QList<QList<QStringList>>> ViewEverything::Lists()
{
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

void ViewEverything::Visit(QWidget* page, const QList<QStringList>& nest, int level)
{
    if (level == nest.size())
        return;
    for (const QString& name : nest.at(level)) {
        QWidget* list = Shown(page, name);
        for (int entry = 0; list && entry < Entries(list); ++entry) {
            Choose(list, entry);
            Visit(page, nest, level + 1);
        }
    }
}

QWidget* ViewEverything::Shown(QWidget* page, const QString& name)
{
    for (QWidget* widget : page->findChildren<QWidget*>(name))
        if (widget->isVisible() && widget->isEnabled())
            return widget;
    return nullptr;
}

int ViewEverything::Entries(QWidget* list)
{
    if (auto* table = qobject_cast<QTableWidget*>(list))
        return table->rowCount();
    return qobject_cast<QComboBox*>(list)->count();
}

void ViewEverything::Choose(QWidget* list, int entry)
{
    if (auto* table = qobject_cast<QTableWidget*>(list))
        table->setCurrentCell(entry, 0);
    else
        qobject_cast<QComboBox*>(list)->setCurrentIndex(entry);
    Settle();
}
