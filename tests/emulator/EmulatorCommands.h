#pragma once

#include "DeviceEmulator.h"

// The answers of a real device to every command the program sends outside the bus scan, installed
// as the emulator's command handlers.
class EmulatorCommands
{
public:
    static void Install(DeviceEmulator &emulator);

private:
    using AnswerItems = DeviceEmulator::AnswerItems;

    static AnswerItems Presence(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadKey(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems JournalData(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems ReadTime(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteTime(EmulatedDevice &device, const EmulatorFrame &request);
    static AnswerItems WriteService(EmulatedDevice &device, const EmulatorFrame &request);
};
