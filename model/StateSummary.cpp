/*
 * Turns a device's live state into the numbers a status line shows. CountPanel combines the
 * state's loop bit sets with the configured loop modes, then adds up loop state codes, call masks
 * and guarded areas. ConsoleLines picks a table of captions and byte offsets by console type and
 * reads one 16-bit counter per captioned row. Neither keeps anything between calls.
 */
#include "model/StateSummary.h"

#include "model/ByteReader.h"
#include "model/deviceConfiguration.h"
#include "model/deviceState.h"

#include <algorithm>
#include <iterator>

namespace {

// The upper bits of a state byte are dropped before comparing: 0x0C counts as state 4.
constexpr int loopStateCodeMask = 0x07;
const int malfunctionStates[] = {2, 3};
constexpr int oneSensorState = 4;
constexpr int twoSensorState = 5;
// Loop modes "Охранный", "Кнопка подтвержд.", "Тамперный" raise an alarm; "Тревожный" and
// "Круглосуточный Тревожный" a call.
const int alarmModes[] = {3, 6, 7};
const int callModes[] = {4, 5};

struct ConsoleField
{
    const char *caption;
    int offset;
};

// The last counter starts at byte 16, so a fire console's data must hold 18 bytes.
const ConsoleField fireConsoleFields[] = {
    {"Пуск: ", 0},           {"Пожар: ", 2},
    {"Внимание: ", 4},       {"Неисправность: ", 6},
    {"Отключение: ", 8},     {"Подключено приборов: ", 10},
    {"Приборов сконфигурировано: ", 12}, {"Подключено ПИУ: ", 14},
    {"ПИУ сконфигурировано: ", 16}};
// Needs as many rows as the fire table, whose size bounds the loop in ConsoleLines. Rows stand in
// display order, not offset order.
const ConsoleField securityConsoleFields[] = {
    {nullptr, 0},             {nullptr, 0},
    {nullptr, 0},             {"Тревога: ", 2},
    {"Охрана: ", 0},          {"Неисправность: ", 8},
    {"Отключение: ", 10},     {"Подключено приборов: ", 12},
    {"Приборов сконфигурировано: ", 14}};

template <size_t N> bool IsIn(const int (&list)[N], int value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// A set shorter than the loop list answers false past its end, where testBit must not be called.
bool Bit(const QBitArray &set, int i) { return i < set.size() && set.testBit(i); }

}

StateSummary::PanelCounts StateSummary::CountPanel(const deviceState &state, const QVector<ZoneSettings> &loops, int type)
{
    PanelCounts counts;
    const QBitArray triggered = state.GetTriggeredLoops();
    const QBitArray guarded = state.GetGuardLoops();
    for (int i = 0; i < deviceConfiguration::LoopCount(type) && i < loops.size(); ++i) {
        // A triggered loop that is not on guard counts as neither alarm nor call.
        if (!Bit(triggered, i) || !Bit(guarded, i))
            continue;
        if (IsIn(alarmModes, loops[i].GetMode()))
            ++counts.alarms;
        else if (IsIn(callModes, loops[i].GetMode()))
            ++counts.calls;
    }
    // Covers every state byte received, whether or not its loop is on guard; each comparison adds
    // 0 or 1.
    for (char loopState : state.GetLoopStates()) {
        const int code = loopState & loopStateCodeMask;
        counts.malfunctions += IsIn(malfunctionStates, code);
        counts.oneSensor += code == oneSensorState;
        counts.twoSensors += code == twoSensorState;
    }
    // Adds to the call loops found above: one such loop and three bits set across both masks give
    // 4.
    counts.calls += state.GetCallMask().count(true) + state.GetCallMask2().count(true);
    counts.guardAreas = state.GetGuardAreas().count(true);
    return counts;
}

QVector<StateSummary::ConsoleLine> StateSummary::ConsoleLines(int type, const QByteArray *data)
{
    const ConsoleField *fields = type == deviceConfiguration::FireConsole       ? fireConsoleFields
                                 : type == deviceConfiguration::SecurityConsole ? securityConsoleFields
                                                                                : nullptr;
    QVector<ConsoleLine> lines;
    if (!fields)
        return lines;
    for (int i = 0; i < int(std::size(fireConsoleFields)); ++i) {
        const ConsoleField &field = fields[i];
        // A blank row is appended rather than skipped, so both console types give nine lines and
        // later rows keep their positions.
        if (!field.caption)
            lines.append({QString(), -1});
        else
            lines.append({QString::fromUtf8(field.caption), data ? int(ByteReader(*data).U16At(field.offset)) : -1});
    }
    return lines;
}
