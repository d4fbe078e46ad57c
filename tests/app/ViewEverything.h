#pragma once

#include "WindowFixture.h"
#include "WindowTestSupport.h"

#include "app/tabs/TabView.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>

// What a user does who only looks: on a console each device in turn, and every tab that opens,
// with every entry of every list that chooses what its page shows (rows of the key table of each
// key type, the sources of each rule among them). Nothing is edited.
class ViewEverything
{
public:
    explicit ViewEverything(MainWindow& window)
        : window(window)
        , tabs(WindowChild<QTabWidget>(window, "tabWidget"))
        , devices(WindowChild<QComboBox>(window, "zoneDevCmBx"))
    {
    }

    void Walk()
    {
        if (!deviceConfiguration::IsConsole(window.ConnectedType())) {
            WalkTabs();
            return;
        }
        for (int device = 1; device < devices->count(); ++device) {
            devices->setCurrentIndex(device);
            WalkTabs();
            // The address page's lists choose devices too.
            devices->setCurrentIndex(device);
        }
        WindowFixture::CloseBoxesOf(window);
    }

private:
    void WalkTabs()
    {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (!tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            WalkTab(tab);
        }
    }

    void WalkTab(int tab)
    {
        switch (tab) {
        case TabView::AddressPage:
            EachEntry(Page("addressLine", "devCmBx"));
            EachEntry(Page("addressLine", "piuCmBx"));
            break;
        case TabView::ZonesPage:
            EachEntry(Window("areaDelCmBx"));
            break;
        case TabView::RelaysPage:
            EachEntry(Window("relayNumCmBx"));
            break;
        case TabView::DirectionsPage:
            EachEntry(Window("dirCmBx"));
            break;
        case TabView::KeysPage:
            EachEntry(Page("keyLine", "keyTypeCmBx"), [this] { EachKey(); });
            break;
        case TabView::PiuBasePage:
            EachEntry(Window("piuBaseCmBx"));
            break;
        case TabView::PiuAutPage:
            EachEntry(Window("piuAutCmBx"));
            break;
        case TabView::RulesPage:
            EachEntry(Window("ruleDirCmBx"), [this] {
                for (const char* list : {"dirSourceAreaCmBx", "dirSourceZoneCmBx", "dirSourceAreaAddCmBx",
                                         "dirSourceZoneAddCmBx"})
                    EachEntry(Page("rulesLine", list));
            });
            EachEntry(Window("ruleRelayCmBx"), [this] {
                for (const char* list : {"relaySourceCmBx", "relaySourceAddCmBx"})
                    EachEntry(Page("rulesLine", list));
            });
            break;
        default:
            break;
        }
    }

    // Shown rows of the key table, every channel of each: the first, the last and every tenth
    // between, which the rows' one page shows all alike.
    void EachKey()
    {
        constexpr int rowStep = 10;
        auto* table = WindowChild<QTableWidget>(window, "keyTableWidget");
        int last = -1;
        for (int row = 0; row < table->rowCount(); ++row)
            last = table->isRowHidden(row) ? last : row;
        for (int row = 0; row <= last; ++row) {
            if (table->isRowHidden(row) || (row % rowStep != 0 && row != last))
                continue;
            table->setCurrentCell(row, 0);
            EachEntry(Page("keyLine", "channelCmBx"));
        }
    }

    static void EachEntry(QComboBox* list, const std::function<void()>& atEach = {})
    {
        if (!list || !list->isEnabled())
            return;
        for (int entry = 0; entry < list->count(); ++entry) {
            list->setCurrentIndex(entry);
            if (atEach)
                atEach();
        }
    }

    QComboBox* Window(const char* name) const { return WindowChild<QComboBox>(window, name); }
    QComboBox* Page(const char* page, const char* name) const
    {
        return WindowChild<QWidget>(window, page)->findChild<QComboBox*>(name);
    }

    MainWindow& window;
    QTabWidget* tabs;
    QComboBox* devices;
};
