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

void CutToNoChoice(QComboBox* box)
{
    box->clear();
    box->addItem(ListItems::notChosen);
    box->setCurrentIndex(0);
}

}

PiuLinesPage::PiuLinesPage(QWidget* parent, int lineCount, QList<ItemKind> itemKinds, QList<int> columnsAfterSeparators)
    : QWidget(parent)
    , kinds(itemKinds)
    , separatorColumns(columnsAfterSeparators)
    , listedDevices(deviceSlots)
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
    // Binding writes nothing: the lists take the new devices, then the refill shows each entry.
    RebuildDeviceLists();
    if (piuNumber != -1)
        LineDataFill();
}

void PiuLinesPage::SetDeviceNumber(int index)
{
    deviceNumber = index;
    DeviceDataFill();
}

void PiuLinesPage::SetPiuNumber(int slot)
{
    piuNumber = slot < 0 ? -1 : AdjustedSlot(slot);
    LineDataFill();
}

void PiuLinesPage::DirDataFill(ushort index)
{
    RefreshItem(Directions, index);
}

void PiuLinesPage::DeviceDataFill()
{
    if (!ready)
        return;
    for (int k = 0; k < deviceSlots; ++k) {
        const QString text = DeviceText(k + 1);
        const bool has = HasDevice(k);
        if (listedDevices.testBit(k) && !has) {
            for (int i = 0; i < deviceBoxes.size(); ++i) {
                QComboBox* box = deviceBoxes[i];
                if (box->findText(text) < 0)
                    continue;
                // The line's own handlers reset its entry.
                if (box->currentText() == text) {
                    itemBoxes[i]->setCurrentIndex(0);
                    box->setCurrentIndex(0);
                }
                const QSignalBlocker quiet(box);
                box->removeItem(box->findText(text));
            }
            listedDevices.clearBit(k);
            ClearDeviceLines(k + 1);
        } else if (!listedDevices.testBit(k) && has) {
            for (QComboBox* box : deviceBoxes) {
                if (box->findText(text) >= 0)
                    continue;
                int position = box->count();
                for (int j = 1; j < box->count(); ++j) {
                    if (ListItems::Number(ListItems::devicePrefix, box->itemText(j)) > k + 1) {
                        position = j;
                        break;
                    }
                }
                const QSignalBlocker quiet(box);
                box->insertItem(position, text);
            }
        }
    }
    for (int k = 0; k < deviceSlots; ++k)
        listedDevices.setBit(k, HasDevice(k));
}

// The configuration has carried what the edit took away; the lines only show what it now holds.
void PiuLinesPage::RefreshItem(ItemKind kind, int k)
{
    if (!ready || deviceNumber < 0 || deviceNumber >= deviceSlots || !kinds.contains(kind) || k < 0
        || k >= InfoOf(kind).count)
        return;
    // Without a panel the lists are still kept, and no entry is shown.
    const PiuSettings* panel = piuNumber == -1 ? nullptr : Panel();
    const QString current = DeviceText(deviceNumber + 1);
    for (int i = 0; i < deviceBoxes.size(); ++i) {
        if (deviceBoxes[i]->currentText() != current)
            continue;
        const QSignalBlocker quiet(itemBoxes[i]);
        LineCheck(kind, k, i, deviceNumber);
        if (panel)
            SelectEntry(*panel, i);
    }
}

void PiuLinesPage::ShowDeviceLines()
{
    if (!ready || piuNumber == -1 || deviceNumber < 0 || deviceNumber >= deviceSlots)
        return;
    const PiuSettings& panel = *Panel();
    const QString current = DeviceText(deviceNumber + 1);
    for (int i = 0; i < deviceBoxes.size(); ++i) {
        if (deviceBoxes[i]->currentText() == current || Entry(panel, i).device == deviceNumber + 1)
            ShowLine(panel, i);
    }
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
    QComboBox* items = itemBoxes[index];
    const QSignalBlocker quiet(items);
    const QString text = deviceBoxes[index]->currentText();
    const int device = ListItems::Number(ListItems::devicePrefix, text);
    CutToNoChoice(items);
    if (device > 0 && deviceNumber != -1)
        ListItems(index, device - 1);
    items->setCurrentIndex(0);
    SetEntry(*Panel(), index, {0, 0, quint8(device)});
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
        return device->GetZones()->at(k).GetType() != 0 && BoardLoops::Gives(*device, device->GetType(), k);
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

void PiuLinesPage::ListItems(int line, int slot)
{
    for (ItemKind kind : kinds) {
        for (int k = 0; k < InfoOf(kind).count; ++k) {
            if (Present(kind, slot, k))
                itemBoxes[line]->addItem(ItemText(kind, k));
        }
    }
}

void PiuLinesPage::LineCheck(ItemKind kind, int k, int line, int slot)
{
    QComboBox* box = itemBoxes[line];
    if (!HasDevice(slot)) {
        if (box->count() > 1)
            CutToNoChoice(box);
        return;
    }
    const int found = box->findText(ItemText(kind, k));
    const bool present = Present(kind, slot, k);
    if (present && found < 0) {
        ItemListFill(kind, k, line);
    } else if (!present && found >= 0) {
        if (box->currentIndex() == found)
            box->setCurrentIndex(0);
        box->removeItem(found);
    }
}

void PiuLinesPage::ItemListFill(ItemKind kind, int k, int line)
{
    QComboBox* box = itemBoxes[line];
    int position = box->count();
    if (kind == Loops && k == 0) {
        position = qMin(1, box->count());
    } else {
        // Sensors are never a later group for the other kinds.
        for (int j = 0; j < box->count(); ++j) {
            ItemKind other;
            int number;
            if (!Classify(box->itemText(j), other, number))
                continue;
            const bool laterGroup = kind != Sensors && other != Sensors && other > kind;
            if (laterGroup || (other == kind && number - 1 > k)) {
                position = j;
                break;
            }
        }
    }
    const QSignalBlocker quiet(box);
    box->insertItem(position, ItemText(kind, k));
}

void PiuLinesPage::LineDataFill()
{
    if (piuNumber == -1 || !ready)
        return;
    DeviceDataFill();
    const PiuSettings& panel = *Panel();
    for (int i = 0; i < deviceBoxes.size(); ++i)
        ShowLine(panel, i);
}

void PiuLinesPage::ShowLine(const PiuSettings& panel, int line)
{
    QComboBox* devices = deviceBoxes[line];
    const QSignalBlocker quietDevices(devices);
    const QSignalBlocker quietItems(itemBoxes[line]);
    const PiuSettings::LineEntry entry = Entry(panel, line);
    for (ItemKind kind : kinds) {
        for (int k = 0; k < InfoOf(kind).count; ++k)
            LineCheck(kind, k, line, entry.device - 1);
    }
    devices->setCurrentIndex(entry.device > 0 ? ShownEntry(devices, DeviceText(entry.device)) : 0);
    SelectEntry(panel, line);
}

void PiuLinesPage::SelectEntry(const PiuSettings& panel, int line)
{
    const PiuSettings::LineEntry entry = Entry(panel, line);
    QComboBox* items = itemBoxes[line];
    items->setCurrentIndex(entry.device > 0 && entry.type != 0 ? ShownEntry(items, EntryText(entry)) : 0);
}

// Showing a line stores nothing: a device or an item that its list does not offer, as a device
// may hold, is shown as the line names it and kept until the user chooses another.
int PiuLinesPage::ShownEntry(QComboBox* box, const QString& text)
{
    const int listed = box->findText(text);
    if (listed > 0)
        return listed;
    box->addItem(text);
    return box->count() - 1;
}

void PiuLinesPage::RebuildDeviceLists()
{
    for (QComboBox* box : deviceBoxes) {
        const QSignalBlocker quiet(box);
        const QString shown = box->currentText();
        CutToNoChoice(box);
        for (int k = 0; k < deviceSlots; ++k) {
            if (HasDevice(k))
                box->addItem(DeviceText(k + 1));
        }
        box->setCurrentIndex(qMax(0, box->findText(shown)));
    }
    for (int k = 0; k < deviceSlots; ++k)
        listedDevices.setBit(k, HasDevice(k));
}

void PiuLinesPage::ClearDeviceLines(int device)
{
    for (int slot : PanelSlots()) {
        PiuSettings* panel = configuration->GetPiu(quint16(slot));
        for (int i = 0; i < deviceBoxes.size(); ++i) {
            if (Entry(*panel, i).device == device)
                SetEntry(*panel, i, {});
        }
    }
}
