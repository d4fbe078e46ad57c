#include "protocol/SerialPortK70.h"
#include "protocol/ItemTypes.h"
#include "protocol/TaskTable.h"

#include "model/ByteReader.h"
#include "model/DeviceInfoText.h"

void SerialPortK70::ProcessAnswer()
{
    TakeSender();
    EmitLostPercent();
    const packetItem &source = answerFrame.FindItem(ItemTypes::requestAddress);
    const packetItem &sender = answerFrame.FindItem(ItemTypes::deviceAddress);
    if (source.type != ItemTypes::requestAddress || sender.type != ItemTypes::deviceAddress)
        return;
    const quint16 addrS = source.value;
    const quint16 addrD = ByteReader(sender.data).U16At(0);
    presence.RefreshSender(addrD, AnswerId());
    if (!CounterMatches())
        return;
    if (!scanFrame && addrD == busAddress)
        awaitedSinceMs = -1;
    const bool scenarioAnswer = (task == ReadConfiguration || task == WriteConfiguration || task == UpdateFirmware) && !scanFrame;
    HandleTaskAnswer(addrS, addrD);
    if (!scenarioAnswer)
        AnswerTail(addrD);
    // Every device that answers only by its ID may answer the call to them all: hear them out.
    if (!(scanFrame && busAddress == allIdDevices))
        RearmAfterAnswer();
}

void SerialPortK70::HandleTaskAnswer(quint16 addrS, quint16 addrD)
{
    switch (task) {
    case ScanPort:
        TakeScanAnswer(addrD);
        return;
    case ReadConfiguration:
    case WriteConfiguration:
    case UpdateFirmware:
        TakeScenarioAnswer(addrS, addrD);
        return;
    case ReadJournal:
        TakeJournalPart(addrS);
        return;
    case MonitorVpu:
        TakeConsolePoll();
        return;
    default:
        TakeTaskAnswer(addrS, addrD);
        return;
    }
}

void SerialPortK70::TakeScanAnswer(quint16 addrD)
{
    if (answerFrame.FindItem(ItemTypes::command).value == ScenarioCommand::PresenceCheck) {
        // A device without an ID is told apart by its bus address alone, when it answers this
        // engine's own poll; its type may change under the link (a bootloader back in its program).
        int address = presence.AddressOf(AnswerId());
        if (address < 0 && scanFrame && link.awaitingAnswer && addrD == busAddress && addrD <= lastBusAddress)
            address = addrD;
        if (address >= 0)
            emit InfoRecived(answerFrame, quint16(address));
    }
    if (IsConnectedDevice(addrD))
        ReportConnectedDevice();
}

void SerialPortK70::AnswerTail(quint16 addrD)
{
    if (!link.awaitingAnswer)
        return;
    if (addrD == keyProtection.address && keyProtection.requestSent) {
        keyProtection.request = false;
        keyProtection.requestSent = false;
        emit KeyDefenceChanged(keyProtection.state);
    }
    if (addrD != busAddress)
        return;
    link.awaitingAnswer = false;
    if (addrD == 0 && !link.masterForcedOff && scan.scanning)
        emit MasterDisabledByScan();
}

void SerialPortK70::TakeScenarioAnswer(quint16 addrS, quint16 addrD)
{
    if (scanFrame)
        return;
    // No device is reported lost while a scenario holds the bus.
    presence.RefreshAll();
    link.awaitingAnswer = false;
    if (!(IdMatches(addrD) || (addrD == scenario.GetAddress() && addrS == 0)))
        return;
    // While the main window holds the scenario its copy is the one in force; a second answer now
    // would be applied twice.
    if (scenario.IsAnswerPending() || scenario.IsPasswordPending() || scenario.IsComplete() || !scenario.HasCurrentCommand())
        return;
    // An answer to another command (a stray or late frame) is no answer to this one: the request is
    // repeated when its wait runs out. A restarting device may answer the restart with anything.
    const int current = scenario.CurrentCommand().GetCommand();
    if (current != ScenarioCommand::Restart && answerFrame.FindItem(ItemTypes::command).value != current)
        return;
    scenario.SetAnswerPending(1);
    HandOverScenario();
    emit AnswerToRequest(answerFrame, scenario.GetAddress(), addrS);
}

QByteArray SerialPortK70::AnswerId() const
{
    const packetItem &id = answerFrame.FindItem(ItemTypes::deviceId);
    return id.data.size() == ItemTypes::deviceIdSize ? id.data : QByteArray();
}

bool SerialPortK70::IdMatches(quint16 addrD) const
{
    const quint16 current = CurrentAddress();
    return addrD == allIdDevices && !AnswerId().isEmpty() && current >= 1 && current <= lastSlotAddress
        && AnswerId() == presence.Id(current);
}

quint16 SerialPortK70::CurrentAddress() const
{
    return scanFrame ? scan.address : taskAddress;
}

bool SerialPortK70::CounterMatches()
{
    // The console lock, the information read and the console's own polls are taken whatever they count.
    if (answerFrame.GetValueByte() != requestValueByte || task == LockVpu || task == ReadInformation || task == MonitorVpu)
        return true;
    if (answerFrame.GetCounter() != quint32(packetCounters.Current(CurrentAddress()))) {
        answerTimeout.Mismatch();
        return false;
    }
    answerTimeout.Match();
    return true;
}

void SerialPortK70::TakeTaskAnswer(quint16 addrS, quint16 addrD)
{
    if (!taskAnswerAwaited || taskComplete)
        return;
    const int command = answerFrame.FindItem(ItemTypes::command).value;
    switch (task) {
    case LockVpu:
        if (addrD == 0 && addrS == 0) {
            emit AnswerToRequest(answerFrame, 0, 0);
            link.masterForcedOff = true;
            taskAnswerAwaited = false;
        } else {
            ReplyAsMaster();
        }
        return;
    case ReadInformation:
        if (command == ScenarioCommand::PresenceCheck && addrS == 0 && addrD == busAddress) {
            emit InfoStrChanged(InformationText());
            taskAnswerAwaited = false;
            task = ScanPort;
            emit AnswerToRequest(answerFrame, taskAddress, 0);
        }
        return;
    default:
        break;
    }
    const TaskRow *expected = TaskTable::Find(task);
    if (!expected || expected->answerItem == 0 || (expected->answerCommand != TaskTable::anyCommand && expected->answerCommand != command)
        || answerFrame.FindItem(expected->answerItem).type != expected->answerItem)
        return;
    if (task == ReadKey)
        emit KeyArrayChanged(answerFrame.FindItem(ItemTypes::keyCode).data);
    // Answered: the main window starts the next task when it has taken this answer, and a quick
    // device would answer every repeat sent meanwhile.
    taskComplete = true;
    emit AnswerToRequest(answerFrame, taskAddress, addrS);
}

void SerialPortK70::ReplyAsMaster()
{
    // Another master is polling: tell it that this one holds the bus.
    Host reply;
    reply.MakePacket({ItemTypes::Word(ItemTypes::deviceAddress, 0)}, ScenarioCommand::PresenceCheck, 0, requestValueByte,
                     quint32(packetCounters.Advance(taskAddress)));
    Send(reply.GetRaw());
}

QString SerialPortK70::InformationText() const
{
    QString text = QStringLiteral("Информация о выбранном устройстве: ");
    const packetItem &type = answerFrame.FindItem(busAddress == 0 ? ItemTypes::deviceType : ItemTypes::selector);
    int deviceType = -1;
    if (type.type == ItemTypes::none) {
        text += QStringLiteral("Тип: нет информации. ");
    } else {
        deviceType = ByteReader(type.data).U16At(0);
        const QString typeText = DeviceInfoText::TypeText(deviceType);
        text += typeText.isEmpty() ? QStringLiteral("Тип: принят с ошибкой. ") : typeText;
    }
    const packetItem &version = answerFrame.FindItem(ItemTypes::version);
    if (version.type == ItemTypes::none)
        return text + QStringLiteral("Версия: нет информации.");
    const QString number = DeviceInfoText::VersionNumber(deviceType, ByteReader(version.data).U16At(0));
    if (number.isEmpty())
        return text + QStringLiteral("Версия: принята с ошибкой");
    return text + QStringLiteral("Версия: ") + number;
}

void SerialPortK70::RearmAfterAnswer()
{
    if (scenario.IsAnswerPending()) {
        link.scenarioAway = true;
        if (link.bytesArriving)
            link.rearmAtBurstEnd = true;
        return;
    }
    if (link.bytesArriving)
        link.rearmAtBurstEnd = true;
    else
        StartTimer(commandTimer, shortRearmMs);
}
