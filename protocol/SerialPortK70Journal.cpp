#include "protocol/SerialPortK70.h"
#include "protocol/DeviceResult.h"
#include "protocol/ItemTypes.h"
#include "protocol/JournalPlan.h"

#include "model/ByteReader.h"

#include <algorithm>

namespace {

// The result a device gives instead of a part when there is nothing more to read.
constexpr quint16 journalReadEnd = 2;
constexpr quint16 presenceTaken = 1;

// The command word: what the engine asks of a monitoring console.
constexpr quint16 dirToManualBit = 1 << 0;
constexpr quint16 testAllBit = 1 << 1;
constexpr quint16 dirToAutoBit = 1 << 8;

constexpr int consoleRearmMs = 40;
// A console event comes with bytes 2-3 and 4-5 in each other's place.
constexpr int eventSwapOffset = 2;
constexpr int eventSwapSize = 2;
// A console's events go to the monitoring page behind four filler bytes, which the page skips as a
// panel journal part's header.
constexpr int consoleFillerSize = 4;
constexpr char consoleFillerByte = 0x30;

}

void SerialPortK70::ChangeJournalSettings(JournalRequestSettings reqSettings, JournalCommonSettings commonSettings,
                                          JournalCommonVpuSettings commonVpuSettings)
{
    journalRead = reqSettings;
    journalInfo = commonSettings;
    journalVpuInfo = commonVpuSettings;
}

void SerialPortK70::MonitoringState(uint addr, bool state)
{
    journalWatch.SetWatched(addr, state);
}

void SerialPortK70::ResetJournalMonitor()
{
    journalWatch.Reset();
    journalRead = JournalRequestSettings();
    journalInfo = JournalCommonSettings();
    journalVpuInfo = JournalCommonVpuSettings();
    packetCounters.ResetSpare();
}

void SerialPortK70::VpuDirToManualReq(bool state)
{
    SetCommandWordBit(dirToManualBit, state);
}

void SerialPortK70::VpuTestAllReq(bool state)
{
    SetCommandWordBit(testAllBit, state);
}

void SerialPortK70::VpuDirToAutoReq(bool state)
{
    SetCommandWordBit(dirToAutoBit, state);
}

void SerialPortK70::SetCommandWordBit(quint16 bit, bool state)
{
    if (state)
        vpuCommandWord |= bit;
    else
        vpuCommandWord &= quint16(~bit);
}

void SerialPortK70::TakeJournalPart(quint16 addrS)
{
    // No device is reported lost while the journal holds the bus.
    presence.RefreshAll();
    // Once the last part is in, a late or repeated answer would hand it on twice.
    if (taskComplete)
        return;
    const packetItem &part = answerFrame.FindItem(ItemTypes::journalPart);
    if (part.type == ItemTypes::journalPart) {
        emit JournalPartRecieved(part.data, journalRead.chunkIndex, quint16(JournalPlan::Parts(journalRead)));
        if (!JournalPlan::IsLastPart(journalRead)) {
            JournalPlan::NextPart(journalRead, journalInfo, journalVpuInfo);
            return;
        }
    } else if (DeviceResult(answerFrame).Word() != journalReadEnd) {
        return;
    }
    taskComplete = true;
    emit AnswerToRequest(answerFrame, taskAddress, addrS);
}

void SerialPortK70::WatchJournal(int command)
{
    const quint16 address = connectedAddress;
    if (!journalWatch.IsWatched(address)) {
        journalWatch.Finish(address);
        return;
    }
    // The scan fetches the parts of what it asked for itself, while it stays on the device.
    if (!scanFrame || scan.address != address)
        return;
    if (command == ScenarioCommand::ReadJournalAddresses) {
        if (journalWatch.TakeInfo(address, answerFrame.FindItem(ItemTypes::journalInfo).data))
            scan.commands << ScenarioCommand::ReadJournal;
        return;
    }
    // A part that comes again after the last one would be handed on twice.
    const packetItem &part = answerFrame.FindItem(ItemTypes::journalPart);
    if (part.type != ItemTypes::journalPart || !journalWatch.HasPartsLeft(address))
        return;
    const JournalRequestSettings plan = journalWatch.Plan(address);
    emit MonitoringPartRecieved(part.data, plan.chunkIndex, quint16(JournalPlan::Parts(plan)));
    journalWatch.TakePart(address);
}

bool SerialPortK70::IsJournalWatched(quint16 address) const
{
    return journalWatch.IsWatched(address);
}

bool SerialPortK70::JournalPartsLeft(quint16 address)
{
    if (journalWatch.HasPartsLeft(address))
        return true;
    journalWatch.Close(address);
    return false;
}

packetItem SerialPortK70::JournalPartItem(quint16 address) const
{
    return JournalPlan::PartItem(journalWatch.Plan(address));
}

void SerialPortK70::TakeConsolePoll()
{
    StartTimer(commandTimer, consoleRearmMs);
    const quint16 command = answerFrame.FindItem(ItemTypes::command).value;
    QList<packetItem> reply{ItemTypes::Word(ItemTypes::deviceAddress, connectedAddress)};
    if (command == ScenarioCommand::PresenceCheck) {
        emit VpuMonitoringState(true);
        reply << ItemTypes::Word(ItemTypes::result, presenceTaken);
    } else if (command == ScenarioCommand::Monitoring) {
        TakeConsoleMonitoring();
        reply << ItemTypes::Word(ItemTypes::consoleWord, vpuCommandWord);
    }
    Host frame;
    if (frame.MakePacket(reply, command, busAddress, requestValueByte, answerFrame.GetCounter()) == Host::Made)
        Send(frame.GetRaw());
}

void SerialPortK70::TakeConsoleMonitoring()
{
    const packetItem &state = answerFrame.FindItem(ItemTypes::consoleWord);
    if (state.type == ItemTypes::consoleWord)
        emit VpuStateRecieved(state.data, connectedType);
    const packetItem &answer = answerFrame.FindItem(ItemTypes::consoleAnswerWord);
    if (answer.type == ItemTypes::consoleAnswerWord) {
        // The console gives back the bits of the commands it has carried out.
        if (answer.data.size() >= int(sizeof vpuCommandWord))
            vpuCommandWord ^= ByteReader(answer.data).U16At(0);
        emit VpuAnswerRecieved(answer.data);
    }
    TakeConsoleEvents();
}

void SerialPortK70::TakeConsoleEvents()
{
    const packetItem &count = answerFrame.FindItem(ItemTypes::eventCount);
    const packetItem &events = answerFrame.FindItem(ItemTypes::journalPart);
    if (count.type != ItemTypes::eventCount || count.data.size() != int(sizeof(quint16)) || events.type != ItemTypes::journalPart
        || events.data.isEmpty())
        return;
    // The count is the console's word; the records are what its item holds.
    const int records = qMin(int(ByteReader(count.data).U16At(0)), events.data.size() / JournalPlan::recordSize);
    QByteArray part = events.data;
    for (int i = 0; i < records; ++i) {
        char *swapped = part.data() + i * JournalPlan::recordSize + eventSwapOffset;
        std::swap_ranges(swapped, swapped + eventSwapSize, swapped + eventSwapSize);
    }
    emit MonitoringPartRecieved(QByteArray(consoleFillerSize, consoleFillerByte) + part, 0, quint16(records));
}
