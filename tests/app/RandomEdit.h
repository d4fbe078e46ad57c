#pragma once

#include "app/MainWindow.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;
class QWidget;

// One edit drawn at random and made through the window's controls as a user makes it, on the device
// the window has read: a relay's function, the address loop switched on (with a sensor and an
// address zone) or off, a sensor taken out of its zone, a loop taken into or out of a zone, a loop's
// mode or type, a board variant, the deletion of a zone, a direction, a relay's function or a
// console's device, or on a console's key page a device chosen, then none, then a device again and
// a key code set there. The same seed draws the same edit on the same device.
class RandomEdit
{
public:
    enum Kind { RelayFunction, AddressLoop, SensorOut, ZoneMembership, LoopMode, LoopType, BoardVariant,
                ZoneDeleted, DirectionDeleted, RelayOff, DeviceDeleted, KeyDevice, kindCount };

    RandomEdit(MainWindow& window, quint32 seed);

    // Looks at a direction drawn at random, as a user does before editing elsewhere.
    QString ShowSomeDirection();

    // Makes the drawn edit, or the next kind that has something to act on; what was done.
    QString Make();

    Kind Made() const { return made; }
    // What the edit found the window doing otherwise than the user asked; empty when nothing.
    const QStringList& Broken() const { return broken; }
    // The console device the edit was made on ("Прибор N"); empty on a panel.
    QString EditedDevice() const { return editedDevice; }
    static QString KindName(int kind);

private:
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
    QString ChooseKeyDevice();

    // The tab shown, and on a console one of its devices chosen in the tab's picker; what was chosen.
    QString ShowTab(const char* tab, const char* picker);
    template <class T>
    T* Find(const QString& name) const;
    // The visible rows named prefix1..prefix<count>.
    QList<QWidget*> ShownRows(const QString& prefix, int count) const;
    int Pick(int count) { return count > 0 ? int(random.bounded(quint32(count))) : -1; }
    // An entry of the list other than the current one; -1 when there is none.
    int OtherEntry(QComboBox* list);
    void Settle() const;

    MainWindow& window;
    QRandomGenerator random;
    Kind made = kindCount;
    QStringList broken;
    QString editedDevice;
};
