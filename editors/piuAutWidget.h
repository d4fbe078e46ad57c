#pragma once

#include "editors/PiuLinesPage.h"

// Automatic indication-panel tab page: the 16 autonomous lines of one automatic panel, each bound
// to a direction of a device.
class piuAutWidget : public PiuLinesPage
{
    Q_OBJECT

public:
    explicit piuAutWidget(QWidget* parent = nullptr);

protected:
    int AdjustedSlot(int slot) const override;
    PiuSettings::LineEntry Entry(const PiuSettings& panel, int line) const override;
    void SetEntry(PiuSettings& panel, int line, const PiuSettings::LineEntry& entry) const override;
};
