#pragma once

#include <QObject>

class TabView;
class deviceConfiguration;

namespace Ui {
class MainWindow;
}

// One tab's state and logic. The window owns its controls; a controller reaches its own through
// the window's form and what the tabs share through the view.
class TabController : public QObject
{
    Q_OBJECT

public:
    TabController(TabView& view, Ui::MainWindow& ui, QObject* parent);

    // The window goes back to working on nothing.
    virtual void Reset() {}
    // The shown device is bound to the pages in the given work mode.
    virtual void Bind(deviceConfiguration&, int) {}

protected:
    TabView& view;
    Ui::MainWindow& ui;
};
