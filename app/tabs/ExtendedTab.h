#pragma once

#include "app/tabs/TabController.h"

// The extended tab: the shown device's network, extended and message settings beside the firmware
// they are meant for.
class ExtendedTab : public TabController
{
    Q_OBJECT

public:
    using TabController::TabController;

    void Fill(deviceConfiguration& dev) override { FillExtendedPage(dev); }
    void FollowChoice(deviceConfiguration* dev, const QString&, bool) override;
    void FillExtendedPage(deviceConfiguration& dev);
};
