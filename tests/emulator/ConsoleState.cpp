#include "ConsoleState.h"

#include "DeviceEvents.h"

#include "model/ByteWriter.h"
#include "model/systemConfiguration.h"

#include <QSet>

using namespace DeviceEvents;

namespace {

// What an event raises or ends, each for the object its parameter names.
enum Condition { launched, inFire, inAttention, broken, mainsLost, housingOpen, switchedOff, deviceLost, panelLost, conditionCount };
// What the fault counter sums: what the journal records as a fault (mains, a housing, a lost link)
// and a broken loop, which a panel's own state counts as a malfunction too.
const Condition faults[] = {broken, mainsLost, housingOpen, deviceLost, panelLost};
enum Change { raises, ends, resets, switches };
constexpr quint16 switchByte = 0xFF;
constexpr int deviceShift = 8;

struct Rule
{
    quint16 code;
    Condition condition;
    Change change;
};

// A zone's attention passes into its fire; the reset ends every fire and launch, and the
// attentions with them. The mains and housing events carry the device in their high byte (0 for
// the console's own housing), 0 (lost, opened) or 1 in their low one.
const Rule rules[] = {
    {dirLaunched, launched, raises},       {dirStopped, launched, ends},          {zoneFire, inFire, raises},
    {zoneFire, inAttention, ends},         {zoneNormal, inFire, ends},            {zoneAttention, inAttention, raises},
    {zoneNormal, inAttention, ends},       {stateReset, launched, resets},        {stateReset, inFire, resets},
    {stateReset, inAttention, resets},     {loopBreak, broken, raises},           {loopNormal, broken, ends},
    {mains, mainsLost, switches},          {housing, housingOpen, switches},      {loopOff, switchedOff, raises},
    {loopOn, switchedOff, ends},           {deviceLinkLost, deviceLost, raises},  {deviceLinkBack, deviceLost, ends},
    {panelLinkLost, panelLost, raises},    {panelLinkBack, panelLost, ends},
};

using Raised = QSet<quint16>[conditionCount];

void Take(Raised &raised, const StoryEvent &event)
{
    for (const Rule &rule : rules) {
        if (rule.code != event.code)
            continue;
        QSet<quint16> &objects = raised[rule.condition];
        switch (rule.change) {
        case raises:
            objects.insert(event.parameter);
            break;
        case ends:
            objects.remove(event.parameter);
            break;
        case resets:
            objects.clear();
            break;
        case switches:
            if ((event.parameter & switchByte) == 0)
                objects.insert(event.parameter >> deviceShift);
            else
                objects.remove(event.parameter >> deviceShift);
            break;
        }
    }
}

}

ConsoleState::ConsoleState(const systemConfiguration &installation, const EventStory &story)
{
    int devices = 0;
    for (quint16 s = 0; s < systemConfiguration::deviceSlots; ++s)
        devices += installation.HasDevice(s);
    int panels = 0;
    for (quint16 s = 0; s < systemConfiguration::piuSlots; ++s)
        panels += installation.HasPiu(s);
    // The nine counters in the record's order.
    const auto record = [devices, panels](const Raised &raised) {
        int faulty = 0;
        for (const Condition fault : faults)
            faulty += raised[fault].size();
        QByteArray bytes;
        ByteWriter out(bytes);
        out.U16(quint16(raised[launched].size()));
        out.U16(quint16(raised[inFire].size()));
        out.U16(quint16(raised[inAttention].size()));
        out.U16(quint16(faulty));
        out.U16(quint16(raised[switchedOff].size()));
        out.U16(quint16(devices - raised[deviceLost].size()));
        out.U16(quint16(devices));
        out.U16(quint16(panels - raised[panelLost].size()));
        out.U16(quint16(panels));
        return bytes;
    };
    Raised raised;
    initial = record(raised);
    for (const StoryEvent &event : story.Events()) {
        Take(raised, event);
        records << record(raised);
    }
}

QByteArray ConsoleState::After(quint64 written) const
{
    if (written == 0 || records.isEmpty())
        return initial;
    return records.at(int((written - 1) % quint64(records.size())));
}
