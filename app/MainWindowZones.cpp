/*
 * Keeps the zone page: a row per zone, the combo box that offers zones for deletion, and a bit
 * mask of the zones in use. Zones come in from the configuration through AreaFill or singly
 * through AddFirstFreeArea, and leave through ReleaseArea. MarkAreaInUse sets mask bit, row and
 * combo item together, and a deletion has to undo all three. A row shows either loops or addressed
 * sensors, and that kind decides which part of the model a deletion clears.
 */
#include "editors/ListItems.h"
#include "app/MainWindow.h"

#include "app/TextRoom.h"

#include "editors/areaLineWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/rulesLineWidget.h"
#include "model/AreaSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_MainWindow.h"

namespace {

// Item 0 of the zone combo, a placeholder: zone items start at index 1.
const char* const noAreaItem = "Зона не выбрана";
const char* const cancelledHeader = "Операция отменена";
// "Зона " before the number in a zone combo item.
constexpr int areaPrefixLength = 5;
constexpr quint16 sensorButtons = 64;
// A K35 zone row offers the loops of its twelve zones.
constexpr int k35LineLoops = 12;

// Zone indexes start at 0 and captions at 1, so index 11 reads "Зона 12". The text is also the key
// by which combo items are found and removed.
QString AreaCaption(int i)
{
    return QString("Зона %1").arg(i + 1);
}

int LineLoopCount(int type)
{
    return type == deviceConfiguration::K35Panel ? k35LineLoops : deviceConfiguration::loopCount;
}

}

QBitArray& MainWindow::ShownAreaMask()
{
    // selectedDevice is -1 only while a console shows no device, and then no zone page is bound.
    return usedAreaMasks[qBound(0, selectedDevice, maskEntries - 1)];
}

void MainWindow::MakeLoopRow(int i, deviceConfiguration& dev)
{
    zoneRows[i]->SetLoopLine(dev.GetZones(), dev.GetAreas(), AreaCaption(i), quint16(i), "Шлейф",
                             quint16(LineLoopCount(connectedType)));
}

void MainWindow::MakeSensorRow(int i, deviceConfiguration& dev)
{
    zoneRows[i]->SetSensorLine(dev.GetAddrZones(), AreaCaption(i), quint16(i), "Датчик", sensorButtons);
}

void MainWindow::BuildAreaRow(int i, deviceConfiguration& dev)
{
    const addrZoneSettings* map = dev.GetAddrZones();
    // An enabled address map with members for the zone wins; otherwise the row shows loops, even
    // for a zone with nothing in it.
    if (map->IsEnabled() && map->AreaHasMembers(quint16(i)))
        MakeSensorRow(i, dev);
    else
        MakeLoopRow(i, dev);
}

void MainWindow::MarkAreaInUse(int i)
{
    ShownAreaMask().setBit(i);
    zoneRows[i]->show();
    // The shift by one leaves the placeholder first. With gaps the position is not the zone
    // number: "Зона 7" added to a list holding only the placeholder asks for index 7 and is
    // appended at 1. That is why AreaDel reads the number from the text.
    ui->areaDelCmBx->insertItem(i + 1, AreaCaption(i));
}

// Leaves the combo item in place: DeleteArea removes the one item, AreaDelAll clears the whole
// list.
void MainWindow::ReleaseArea(int i, deviceConfiguration& dev)
{
    areaLineWidget* row = zoneRows[i];
    // The row's kind, not the model, tells where the zone is stored, so release a zone before its
    // row is rebuilt as the other kind.
    if (row->GetLineType() == areaLineWidget::LoopLine)
        dev.DeleteArea(quint16(i));
    else
        dev.GetAddrZones()->ClearArea(quint16(i));
    row->hide();
    row->AnnounceMembers();
    ShownAreaMask().clearBit(i);
}

void MainWindow::DeleteArea(int i, deviceConfiguration& dev)
{
    ReleaseArea(i, dev);
    ui->areaDelCmBx->removeItem(ui->areaDelCmBx->findText(AreaCaption(i)));
}

void MainWindow::DeleteSensorZones(deviceConfiguration& dev)
{
    for (int i = 0; i < rowCount; ++i) {
        // The bit is tested because rows are built for unused zones too. The count and the
        // dependent pages are left to AreasDeleted.
        if (ShownAreaMask().testBit(i) && zoneRows[i]->GetLineType() == areaLineWidget::SensorLine)
            DeleteArea(i, dev);
    }
}

// Whatever took zones away, the count, the keys that held them and the pages that offer them follow.
void MainWindow::AreasDeleted()
{
    UpdateActiveAreaCount();
    ui->piuLine->AreaDataFill();
    ui->rulesLine->AreaDataFill();
}

void MainWindow::FillAreaLines()
{
    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev)
        return;
    for (int i = 0; i < rowCount; ++i) {
        BuildAreaRow(i, *dev);
        zoneRows[i]->hide();
    }
}

void MainWindow::FillAreaLines(deviceConfiguration& dev)
{
    const int loops = LineLoopCount(connectedType);
    for (int i = 0; i < rowCount; ++i) {
        BuildAreaRow(i, dev);
        const QString caption = AreaCaption(i);
        // A marked zone stays listed only below the loop count of the connected type, for a K35
        // indexes 0 to 11.
        if (ShownAreaMask().testBit(i) && i < loops) {
            if (ui->areaDelCmBx->findText(caption) < 0) {
                ui->areaDelCmBx->insertItem(i + 1, caption);
                zoneRows[i]->show();
            }
            continue;
        }
        // Searching again after each removal clears repeated items too; the loop ends when
        // findText gives -1.
        for (int item = ui->areaDelCmBx->findText(caption); item >= 0; item = ui->areaDelCmBx->findText(caption)) {
            ui->areaDelCmBx->removeItem(item);
            zoneRows[i]->hide();
        }
    }
    UpdateActiveAreaCount();
}

void MainWindow::AreaFill(deviceConfiguration& devPtr)
{
    const addrZoneSettings* map = devPtr.GetAddrZones();
    for (int i = 0; i < rowCount; ++i) {
        // Zones already marked are skipped, so a second call adds no double combo items.
        if (ShownAreaMask().testBit(i))
            continue;
        if (devPtr.GetAreas()->Exists(quint16(i))) {
            MarkAreaInUse(i);
            MakeLoopRow(i, devPtr);
        } else if (map->IsEnabled() && map->AreaHasMembers(quint16(i))) {
            MarkAreaInUse(i);
            MakeSensorRow(i, devPtr);
        }
    }
    UpdateActiveAreaCount();
    TextRoom::Align(QList<QWidget*>(zoneRows.cbegin(), zoneRows.cend()));
}

void MainWindow::AddFirstFreeArea(int below, bool sensorLine)
{
    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev)
        return;
    const int i = ListItems::FirstClearBit(ShownAreaMask(), below);
    // A negative index means no free zone below the limit: nothing is built, and only the count
    // and the alignment are refreshed.
    if (i >= 0) {
        if (sensorLine) {
            MakeSensorRow(i, *dev);
        } else {
            MakeLoopRow(i, *dev);
            zoneRows[i]->SetConnectMode(connectedType == deviceConfiguration::K35Panel);
        }
        MarkAreaInUse(i);
    }
    UpdateActiveAreaCount();
    TextRoom::Align(QList<QWidget*>(zoneRows.cbegin(), zoneRows.cend()));
}

void MainWindow::AreaAdd()
{
    AddFirstFreeArea(LineLoopCount(connectedType), false);
}

void MainWindow::AddrAreaAdd()
{
    // Address zones are not bound to the loop count: a K35 may use all of them.
    AddFirstFreeArea(rowCount, true);
}

void MainWindow::AreaDel()
{
    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev)
        return;
    if (ui->areaDelCmBx->count() <= 1) {
        ShowMessage(MessageBox::Information, cancelledHeader, "Зоны отсутствуют");
    } else if (ui->areaDelCmBx->currentIndex() == 0) {
        ShowMessage(MessageBox::Information, cancelledHeader, "Не выбрана зона для удаления");
    } else {
        // "Зона 12" without its five-character prefix gives 12, so index 11. Text that is no
        // number gives 0, so -1, and the range check drops it.
        const int i = ui->areaDelCmBx->currentText().mid(areaPrefixLength).toInt() - 1;
        if (i >= 0 && i < rowCount)
            DeleteArea(i, *dev);
    }
    AreasDeleted();
}

void MainWindow::AreaDelAll()
{
    deviceConfiguration* dev = CurrentConfiguration();
    if (!dev)
        return;
    for (int i = 0; i < rowCount; ++i)
        ReleaseArea(i, *dev);
    ui->areaDelCmBx->clear();
    ui->areaDelCmBx->addItem(noAreaItem);
    AreasDeleted();
}

void MainWindow::UpdateActiveAreaCount()
{
    const int count = ShownAreaMask().count(true);
    ui->areaTotalLabel->setText(QString("Количество активных зон: %1").arg(count));
    emit AreaChanged();
}

void MainWindow::AreaAckTimeChanged(int value)
{
    if (deviceConfiguration* dev = CurrentConfiguration())
        dev->GetAreas()->SetAckTime(quint16(value));
}

void MainWindow::UpdateAreaControls(bool visible)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ui->areaAckLabel, ui->areaAckTimeSecondLabel,
                                                           ui->areaAckTimeSpinBx})
        control->setVisible(visible);
}
