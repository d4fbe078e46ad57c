/*
 * Connects the shared lines page to a panel's line entries, which pass both ways unconverted under
 * the same line index.
 */
#include "editors/piuLineWidget.h"

#include "model/systemConfiguration.h"

namespace {
constexpr int shownLines = 128;
}

piuLineWidget::piuLineWidget(QWidget* parent)
    : PiuLinesPage(parent, shownLines, {Loops, Zones, Relays, Directions, Sensors}, {2, 5})
{
    // Applies only if base construction left the page unnamed.
    if (objectName().isEmpty())
        setObjectName("piuLineWidget");
}

PiuSettings::LineEntry piuLineWidget::Entry(const PiuSettings& panel, int line) const
{
    return panel.GetLine(quint16(line));
}

void piuLineWidget::SetEntry(PiuSettings& panel, int line, const PiuSettings::LineEntry& entry) const
{
    panel.SetLine(entry, quint16(line));
}
