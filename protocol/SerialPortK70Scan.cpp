/*
 * Runs the background polling of the bus and keeps the state it shares with requests. ScanTick is
 * the entry: once the previous scan frame has gone out it moves on to the next command or address,
 * then BuildScanRequest leaves a frame in link.requestFrame for SendHandler to send. The presence
 * table supplies the next address and decides which commands a device gets. Answers feed back
 * through TakeSender, and losses through ReportLost. The small setters store flags that later scan
 * requests read.
 */
#include "protocol/SerialPortK70.h"
#include "protocol/ItemTypes.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

namespace {

// Item 71: bit 0 asks for the address-setting mode, bit 1 carries a new address.
constexpr quint8 confModeWanted = 0x01;
constexpr quint8 confAddressUpdate = 0x02;

// The zone type takes the high half of a loop byte and the mode the low half: type 3 with mode 2
// gives 0x32.
constexpr int loopNibbleShift = 4;

}

// DecideScanning reads this flag on the next pass and starts scanning without waiting for silence.
// It holds until SendHandler sends an UnlockVpu request, and StartTask refuses that task while it
// is clear.
void SerialPortK70::ForceDiableVPU()
{
    link.masterForcedOff = true;
}

// Runs before a request is built and only ever turns scanning on; BuildRequest turns it off for
// UnlockVpu.
void SerialPortK70::DecideScanning()
{
    if (link.masterForcedOff) {
        scan.scanning = true;
        scan.masterSilence = 0;
        return;
    }
    // The silence count is left as it is here, not reset, while another task runs or the master is
    // present.
    if (task != ScanPort || link.masterPresent)
        return;
    // With a limit of 3, the count goes to 1, 2 and 3, and the fourth call starts the scan.
    if (scan.masterSilence < masterSilenceTicks)
        ++scan.masterSilence;
    else
        scan.scanning = true;
}

void SerialPortK70::ScanTick()
{
    link.longCommand = false;
    // BuildRequest has already set requestOutstanding; unless it is withdrawn here, SendHandler
    // would send whatever frame was left from before.
    if (!scan.scanning) {
        // Another master holds the bus: only listen.
        link.requestOutstanding = false;
        return;
    }
    if (scan.commands.isEmpty()) {
        scan.commands = {ScenarioCommand::PresenceCheck};
        scan.commandIndex = 0;
    } else if (scan.requestSent) {
        // Only a frame that really went out moves the scan on; one that was built but not sent is
        // built again for the same command, so no device is skipped.
        AdvanceScan();
    }
    BuildScanRequest();
}

void SerialPortK70::AdvanceScan()
{
    const int command = scan.commands.value(scan.commandIndex);
    // While journal parts are left the index stays put, so the same command is sent again for the
    // next part. The slot check comes first, so JournalPartsLeft is asked about slot addresses
    // alone.
    if (command != ScenarioCommand::ReadJournal || scan.address > lastSlotAddress || !JournalPartsLeft(scan.address))
        ++scan.commandIndex;
    // The remaining commands go only to a device that is present. For an absent one the scan moves
    // on after the presence check, even if its list holds more.
    if (scan.commandIndex < scan.commands.size() && presence.IsPresent(scan.address))
        return;
    scan.address = presence.NextScanAddress(scan.address);
    // The list is made anew for each address, as the configured, connected and watched states can
    // change between rounds.
    scan.commands = ScanCommands(scan.address);
    scan.commandIndex = 0;
}

// The presence check comes first, because AdvanceScan drops the rest of the list when the device
// turns out to be absent.
QList<int> SerialPortK70::ScanCommands(quint16 address) const
{
    QList<int> commands{ScenarioCommand::PresenceCheck};
    if (address > lastSlotAddress)
        return commands;
    if (presence.IsConfigured(address))
        commands << ScenarioCommand::ReadDeviceState;
    if (address == connectedAddress && !scenario.IsPasswordPending())
        commands << ScenarioCommand::Authorisation;
    if (IsJournalWatched(address))
        commands << ScenarioCommand::ReadJournalAddresses;
    return commands;
}

void SerialPortK70::BuildScanRequest()
{
    const int command = scan.commands.value(scan.commandIndex);
    // Must be set before ScanItems runs, which compares it with the key protection address and the
    // connected address.
    busAddress = BusAddressOf(scan.address);
    // SendHandler sets this again when the frame leaves, which it recognises by scanFrame.
    scan.requestSent = false;
    QList<packetItem> items = ScanItems(command);
    items << ItemTypes::Word(ItemTypes::deviceAddress, 0);
    // Slots above lastBusAddress share allIdDevices, so the bus address alone does not name one of
    // them; the ID does.
    if (presence.IsConfigured(scan.address))
        items << packetItem(ItemTypes::deviceId, presence.Id(scan.address));
    // Counted by slot, not by bus address.
    const int counter = packetCounters.Advance(scan.address);
    link.requestFrame.MakePacket(items, command, busAddress, requestValueByte, quint32(counter));
    scanFrame = true;
}

// Building the items has side effects: a presence check marks pending key protection and address
// mode requests as sent.
QList<packetItem> SerialPortK70::ScanItems(int command)
{
    switch (command) {
    case ScenarioCommand::PresenceCheck: {
        QList<packetItem> items{ItemTypes::Word(ItemTypes::infoScope, 0)};
        if (busAddress == keyProtection.address) {
            QByteArray protection;
            ByteWriter out(protection);
            out.U16(keyProtection.state ? 1 : 0);
            out.U16(keyProtection.menuShown ? 1 : 0);
            items << packetItem(ItemTypes::keyProtection, protection);
            if (keyProtection.request)
                keyProtection.requestSent = true;
        }
        // The connected device is polled either at its own bus address or, when its slot lies
        // above lastBusAddress, through the shared one.
        const bool connectedPolled = connectedAddress == busAddress
            || (connectedAddress > lastBusAddress && connectedAddress <= lastSlotAddress && busAddress == allIdDevices);
        if (connectedPolled && (confMode.requestActive || confMode.modeOn))
            items << ConfModeItem();
        return items;
    }
    case ScenarioCommand::ReadDeviceState: {
        const ConfigStruct &config = configs[scan.address];
        QByteArray loops;
        // The mask keeps a large mode out of the type's half: mode 0x12 contributes only 2.
        for (int i = 0; i < ConfigStruct::loopCount; ++i)
            loops.append(char(config.zoneTypes[i] << loopNibbleShift | (config.zoneModes[i] & 0x0F)));
        QByteArray relays;
        for (const quint8 function : config.relayTypes)
            relays.append(char(function));
        return {packetItem(ItemTypes::loopConfig, loops), packetItem(ItemTypes::relayConfig, relays)};
    }
    case ScenarioCommand::Authorisation:
        return {packetItem(ItemTypes::selector, Scenario::PasswordData(scenario.GetPassword()))};
    case ScenarioCommand::ReadJournal:
        return {JournalPartItem(scan.address)};
    // Commands such as ReadJournalAddresses have no items of their own and go out with just those
    // BuildScanRequest appends.
    default:
        return {};
    }
}

// Packs four bytes: flags, a zero and a 16-bit address. Asking for the mode gives flags 0x01 and
// address 0; leaving it with new address 5 pending gives 0x02 and 5.
packetItem SerialPortK70::ConfModeItem()
{
    // A new address waits until the device is in the mode; before that the item carries 0 and the
    // update stays unsent.
    const bool update = confMode.modeOn && confMode.updateRequested;
    QByteArray data;
    ByteWriter out(data);
    out.U8(quint8((confMode.desiredState ? confModeWanted : 0) | (update ? confAddressUpdate : 0)));
    out.U8(0);
    out.U16(update ? confMode.newAddress : 0);
    if (update)
        confMode.updateSent = true;
    if (confMode.requestActive)
        confMode.requestSent = true;
    return packetItem(ItemTypes::confMode, data);
}

// Restarts the polling at the connected device, and does nothing when there is none.
void SerialPortK70::ResetScanStruct()
{
    if (connectedAddress == noAddress)
        return;
    scan.commandIndex = 0;
    scan.address = connectedAddress;
    scan.commands = {ScenarioCommand::PresenceCheck, ScenarioCommand::Authorisation};
    // Built now, so that the next tick polls the connected device first.
    BuildScanRequest();
    // With a frame outstanding, CommonHandler skips BuildRequest and sends this one as it stands.
    link.requestOutstanding = true;
}

void SerialPortK70::TakeSender()
{
    const packetItem &sender = answerFrame.FindItem(ItemTypes::deviceAddress);
    // Without a two-byte address item the sender is unknown, so nothing is registered.
    if (sender.data.size() != 2)
        return;
    const packetItem &version = answerFrame.FindItem(ItemTypes::version);
    const DevicePresence::Registration registration
        = presence.Take(ByteReader(sender.data).U16At(0), AnswerId(), version.data.size() == 2);
    // Repeated addresses are reported even when the sender itself was not registered, which a
    // negative found value shows.
    for (const quint16 address : registration.repeated)
        emit DeviceRepeatance(address);
    if (registration.found < 0)
        return;
    const quint16 address = quint16(registration.found);
    if (address == connectedAddress)
        emit DeviceOnLineRecover();
    emit DeviceFound(address);
    // Address 0 is the bus master; this stops the silence count in DecideScanning.
    if (address == 0)
        link.masterPresent = true;
}

void SerialPortK70::SystemHandler()
{
    // The fixed period is passed as the time gone by, so the ageing relies on a call every
    // systemIntervalMs.
    ReportLost(presence.Tick(systemIntervalMs));
}

// Used for devices that aged out and for those whose request ran overdue; the connected device
// raises its own signal before the general one.
void SerialPortK70::ReportLost(const QList<quint16> &addresses)
{
    for (const quint16 address : addresses) {
        if (address == connectedAddress)
            emit DeviceOnLineLost();
        emit ConnectionLost(address);
    }
}

// Ignored for an absent device. Once marked as configured, the device is also asked for its state
// and addressed with its ID.
void SerialPortK70::ChangeConfig(SerialPortK70::ConfigStruct config, ushort address)
{
    if (!presence.IsPresent(address))
        return;
    configs[address] = config;
    presence.SetConfigured(address, true);
}

void SerialPortK70::ClearConfig()
{
    presence.ClearConfigured();
}

// Only the mark goes; the stored settings stay in configs, but ScanCommands no longer queues a
// state read for them.
void SerialPortK70::ClearConfig(ushort address)
{
    presence.SetConfigured(address, false);
}

void SerialPortK70::UpdateOnLineTime(ushort addr)
{
    presence.Refresh(addr);
}

void SerialPortK70::RestoreDev(ushort addr)
{
    presence.Refresh(addr);
}

void SerialPortK70::ChangeKeyMenuState(bool state)
{
    keyProtection.menuShown = state;
}

void SerialPortK70::ChangeKeyDefence(bool state)
{
    keyProtection.state = state;
}

void SerialPortK70::ChangeKeyDefenceReq(bool state)
{
    keyProtection.request = state;
}

void SerialPortK70::ChangeKeyDefenceSended(bool state)
{
    keyProtection.requestSent = state;
}

// Compared with busAddress when a presence check is built, so it selects the poll that carries the
// key protection item.
void SerialPortK70::ChangeKeyDefenceAddr(ushort addr)
{
    keyProtection.address = addr;
}

void SerialPortK70::ChangeConfModeState(bool state)
{
    // Only a change of mode is asked for; asking for the mode the device is in withdraws the request.
    const bool on = confMode.modeOn;
    // From mode off, asking for on gives an active request with desiredState true; from on, asking
    // for off gives an active request with desiredState false.
    confMode.requestActive = on != state;
    confMode.desiredState = !on && state;
    confMode.requestSent = false;
    if (!confMode.desiredState)
        confMode.newAddress = 0;
}

// Only stores the address; ConfModeItem sends it once modeOn is set.
void SerialPortK70::UpdateConfAddr(ushort addr)
{
    confMode.updateRequested = true;
    confMode.updateSent = false;
    confMode.newAddress = addr;
}

// Withdraws both the mode request and the address update; modeOn keeps showing the mode the device
// is in.
void SerialPortK70::DeclineConfRequest()
{
    confMode.requestActive = false;
    confMode.desiredState = false;
    confMode.updateRequested = false;
    confMode.updateSent = false;
}
