#pragma once

#include "app/tabs/TabController.h"

#include <QString>
#include <QtGlobal>

class ExpandedSettings;

// The network tab: the channel mode and the notification channels of the shown device, of which at
// most one is on.
class NetworkTab : public TabController
{
    Q_OBJECT

public:
    enum Channel { UsartChannel, ContactIdChannel, TarkeshChannel };

    NetworkTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void ShowType(deviceConfiguration*, int mode, quint16 version) override;
    void Bind(deviceConfiguration& dev, int, quint16 version) override { Show(dev, version); }
    void ChooseFirst() override;
    void FollowChoice(deviceConfiguration* dev, const QString&, bool) override;

    // Binds the page to the shown device; the version tells whether it offers the USART channel.
    void Show(const deviceConfiguration& dev, quint16 version);
    void ShowNetworkOptions(const deviceConfiguration& dev);
    void RefreshNetworkPage();
    void SetContactIdVisible(bool visible);

    void UsartChBxChecked(int state);
    void ContactIdChBxChecked(int state);
    void TarkeshChBxChecked(int state);
    void ContactIdPanelNumChanged(const QString& value);
    void ContactIdRepCountChanged(int value);
    void NetworkModeChanged(int index);

private:
    // The device and extended settings that the network options edit; none while no device is shown.
    deviceConfiguration* ShownDevice();
    ExpandedSettings* ShownExpandedSettings();
    void SetNumberValidator(bool decimal);
    void ShowUsartUsable(int mode);
    void ShowChannelFields();
    void ChooseChannel(int channel, bool on);
};
