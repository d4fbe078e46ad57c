#pragma once

#include "app/AlignedRows.h"
#include "app/tabs/TabController.h"
#include "model/deviceConfiguration.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QVector>

class areaLineWidget;

// The zones tab: its 24 rows, the zones each device slot uses and the ways zones go away. Other
// pages learn of a changed set of zones through AreaChanged and the pages' own refills.
class ZonesTab : public TabController
{
    Q_OBJECT

public:
    static constexpr int rowCount = deviceConfiguration::zoneCount;
    // One set per value of the selected device: a subordinate slot or a panel's bus address.
    static constexpr int maskEntries = 255;

    ZonesTab(TabView& view, Ui::MainWindow& ui, QObject* parent);
    // The rows go with the tab, before the configuration they point into.
    ~ZonesTab() override;

    void Reset() override;
    void ShowType(deviceConfiguration* dev, int mode, quint16 version) override;
    void Bind(deviceConfiguration&, int, quint16) override;
    void Fill(deviceConfiguration& dev) override { AreaFill(dev); }
    void FollowChoice(deviceConfiguration* dev, const QString&, bool) override;

    const QList<areaLineWidget*>& Rows() const { return zoneRows; }
    const QVector<QBitArray>& UsedAreaMasks() const { return usedAreaMasks; }
    const QBitArray& ShownAreaMask() const;

    void AreaAdd();
    void AddrAreaAdd();
    void AreaFill(deviceConfiguration& dev);
    void AreaDel();
    void AreaDelAll();
    void AreaAckTimeChanged(int value);

    // Every row rebuilt from the shown device and hidden.
    void FillAreaLines();
    // Every row rebuilt from dev, shown as the shown slot's set says.
    void FillAreaLines(deviceConfiguration& dev);
    // The shown slot's set taken from dev, on a device choice.
    void RefreshShownMask(deviceConfiguration& dev);
    void ClearUsedAreas();
    // A K35 acknowledges its zones and connects them; the others do neither.
    void ShowConnectMode(bool k35);
    void SetConnectVisible(bool visible);
    // A K35's acknowledgement time, brought into its range when it is out of it.
    void ShowAckTime(const deviceConfiguration& dev);
    void AreasDeleted();
    // After an edit: zones it ended (bit i for zone i) leave the list as a deleted zone does, a zone
    // left with sensors only shows them, a zone the edit made (sensors the address loop now counts)
    // joins the list, and, when the edit changed the device's loops, zones or sensors, every listed
    // row shows what its zone holds.
    void FollowEdit(quint32 ended, bool zonesChanged);
    // The loops the shown device's boards give it (bit k = loop k): the zone rows offer no other, and
    // line up again for the captions that shows.
    void SetBoardLoops(quint32 loops);

signals:
    void AreaChanged();
    void MessageRequest(const QString& header, const QString& text);

private:
    void BuildAreaLines();
    // A zone is listed while it has loops, or address sensors with the address loop on; a zone with
    // both shows its loops.
    static bool Listed(const deviceConfiguration& dev, int i);
    static bool SensorRow(const deviceConfiguration& dev, int i);
    int ShownSlot() const;
    QBitArray& ShownMask();
    void BuildAreaRow(int i, deviceConfiguration& dev);
    void MakeLoopRow(int i, deviceConfiguration& dev);
    void MakeSensorRow(int i, deviceConfiguration& dev);
    void MarkAreaInUse(int i);
    // The zone list shows the shown slot's set, and the counter counts it.
    void ListAreas();
    void AddFirstFreeArea(int below, bool sensorLine);
    void ReleaseArea(int i, deviceConfiguration& dev);
    void DeleteArea(int i, deviceConfiguration& dev);
    void UpdateActiveAreaCount();
    int LineLoopCount() const;

    QList<areaLineWidget*> zoneRows;
    AlignedRows alignedRows;
    QVector<QBitArray> usedAreaMasks;
};
