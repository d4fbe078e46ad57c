/*
 * Turns an answer from the connected device into signals about its state. TakeScanAnswer asks
 * IsConnectedDevice whether the frame counts, and ReportConnectedDevice then picks the handlers by
 * the command the answer carries. They all read the shared answerFrame and keep what they decode
 * in devState, serviceState and confMode, so values outlive the answer that brought them.
 */
#include "protocol/SerialPortK70.h"
#include "protocol/ItemTypes.h"

#include "model/ByteReader.h"

namespace {

// The items of a state answer and the part of the device state each one replaces.
const struct
{
    quint16 item;
    void (deviceState::*decode)(const QByteArray &data);
} stateItems[] = {
    {ItemTypes::loopStates, &deviceState::SetLoopStates},
    {ItemTypes::stateTlv28, &deviceState::SetTlv28Data},
    {ItemTypes::stateTlv9, &deviceState::SetTlv9Data},
    {ItemTypes::stateBlock, &deviceState::ParseStateBlock},
    {ItemTypes::guard, &deviceState::ParseGuardMasks},
    {ItemTypes::callMasks, &deviceState::ParseCallMasks},
    {ItemTypes::sensorStates, &deviceState::SetSensorStates},
    {ItemTypes::sensorMasks, &deviceState::ParseSensorMasks},
    {ItemTypes::sensorMasksExt, &deviceState::ParseSensorMasksExt},
};

constexpr int guardBytes = 4;
constexpr int tamperSize = 2;
constexpr int confDataMinSize = 8;

}

bool SerialPortK70::IsConnectedDevice(quint16 addrD) const
{
    if (!presence.IsConfigured(connectedAddress))
        return false;
    // The sender's address is enough only while the poll itself went to a bus address.
    if (addrD == connectedAddress && busAddress <= lastBusAddress)
        return true;
    // A device known by its ID alone answers as all of them do; its ID tells it apart. The scan
    // polls other configured slots too, so only the connected one's own poll counts.
    return connectedAddress > lastBusAddress && CurrentAddress() == connectedAddress && IdMatches(addrD);
}

void SerialPortK70::ReportConnectedDevice()
{
    switch (answerFrame.FindItem(ItemTypes::command).value) {
    case ScenarioCommand::ReadDeviceState:
        TakeDeviceState();
        break;
    case ScenarioCommand::PresenceCheck:
        TakeServiceState();
        TakeConfMode();
        break;
    case ScenarioCommand::ReadJournalAddresses:
    case ScenarioCommand::ReadJournal:
        WatchJournal(answerFrame.FindItem(ItemTypes::command).value);
        break;
    default:
        break;
    }
    // Runs for every command, the unlisted ones too: these items are reported whenever an answer
    // holds them.
    ReportGuardAndTamper();
}

void SerialPortK70::TakeDeviceState()
{
    for (const auto &part : stateItems) {
        // An item whose type does not match is skipped, so its part of devState keeps the value
        // from an earlier answer. The signal below goes out either way.
        const packetItem &item = answerFrame.FindItem(part.item);
        if (item.type == part.item)
            (devState.*part.decode)(item.data);
    }
    emit DeviceStateRecieved(devState, connectedAddress);
    const packetItem &modules = answerFrame.FindItem(ItemTypes::moduleInfo);
    if (modules.type == ItemTypes::moduleInfo)
        emit ModuleInfoChanged(modules.data);
}

void SerialPortK70::TakeServiceState()
{
    const packetItem &state = answerFrame.FindItem(ItemTypes::serviceState);
    if (state.type != ItemTypes::serviceState)
        return;
    serviceState.DecodeState(state.data);
    const packetItem &calibration = answerFrame.FindItem(ItemTypes::calibration);
    if (calibration.type != ItemTypes::calibration)
        return;
    serviceState.DecodeCalibration(calibration.data);
    // Scaling follows both decodes. An answer without calibration has returned above, with its
    // state decoded but neither scaled nor reported.
    serviceState.ScaleState();
    emit ServiceStateRecieved(serviceState, connectedAddress);
}

void SerialPortK70::TakeConfMode()
{
    const packetItem &mode = answerFrame.FindItem(ItemTypes::confMode);
    if (mode.data.isEmpty())
        return;
    // Bit 0 tells whether the device is in the mode. A request is closed only when it has been
    // sent and the device reports the desired state: with desiredState true, a byte of 0x02 has
    // bit 0 clear and leaves the request active.
    if (!(ByteReader(mode.data).U8At(0) & 0x01)) {
        if (confMode.requestActive && confMode.requestSent && !confMode.desiredState) {
            confMode.requestActive = false;
            confMode.requestSent = false;
            confMode.modeOn = false;
            emit ConfModeChanged(false);
        }
        return;
    }
    if (confMode.requestActive && confMode.requestSent && confMode.desiredState) {
        confMode.requestActive = false;
        confMode.requestSent = false;
        confMode.modeOn = true;
        emit ConfModeChanged(true);
    }
    if (!confMode.modeOn)
        return;
    const packetItem &data = answerFrame.FindItem(ItemTypes::confData);
    // The furthest read, U16At(6), takes bytes 6 and 7, hence at least 8 bytes.
    if (data.data.size() >= confDataMinSize) {
        const ByteReader sensor(data.data);
        emit ConfDataRecieved(sensor.U8At(0) & 0x01, sensor.U8At(2), sensor.U16At(4), sensor.U16At(6), sensor.U8At(3));
    }
    // Clearing both flags makes AddressUpdated go out once for each request sent.
    if (confMode.updateRequested && confMode.updateSent) {
        confMode.updateRequested = false;
        confMode.updateSent = false;
        emit AddressUpdated();
    }
}

void SerialPortK70::ReportGuardAndTamper()
{
    const packetItem &guard = answerFrame.FindItem(ItemTypes::guard);
    // Only the first four bytes decide: 00 00 01 00 gives true, four zeros give false. A shorter
    // item emits neither signal.
    if (guard.data.size() >= guardBytes) {
        emit GuardSettRecieved(true);
        emit DevOnGuardChanged(guard.data.left(guardBytes) != QByteArray(guardBytes, '\0'));
    }
    const packetItem &tamper = answerFrame.FindItem(ItemTypes::tamper);
    if (tamper.data.size() == tamperSize)
        emit TamperStateChanged(tamper.data.at(0) != 0);
}
