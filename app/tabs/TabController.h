#pragma once

#include <QObject>
#include <QtGlobal>

class QString;
class TabView;
class deviceConfiguration;

namespace Ui {
class MainWindow;
}

// One tab's state and logic. The window owns its controls; a controller reaches its own through
// the window's form and what the tabs share through the view. The window switches its mode in
// phases, each a loop over the tabs in one order, so that a tab relying on another's work of the
// same phase comes after it.
class TabController : public QObject
{
    Q_OBJECT

public:
    TabController(TabView& view, Ui::MainWindow& ui, QObject* parent);

    // The window goes back to working on nothing.
    virtual void Reset() {}
    // The window takes up the connected type in the given mode, before the tabs open for it.
    virtual void Enter(int) {}
    // The tab takes the connected type's look before a device is bound; dev, the device to be
    // bound, is none on a console with no device chosen.
    virtual void ShowType(deviceConfiguration*, int, quint16) {}
    // The shown device is bound to the pages in the given work mode, for the given firmware version.
    virtual void Bind(deviceConfiguration&, int, quint16) {}
    // The shown device's board variants are shown: what follows them lays itself out again.
    virtual void LayOut(deviceConfiguration&) {}
    // The pages show the settings of the bound device.
    virtual void Fill(deviceConfiguration&) {}
    // The lists of the configuration's devices, panels and rules are filled.
    virtual void List() {}
    // The pages are wired: each list chooses its first entry, and its page shows it.
    virtual void ChooseFirst() {}
    // The device pickers chose another console device, shown as value; dev is none without one.
    virtual void FollowChoice(deviceConfiguration*, const QString&, bool) {}

protected:
    TabView& view;
    Ui::MainWindow& ui;
};
