#include "protocol/SerialPortK70.h"

void SerialPortK70::TakeJournalPart(quint16)
{
}

void SerialPortK70::TakeConsolePoll()
{
}

void SerialPortK70::WatchJournal(int)
{
}

bool SerialPortK70::IsJournalWatched(quint16) const
{
    return false;
}

bool SerialPortK70::JournalPartsLeft(quint16)
{
    return false;
}

packetItem SerialPortK70::JournalPartItem(quint16) const
{
    return packetItem();
}
