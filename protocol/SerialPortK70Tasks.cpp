/*
 * Carries the engine's tasks from start to sent request. StartTask selects a task, and each
 * CommonHandler pass ends an overdue request, builds a frame unless one is outstanding, and passes
 * it to SendHandler, which sends it and arms commandTimer. BuildRequest takes the frame from the
 * scan, the scenario or the task table, depending on the task. The scenario is shared with the
 * main window by snapshots: HandOverScenario sends one out and ChangeScenario takes one back. The
 * Change methods store values that must be in place before the request using them is built.
 */
#include "protocol/SerialPortK70.h"
#include "protocol/ItemTypes.h"
#include "protocol/JournalPlan.h"
#include "protocol/TaskTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Tasks whose requests open with item 2 and the device's ID.
constexpr quint32 deviceItemTasks = TaskSet({SerialPortK70::ReadInformation, SerialPortK70::ReadKey, SerialPortK70::ReadTime,
    SerialPortK70::SyncTime, SerialPortK70::SetMac, SerialPortK70::SetFactoryNumber, SerialPortK70::SetFactoryDate,
    SerialPortK70::UpdateCalibration, SerialPortK70::ChangeDeviceType, SerialPortK70::ReadJournalData,
    SerialPortK70::ReadJournal, SerialPortK70::SetMasterKey});
// Tasks that send a scenario's commands.
constexpr quint32 scenarioTasks = TaskSet({SerialPortK70::ReadConfiguration, SerialPortK70::WriteConfiguration, SerialPortK70::UpdateFirmware});
// The write tasks whose scenario ends with a restart the device does not answer.
constexpr quint32 restartingTasks = TaskSet({SerialPortK70::WriteConfiguration, SerialPortK70::UpdateFirmware});
// Scenario commands that take twice the answer wait: key writes and firmware blocks.
const int longCommands[] = {ScenarioCommand::WriteKeys, ScenarioCommand::FirmwareBlock};

// Indexed by task number, so the order must match the Task enumerators; an entry out of place
// would mislabel every task after it. The text is UTF-8, which is why TaskCaption converts it with
// fromUtf8.
const char *const taskCaptions[SerialPortK70::taskCount] = {
    "Ожидание команды",          "Сканирование порта",        "Блокировка ВПУ",        "Снятие блокировки ВПУ",
    "Пинг порта",                "Считывание конфигурации",   "Считывание информации", "Считыванеи ключа",
    "Запись конфигурации",       "Считывание времени",        "Синхронизация времени", "Установка MAC адреса",
    "Установка зав. номера",     "Установка зав. даты",       "Обновление калибровки", "Изменение адреса",
    "Изменение типа устройства", "Считывание данных журнала", "Считывание журнала",    "Изменение мастерключа",
    "Мониторинг ВПУ",            "Обновление ПО"};

}

// A number outside the table gives an empty caption instead of reading past its end.
QString SerialPortK70::TaskCaption(int task)
{
    return task >= 0 && task < taskCount ? QString::fromUtf8(taskCaptions[task]) : QString();
}

void SerialPortK70::StartTask(SerialPortK70::Task value, ushort addr)
{
    // Clears what the previous task left behind. With taskComplete still set, BuildTaskRequest
    // would send nothing for the new task.
    taskAnswerAwaited = false;
    awaitedSinceMs = -1;
    taskComplete = false;
    taskAddress = addr;
    task = value;
    busAddress = BusAddressOf(addr);
    // Only a console that was locked can be released.
    if (value == Idle || (value == UnlockVpu && !link.masterForcedOff)) {
        task = Idle;
        taskAddress = 0;
        busAddress = 0;
        return;
    }
    // The ID can be added only if the presence table knows it. The scenario has then changed, so
    // the main window gets a new snapshot.
    if (InTaskSet(scenarioTasks, value) && !presence.Id(addr).isEmpty()) {
        scenario.AddDeviceIdItem(packetItem(ItemTypes::deviceId, presence.Id(addr)));
        HandOverScenario();
    }
}

// Clears the task and its waiting state but leaves the link alone, so a frame already outstanding
// is not withdrawn here.
void SerialPortK70::StopTask()
{
    task = Idle;
    taskAddress = 0;
    busAddress = 0;
    taskAnswerAwaited = false;
    awaitedSinceMs = -1;
}

// An address equal to lastBusAddress is still used as it is; from the next one up, devices are
// reached through the shared allIdDevices.
quint16 SerialPortK70::BusAddressOf(quint16 address) const
{
    return address <= lastBusAddress ? address : allIdDevices;
}

// One pass of the engine. Nothing is done while the port is closed or a frame is being sent or
// taken in.
void SerialPortK70::CommonHandler()
{
    if (!link.open || link.sending || link.framing)
        return;
    // Has to run before the check for arriving bytes: that check returns early, so on a line that
    // never falls quiet the time limit would otherwise never be tested.
    EndOverdueRequest();
    // An answer is still coming in; look again once it is through.
    if (link.bytesArriving) {
        StartTimer(commandTimer, burstRearmMs);
        return;
    }
    DecideScanning();
    // A frame still waiting, such as the one ResetScanStruct builds, is sent as it is; building
    // again would replace it and advance the counter once more.
    if (!link.requestOutstanding)
        BuildRequest();
    SendHandler();
}

// Times the wait for a device across passes. If the first waiting pass comes at 1000 ms, the
// request is ended on the first pass at or after 1000 plus onlineTimeMs.
void SerialPortK70::EndOverdueRequest()
{
    // Whenever nothing is awaited the start mark is dropped, so the next wait is measured from its
    // own beginning.
    if (!AwaitsDevice()) {
        awaitedSinceMs = -1;
        return;
    }
    const qint64 now = clock.NowMs();
    if (awaitedSinceMs < 0)
        awaitedSinceMs = now;
    if (now - awaitedSinceMs < DevicePresence::onlineTimeMs)
        return;
    // A line that never falls quiet would hold the request for ever; it ends as a silent device's does.
    awaitedSinceMs = -1;
    // The device is expired in the presence table, and its loss is reported the same way as in
    // SystemHandler.
    ReportLost(presence.Expire(RequestAddress()));
}

// For a scenario the test mirrors the one in BuildScenarioRequest, with scenarioAway added: if the
// bus is the scan's or the scenario is away, no device can be overdue. Idle and ScanPort have no
// table row and so give false.
bool SerialPortK70::AwaitsDevice() const
{
    if (InTaskSet(scenarioTasks, task))
        return !(scenario.IsPasswordPending() || scenario.IsComplete() || scenario.IsAnswerPending() || !scenario.HasCurrentCommand()
                 || link.scenarioAway);
    // The console is released by the request alone.
    return TaskTable::Find(task) && task != UnlockVpu && !taskComplete;
}

quint16 SerialPortK70::RequestAddress() const
{
    if (InTaskSet(scenarioTasks, task))
        return scenario.GetAddress();
    const TaskRow *request = TaskTable::Find(task);
    // Requests to the master go to address 0 whatever the task's address is; a task without a row
    // falls back to taskAddress.
    return request && request->toMaster ? 0 : taskAddress;
}

void SerialPortK70::BuildRequest()
{
    // Assumed to succeed; the builders below clear it again when there is nothing to send or the
    // frame cannot be made.
    link.requestOutstanding = true;
    // BuildScanRequest sets this again, also when a scenario task lends the bus to the scan, so
    // SendHandler can tell the two kinds of frame apart.
    scanFrame = false;
    if (task == ScanPort) {
        ScanTick();
        return;
    }
    // The counter moves on every tick, also when the task sends nothing.
    const int counter = packetCounters.Advance(taskAddress);
    link.longCommand = false;
    if (InTaskSet(scenarioTasks, task))
        BuildScenarioRequest(counter);
    else
        BuildTaskRequest(counter);
    // The console takes the bus back: the engine listens again.
    if (task == UnlockVpu)
        scan.scanning = false;
}

// Sends nothing for a task without a row or one already complete. Otherwise the same request is
// built again on later passes until taskComplete is set.
void SerialPortK70::BuildTaskRequest(int counter)
{
    const TaskRow *request = TaskTable::Find(task);
    if (!request || taskComplete) {
        link.requestOutstanding = false;
        return;
    }
    QList<packetItem> items;
    // The device items must come before the task's own, so they are added first.
    if (InTaskSet(deviceItemTasks, task))
        AppendDeviceItems(items);
    items << TaskItems();
    if (link.requestFrame.MakePacket(items, request->command, request->toMaster ? 0 : busAddress, requestValueByte, quint32(counter))
        != Host::Made)
        link.requestOutstanding = false;
    // A device gathers a journal part for longer than it takes to answer anything else.
    link.longCommand = task == ReadJournal;
}

// Sends the current step of the current command, or gives the turn to the scan, so that other
// devices are still polled while the scenario waits.
void SerialPortK70::BuildScenarioRequest(int counter)
{
    // While the main window holds the scenario, or has nothing more for the device, the bus is the scan's.
    if (scenario.IsPasswordPending() || scenario.IsComplete() || scenario.IsAnswerPending() || !scenario.HasCurrentCommand()) {
        ScanTick();
        return;
    }
    // The check above has made sure that there is a current command.
    const ScenarioCommand &command = scenario.CurrentCommand();
    if (link.requestFrame.MakePacket(command.CurrentStepItems(), command.GetCommand(), BusAddressOf(scenario.GetAddress()),
                                     requestValueByte, quint32(counter))
        != Host::Made) {
        link.requestOutstanding = false;
        return;
    }
    // The flag makes ArmAnswerWait double the wait for the commands in the list.
    link.longCommand = std::find(std::begin(longCommands), std::end(longCommands), command.GetCommand()) != std::end(longCommands);
    HandOverScenario();
}

void SerialPortK70::HandOverScenario()
{
    emit RequestUpdateScenario(scenario.Snapshot());
}

void SerialPortK70::AppendDeviceItems(QList<packetItem> &items) const
{
    // The address word is always 0 here; the frame's own address field says where the request
    // goes.
    items << ItemTypes::Word(ItemTypes::deviceAddress, 0);
    if (presence.IsConfigured(taskAddress))
        items << packetItem(ItemTypes::deviceId, presence.Id(taskAddress));
}

// The cases cover tasks with fixed items. The others take their value from pendingValues, and a
// task that has none there adds no item.
QList<packetItem> SerialPortK70::TaskItems() const
{
    switch (task) {
    case LockVpu:
        return {ItemTypes::Word(ItemTypes::deviceAddress, 0)};
    case UnlockVpu:
        return {ItemTypes::Word(ItemTypes::selector, 1), ItemTypes::Word(ItemTypes::deviceAddress, 0)};
    case ReadInformation:
        // Address 0 is asked without the scope item.
        if (taskAddress != 0)
            return {ItemTypes::Word(ItemTypes::infoScope, 0)};
        return {};
    case SetMasterKey:
        // A longer key is cut to masterKeySize; a shorter one goes out at its own length.
        return {packetItem(ItemTypes::masterKey, masterKey.left(masterKeySize))};
    case ReadJournal:
        return {JournalPlan::PartItem(journalRead)};
    default:
        break;
    }
    const serviceSettings::WriteItem value = pendingValues.GetWriteItem(task);
    if (value.type == ItemTypes::none)
        return {};
    return {packetItem(value.type, value.data)};
}

// Sends the outstanding frame and starts the wait for its answer. The link is checked again
// because bytes may have begun to arrive; the frame then stays outstanding for a later pass.
void SerialPortK70::SendHandler()
{
    if (!link.open || link.framing || !link.requestOutstanding || link.bytesArriving)
        return;
    // The old wait must not run out during sending; one of the two paths at the end starts the
    // timer anew.
    StopTimer(commandTimer);
    if (task != Idle && task != UnlockVpu)
        taskAnswerAwaited = true;
    // The console is released by the request alone; it never answers it.
    if (task == UnlockVpu) {
        // The request frame itself is reported as the answer, with address 0. With masterForcedOff
        // cleared, DecideScanning goes back to waiting for the master's silence.
        emit AnswerToRequest(link.requestFrame, 0, 0);
        link.masterForcedOff = false;
    }
    link.rearmAtBurstEnd = false;
    link.scenarioAway = false;
    // Leftover bytes of an unfinished frame would otherwise be joined to the answer now expected.
    framer.DropIncomplete();
    Send(link.requestFrame.GetRaw());
    link.awaitingAnswer = true;
    link.requestOutstanding = false;
    // Lets the next ScanTick advance to the following command or device.
    if (scanFrame)
        scan.requestSent = true;
    if (AnswerRestartItself())
        return;
    ArmAnswerWait();
}

// Returns true when it has made up the answer and set the timer itself, so that SendHandler does
// not replace the restart wait with the usual one.
bool SerialPortK70::AnswerRestartItself()
{
    // The pending check makes sure the answer is made up once per restart, and scanFrame excludes
    // a poll sent while the scenario gave up its turn.
    if (!InTaskSet(restartingTasks, task) || !scenario.IsLastUnanswered() || scenario.IsComplete() || scenario.IsAnswerPending()
        || scanFrame)
        return false;
    // The device restarts instead of answering: its answer is made up here, and it gets time to come back.
    scenario.SetAnswerPending(1);
    // Shaped like the command item of a parsed frame: length 2, with the number in value and no
    // data.
    packetItem command;
    command.type = ItemTypes::command;
    command.length = 2;
    command.value = quint16(scenario.CurrentCommand().GetCommand());
    answerFrame.SetItems({command});
    // Comes after the pending mark is set, so that the snapshot carries it, and before the answer
    // is announced.
    HandOverScenario();
    emit AnswerToRequest(answerFrame, scenario.GetAddress(), 0);
    StartTimer(commandTimer, restartWaitMs);
    return true;
}

// The wait is chosen by task, not by frame: a poll sent during a scenario gets the answer timeout,
// not the scan's. A timeout of 300 ms becomes 600 for a long command.
void SerialPortK70::ArmAnswerWait()
{
    if (task == ScanPort) {
        StartTimer(commandTimer, busAddress == allIdDevices ? idSlotWaitMs : scanWaitMs);
        return;
    }
    StartTimer(commandTimer, link.longCommand ? 2 * answerTimeout.Current() : answerTimeout.Current());
}

void SerialPortK70::ChangeScenario(ScenarioSnapshot data)
{
    scenario.AdoptSnapshot(data);
    // The pause ends only when the returned scenario has no answer pending; the short timer then
    // brings the next pass soon.
    if (link.scenarioAway && !scenario.IsAnswerPending()) {
        StartTimer(commandTimer, shortRearmMs);
        link.scenarioAway = false;
    }
}

void SerialPortK70::ChangeConnectPassword(QByteArray data)
{
    // The password ends at the first zero byte: "1234" padded with zeros to 16 bytes gives "1234",
    // and data without a zero is used whole.
    const int end = data.indexOf('\0');
    scenario.SetPassword(QString::fromUtf8(end < 0 ? data : data.left(end)));
    HandOverScenario();
}

void SerialPortK70::ChangeConnectedAddr(ushort addr)
{
    connectedAddress = addr;
}

void SerialPortK70::ChangeConnectedType(deviceConfiguration::Type type)
{
    connectedType = type;
}

// Kept at full length; TaskItems cuts it when the request is built.
void SerialPortK70::ChangeMasterKey(QByteArray data)
{
    masterKey = data;
}

// Like the other setters for pendingValues, this sends nothing; the value leaves when TaskItems
// asks for the item of the running task.
void SerialPortK70::ChangeKxxK(float value)
{
    pendingValues.SetKxxK(value);
}

void SerialPortK70::ChangeZV40K(float value)
{
    pendingValues.SetZV40K(value);
}

void SerialPortK70::ChangeAkbK(float value)
{
    pendingValues.SetAkbK(value);
}

void SerialPortK70::ChangeKxxOffset(float value)
{
    pendingValues.SetKxxOffset(value);
}

void SerialPortK70::ChangeZV40Offset(float value)
{
    pendingValues.SetZV40Offset(value);
}

void SerialPortK70::ChangeAkbOffset(float value)
{
    pendingValues.SetAkbOffset(value);
}

void SerialPortK70::ChangeMacTmp(QByteArray data)
{
    pendingValues.SetMacTmp(data);
}

void SerialPortK70::ChangeDevTimeDate(QDateTime value)
{
    pendingValues.SetDevTimeDate(value);
}

void SerialPortK70::ChangeTmpDevType(ushort value)
{
    pendingValues.SetTmpDevType(value);
}

void SerialPortK70::ChangeTmpFirmNum(uint value)
{
    pendingValues.SetTmpFirmNum(value);
}

// The raw number is turned into a DeviceTime first, whereas ChangeDevTimeDate passes its QDateTime
// on directly.
void SerialPortK70::ChangeTmpTimeDate(uint value)
{
    pendingValues.SetTmpTimeDate(DeviceTime(value));
}
