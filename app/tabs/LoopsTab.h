#pragma once

#include "app/tabs/TabController.h"
#include "model/ZoneSettings.h"
#include "model/deviceConfiguration.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

class addrZoneWidget;
class zoneLineWidget;

// The loops tab: the loop rows of the shown device's board variants, the loop copy buffer and the
// address loop, which takes the place of loops 1 and 2.
class LoopsTab : public TabController
{
    Q_OBJECT

public:
    // Builds the rows and the address loop page into the tab; the window's widgets own them.
    LoopsTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void Enter(int mode) override;
    void LayOut(deviceConfiguration&) override { LayOutLoops(false); }
    void Fill(deviceConfiguration& dev) override { LoadZoneLines(dev); }
    void FollowChoice(deviceConfiguration* dev, const QString&, bool) override;

    const QList<zoneLineWidget*>& Rows() const { return loopRows; }
    addrZoneWidget* AddressLoopPage() const { return addrZonePage; }
    // The loop whose settings lie in the copy buffer, -1 while it is empty.
    int BufferedLoop() const { return zoneBufferIndex; }

    // The user chose a board variant.
    void ZoneConfChanged() { LayOutLoops(true); }
    void LoadZoneLines(deviceConfiguration& dev);
    void ZoneCopy(int index, ZoneSettings& settings);
    void ZoneClearBuffer();
    void ZonePaste(int index);
    void AddrZoneStateChanged(int state);

signals:
    void ZoneBufferChanged(bool state);
    void ZonePasteSend(int index, ZoneSettings& settings);

private:
    void BuildZoneLines();
    void BindLoop(int row, int loop, deviceConfiguration& dev, int family);
    void AlignLoopRows();
    void LayOutLoops(bool chosen);
    void ResetLoopsOutOfOffer(deviceConfiguration& dev);
    // Binds a row to each loop the device's boards give it, shown while the device offers the loop.
    void ShowLoopRows(deviceConfiguration& dev);
    void SwitchAddrLoopOff(deviceConfiguration& dev, bool chosen);
    bool AddrLoopOffered() const;

    int zoneBufferIndex = -1;
    ZoneSettings zoneBuffer{deviceConfiguration::FirePanel, 0};
    addrZoneWidget* addrZonePage;
    QList<zoneLineWidget*> loopRows;
    // What decides each row's texts (its loop, family and mode): the looks a row was fitted for,
    // the one it shows, and the ones the rows showed when they were last lined up. Room once made
    // for a look stays, so only a look not seen before is measured.
    QVector<QSet<QString>> fittedLooks;
    QVector<QString> shownLooks;
    QVector<QString> alignedLooks;
};
