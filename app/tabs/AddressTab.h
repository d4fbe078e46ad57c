#pragma once

#include "app/tabs/TabController.h"

#include <QBitArray>
#include <QList>
#include <QString>

class QComboBox;

// The devices and indication panels a console lists: the pickers on every tab follow the lists,
// and a device chosen on any of them is the one the tabs show.
class AddressTab : public TabController
{
    Q_OBJECT

public:
    AddressTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void Enter(int mode) override;
    void List() override;
    void ChooseFirst() override;

    void ChooseDevice(const QString& value);
    void DeviceMaskChanged(const QBitArray& mask);
    void PiuMaskChanged(const QBitArray& mask);
    void FillLists(QBitArray devices, QBitArray panels);
    // Empty lists, with no slot forgotten: the configuration goes as a whole.
    void ClearLists();

    QBitArray DeviceMask() const { return deviceMask; }
    QBitArray PiuMask() const { return piuMask; }

signals:
    // The pickers show the choice; the tabs are to show the chosen device, if any.
    void DeviceChosen(const QString& value, bool chosen);
    void DevicesListed(QBitArray mask);

private:
    void FillDeviceLists(QBitArray mask);
    void FillPiuLists(QBitArray mask);
    QList<QComboBox*> DeviceCombos() const;
    void ForgetDevice(int slot);
    void SetDeviceTabs(bool chosen);

    QBitArray deviceMask;
    QBitArray piuMask;
};
