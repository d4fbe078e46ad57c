#pragma once

#include "DeviceEmulator.h"

// The answers of a real device to every command the program sends, the bus scan's included, installed
// as the emulator's command handlers. Settings blocks are kept as the program wrote them and given
// back unread, so a write and a read of the same configuration meet only in the program itself.
class EmulatorCommands
{
public:
    static void Install(DeviceEmulator &emulator);

    // The bootloader that a device of this type runs when it is switched over.
    static quint16 BootloaderType(quint16 type);

private:
    using AnswerItems = DeviceEmulator::AnswerItems;
    using Items = QList<EmulatorItem>;

    static AnswerItems Presence(EmulatedDevice &device, const EmulatorFrame &request);
    static void SetConfMode(EmulatedDevice &device, const QByteArray &request);
    static AnswerItems State(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadKey(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems JournalData(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems JournalPart(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadTime(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteTime(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteService(EmulatedDevice &device, const EmulatorFrame &request);
    // A master key other than the held one becomes the held one and the connection password.
    static Items ChangeMasterKey(EmulatedDevice &device, const QByteArray &digits);

    static AnswerItems Authorise(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadLoops(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadRelays(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadAreas(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadDirections(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadSms(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadKeys(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteKeys(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteBlocks(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadLists(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteIds(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadPiu(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WritePiu(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadRules(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteRules(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadService(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems Restart(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems SwitchToBootloader(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems FirmwareInfo(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems FirmwareBlock(EmulatedDevice &device, const EmulatorFrame &request);

    // The answer of a read: its items, or nothing while the device refuses.
    static AnswerItems Read(EmulatedDevice &device, const Items &items);
    static AnswerItems Result(EmulatedDevice &device, bool taken);
    static Items Blocks(const EmulatedDevice &device, const EmulatorFrame &request, quint16 slotItem, const QList<quint16> &items);
};
