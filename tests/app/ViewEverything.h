#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QTabWidget>
#include <QTableWidget>

// Every tab of the window opened, and on each every entry of every list it has chosen in turn
// (devices of a console, relays, directions, panels, rules and their sources, key kinds, devices,
// keys and reader channels, the address tables' devices and panels), as a user looks through a
// configuration without editing it.
class ViewEverything
{
public:
    explicit ViewEverything(QWidget& window) : window(window) {}

    void Walk()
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

private:
    // By tab, the lists that choose what its page shows, outer first; those of one level are gone
    // through one after the other within each entry of the level above.
    static QHash<QString, QList<QList<QStringList>>> Lists()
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

    void Visit(QWidget* page, const QList<QStringList>& nest, int level)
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

    static QWidget* Shown(QWidget* page, const QString& name)
    {
        for (QWidget* widget : page->findChildren<QWidget*>(name))
            if (widget->isVisible() && widget->isEnabled())
                return widget;
        return nullptr;
    }

    static int Entries(QWidget* list)
    {
        if (auto* table = qobject_cast<QTableWidget*>(list))
            return table->rowCount();
        return qobject_cast<QComboBox*>(list)->count();
    }

    static void Choose(QWidget* list, int entry)
    {
        if (auto* table = qobject_cast<QTableWidget*>(list))
            table->setCurrentCell(entry, 0);
        else
            qobject_cast<QComboBox*>(list)->setCurrentIndex(entry);
        Settle();
    }

    static void Settle() { QCoreApplication::processEvents(); }

    QWidget& window;
};
