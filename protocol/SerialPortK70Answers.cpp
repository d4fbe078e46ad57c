#include "protocol/SerialPortK70.h"
#include "protocol/TaskTable.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

namespace {

constexpr quint16 requestAddressItem = 1;
constexpr quint16 deviceAddressItem = 2;
constexpr quint16 commandItem = 3;
constexpr quint16 typeItem = 7;
constexpr quint16 keyCodeItem = 15;
constexpr quint16 typeOfSlaveItem = 24;
constexpr quint16 deviceIdItem = 29;
constexpr int deviceIdLength = 12;
constexpr quint16 versionItem = 42;
constexpr quint16 presenceCommand = 2;
constexpr int minValidVersion = 100;
constexpr int versionDivisor = 100;
constexpr int twoDigitMinorType = 7;

// Value-writing tasks (bit n: task n); once confirmed they are not sent again.
constexpr quint32 valueWritingTasks = 0x97C00;

const char *const typeCaptions[] = {
    "Тип: Неопределен. ",       "Тип: ППКПиУ. ",      "Тип: ППКО. ",          "Тип: ППК-Комбинированный. ",
    "Тип: ВПУ-К70/700. ",       "Тип: ВПУ-К70/700 (О). ", "Тип: ВПУ-К70/700 (К). ", "Тип: ППКО-К35. ",
    "Тип: Загрузчик Кxx. ",     "Тип: Загрузчик ВПУ-К70. "};
constexpr int typeCaptionCount = int(sizeof typeCaptions / sizeof *typeCaptions);

}

void SerialPortK70::ProcessAnswer()
{
    EmitLostPercent();
    const packetItem &source = answerFrame.FindItem(requestAddressItem);
    const packetItem &sender = answerFrame.FindItem(deviceAddressItem);
    if (source.type != requestAddressItem || sender.type != deviceAddressItem)
        return;
    const quint16 addrS = source.value;
    const quint16 addrD = ByteReader(sender.data).U16At(0);
    if (!CounterMatches())
        return;
    if (task == ReadConfiguration || task == WriteConfiguration || task == UpdateFirmware) {
        TakeScenarioAnswer(addrS, addrD);
    } else {
        HandleTaskAnswer(addrS, addrD);
        if (link.awaitingAnswer && addrD == busAddress)
            link.awaitingAnswer = false;
    }
    RearmAfterAnswer();
}

void SerialPortK70::TakeScenarioAnswer(quint16 addrS, quint16 addrD)
{
    if (scanFrame || !(IdMatches(addrD) || (addrD == scenario.GetAddress() && addrS == 0)))
        return;
    // While the main window holds the scenario its copy is the one in force; a second answer now
    // would be applied twice.
    if (scenario.IsAnswerPending() || scenario.IsPasswordPending() || scenario.IsComplete() || !scenario.HasCurrentCommand())
        return;
    // An answer to another command (a stray or late frame) is no answer to this one: the request is
    // repeated when its wait runs out. A restarting device may answer the restart with anything.
    const int current = scenario.CurrentCommand().GetCommand();
    if (current != ScenarioCommand::Restart && answerFrame.FindItem(commandItem).value != current)
        return;
    scenario.SetAnswerPending(1);
    HandOverScenario();
    emit AnswerToRequest(answerFrame, scenario.GetAddress(), addrS);
}

bool SerialPortK70::IdMatches(quint16 addrD) const
{
    const packetItem &id = answerFrame.FindItem(deviceIdItem);
    return addrD == allIdDevices && id.length == deviceIdLength && taskAddress >= 1 && taskAddress <= lastSlotAddress
        && id.data == deviceIds[taskAddress];
}

bool SerialPortK70::CounterMatches()
{
    // The console lock, the information read and the console's own polls are taken whatever they count.
    if (answerFrame.GetValueByte() != requestValueByte || task == LockVpu || task == ReadInformation || task == MonitorVpu)
        return true;
    if (answerFrame.GetCounter() != quint32(packetCounters.Current(taskAddress))) {
        answerTimeout.Mismatch();
        return false;
    }
    answerTimeout.Match();
    return true;
}

void SerialPortK70::HandleTaskAnswer(quint16 addrS, quint16 addrD)
{
    if (!taskAnswerAwaited)
        return;
    const int command = answerFrame.FindItem(commandItem).value;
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
        if (command == presenceCommand && addrS == 0 && addrD == busAddress) {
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
        emit KeyArrayChanged(answerFrame.FindItem(keyCodeItem).data);
    emit AnswerToRequest(answerFrame, taskAddress, addrS);
    if ((valueWritingTasks >> task) & 1)
        taskComplete = true;
}

void SerialPortK70::ReplyAsMaster()
{
    // Another master is polling: tell it that this one holds the bus.
    QByteArray zero;
    ByteWriter(zero).U16(0);
    Host reply;
    reply.MakePacket({packetItem(deviceAddressItem, zero)}, presenceCommand, 0, requestValueByte,
                     quint32(packetCounters.Advance(taskAddress)));
    Send(reply.GetRaw());
}

QString SerialPortK70::InformationText() const
{
    QString text = QStringLiteral("Информация о выбранном устройстве: ");
    const packetItem &type = answerFrame.FindItem(busAddress == 0 ? typeItem : typeOfSlaveItem);
    int deviceType = -1;
    if (type.type == 0) {
        text += QStringLiteral("Тип: нет информации. ");
    } else {
        deviceType = ByteReader(type.data).U16At(0);
        text += deviceType < typeCaptionCount ? QString::fromUtf8(typeCaptions[deviceType]) : QStringLiteral("Тип: принят с ошибкой. ");
    }
    const packetItem &version = answerFrame.FindItem(versionItem);
    if (version.type == 0)
        return text + QStringLiteral("Версия: нет информации.");
    const int value = ByteReader(version.data).U16At(0);
    if (value < minValidVersion)
        return text + QStringLiteral("Версия: принята с ошибкой");
    const int minor = value % versionDivisor;
    return text + QStringLiteral("Версия: ") + QString::number(value / versionDivisor) + QLatin1Char('.')
        + (deviceType == twoDigitMinorType ? QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')) : QString::number(minor));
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
