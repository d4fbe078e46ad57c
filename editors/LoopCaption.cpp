/*
 * Turns a loop's type, mode and availability into a caption suffix, the mode serving as index into
 * a list of texts.
 */
#include "editors/LoopCaption.h"

#include "model/ZoneSettings.h"

namespace
{
const QString offText = "\nотключен";
// The position is the mode: 0 gives "\nпожарный", 8 gives "\nкнопка СКД".
const QStringList fullModeTexts = {"\nпожарный",      "\nтехнологический", "\nконтрольный",
                                   "\nохранный",      "\nтревожный",       "\nкруглосут.",
                                   "\nкнопка подтв.", "\nтамперный",       "\nкнопка СКД"};
}

QString LoopCaption::Suffix(const ZoneSettings& loop, bool offered)
{
    return Suffix(loop, offered, fullModeTexts);
}

QString LoopCaption::Suffix(const ZoneSettings& loop, bool offered, const QStringList& modeTexts)
{
    if (loop.GetType() == 0 || !offered)
        return offText;
    // A mode outside the list yields an empty string, not a failed index.
    return modeTexts.value(loop.GetMode());
}
