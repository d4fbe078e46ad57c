#pragma once

#include <QString>
#include <QStringList>

class ZoneSettings;

// The second line of a loop's button, the same on every page: the loop's mode, or "отключен" for a
// loop switched off and for one its device does not offer (its boards lack it, or the address loop
// took it), which the device runs no more than one switched off, whatever it holds.
namespace LoopCaption
{
// The modes' full texts, as the zone, direction and rule pages show them.
QString Suffix(const ZoneSettings& loop, bool offered);
// The page's own texts of modes 0..8, each beginning with a line break.
QString Suffix(const ZoneSettings& loop, bool offered, const QStringList& modeTexts);
}
