#pragma once

#include "app/tabs/TabController.h"

#include <QBitArray>
#include <QString>
#include <QVector>

// The directions tab: the list of each device's directions in use and the chosen direction's page.
class DirectionsTab : public TabController
{
    Q_OBJECT

public:
    DirectionsTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void Reset() override { DirDelAll(); }
    void Fill(deviceConfiguration& dev) override { DirFill(dev); }
    void ChooseFirst() override;
    void FollowChoice(deviceConfiguration* dev, const QString&, bool) override;
    void CurrentDirChanged(int index);
    void DirFill(deviceConfiguration& device);
    void DirAdd();
    void DirDel();
    void DirDelAll();
    // Lists the directions of a device just chosen in the device pickers and shows the chosen one.
    void RebuildDirList(deviceConfiguration& dev);
    // A new working configuration comes: no device's directions are listed as in use.
    void ForgetUsedDirs();
    // One mask of directions in use per console slot.
    const QVector<QBitArray>& UsedDirMasks() const { return usedDirMasks; }

signals:
    void MessageRequest(QString header, QString text);

private:
    QBitArray& ShownDirMask();
    // The panel and rule pages show the directions now held.
    void AnnounceDirs();
    void UpdateDirCounter();
    void ShowDir(deviceConfiguration& dev, int index);

    QVector<QBitArray> usedDirMasks;
};
