#pragma once

#include "app/tabs/TabController.h"

#include <QMap>
#include <QString>

// The relays tab: the relay and function lists of the device type and the chosen relay's settings.
class RelaysTab : public TabController
{
    Q_OBJECT

public:
    RelaysTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void ShowType(deviceConfiguration* dev, int, quint16) override;
    void Bind(deviceConfiguration& dev, int mode, quint16 version) override { ShowRelayFeature(dev, mode, version); }
    void Fill(deviceConfiguration& dev) override { RelayFill(dev); }
    void FollowChoice(deviceConfiguration* dev, const QString&, bool) override;

    void FillRelayFunctions(bool withNumbers, bool withTypes);
    // Binds the chosen relay with the relay mode that the device's version offers.
    void ShowRelayFeature(deviceConfiguration& dev, int mode, quint16 version);
    // Shows the chosen relay of a device just chosen in the device pickers.
    void ShowChosenRelay(deviceConfiguration& dev);
    void CurrentRelayChanged(const QString& str);
    void RelayFill(deviceConfiguration& device);
    void RelayTypeChanged(const QString& str);

private:
    quint16 ChosenRelay() const;
    void ShowRelay(deviceConfiguration& dev, quint16 i);
    void ShowRelayQuietly(deviceConfiguration& dev, quint16 i);
    void ShowRelayFunction(int code);

    QMap<QString, quint16> relayIndexByName;
    QMap<int, QString> relayFunctionText;
    QMap<QString, int> relayFunctionByName;
};
