#pragma once

#include "ProgramWindow.h"
#include "TextFitWalk.h"

#include "app/TextRoom.h"
#include "app/tabs/LoopsTab.h"
#include "editors/keyLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "journal/journalWidget.h"
#include "model/DeviceTime.h"
#include "service/serviceWidget.h"
#include "tests/model/FilledInstallation.h"

// The rows of a text-fit walk: devices as a user reaches them, each at the window's first size, the
// smallest and a large one. Each program walks a few devices, so that none runs long.
namespace TextFitRows {

// CombinedLoops: the combined family's loops in the window of the fire device of the same kind.
enum Start { Nothing, Connected, Offline, Console, CombinedLoops };

struct Device
{
    const char* name;
    Start start;
    int type;
};

// The sizes each device is walked at, the first one first: the program shows the window at it.
QList<QPair<const char*, QSize>> Sizes();

// One row a device: its window is built once and walked at each size, as a user resizes it.
void Add(std::initializer_list<Device> devices);

// The seeds of a filled panel and of a filled console's last slot, the one its device boxes show.
constexpr quint32 filledPanelSeed = 77;
constexpr quint32 lastConsoleSlotSeed = 1000 * systemConfiguration::deviceSlots;

// A filled configuration of the type, with keys, loaded through the load button.
void LoadFilled(ProgramWindow& w, int type);

// A panel or a bootloader connected, itself and the bus's devices found.
void StartPanel(ProgramWindow& w, int type);

// A console connected with a filled installation, the last device of each tab's device box
// chosen: the longest number.
void StartConsole(ProgramWindow& w, int type);

// The loop rows' code of the combined family.
constexpr int combinedLoopFamily = 2;

// No connect or offline start reaches a combined device (the window refuses a combined panel, and
// no read of a combined console can be built), so its loops are bound to the window's loop rows
// through the rows themselves and lined up as the loops tab lines up the rows it binds. The
// device's loops must outlive the window.
void ShowCombinedLoops(ProgramWindow& w, deviceConfiguration& combined);

// Rows of each kind in the journal and the monitoring tables, dated with wide digits.
void FillJournals(ProgramWindow& w);

// The last entry of a list box chosen, as a user picks it: the longest number.
void ChooseLast(ProgramWindow& w, const char* name);

// The states of the pages that change their texts, set as a user sets them: the address loop
// on where the device offers it, the last direction and rules chosen; and the service page bound
// to a device that reports all it holds, with wide digits.
void SetPageStates(ProgramWindow& w);

// The scroll areas that must show their content's whole width at a size: the status page at
// every size, the loop rows at the first.
QStringList WholeWidth(bool firstSize);

// The key tab walked once more for each other key type the page offers.
QStringList KeyTypeCuts(ProgramWindow& w, const QStringList& wholeWidth);

void WalkRow();

}
