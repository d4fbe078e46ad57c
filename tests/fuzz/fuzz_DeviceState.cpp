#include "FuzzItems.h"

#include "model/DeviceInfo.h"
#include "model/DeviceInfoText.h"
#include "model/StateSummary.h"
#include "model/ZoneSettings.h"
#include "model/deviceConfiguration.h"
#include "model/deviceState.h"

#include <cstdlib>
#include <iterator>

namespace {

// The state answer's items, in the order the engine decodes them, then the information answer's.
void (deviceState::*const stateItems[])(const QByteArray &data) = {
    &deviceState::SetLoopStates,   &deviceState::SetTlv28Data,     &deviceState::SetTlv9Data,
    &deviceState::ParseStateBlock, &deviceState::ParseGuardMasks,  &deviceState::ParseCallMasks,
    &deviceState::SetSensorStates, &deviceState::ParseSensorMasks, &deviceState::ParseSensorMasksExt};
void (DeviceInfo::*const infoItems[])(const QByteArray &data) = {&DeviceInfo::SetType, &DeviceInfo::SetVersion,
                                                                 &DeviceInfo::SetBuild, &DeviceInfo::SetId};
constexpr int stateItemCount = int(std::size(stateItems));
constexpr int infoItemCount = int(std::size(infoItems));
// One more selector: a console's state word block.
constexpr int selectorCount = stateItemCount + infoItemCount + 1;

const int panelTypes[] = {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel,
                          deviceConfiguration::CombinedPanel, deviceConfiguration::K35Panel};
const int consoleTypes[] = {deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole};
constexpr int loopModes = 8;

// Loops of every mode, so that the alarm and call counts see each.
QVector<ZoneSettings> Loops()
{
    QVector<ZoneSettings> loops(deviceConfiguration::loopCount);
    for (int i = 0; i < loops.size(); ++i)
        loops[i].SetMode(i % loopModes);
    return loops;
}

// What the status line counts of a panel's state, and what the service page reads of it.
void ShowPanel(const deviceState &state)
{
    static const QVector<ZoneSettings> loops = Loops();
    for (int type : panelTypes) {
        const StateSummary::PanelCounts counts = StateSummary::CountPanel(state, loops, type);
        if (counts.guardAreas < 0 || counts.guardAreas > deviceState::loopSetBits || counts.alarms < 0 || counts.calls < 0
            || counts.malfunctions < 0 || counts.oneSensor < 0 || counts.twoSensors < 0)
            std::abort();
    }
    for (int i = 0; i < deviceConfiguration::loopCount; ++i)
        state.GetLoopState(i);
    for (int i = 0; i < deviceState::sensorCount; ++i)
        state.GetSensorState(i);
    for (int i = 0; i < deviceState::flagCount; ++i) {
        if (state.GetFlag(i) > 1)
            std::abort();
    }
    if (state.GetLoopSetsUnion().size() != deviceState::loopSetBits)
        std::abort();
}

void ShowConsole(const QByteArray &data)
{
    if (data.size() < StateSummary::consoleStateMinBytes)
        return;
    for (int type : consoleTypes) {
        for (const StateSummary::ConsoleLine &line : StateSummary::ConsoleLines(type, &data)) {
            if (!line.caption.isEmpty() && line.value < 0)
                std::abort();
        }
    }
}

void ShowInfo(const DeviceInfo &info)
{
    info.Text();
    DeviceInfoText::TypeText(info.Type());
    DeviceInfoText::VersionNumber(info.Type(), info.Version());
}

}

// State answers of panels and consoles and the devices' information answers, item by item, into
// what the status line and the service page show.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    deviceState state;
    DeviceInfo info;
    for (const FuzzItem &item : SplitItems(data, size)) {
        const int selector = item.selector % selectorCount;
        if (selector < stateItemCount)
            (state.*stateItems[selector])(item.data);
        else if (selector < stateItemCount + infoItemCount)
            (info.*infoItems[selector - stateItemCount])(item.data);
        else
            ShowConsole(item.data);
    }
    ShowPanel(state);
    ShowInfo(info);
    return 0;
}
