#include "EmulatorCommands.h"

namespace {

// Item types of the device's answers.
constexpr quint16 typeItem = 7;
constexpr quint16 masterKeyItem = 11;
constexpr quint16 resultItem = 13;
constexpr quint16 keyCodeItem = 15;
constexpr quint16 journalInfoItem = 17;
constexpr quint16 timeItem = 19;
constexpr quint16 slaveTypeItem = 24;
constexpr quint16 idItem = 29;
constexpr quint16 calibrationItem = 40;
constexpr quint16 versionItem = 42;
constexpr quint16 buildItem = 78;

// Service items a write may carry: MAC address, serial number, manufacturing date, device type, master key.
const quint16 serviceItems[] = {60, 61, 62, typeItem, masterKeyItem};

constexpr int panelJournalInfoSize = 8;
constexpr int consoleJournalInfoSize = 24;

QByteArray Le16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

QByteArray Le32(quint32 value)
{
    return Le16(quint16(value & 0xFFFF)) + Le16(quint16(value >> 16));
}

quint32 ReadLe32(const QByteArray &bytes)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | (i < bytes.size() ? quint8(bytes[i]) : 0);
    return value;
}

bool IsConsole(quint16 type)
{
    return type >= 4 && type <= 6;
}

QList<EmulatorItem> Done()
{
    return {{resultItem, Le16(1)}};
}

}

void EmulatorCommands::Install(DeviceEmulator &emulator)
{
    emulator.SetHandler(2, &EmulatorCommands::Presence);
    emulator.SetHandler(9, &EmulatorCommands::ReadKey);
    emulator.SetHandler(15, &EmulatorCommands::JournalData);
    emulator.SetHandler(17, &EmulatorCommands::ReadTime);
    emulator.SetHandler(18, &EmulatorCommands::WriteTime);
    emulator.SetHandler(38, &EmulatorCommands::WriteService);
}

EmulatorCommands::AnswerItems EmulatorCommands::Presence(EmulatedDevice &device, const EmulatorFrame &request)
{
    if (request.HasItem(calibrationItem)) {
        device.calibration = request.Item(calibrationItem);
        return QList<EmulatorItem>{{calibrationItem, device.calibration}};
    }
    // The bus master reports its type in item 7, the devices under it in item 24.
    QList<EmulatorItem> items{{device.address == 0 ? typeItem : slaveTypeItem, Le16(device.type)},
                              {versionItem, Le16(device.version)},
                              {buildItem, Le32(device.build)}};
    if (!device.id.isEmpty())
        items << EmulatorItem{idItem, device.id};
    return items;
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadKey(EmulatedDevice &device, const EmulatorFrame &)
{
    return QList<EmulatorItem>{{keyCodeItem, device.keyCode}};
}

EmulatorCommands::AnswerItems EmulatorCommands::JournalData(EmulatedDevice &device, const EmulatorFrame &)
{
    return QList<EmulatorItem>{{journalInfoItem, QByteArray(IsConsole(device.type) ? consoleJournalInfoSize : panelJournalInfoSize, '\0')}};
}

EmulatorCommands::AnswerItems EmulatorCommands::ReadTime(EmulatedDevice &device, const EmulatorFrame &)
{
    return QList<EmulatorItem>{{timeItem, Le32(device.clock)}};
}

EmulatorCommands::AnswerItems EmulatorCommands::WriteTime(EmulatedDevice &device, const EmulatorFrame &request)
{
    device.clock = ReadLe32(request.Item(timeItem));
    return Done();
}

EmulatorCommands::AnswerItems EmulatorCommands::WriteService(EmulatedDevice &device, const EmulatorFrame &request)
{
    QList<EmulatorItem> answer = Done();
    for (const quint16 type : serviceItems) {
        if (!request.HasItem(type))
            continue;
        device.serviceWrites.insert(type, request.Item(type));
        if (type == masterKeyItem)
            answer << EmulatorItem{masterKeyItem, request.Item(type)};
    }
    return answer;
}
