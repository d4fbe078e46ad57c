/*
 * Keeps one constant row for each task that sends a single fixed kind of request, and looks rows
 * up by task number. The engine uses a row to choose the command and destination. Scanning and
 * scenario tasks have no row, and callers take the null result to mean just that.
 */
#include "protocol/TaskTable.h"
#include "protocol/ItemTypes.h"
#include "protocol/ScenarioCommand.h"
#include "protocol/SerialPortK70.h"

namespace {

using Command = ScenarioCommand;
using Engine = SerialPortK70;
using namespace ItemTypes;

// ReadTime, for example, sends its command to the task's device and is completed by a ReadTime
// answer carrying deviceTime.
const TaskRow taskRows[] = {
    {Engine::LockVpu, Command::PresenceCheck, true, 0, 0},
    {Engine::UnlockVpu, Command::Restart, true, 0, 0},
    {Engine::ReadInformation, Command::PresenceCheck, false, 0, 0},
    {Engine::ReadKey, Command::ReadKey, false, Command::ReadKey, keyCode},
    {Engine::ReadTime, Command::ReadTime, false, Command::ReadTime, deviceTime},
    {Engine::SyncTime, Command::WriteTime, false, Command::WriteTime, result},
    {Engine::SetMac, Command::WriteService, false, Command::WriteService, result},
    {Engine::SetFactoryNumber, Command::WriteService, false, Command::WriteService, result},
    {Engine::SetFactoryDate, Command::WriteService, false, Command::WriteService, result},
    {Engine::UpdateCalibration, Command::PresenceCheck, false, Command::PresenceCheck, calibration},
    {Engine::ChangeDeviceType, Command::WriteService, false, Command::WriteService, result},
    {Engine::ReadJournalData, Command::ReadJournalAddresses, false, TaskTable::anyCommand, journalInfo},
    {Engine::ReadJournal, Command::ReadJournal, false, 0, 0},
    {Engine::SetMasterKey, Command::WriteService, false, Command::WriteService, result},
};

}

// The pointer leads into static data, so it stays valid and the caller must not delete it.
const TaskRow *TaskTable::Find(int task)
{
    for (const TaskRow &row : taskRows)
        if (row.task == task)
            return &row;
    return nullptr;
}
