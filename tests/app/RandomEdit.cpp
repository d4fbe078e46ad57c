#include "RandomEdit.h"

#include "WindowTestSupport.h"

#include "editors/ListItems.h"
#include "editors/addrZoneWidget.h"
#include "editors/areaLineWidget.h"
#include "editors/keyLineWidget.h"
#include "editors/sensorWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

constexpr int rows = deviceConfiguration::zoneCount;
constexpr int sensors = addrZoneSettings::addressCount;
// The zones page paints a zone's own members and those of other zones so.
const QColor memberColour(29, 140, 16);
const QColor takenColour(0, 80, 255);
const QString devicePrefix = QStringLiteral("Прибор ");
constexpr int firstChannelColumn = 2;
constexpr int keyCodeColumn = 6;

// The keys of a type that a console device holds, in list order: the code, and an owner key's
// channel zones and relays after it.
QList<QByteArray> KeyItems(const KeySettings::DeviceKeys& keys, int type)
{
    QList<QByteArray> items;
    if (type == KeySettings::OwnerKeyType) {
        for (const KeySettings::VpuOwnerKeyItem& key : keys.ownerKeys)
            items << key.code.left(KeySettings::codeSize) + key.zones + key.relays;
    } else {
        for (const KeySettings::VpuKeyItem& key : type == KeySettings::GzKeyType ? keys.gzKeys : keys.installerKeys)
            items << key.code.left(KeySettings::codeSize);
    }
    return items;
}

QColor Colour(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}

bool Usable(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

// The entries of a device list that name a device.
QList<int> DeviceEntries(const QComboBox* devices)
{
    QList<int> listed;
    for (int i = 0; i < devices->count(); ++i)
        if (devices->itemText(i).startsWith(devicePrefix))
            listed << i;
    return listed;
}

QList<int> ShownTableRows(const QTableWidget* table)
{
    QList<int> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        if (!table->isRowHidden(r))
            rows << r;
    return rows;
}

}

RandomEdit::RandomEdit(MainWindow& window, quint32 seed) : window(window), random(seed ^ 0x5eed0e17u) {}

QString RandomEdit::KindName(int kind)
{
    static const QStringList names{"relay function", "address loop", "sensor out of its zone", "zone membership",
                                   "loop mode", "loop type", "board variant", "zone deleted", "direction deleted",
                                   "relay off", "device deleted", "key page's device"};
    return names.value(kind, "none");
}

void RandomEdit::Settle() const
{
    QCoreApplication::processEvents();
}

template <class T>
T* RandomEdit::Find(const QString& name) const
{
    return WindowChild<T>(window, qPrintable(name));
}

QList<QWidget*> RandomEdit::ShownRows(const QString& prefix, int count) const
{
    QList<QWidget*> shown;
    for (int i = 1; i <= count; ++i)
        if (auto* row = Find<QWidget>(prefix + QString::number(i)); row && row->isVisible())
            shown << row;
    return shown;
}

int RandomEdit::OtherEntry(QComboBox* list)
{
    QList<int> others;
    for (int i = 0; i < list->count(); ++i)
        if (i != list->currentIndex())
            others << i;
    return others.isEmpty() ? -1 : others.at(Pick(others.size()));
}

QString RandomEdit::ShowTab(const char* tab, const char* picker)
{
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QWidget* page = tabs->findChild<QWidget*>(tab);
    const int index = tabs->indexOf(page);
    if (index < 0 || !tabs->isTabEnabled(index) || !tabs->isTabVisible(index))
        return QString();
    tabs->setCurrentIndex(index);
    Settle();
    auto* devices = picker ? Find<QComboBox>(picker) : nullptr;
    if (!Usable(devices))
        return QStringLiteral("on the device");
    const QList<int> listed = DeviceEntries(devices);
    if (listed.isEmpty())
        return QString();
    devices->setCurrentIndex(listed.at(Pick(listed.size())));
    Settle();
    editedDevice = devices->currentText();
    return "on " + devices->currentText();
}

QString RandomEdit::ShowSomeDirection()
{
    const QString device = ShowTab("dirTab", "dirDevCmBx");
    auto* directions = Find<QComboBox>("dirCmBx");
    if (device.isEmpty() || !Usable(directions))
        return QString();
    directions->setCurrentIndex(Pick(directions->count()));
    Settle();
    return QStringLiteral("%1 shown %2").arg(directions->currentText(), device);
}

QString RandomEdit::Make()
{
    const int first = Pick(kindCount);
    for (int i = 0; i < kindCount; ++i) {
        const Kind kind = Kind((first + i) % kindCount);
        editedDevice.clear();
        const QString done = MakeKind(kind);
        if (!done.isEmpty()) {
            made = kind;
            Settle();
            return KindName(kind) + ": " + done;
        }
    }
    return QStringLiteral("no edit");
}

QString RandomEdit::MakeKind(Kind kind)
{
    switch (kind) {
    case RelayFunction:
        return Relay(false);
    case RelayOff:
        return Relay(true);
    case AddressLoop:
        return SwitchAddressLoop();
    case SensorOut:
        return TakeSensorOut();
    case ZoneMembership:
        return ChangeMembership();
    case LoopMode:
        return ChangeLoop("cmBx2");
    case LoopType:
        return ChangeLoop("cmBx1");
    case BoardVariant:
        return ChooseBoard();
    case ZoneDeleted:
        return DeleteZone();
    case DirectionDeleted:
        return DeleteDirection();
    case DeviceDeleted:
        return DeleteDevice();
    case KeyDevice:
        return ChooseKeyDevice();
    case kindCount:
        break;
    }
    return QString();
}

QString RandomEdit::Relay(bool off)
{
    const QString device = ShowTab("relayTab", "relayDevCmBx");
    auto* relays = Find<QComboBox>("relayNumCmBx");
    auto* functions = Find<QComboBox>("relayTypeCmBx");
    if (device.isEmpty() || !Usable(relays) || !Usable(functions))
        return QString();
    const int start = Pick(relays->count());
    for (int n = 0; n < relays->count(); ++n) {
        relays->setCurrentIndex((start + n) % relays->count());
        Settle();
        const QString was = functions->currentText();
        const int chosen = off ? functions->findText("Отключено") : OtherEntry(functions);
        if (chosen < 0 || chosen == functions->currentIndex())
            continue;
        functions->setCurrentIndex(chosen);
        return QStringLiteral("%1 %2 from \"%3\" to \"%4\"").arg(relays->currentText(), device, was, functions->currentText());
    }
    return QString();
}

QString RandomEdit::SwitchAddressLoop()
{
    const QString device = ShowTab("zoneTab", "zoneDevCmBx");
    auto* box = Find<QCheckBox>("addrLineChBx");
    if (device.isEmpty() || !Usable(box))
        return QString();
    if (box->isChecked()) {
        box->click();
        return "switched off " + device;
    }
    box->click();
    Settle();
    auto* map = window.findChild<addrZoneWidget*>();
    const int sensor = Pick(sensors);
    map->findChild<QPushButton*>(QStringLiteral("button%1").arg(sensor + 1))->click();
    QList<QPushButton*> kinds;
    for (const char* name : {"smokeSensButton", "heatSensButton", "handSensButton", "securityMarkButton"})
        if (auto* button = map->findChild<sensorWidget*>()->findChild<QPushButton*>(name); Usable(button))
            kinds << button;
    QString done = QStringLiteral("switched on %1, sensor %2").arg(device).arg(sensor + 1);
    if (kinds.isEmpty())
        return done + " offers no kind";
    QPushButton* kind = kinds.at(Pick(kinds.size()));
    done += " made " + kind->objectName();
    kind->click();
    ShowTab("areaTab", nullptr);
    const QList<QWidget*> before = ShownRows("areaLine", rows);
    Find<QPushButton>("addAddrAreaBtn")->click();
    Settle();
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (before.contains(row))
            continue;
        auto* member = row->findChild<QPushButton*>(QStringLiteral("pushButton%1").arg(sensor + 1));
        if (!Usable(member))
            return done + ", not offered in the new " + row->objectName();
        member->click();
        return done + ", put in " + row->objectName();
    }
    return done + ", no zone added";
}

QString RandomEdit::TakeSensorOut()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    QList<QPushButton*> members;
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (qobject_cast<areaLineWidget*>(row)->GetLineType() != areaLineWidget::SensorLine)
            continue;
        for (QPushButton* button : row->findChildren<QPushButton*>())
            if (Usable(button) && Colour(button) == memberColour)
                members << button;
    }
    if (device.isEmpty() || members.isEmpty())
        return QString();
    QPushButton* member = members.at(Pick(members.size()));
    member->click();
    return QStringLiteral("%1 out of %2 %3").arg(member->objectName(), member->parentWidget()->objectName(), device);
}

QString RandomEdit::ChangeMembership()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    QList<QPushButton*> loops;
    for (QWidget* row : ShownRows("areaLine", rows)) {
        if (qobject_cast<areaLineWidget*>(row)->GetLineType() != areaLineWidget::LoopLine)
            continue;
        for (QPushButton* button : row->findChildren<QPushButton*>())
            if (Usable(button) && button->objectName().startsWith("pushButton"))
                loops << button;
    }
    if (device.isEmpty() || loops.isEmpty())
        return QString();
    QPushButton* loop = loops.at(Pick(loops.size()));
    const QColor colour = Colour(loop);
    const QString action = colour == memberColour ? "released by" : colour == takenColour ? "taken over by" : "taken by";
    const QString text = loop->text().simplified();
    loop->click();
    return QStringLiteral("\"%1\" %2 %3 %4").arg(text, action, loop->parentWidget()->objectName(), device);
}

QString RandomEdit::ChangeLoop(const char* list)
{
    const QString device = ShowTab("zoneTab", "zoneDevCmBx");
    QList<QComboBox*> lists;
    for (QWidget* row : ShownRows("zoneLine", rows))
        lists << row->findChild<QComboBox*>(list);
    return device.isEmpty() ? QString() : ChooseOther(lists, device);
}

QString RandomEdit::ChooseBoard()
{
    const QString device = ShowTab("zoneTab", "zoneDevCmBx");
    return device.isEmpty() ? QString()
                            : ChooseOther({Find<QComboBox>("mainBoardRealizCmBx"), Find<QComboBox>("expBoardRealizCmBx")}, device);
}

QString RandomEdit::ChooseOther(const QList<QComboBox*>& lists, const QString& device)
{
    QList<QComboBox*> offered;
    for (QComboBox* box : lists)
        if (Usable(box) && box->count() > 1)
            offered << box;
    if (offered.isEmpty())
        return QString();
    QComboBox* box = offered.at(Pick(offered.size()));
    const QString was = box->currentText();
    box->setCurrentIndex(OtherEntry(box));
    const QString name = box->objectName().startsWith("cmBx") ? box->parentWidget()->objectName() + '/' + box->objectName()
                                                             : box->objectName();
    return QStringLiteral("%1 %2 from \"%3\" to \"%4\"").arg(name, device, was, box->currentText());
}

QString RandomEdit::DeleteZone()
{
    const QString device = ShowTab("areaTab", "areaDevCmBx");
    auto* zones = Find<QComboBox>("areaDelCmBx");
    if (device.isEmpty() || !Usable(zones) || zones->count() < 2)
        return QString();
    zones->setCurrentIndex(1 + Pick(zones->count() - 1));
    Settle();
    const QString zone = zones->currentText();
    Find<QPushButton>("deleteAreaBtn")->click();
    return zone + " " + device;
}

QString RandomEdit::DeleteDirection()
{
    const QString device = ShowTab("dirTab", "dirDevCmBx");
    auto* directions = Find<QComboBox>("dirCmBx");
    if (device.isEmpty() || !Usable(directions) || directions->count() < 2)
        return QString();
    directions->setCurrentIndex(1 + Pick(directions->count() - 1));
    Settle();
    const QString direction = directions->currentText();
    Find<QPushButton>("deleteDirBtn")->click();
    return direction + " " + device;
}

QString RandomEdit::DeleteDevice()
{
    if (ShowTab("addressTab", nullptr).isEmpty())
        return QString();
    QWidget* page = Find<QWidget>("addressLine");
    auto* devices = page ? page->findChild<QComboBox*>("devCmBx") : nullptr;
    if (!Usable(devices) || devices->count() < 2)
        return QString();
    devices->setCurrentIndex(1 + Pick(devices->count() - 1));
    Settle();
    const QString device = devices->currentText();
    editedDevice = device;
    page->findChild<QPushButton*>("delDevBtn")->click();
    return device;
}

// On the key page: a device, then none (the window shows "Адресация"), then back on the key page
// another device where there is one, and a zone chosen for one of its shown keys. With no device
// chosen the page shows no key and offers no edit; the zone reaches the device chosen and no other.
QString RandomEdit::ChooseKeyDevice()
{
    if (ShowTab("keyTab", nullptr).isEmpty())
        return QString();
    auto* page = window.findChild<keyLineWidget*>("keyLine");
    auto* devices = page->findChild<QComboBox*>("devCmBx");
    if (!Usable(devices))
        return QString();
    const QList<int> listed = DeviceEntries(devices);
    if (listed.isEmpty())
        return QString();
    auto* table = Find<QTableWidget>("keyTableWidget");
    auto* set = page->findChild<QPushButton*>("setKeyBtn");
    const QString first = devices->itemText(listed.at(Pick(listed.size())));
    devices->setCurrentText(first);
    Settle();
    devices->setCurrentIndex(0);
    Settle();
    ShowTab("keyTab", nullptr);
    if (!ShownTableRows(table).isEmpty() || set->isEnabled())
        broken << QStringLiteral("with no device chosen after %1 the key page shows %2 rows, set %3")
                      .arg(first).arg(ShownTableRows(table).size()).arg(set->isEnabled() ? "enabled" : "disabled");
    // Another device where there is one: the keys shown must not stay those of the first.
    QList<int> others = listed;
    if (others.size() > 1)
        others.removeAll(devices->findText(first));
    const QString device = devices->itemText(others.at(Pick(others.size())));
    devices->setCurrentText(device);
    Settle();
    const QList<int> rows = ShownTableRows(table);
    const int slot = device.mid(devicePrefix.size()).toInt() - 1;
    QString done = QStringLiteral("%1, none, %2").arg(first, device);
    if (rows.isEmpty() || !Usable(set)) {
        broken << done + ": the key page offers no key";
        return done;
    }
    const int row = rows.at(Pick(rows.size()));
    table->setCurrentCell(row, keyCodeColumn);
    Settle();
    // The zone of channel 1 chosen on the shown owner key: a new code would carry the key's
    // channels, as read, to another code.
    auto* zones = page->findChild<QComboBox*>("areaCmBx");
    const QVector<KeySettings::DeviceKeys> before = window.Configuration().GetKeySettings()->BuildDeviceKeyIndex();
    QByteArray wanted = KeyItems(before.at(slot), KeySettings::OwnerKeyType).value(row);
    if (!Usable(zones) || zones->count() < 2 || wanted.isEmpty())
        return done + ", no key edit offered on row " + QString::number(row + 1);
    zones->setCurrentIndex(OtherEntry(zones));
    const int zone = ListItems::Number(ListItems::zonePrefix, zones->currentText());
    wanted[KeySettings::codeSize] = char(zone);
    const QString shown = zone == 0 ? KeySettings::NoZoneText() : ListItems::Numbered(ListItems::zonePrefix, zone);
    done += QStringLiteral(", channel 1 of row %1 on \"%2\"").arg(row + 1).arg(zones->currentText());
    Settle();
    const QVector<KeySettings::DeviceKeys> after = window.Configuration().GetKeySettings()->BuildDeviceKeyIndex();
    if (KeyItems(after.at(slot), KeySettings::OwnerKeyType).value(row) != wanted
        || table->item(row, firstChannelColumn)->text() != shown)
        broken << done + ": not held for " + device + " or not shown on its row";
    for (int d = 0; d < after.size(); ++d)
        for (int t = KeySettings::OwnerKeyType; d != slot && t <= KeySettings::InstallerKeyType; ++t)
            if (KeyItems(after.at(d), t) != KeyItems(before.at(d), t))
                broken << QStringLiteral("%1: device %2's keys changed").arg(done).arg(d + 1);
    return done;
}
