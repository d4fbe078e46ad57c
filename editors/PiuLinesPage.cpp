#include "editors/PiuLinesPage.h"

#include "editors/ListItems.h"
#include "model/BoardLoops.h"
#include "model/systemConfiguration.h"

#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QStyleOptionComboBox>

#include <iterator>

namespace {

constexpr int deviceSlots = systemConfiguration::deviceSlots;
constexpr int rowsPerColumn = 16;
// The least widths the lines were drawn for; a larger font widens the boxes and the columns.
constexpr int leastColumnWidth = 300;
constexpr int leastDeviceWidth = 90;
constexpr int leastItemWidth = 115;
constexpr int deviceLeft = 70;
constexpr int boxGap = 10;
constexpr int columnRightGap = 15;
constexpr int boxHeight = 20;
constexpr int directionNotInUse = 2;

struct KindInfo
{
    const char* prefix;
    quint8 type;
    int count;
};
// Indexed by PiuLinesPage::ItemKind.
const KindInfo kindInfo[] = {{"Шлейф ", 1, 24}, {"Зона ", 4, 24}, {"Реле ", 2, 10}, {"Направление ", 3, 8},
                             {"Датчик ", 5, 64}};

// An item kind names one row of the table; a value beyond it reads the last row.
const KindInfo& InfoOf(PiuLinesPage::ItemKind kind)
{
    return kindInfo[qBound(0, int(kind), int(std::size(kindInfo)) - 1)];
}

QString ItemText(PiuLinesPage::ItemKind kind, int k)
{
    return ListItems::Item(InfoOf(kind).prefix, k);
}

QString DeviceText(int number)
{
    return ListItems::Numbered(ListItems::devicePrefix, number);
}

// A line entry keeps 5 bits of number, so the 64 sensors spread over types 5, 6 and 7.
QString EntryText(const PiuSettings::LineEntry& entry)
{
    switch (entry.type) {
    case 1:
        return ItemText(PiuLinesPage::Loops, entry.number - 1);
    case 2:
        return ItemText(PiuLinesPage::Relays, entry.number - 1);
    case 3:
        return ItemText(PiuLinesPage::Directions, entry.number - 1);
    case 4:
        return ItemText(PiuLinesPage::Zones, entry.number - 1);
    case 5:
        return ItemText(PiuLinesPage::Sensors, entry.number - 1);
    case 6:
        return ItemText(PiuLinesPage::Sensors, entry.number + 30);
    case 7:
        return ItemText(PiuLinesPage::Sensors, entry.number + 61);
    default:
        return QString();
    }
}

// The kind and number of an item text, tested in the order the panels have always used.
bool Classify(const QString& text, PiuLinesPage::ItemKind& kind, int& number)
{
    static const QList<QPair<QString, PiuLinesPage::ItemKind>> order = {{"Шлейф", PiuLinesPage::Loops},
                                                                        {"Зона", PiuLinesPage::Zones},
                                                                        {"Направление", PiuLinesPage::Directions},
                                                                        {"Реле", PiuLinesPage::Relays},
                                                                        {"Датчик", PiuLinesPage::Sensors}};
    if (text == ListItems::notChosen)
        return false;
    for (const auto& word : order) {
        if (text.contains(word.first)) {
            kind = word.second;
            number = text.mid(QString(InfoOf(kind).prefix).size()).toInt();
            return true;
        }
    }
    return false;
}

}

PiuLinesPage::PiuLinesPage(QWidget* parent, int lineCount, QList<ItemKind> itemKinds, QList<int> columnsAfterSeparators)
    : QWidget(parent)
    , kinds(itemKinds)
    , separatorColumns(columnsAfterSeparators)
    , listedDeviceEntries(lineCount)
    , listedItemEntries(lineCount)
    , itemLists(deviceSlots)
    , itemListTaken(deviceSlots)
{
    setWindowTitle("Form");
    const QStringList separatorNames = {"firstLine", "secondLine"};
    for (int s = 0; s < separatorColumns.size(); ++s) {
        auto* separator = new QFrame(this);
        separator->setObjectName(separatorNames.value(s));
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setLineWidth(1);
        separator->setMidLineWidth(1);
        separator->setMinimumHeight(585);
        separators << separator;
    }
    auto* deviceMapper = new QSignalMapper(this);
    auto* itemMapper = new QSignalMapper(this);
    for (int i = 0; i < lineCount; ++i) {
        auto* device = new QComboBox(this);
        device->addItem(ListItems::notChosen);
        auto* item = new QComboBox(this);
        item->addItem(ListItems::notChosen);
        deviceBoxes << device;
        itemBoxes << item;
        connect(device, qOverload<int>(&QComboBox::currentIndexChanged), deviceMapper,
                qOverload<>(&QSignalMapper::map));
        deviceMapper->setMapping(device, i);
        connect(item, qOverload<int>(&QComboBox::currentIndexChanged), itemMapper, qOverload<>(&QSignalMapper::map));
        itemMapper->setMapping(item, i);
    }
    connect(deviceMapper, &QSignalMapper::mappedInt, this, &PiuLinesPage::DeviceChanged);
    connect(itemMapper, &QSignalMapper::mappedInt, this, &PiuLinesPage::ItemChanged);
    PlaceLines();
}

int PiuLinesPage::BoxWidth(const QStringList& texts, int least) const
{
    QComboBox* box = deviceBoxes.value(0);
    if (!box)
        return least;
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, box->fontMetrics().horizontalAdvance(text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QSize needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, boxHeight), box);
    // The edit field of some styles is a little narrower than the size they ask for it.
    constexpr int fieldSlack = 6;
    return qMax(least, needed.width() + fieldSlack);
}

void PiuLinesPage::PlaceLines()
{
    QStringList deviceTexts{ListItems::notChosen, DeviceText(deviceSlots)};
    QStringList itemTexts{ListItems::notChosen};
    for (ItemKind kind : kinds)
        itemTexts << ItemText(kind, InfoOf(kind).count - 1);
    const int deviceWidth = BoxWidth(deviceTexts, leastDeviceWidth);
    const int itemWidth = BoxWidth(itemTexts, leastItemWidth);
    columnWidth = qMax(leastColumnWidth, deviceLeft + deviceWidth + boxGap + itemWidth + columnRightGap);
    for (int i = 0; i < deviceBoxes.size(); ++i) {
        const int x = columnWidth * (i / rowsPerColumn);
        const int y = 18 + 35 * (i % rowsPerColumn);
        deviceBoxes[i]->setGeometry(deviceLeft + x, y, deviceWidth, boxHeight);
        itemBoxes[i]->setGeometry(deviceLeft + deviceWidth + boxGap + x, y, itemWidth, boxHeight);
    }
    for (int s = 0; s < separators.size(); ++s)
        separators[s]->setGeometry(columnWidth * separatorColumns[s] - columnRightGap, 5, 20, 585);
    const int columns = (deviceBoxes.size() + rowsPerColumn - 1) / rowsPerColumn;
    setMinimumSize(columns * columnWidth, 600);
    resize(qMax(width(), columns * columnWidth), 800);
    update();
}

void PiuLinesPage::showEvent(QShowEvent* event)
{
    // The boxes take their style's font only once polished.
    ensurePolished();
    PlaceLines();
    QWidget::showEvent(event);
}

void PiuLinesPage::SetConfiguration(systemConfiguration* newConfiguration)
{
    configuration = newConfiguration;
    ready = true;
    Show();
}

void PiuLinesPage::SetPiuNumber(int slot)
{
    piuNumber = slot < 0 ? -1 : AdjustedSlot(slot);
    Show();
}

// The configuration has carried what an edit took away, a device that left included; the lines
// only show what it now holds. Without a panel no line names anything: what a panel left behind
// is no longer anybody's.
void PiuLinesPage::Show()
{
    if (!ready)
        return;
    TakeDeviceList();
    itemListTaken.fill(false);
    const PiuSettings* panel = piuNumber == -1 ? nullptr : Panel();
    for (int i = 0; i < deviceBoxes.size(); ++i)
        ShowLine(i, panel ? Entry(*panel, i) : PiuSettings::LineEntry{});
}

void PiuLinesPage::ShowChangedLine(int line)
{
    const int device = Entry(*Panel(), line).device;
    TakeDeviceList();
    if (device > 0 && device <= deviceSlots)
        itemListTaken.clearBit(device - 1);
    ShowLine(line, Entry(*Panel(), line));
}

// A list that reads as before stays the one the lines were compared with, so that comparing a line's
// list with it is comparing two handles.
void PiuLinesPage::TakeDeviceList()
{
    const QStringList now = DeviceEntries(0);
    if (now != deviceList)
        deviceList = now;
}

const QStringList& PiuLinesPage::ItemList(int slot)
{
    if (!itemListTaken.testBit(slot)) {
        const QStringList now = ItemEntries(slot, QString());
        if (now != itemLists[slot])
            itemLists[slot] = now;
        itemListTaken.setBit(slot);
    }
    return itemLists[slot];
}

void PiuLinesPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < deviceBoxes.size(); ++i) {
        const int base = 23 + columnWidth * (i / rowsPerColumn);
        const int y = 20 + 35 * (i % rowsPerColumn);
        painter.setPen(QPen(QColor(0, 180, 255), 2));
        painter.drawRect(QRect(QPoint(base - 8, y - 15), QPoint(base + 21, y + 4)));
        painter.drawLine(base + 22, y + 5, base + 42, y + 25);
        painter.drawLine(base + 42, y + 25, base + columnWidth - 38, y + 25);
        painter.setPen(Qt::white);
        const int n = i + 1;
        painter.drawText(QPoint(base + (n <= 9 ? 2 : n <= 99 ? -2 : -4), y), QString::number(n));
    }
}

void PiuLinesPage::DeviceChanged(int index)
{
    if (piuNumber == -1 || !ready)
        return;
    const int device = ListItems::Number(ListItems::devicePrefix, deviceBoxes[index]->currentText());
    SetEntry(*Panel(), index, {0, 0, quint8(device)});
    ShowChangedLine(index);
}

void PiuLinesPage::ItemChanged(int index)
{
    if (piuNumber == -1 || !ready)
        return;
    PiuSettings::LineEntry entry = Entry(*Panel(), index);
    ItemKind kind;
    int number;
    if (!Classify(itemBoxes[index]->currentText(), kind, number)) {
        entry.number = 0;
        entry.type = 0;
    } else if (kind == Sensors) {
        const PiuSettings::LineEntry sensor = PiuSettings::SensorLine(quint16(number));
        entry.number = sensor.number;
        entry.type = sensor.type;
    } else {
        entry.number = quint8(number);
        entry.type = InfoOf(kind).type;
    }
    SetEntry(*Panel(), index, entry);
    ShowChangedLine(index);
}

PiuSettings* PiuLinesPage::Panel() const
{
    return configuration->GetPiu(quint16(piuNumber));
}

bool PiuLinesPage::HasDevice(int slot) const
{
    return slot >= 0 && slot < deviceSlots && configuration->HasDevice(quint16(slot));
}

bool PiuLinesPage::Present(ItemKind kind, int slot, int k) const
{
    const deviceConfiguration* device = configuration->GetDevice(quint16(slot));
    switch (kind) {
    case Loops:
        return device->GetZones()->at(k).GetType() != 0 && BoardLoops::Offers(*device, device->GetType(), k);
    case Zones:
        return device->GetAreas()->Exists(quint16(k)) || device->GetAddrZones()->AreaHasMembers(quint16(k));
    case Relays:
        return device->GetRelayType(quint16(k)) != 0;
    case Directions:
        return device->GetDirs()->at(k).GetMode() != directionNotInUse;
    case Sensors:
        return device->GetAddrZones()->GetSensorType(quint16(k)) != 0;
    }
    return false;
}

// The installation's devices and the one an entry names, each once and in number order.
QStringList PiuLinesPage::DeviceEntries(int named) const
{
    QStringList entries;
    for (int k = 0; k < deviceSlots; ++k) {
        if (HasDevice(k) || k + 1 == named)
            entries << DeviceText(k + 1);
    }
    if (named > deviceSlots)
        entries << DeviceText(named);
    return entries;
}

// The device's present items, kind by kind in the page's order and each kind in number order, and
// the item an entry names at its place among them.
QStringList PiuLinesPage::ItemEntries(int slot, const QString& named) const
{
    QStringList entries;
    const bool listed = HasDevice(slot);
    for (ItemKind kind : kinds) {
        for (int k = 0; k < InfoOf(kind).count; ++k) {
            const QString text = ItemText(kind, k);
            if ((listed && Present(kind, slot, k)) || text == named)
                entries << text;
        }
    }
    if (!named.isEmpty() && !entries.contains(named))
        entries << named;
    return entries;
}

// Showing a line stores nothing: a device or an item that its list does not offer, as a device
// may hold, is listed at its place as the line names it and kept until the user chooses another.
void PiuLinesPage::ShowLine(int line, const PiuSettings::LineEntry& entry)
{
    QComboBox* devices = deviceBoxes[line];
    QComboBox* items = itemBoxes[line];
    const QSignalBlocker quietDevices(devices);
    const QSignalBlocker quietItems(items);
    const int device = entry.device;
    ListItems::ShowListed(devices, listedDeviceEntries[line],
                          device == 0 || HasDevice(device - 1) ? deviceList : DeviceEntries(device));
    devices->setCurrentIndex(device > 0 ? listedDeviceEntries[line].indexOf(DeviceText(device)) + 1 : 0);
    const QString named = device > 0 && entry.type != 0 ? EntryText(entry) : QString();
    QStringList wanted = device > 0 && device <= deviceSlots ? ItemList(device - 1) : QStringList();
    int at = named.isEmpty() ? -1 : wanted.indexOf(named);
    if (!named.isEmpty() && at < 0) {
        wanted = ItemEntries(device - 1, named);
        at = wanted.indexOf(named);
    }
    ListItems::ShowListed(items, listedItemEntries[line], wanted);
    items->setCurrentIndex(at + 1);
}
