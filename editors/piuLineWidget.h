#pragma once

#include "editors/PiuLinesPage.h"

// Base indication-panel tab page: the 128 indicator lines of one base panel, each bound to a loop,
// zone, relay, direction or addressable sensor of a device. Entries 128..143 are not this page's.
class piuLineWidget : public PiuLinesPage
{
    Q_OBJECT

public:
    explicit piuLineWidget(QWidget* parent = nullptr);

protected:
    PiuSettings::LineEntry Entry(const PiuSettings& panel, int line) const override;
    void SetEntry(PiuSettings& panel, int line, const PiuSettings::LineEntry& entry) const override;
};
