/*
 * Keeps a table of addresses in step with the answers heard and reports what changed. Take
 * registers a sender; Tick and Expire remove it through Lose once its online time is gone. Lose
 * leaves the stored ID behind, so that an ID-only device can get its old slot back. The Refresh
 * methods renew the time and clear the lost mark, but a lost address becomes present again through
 * Take alone. The present bits and the found list change together, while the configured marks are
 * independent of both and steer the scan.
 */
#include "protocol/DevicePresence.h"

DevicePresence::Registration DevicePresence::Take(quint16 addrD, const QByteArray &id, bool hasVersion)
{
    Registration result;
    if (addrD != allIdDevices) {
        // A device heard at its own address no longer needs the slot it held by its ID.
        result.repeated = FreeHolders(id, firstSlot, lastSlot);
        // An address from 31 to 0xFFFE is no bus address: the answer may free slots but registers
        // nothing.
        if (addrD > lastBusAddress)
            return result;
        if (!found.contains(addrD)) {
            Register(addrD, id);
            result.found = addrD;
        } else if (!id.isEmpty() && ids[addrD].isEmpty()) {
            // Only a missing ID is filled in; one already stored stays even if this answer carries
            // another.
            ids[addrD] = id;
        }
        return result;
    }
    if (id.isEmpty() || !hasVersion)
        return result;
    // The device now answers by its ID alone, so bus addresses holding that ID give it up, even
    // when no slot is found for it below.
    result.repeated = FreeHolders(id, 0, lastBusAddress);
    for (quint16 slot = firstSlot; slot <= lastSlot; ++slot)
        if (present.testBit(slot) && ids[slot] == id)
            return result;
    // No present slot holds the ID at this point, so a match is the slot the device had when it
    // was lost, and it returns there.
    int slot = FindId(id, firstSlot, lastSlot, true);
    if (slot < 0)
        slot = FirstFreeSlot();
    // With all 224 slots present the device goes unregistered and found stays -1.
    if (slot < 0)
        return result;
    Register(quint16(slot), id);
    result.found = slot;
    return result;
}

void DevicePresence::Register(quint16 address, const QByteArray &id)
{
    // An answer without an ID keeps the one remembered from before the address was lost.
    if (!id.isEmpty())
        ids[address] = id;
    found << address;
    present.setBit(address);
    lost.clearBit(address);
    onlineMs[address] = onlineTimeMs;
}

// Unlike Lose, this wipes the ID and sets no lost mark, because the device has been heard
// elsewhere and is not gone.
void DevicePresence::Free(quint16 address)
{
    ids[address].clear();
    present.clearBit(address);
    lost.clearBit(address);
    found.removeAll(address);
}

QList<quint16> DevicePresence::FreeHolders(const QByteArray &id, quint16 from, quint16 to)
{
    QList<quint16> freed;
    if (id.isEmpty())
        return freed;
    for (quint16 address = from; address <= to; ++address) {
        if (ids[address] != id)
            continue;
        Free(address);
        freed << address;
    }
    return freed;
}

int DevicePresence::FindId(const QByteArray &id, quint16 from, quint16 to, bool last) const
{
    if (id.isEmpty())
        return -1;
    int match = -1;
    for (quint16 address = from; address <= to; ++address) {
        if (ids[address] != id)
            continue;
        match = address;
        if (!last)
            break;
    }
    return match;
}

// A lost device's slot counts as free, so a newcomer may overwrite the ID remembered there.
int DevicePresence::FirstFreeSlot() const
{
    for (quint16 slot = firstSlot; slot <= lastSlot; ++slot)
        if (!present.testBit(slot))
            return slot;
    return -1;
}

void DevicePresence::Refresh(quint16 address)
{
    if (!IsTable(address))
        return;
    onlineMs[address] = onlineTimeMs;
    lost.clearBit(address);
}

void DevicePresence::RefreshAll()
{
    onlineMs.fill(onlineTimeMs);
    lost.fill(false);
}

void DevicePresence::RefreshSender(quint16 addrD, const QByteArray &id)
{
    if (IsTable(addrD))
        Refresh(addrD);
    else if (addrD == allIdDevices && AddressOf(id) >= 0)
        Refresh(quint16(AddressOf(id)));
}

QList<quint16> DevicePresence::Tick(int elapsedMs)
{
    QList<quint16> expired;
    for (quint16 address = 0; address < addressCount; ++address) {
        if (!present.testBit(address))
            continue;
        // A remainder equal to the tick has run out too: with ticks of 1000 ms, 24 of them leave
        // 1000 of the 25000, and the 25th expires the address.
        if (onlineMs[address] > elapsedMs) {
            onlineMs[address] -= elapsedMs;
            continue;
        }
        if (Lose(address))
            expired << address;
    }
    return expired;
}

QList<quint16> DevicePresence::Expire(quint16 address)
{
    if (IsPresent(address) && Lose(address))
        return {address};
    return {};
}

bool DevicePresence::Lose(quint16 address)
{
    onlineMs[address] = 0;
    present.clearBit(address);
    if (lost.testBit(address))
        return false;
    lost.setBit(address);
    found.removeAll(address);
    return true;
}

bool DevicePresence::IsPresent(quint16 address) const
{
    return IsTable(address) && present.testBit(address);
}

bool DevicePresence::IsConfigured(quint16 address) const
{
    return IsTable(address) && configured.testBit(address);
}

void DevicePresence::SetConfigured(quint16 address, bool value)
{
    if (IsTable(address))
        configured.setBit(address, value);
}

void DevicePresence::ClearConfigured()
{
    configured.fill(false);
}

QByteArray DevicePresence::Id(quint16 address) const
{
    return IsTable(address) ? ids[address] : QByteArray();
}

int DevicePresence::AddressOf(const QByteArray &id) const
{
    return FindId(id, 0, lastSlot, false);
}

int DevicePresence::OnlineTime(quint16 address) const
{
    return IsTable(address) ? onlineMs[address] : 0;
}

quint16 DevicePresence::NextScanAddress(quint16 address) const
{
    if (address > lastSlot)
        return 0;
    if (address < lastBusAddress)
        return quint16(address + 1);
    // Slots that are not configured are passed over: with 40 and 52 configured the scan goes 30,
    // 40, 52, 0xFFFF, 0.
    for (quint16 slot = quint16(address + 1); slot <= lastSlot; ++slot)
        if (configured.testBit(slot))
            return slot;
    return allIdDevices;
}

void DevicePresence::Reset()
{
    present.fill(false);
    lost.fill(false);
    onlineMs.fill(0);
    // With the remembered IDs gone, a returning ID-only device takes the first free slot, which
    // may differ from its former one.
    ids.fill(QByteArray());
    found.clear();
}
