#include "app/tabs/LoopsTab.h"

#include "app/TextRoom.h"
#include "app/statusLineWidget.h"
#include "app/tabs/TabView.h"
#include "editors/addrZoneWidget.h"
#include "editors/zoneLineWidget.h"
#include "model/BoardLoops.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "ui_MainWindow.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

constexpr int rowCount = deviceConfiguration::loopCount;
const char* const emptyBufferText = "Пустой буфер";
// The K35's loops beyond its board are its tamper and button, which no row shows.
constexpr int k35BoardLoops = 12;
// Loops 1 and 2 carry the address loop when it is on.
constexpr int addrLoopLoops = 2;
// Firmware from 2.02 on knows the address loop.
constexpr int addrLoopVersion = 201;

// The loop row's own family code: fire rows, security rows, combined rows.
int RowFamily(int type)
{
    switch (type) {
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::SecurityConsole:
    case deviceConfiguration::K35Panel:
        return 1;
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::CombinedConsole:
        return 2;
    default:
        return 0;
    }
}

// The loops a row may show: the K35's board loops, every loop of the others.
int LoopsOnBoards(int type)
{
    return type == deviceConfiguration::K35Panel ? k35BoardLoops : rowCount;
}

// A box without a current item stands for the variant as read: the two-loop board a security
// device's list leaves out, or an index that no list has.
int HeldOr(const QComboBox* box, int held)
{
    return box->currentIndex() >= 0 ? box->currentIndex() : held;
}

QString LoopCaption(int k)
{
    return QString("Шлейф %1").arg(k + 1);
}

}

LoopsTab::LoopsTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent), addrZonePage(nullptr), fittedLooks(rowCount), shownLooks(rowCount)
{
    BuildZoneLines();
}

void LoopsTab::BuildZoneLines()
{
    auto* box = new QVBoxLayout;
    for (int i = 0; i < rowCount; ++i) {
        // Built where it will stay: moving a row in later walks all it holds once more.
        auto* row = new zoneLineWidget(ui.zoneScrollAreaContents);
        loopRows.append(row);
        row->setObjectName(QString("zoneLine%1").arg(i + 1));
        row->SetCaption(LoopCaption(i), i);
        row->hide();
        box->addWidget(row);
    }
    // After the rows, where it was always moved to, so that its place in the tab order stays.
    addrZonePage = new addrZoneWidget(ui.zoneScrollAreaContents);
    box->insertWidget(0, addrZonePage);
    ui.zoneGridLayout->addLayout(box, 0, 0);
}

void LoopsTab::BindLoop(int row, int loop, deviceConfiguration& dev, int family)
{
    ZoneSettings& settings = dev.GetZone(quint16(loop));
    loopRows[row]->SetCaption(LoopCaption(loop), loop);
    loopRows[row]->SetSettings(settings, family);
    // The family decides the row's items and the mode its parameters, so their room is known only now.
    const QString look = QStringLiteral("%1 %2 %3").arg(loop).arg(family).arg(settings.GetMode());
    shownLooks[row] = look;
    if (fittedLooks[row].contains(look))
        return;
    fittedLooks[row].insert(look);
    TextRoom::Fit(loopRows[row]);
}

void LoopsTab::SwitchAddrLoopOff(deviceConfiguration& dev, bool chosen)
{
    const QSignalBlocker blocker(ui.addrLineChBx);
    ui.addrLineChBx->setChecked(false);
    if (chosen)
        dev.SetAddressLoop(false);
    addrZonePage->hide();
    ui.addrLineChBx->hide();
}

// Resets, in the shown device, the loops its boards and address loop no longer leave it.
void LoopsTab::ResetLoopsOutOfOffer(deviceConfiguration& dev)
{
    const deviceConfiguration::Type type = view.ConnectedType();
    const quint32 offered = BoardLoops::Offered(dev, type);
    for (int k = 0; k < LoopsOnBoards(type); ++k) {
        if (!((offered >> k) & 1u))
            dev.InitZone(quint16(k), type);
    }
}

// Only a variant the user chose resets the loops it lacks; showing a device's variant lays the rows
// out and leaves every loop as stored. Every path binds the rows to the shown device, whose variant
// may be one no list has, after the model took the choice: a row shows what the loop holds.
void LoopsTab::LayOutLoops(bool chosen)
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    const deviceConfiguration::Type type = view.ConnectedType();
    const bool k35 = type == deviceConfiguration::K35Panel;
    if (k35 || type == deviceConfiguration::CombinedPanel || type == deviceConfiguration::CombinedConsole)
        SwitchAddrLoopOff(*dev, chosen);
    if (chosen) {
        dev->SetMainBoardRealiz(HeldOr(ui.mainBoardRealizCmBx, dev->GetMainBoardRealiz()));
        if (!k35)
            dev->SetExpBoardRealiz(HeldOr(ui.expBoardRealizCmBx, dev->GetExpBoardRealiz()));
        ResetLoopsOutOfOffer(*dev);
    }
    ShowLoopRows(*dev);
    if (chosen)
        view.CarryEdit();
}

void LoopsTab::ShowLoopRows(deviceConfiguration& dev)
{
    const deviceConfiguration::Type type = view.ConnectedType();
    const int family = RowFamily(type);
    const quint32 given = BoardLoops::Given(dev, type);
    const quint32 shown = BoardLoops::Offered(dev, type);
    // The expansion's loops follow the main board's on screen without a gap, keeping their numbers.
    int row = 0;
    for (int k = 0; k < LoopsOnBoards(type); ++k) {
        if ((given >> k) & 1u) {
            // Loops 1 and 2 stay bound behind the address loop.
            BindLoop(row, k, dev, family);
            loopRows[row++]->setVisible((shown >> k) & 1u);
        }
    }
    for (int p = row; p < rowCount; ++p)
        loopRows[p]->hide();
    AlignLoopRows();
}

void LoopsTab::AlignLoopRows()
{
    if (shownLooks == alignedLooks)
        return;
    alignedLooks = shownLooks;
    TextRoom::AlignColumns(QList<QWidget*>(loopRows.cbegin(), loopRows.cend()));
}

void LoopsTab::ZoneCopy(int index, ZoneSettings& settings)
{
    if (index == -1)
        return;
    ui.zoneCopyLabel->setText(QString("Данные в буфере -> Шлейф %1").arg(index + 1));
    zoneBufferIndex = index;
    zoneBuffer = settings;
    emit ZoneBufferChanged(true);
}

void LoopsTab::ZoneClearBuffer()
{
    if (zoneBufferIndex == -1)
        return;
    zoneBufferIndex = -1;
    ui.zoneCopyLabel->setText(emptyBufferText);
    // Told directly as well: the window's wiring to the rows is cut while a configuration is bound.
    for (zoneLineWidget* row : qAsConst(loopRows))
        row->PasteState(false);
    emit ZoneBufferChanged(false);
}

void LoopsTab::ZonePaste(int index)
{
    if (zoneBufferIndex != -1)
        emit ZonePasteSend(index, zoneBuffer);
}

// Switched on, the address loop takes loops 1 and 2, which are reset; switched off, it takes its
// map along. Either way the configuration carries what went to every record, and the rows show
// the loops as the switch left them.
void LoopsTab::AddrZoneStateChanged(int state)
{
    const bool on = state != 0;
    addrZonePage->setVisible(on);
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    dev->SetAddressLoop(on);
    for (int k = 0; on && k < addrLoopLoops; ++k)
        dev->InitZone(quint16(k), view.ConnectedType());
    ui.addAddrAreaBtn->setVisible(on);
    if (!on)
        addrZonePage->Reset();
    ShowLoopRows(*dev);
    view.CarryEdit();
}

bool LoopsTab::AddrLoopOffered() const
{
    const deviceConfiguration::Type type = view.ConnectedType();
    if (!deviceConfiguration::HasAddressLoop(type))
        return false;
    if (view.Mode() == TabView::ModeOffline)
        return true;
    const int address = deviceConfiguration::IsConsole(type) ? 0 : view.SelectedDevice();
    return address >= 0 && ui.statusLine->GetFirmwareVersion(ushort(address)) > addrLoopVersion;
}

void LoopsTab::LoadZoneLines(deviceConfiguration& dev)
{
    if (!AddrLoopOffered()) {
        addrZonePage->hide();
        ui.addAddrAreaBtn->hide();
        ui.addrLineChBx->hide();
        return;
    }
    const bool on = dev.IsAddressLoopOn();
    addrZonePage->setVisible(on);
    ui.addAddrAreaBtn->setVisible(on);
    {
        const QSignalBlocker blocker(ui.addrLineChBx);
        ui.addrLineChBx->setChecked(on);
    }
    ui.addrLineChBx->show();
    const deviceConfiguration::Type type = view.ConnectedType();
    const bool marks = type == deviceConfiguration::SecurityPanel || type == deviceConfiguration::SecurityConsole;
    addrZonePage->SetSettings(dev.GetAddrZones(), marks ? 1 : 0);
}

// A loop copied before belongs to another configuration or device than the one bound next. The
// sensor setup of the address loop needs a connected K70 panel to answer it.
void LoopsTab::Enter(int mode)
{
    ZoneClearBuffer();
    const deviceConfiguration::Type type = view.ConnectedType();
    if (mode == TabView::ModeOffline)
        addrZonePage->SetControlsVisible(false);
    else if (mode == TabView::ModeConnected)
        addrZonePage->SetControlsVisible(type == deviceConfiguration::FirePanel
                                         || type == deviceConfiguration::SecurityPanel);
}

void LoopsTab::FollowChoice(deviceConfiguration* dev, const QString&, bool)
{
    if (dev)
        LoadZoneLines(*dev);
}
