/*
 * Adapts the shared lines page to autonomous lines, each kept as one 16-bit word that Entry
 * unpacks and SetEntry packs.
 */
#include "editors/piuAutWidget.h"

#include "model/systemConfiguration.h"

namespace {
constexpr int firstAutSlot = systemConfiguration::basePiuCount;
constexpr quint8 directionType = 3;
}

piuAutWidget::piuAutWidget(QWidget* parent)
    : PiuLinesPage(parent, PiuSettings::autLineCount, {Directions}, {2})
{
    if (objectName().isEmpty())
        setObjectName("piuAutWidget");
}

int piuAutWidget::AdjustedSlot(int slot) const
{
    // A slot already in the automatic range passes unchanged, so adjusting twice does no harm.
    return slot < firstAutSlot ? slot + firstAutSlot : slot;
}

// Low byte the device, high byte the direction.
PiuSettings::LineEntry piuAutWidget::Entry(const PiuSettings& panel, int line) const
{
    const quint16 value = panel.GetAutLine(quint16(line));
    const quint8 direction = quint8(value >> 8);
    // 0x0205 gives direction 2 of device 5; 0x0005 has no direction, so type 0.
    return {direction, quint8(direction != 0 ? directionType : 0), quint8(value & 0xFF)};
}

void piuAutWidget::SetEntry(PiuSettings& panel, int line, const PiuSettings::LineEntry& entry) const
{
    const quint8 direction = entry.type == directionType ? entry.number : 0;
    panel.SetAutLine(quint16(entry.device | direction << 8), quint16(line));
}
