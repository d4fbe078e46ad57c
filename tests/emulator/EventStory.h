#pragma once

#include <QList>

class deviceConfiguration;
class systemConfiguration;

struct StoryEvent
{
    quint16 code = 0;
    quint16 parameter = 0;

    bool operator==(const StoryEvent &other) const { return code == other.code && parameter == other.parameter; }
};

// What a device writes into its journal, over and over: sequences a user knows (an alarm and its
// restore, a loop fault and its end, a zone armed and disarmed, a key used) about the loops, zones,
// relays, directions, devices and panels it holds and uses. No event appears twice in a story, so
// that where each one stands in it shows whether any went missing.
class EventStory
{
public:
    static EventStory OfPanel(const deviceConfiguration &device);
    static EventStory OfConsole(const systemConfiguration &installation);

    const QList<StoryEvent> &Events() const { return events; }
    // The event the device writes as its written-th one, counted from 0.
    StoryEvent At(quint64 written) const { return events.at(int(written % quint64(events.size()))); }
    // Where the event stands in the story, -1 when it has none.
    int IndexOf(const StoryEvent &event) const { return events.indexOf(event); }

private:
    QList<StoryEvent> events;
};
