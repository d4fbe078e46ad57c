#pragma once

#include "app/MainWindow.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// One step of a run of edits, drawn at random from the step's own seed and made through the window's
// controls as a user makes it, on the device the window has read: a few choices of a device or an
// entry on the pages (a device on a picker, a direction, a relay, a panel, a rule or its source, a
// key row), then one edit. The edits: a relay's function, timing, options or activating loops; the
// address loop switched on (with a sensor and an address zone) or off; a sensor taken out of its
// zone; a loop taken into or out of a zone; a zone added; a loop's mode or type; a board variant;
// the deletion of a zone, a direction, a relay's function or a console's device; a direction added,
// its relay, loop and zone buttons and its settings; a key code set, on a key just added mostly (it
// must land after the device's keys, which stay as they were), a key's reset and sound ticks,
// a key deleted or every key; on a console's key page a device chosen, then none, then a device again
// and a key's zone set there; a rule added (mostly given its target, now and then a source, at once)
// or deleted, its target and its sources; a panel line's device and item; a panel added or removed;
// a device given another ID; the network page's options;
// a phone row added; a console's device added, in the first slot free, whatever ID the slot held;
// a panel added in its list's first empty slot, now and then with a line or two set on its page.
// The same seed makes the same step on the same window.
class RandomEdit
{
public:
    enum Kind { RelayFunction, AddressLoop, SensorOut, ZoneMembership, LoopMode, LoopType, BoardVariant,
                ZoneDeleted, DirectionDeleted, RelayOff, DeviceDeleted, KeyDevice, DirectionAdded, DirectionMember,
                DirectionSetting, RelaySetting, KeyCode, KeyFlag, KeyDeleted, RuleAddedOrDeleted, RuleTarget,
                RuleSource, PanelLine, PanelAddedOrRemoved, DeviceId, NetworkOption, ZoneAdded, PhoneAdded,
                DeviceAdded, PanelAdded, kindCount };

    RandomEdit(MainWindow& window, quint32 seed);

    // Makes the step's choices and its edit: a kind drawn by how often a user makes it, another drawn
    // from those left where it has nothing to act on; what was chosen and done.
    QString Make();

    // A console's device just added offline set up as a user starts one, before any edit: on
    // "Шлейфы" a few loops given a type, now and then the technological mode; now and then a
    // direction added and a relay made a fire relay; then on "Зоны" a zone or two, each given a loop
    // where one is offered; what was done.
    QString SetUpDevice(const QString& device);

    Kind Made() const { return made; }
    // What the edit found the window doing otherwise than the user asked; empty when nothing.
    const QStringList& Broken() const { return broken; }
    // The console devices the edit was made on ("Прибор N"): the one shown, or where an ID moved
    // every device listed; none on a panel or for an edit of the installation.
    const QStringList& EditedDevices() const { return editedDevices; }
    // The boxes the edit typed into, whose text stays there until the page empties the box: each as
    // its tab and the names from the tab's page down to the box ("keyTab keyLine keyTxtBx").
    const QStringList& Typed() const { return typed; }
    static QString KindName(int kind);

private:
    QString Choose();
    QString MakeKind(Kind kind);
    QString Relay(bool off);
    QString SwitchAddressLoop();
    QString TakeSensorOut();
    QString ChangeMembership();
    QString ChangeLoop(const char* list);
    QString ChooseBoard();
    // One of the lists offered set to another entry; what was chosen.
    QString ChooseOther(const QList<QComboBox*>& lists, const QString& device);
    QString DeleteZone();
    QString DeleteDirection();
    QString DeleteDevice();
    QString AddDevice();
    QString ChooseKeyDevice();
    QString AddDirection();
    QString DirectionControl(const QString& names);
    QString RelayControl();
    QString SetKeyCode();
    QString TickKeyFlag();
    // The row's reset ("T") or sound ("S") box ticked or cleared.
    QString TickKeyFlag(int row, const char* flag);
    QString DeleteKey();
    QString AddOrDeleteRule();
    QString RuleControl(const QString& names);
    QString ChangePanelLine();
    // A line of the panel its page shows given a device, and now and then an item; what was done.
    QString SetPanelLine(bool base);
    QString AddPanel();
    QString AddOrRemovePanel();
    QString ChangeDeviceId();
    QString NetworkControl();
    QString AddZone();
    QString AddPhone();

    // The tab shown, and on a console one of its devices chosen in the tab's picker; what was chosen.
    QString ShowTab(const char* tab, const char* picker);
    // The page of the tab, shown; null where the window does not offer it.
    QWidget* ShowPage(const char* tab);
    // A device chosen on the address page while none is; whether one was.
    bool OpenDevicePages(QTabWidget* tabs);
    // On the page shown, an entry of the list chosen at random, from the first entry given on;
    // what was chosen, or an empty string where the list is not offered.
    QString ChooseEntry(QWidget* page, const char* list, int from = 0);
    // A shown row of the key table chosen; its number, -1 where none is shown.
    int ChooseKeyRow();
    // A usable control under top whose name matches the pattern, acted on as a user does: a button
    // pressed, a box ticked or cleared, another entry chosen, another value set or typed; what was
    // done, or an empty string where none is usable.
    QString ActOnOne(const QWidget* top, const QString& names);
    QString Act(QWidget* control);
    template <class T>
    T* Find(const QString& name) const;
    // The visible rows named prefix1..prefix<count>.
    QList<QWidget*> ShownRows(const QString& prefix, int count) const;
    int Pick(int count) { return count > 0 ? int(random.bounded(quint32(count))) : -1; }
    bool Chance(int percent) { return Pick(100) < percent; }
    // An entry of the list other than the current one; -1 when there is none.
    int OtherEntry(QComboBox* list);
    // The box, typed into through its button: recorded before the text goes in.
    void Typing(QLineEdit* box);
    void Settle() const;

    MainWindow& window;
    QRandomGenerator random;
    Kind made = kindCount;
    QStringList broken;
    QStringList editedDevices;
    QStringList typed;
    // The device chosen on the address page to open the device pages an edit needed, as done.
    QString opened;
};
