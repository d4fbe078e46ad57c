#pragma once

#include "EventStory.h"

#include <QByteArray>
#include <QList>

class systemConfiguration;

// A fire console's state record as its monitoring poll carries it, telling what its journal's story
// has raised so far: directions launched and zones in fire until the reset, zones in attention,
// faults (broken loops, lost mains, an opened housing, a device's or a panel's lost link), loops
// switched off, and the devices and indication panels of its address table, less those whose link
// is lost.
class ConsoleState
{
public:
    ConsoleState(const systemConfiguration &installation, const EventStory &story);

    // The record once the journal has written this many events of the story.
    QByteArray After(quint64 written) const;

private:
    QByteArray initial;
    // The record after each event of the story, which starts afresh at its power on.
    QList<QByteArray> records;
};
