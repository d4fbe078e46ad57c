#include "editors/piuLineWidget.h"

#include "model/systemConfiguration.h"

namespace {
constexpr int shownLines = 128;
}

piuLineWidget::piuLineWidget(QWidget* parent)
    : PiuLinesPage(parent, shownLines, {Loops, Zones, Relays, Directions, Sensors}, {2, 5})
{
    if (objectName().isEmpty())
        setObjectName("piuLineWidget");
}

QList<int> piuLineWidget::PanelSlots() const
{
    QList<int> panels;
    for (int slot = 0; slot < systemConfiguration::basePiuCount; ++slot)
        panels << slot;
    return panels;
}

PiuSettings::LineEntry piuLineWidget::Entry(const PiuSettings& panel, int line) const
{
    return panel.GetLine(quint16(line));
}

void piuLineWidget::SetEntry(PiuSettings& panel, int line, const PiuSettings::LineEntry& entry) const
{
    panel.SetLine(entry, quint16(line));
}
