#pragma once

#include "app/tabs/TabController.h"

#include <QString>

// The two indication panel tabs: the base panels and the automatic ones, each page editing the
// panel its combo names.
class PanelsTab : public TabController
{
    Q_OBJECT

public:
    PanelsTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void Bind(deviceConfiguration&, int, quint16) override { BindPages(); }
    void ChooseFirst() override { ShowFirstPanels(); }
    // Whether a console's indication panels are offered in the given work mode.
    bool Available(int mode) const;

    void BasePiuNumChanged(const QString& value);
    void AutPiuNumChanged(const QString& value);
    // Both pages edit the window's configuration.
    void BindPages();
    // Each page edits the panel its list shows: a panel taken off the address table is edited no more.
    void FollowLists();
    // Once the lists are filled, each page edits its first panel, or is disabled without one.
    void ShowFirstPanels();
};
