#pragma once

#include "model/ZoneSettings.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class deviceState;

// What the status line shows of a device's live state, decoded apart from any widget.
namespace StateSummary {

// A console's state answer carries nine 16-bit counters.
constexpr int consoleStateMinBytes = 18;

struct PanelCounts
{
    int guardAreas = 0;
    int alarms = 0;
    int calls = 0;
    int malfunctions = 0;
    int oneSensor = 0;
    int twoSensors = 0;
};

// Alarms and calls are the triggered loops on guard, counted by their mode among the type's loops;
// calls also count every bit of both call masks.
PanelCounts CountPanel(const deviceState &state, const QVector<ZoneSettings> &loops, int type);

// One console counter: its caption and value; an empty caption stands for a label left empty,
// a value of -1 for a counter not yet received.
struct ConsoleLine
{
    QString caption;
    int value;
};

// The nine counters of a fire or security console in display order, read from data (null: none
// received yet); empty for every other type.
QVector<ConsoleLine> ConsoleLines(int type, const QByteArray *data);

}
