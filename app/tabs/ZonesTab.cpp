/*
 * Runs the zones page on a fixed set of row widgets, built once and then rebound, shown or hidden
 * as zones come and go. A mask of used zones for each device slot says which rows are listed; the
 * shown slot's mask drives the rows, the delete box and the count. A row offers either loops or
 * address sensors, as the device's records decide. Deletions go to the configuration first and
 * then to the window through CarryEdit, while FollowEdit brings the page in line with an edit.
 * ShowType and FollowChoice settle the masks before they rebuild the rows.
 */
#include "app/tabs/ZonesTab.h"

#include "app/tabs/TabView.h"
#include "editors/ListItems.h"
#include "editors/areaLineWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/rulesLineWidget.h"
#include "model/AreaSettings.h"
#include "model/systemConfiguration.h"
#include "model/addrZoneSettings.h"
#include "ui_MainWindow.h"

#include <QGridLayout>

#include <algorithm>
#include <iterator>

namespace {

const char* const cancelledHeader = "Операция отменена";
constexpr quint16 sensorButtons = 64;
// A K35 zone row offers the loops of its twelve zones.
constexpr int k35LineLoops = 12;
constexpr int areaGridSpacing = 6;
constexpr int areaLastRowStretch = 2;
// Types whose zone rows show the column of connected loops.
const deviceConfiguration::Type connectColumnTypes[] = {deviceConfiguration::FirePanel, deviceConfiguration::FireConsole,
                                                        deviceConfiguration::CombinedConsole,
                                                        deviceConfiguration::K35Panel};

QString AreaCaption(int i)
{
    return ListItems::Item(ListItems::zonePrefix, i);
}

}

ZonesTab::ZonesTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent), usedAreaMasks(maskEntries, QBitArray(rowCount))
{
    BuildAreaLines();
}

ZonesTab::~ZonesTab()
{
    // The rows are also children of the frame in the scroll area. Qt takes a deleted child out of
    // its parent, so the frame does not delete them again as long as the tab goes first.
    qDeleteAll(zoneRows);
}

void ZonesTab::BuildAreaLines()
{
    auto* frame = new QFrame(ui.areaScrollArea);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(areaGridSpacing);
    ui.areaScrollArea->setWidgetResizable(true);
    ui.areaScrollArea->setWidget(frame);
    for (int i = 0; i < rowCount; ++i) {
        auto* row = new areaLineWidget(frame);
        row->setObjectName(QString("areaLine%1").arg(i + 1));
        row->hide();
        grid->addWidget(row, i, 0, Qt::AlignTop);
        zoneRows.append(row);
    }
    grid->setRowStretch(rowCount - 1, areaLastRowStretch);
    alignedRows = AlignedRows(QList<QWidget*>(zoneRows.cbegin(), zoneRows.cend()));
}

void ZonesTab::Reset()
{
    AreaDelAll();
}

// Also the highest zone number that AreaAdd hands out, since it seeks a free zone below this
// count.
int ZonesTab::LineLoopCount() const
{
    return view.ConnectedType() == deviceConfiguration::K35Panel ? k35LineLoops : deviceConfiguration::loopCount;
}

int ZonesTab::ShownSlot() const
{
    // The selected device is -1 only while a console shows no device, and then no zone page is bound.
    return qBound(0, view.SelectedDevice(), maskEntries - 1);
}

const QBitArray& ZonesTab::ShownAreaMask() const
{
    return usedAreaMasks[ShownSlot()];
}

QBitArray& ZonesTab::ShownMask()
{
    return usedAreaMasks[ShownSlot()];
}

void ZonesTab::MakeLoopRow(int i, deviceConfiguration& dev)
{
    zoneRows[i]->SetLoopLine(dev.GetZones(), dev.GetAreas(), AreaCaption(i), quint16(i), "Шлейф",
                             quint16(LineLoopCount()));
}

void ZonesTab::MakeSensorRow(int i, deviceConfiguration& dev)
{
    zoneRows[i]->SetSensorLine(dev.GetAddrZones(), AreaCaption(i), quint16(i), "Датчик", sensorButtons);
}

bool ZonesTab::Listed(const deviceConfiguration& dev, int i)
{
    return dev.GetAreas()->Exists(quint16(i)) || SensorRow(dev, i);
}

// A loop zone wins: one that exists among the areas gets a loop row even if address sensors name
// it too. A zone with sensors alone counts only while the address loop is on, so Listed drops it
// when the loop is off.
bool ZonesTab::SensorRow(const deviceConfiguration& dev, int i)
{
    return !dev.GetAreas()->Exists(quint16(i)) && dev.IsAddressLoopOn()
           && dev.GetAddrZones()->AreaHasMembers(quint16(i));
}

void ZonesTab::BuildAreaRow(int i, deviceConfiguration& dev)
{
    if (SensorRow(dev, i))
        MakeSensorRow(i, dev);
    else
        MakeLoopRow(i, dev);
}

void ZonesTab::MarkAreaInUse(int i)
{
    ShownMask().setBit(i);
    zoneRows[i]->show();
}

void ZonesTab::ListAreas()
{
    ListItems::Show(ui.areaDelCmBx, ListItems::zonePrefix, ShownMask());
    UpdateActiveAreaCount();
    // Other zones' rows carry other texts: their room follows them.
    alignedRows.Align();
}

// The configuration drops the zone before the row announces its members, so whoever reads the
// configuration at that point finds the zone gone. The delete box is left to the caller:
// DeleteArea removes one item, AreaDelAll lists the box once after all rows.
void ZonesTab::ReleaseArea(int i, deviceConfiguration& dev)
{
    areaLineWidget* row = zoneRows[i];
    view.Configuration().ForgetArea(&dev, quint16(i));
    row->hide();
    row->AnnounceMembers();
    ShownMask().clearBit(i);
}

void ZonesTab::DeleteArea(int i, deviceConfiguration& dev)
{
    ReleaseArea(i, dev);
    // A zone missing from the box gives -1, which removeItem ignores.
    ui.areaDelCmBx->removeItem(ui.areaDelCmBx->findText(AreaCaption(i)));
}

void ZonesTab::AreasDeleted()
{
    view.CarryEdit();
}

// Bit i of ended stands for the row at index i: 0x5 ends zones 1 and 3, and rowCount may not
// exceed the mask's 32 bits. Rows that stay listed are rebuilt when they change between loops and
// sensors, and otherwise shown anew only if zones changed. It calls DeleteArea and not AreaDel,
// which would start CarryEdit again.
void ZonesTab::FollowEdit(quint32 ended, bool zonesChanged)
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    for (int i = 0; i < rowCount; ++i) {
        if (!ShownMask().testBit(i))
            continue;
        if ((ended >> i) & 1u)
            DeleteArea(i, *dev);
        else if (SensorRow(*dev, i) != (zoneRows[i]->GetLineType() == areaLineWidget::SensorLine))
            BuildAreaRow(i, *dev);
        else if (zonesChanged)
            zoneRows[i]->Show();
    }
    // Zones the edit brought in are listed here, and the box and the count are refreshed even when
    // there are none.
    AreaFill(*dev);
}

void ZonesTab::SetBoardLoops(quint32 loops)
{
    for (areaLineWidget* row : qAsConst(zoneRows))
        row->SetBoardLoops(loops);
    alignedRows.Align();
}

// All rows end up hidden whatever the masks hold: ShowType has just cleared the masks, and
// AreaFill shows the zones the device holds.
void ZonesTab::FillAreaLines()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    for (int i = 0; i < rowCount; ++i) {
        BuildAreaRow(i, *dev);
        zoneRows[i]->hide();
    }
}

void ZonesTab::FillAreaLines(deviceConfiguration& dev)
{
    for (int i = 0; i < rowCount; ++i) {
        BuildAreaRow(i, dev);
        zoneRows[i]->setVisible(ShownMask().testBit(i));
    }
    ListAreas();
}

void ZonesTab::RefreshShownMask(deviceConfiguration& dev)
{
    // ShownSlot turns -1 into 0, so without this test the first slot's mask would be overwritten.
    if (view.SelectedDevice() == -1)
        return;
    QBitArray& used = ShownMask();
    for (int i = 0; i < rowCount; ++i)
        used.setBit(i, Listed(dev, i));
}

void ZonesTab::ClearUsedAreas()
{
    for (QBitArray& used : usedAreaMasks)
        used.fill(false);
}

// Only adds: a row already in the mask is neither rebuilt nor removed, even if the device no
// longer holds its zone.
void ZonesTab::AreaFill(deviceConfiguration& dev)
{
    for (int i = 0; i < rowCount; ++i) {
        if (ShownMask().testBit(i) || !Listed(dev, i))
            continue;
        MarkAreaInUse(i);
        BuildAreaRow(i, dev);
    }
    ListAreas();
}

// What is free comes from the mask and not from the configuration, so a zone just added without
// loops keeps its number. The bound is exclusive for indexes: with 12, zones 1 to 12 can be added,
// and once these are taken nothing is.
void ZonesTab::AddFirstFreeArea(int below, bool sensorLine)
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    const int i = ListItems::FirstClearBit(ShownMask(), below);
    if (i >= 0) {
        if (sensorLine) {
            MakeSensorRow(i, *dev);
        } else {
            MakeLoopRow(i, *dev);
            zoneRows[i]->SetConnectMode(view.ConnectedType() == deviceConfiguration::K35Panel);
        }
        MarkAreaInUse(i);
    }
    ListAreas();
}

void ZonesTab::AreaAdd()
{
    AddFirstFreeArea(LineLoopCount(), false);
}

void ZonesTab::AddrAreaAdd()
{
    // Address zones are not bound to the loop count: a K35 may use all of them.
    AddFirstFreeArea(rowCount, true);
}

void ZonesTab::AreaDel()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    // Item 0 is not a zone, so a count of one means there is none to delete.
    if (ui.areaDelCmBx->count() <= 1) {
        emit MessageRequest(cancelledHeader, "Зоны отсутствуют");
    } else if (ui.areaDelCmBx->currentIndex() == 0) {
        emit MessageRequest(cancelledHeader, "Не выбрана зона для удаления");
    } else {
        const int i = ListItems::Number(ListItems::zonePrefix, ui.areaDelCmBx->currentText()) - 1;
        if (i >= 0 && i < rowCount)
            DeleteArea(i, *dev);
    }
    AreasDeleted();
}

void ZonesTab::AreaDelAll()
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    // Runs over every row, listed or not, so zones the device holds without showing them go too.
    for (int i = 0; i < rowCount; ++i)
        ReleaseArea(i, *dev);
    ListItems::Show(ui.areaDelCmBx, ListItems::zonePrefix, ShownMask());
    AreasDeleted();
}

void ZonesTab::UpdateActiveAreaCount()
{
    const int count = ShownMask().count(true);
    ui.areaTotalLabel->setText(QString("Количество активных зон: %1").arg(count));
    emit AreaChanged();
}

void ZonesTab::AreaAckTimeChanged(int value)
{
    if (deviceConfiguration* dev = view.CurrentConfiguration())
        dev->GetAreas()->SetAckTime(quint16(value));
}

// A time outside the box's range shows at its nearest end and stays stored until the user sets one.
void ZonesTab::ShowAckTime(const deviceConfiguration& dev)
{
    // setValue clips to the box's range and would emit valueChanged, which could pass the clipped
    // value to AreaAckTimeChanged and overwrite the stored one.
    const QSignalBlocker quiet(ui.areaAckTimeSpinBx);
    ui.areaAckTimeSpinBx->setValue(dev.GetAreas()->GetAckTime());
}

void ZonesTab::ShowConnectMode(bool k35)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui.areaAckLabel, ui.areaAckTimeSecondLabel,
                                                           ui.areaAckTimeSpinBx})
        control->setVisible(k35);
    for (areaLineWidget* zone : qAsConst(zoneRows))
        zone->SetConnectMode(k35);
}

void ZonesTab::SetConnectVisible(bool visible)
{
    for (areaLineWidget* zone : qAsConst(zoneRows))
        zone->SetConnectVisible(visible);
}

void ZonesTab::ShowType(deviceConfiguration* dev, int, quint16)
{
    const deviceConfiguration::Type type = view.ConnectedType();
    const bool k35 = type == deviceConfiguration::K35Panel;
    ShowConnectMode(k35);
    // A configuration bound anew lists the zones it holds, not those the rows listed before it.
    ClearUsedAreas();
    if (dev) {
        if (k35)
            ShowAckTime(*dev);
        FillAreaLines();
    }
    // A combined console shows the column, for example, while a combined panel hides it.
    SetConnectVisible(std::find(std::begin(connectColumnTypes), std::end(connectColumnTypes), type)
                      != std::end(connectColumnTypes));
}

void ZonesTab::Bind(deviceConfiguration&, int, quint16)
{
    ui.zoneGridLayout->setAlignment(Qt::AlignTop);
}

void ZonesTab::FollowChoice(deviceConfiguration* dev, const QString&, bool)
{
    if (!dev)
        return;
    // The mask comes first, because FillAreaLines shows or hides each row by it.
    RefreshShownMask(*dev);
    FillAreaLines(*dev);
}
