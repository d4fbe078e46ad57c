/*
 * Turns a command code into a ScenarioCommand whose steps hold the packet items to send.
 * BuildCommand picks a builder by code. A builder either fills the command's single default step
 * or switches multi-step mode on, adds steps with AddStep and appends items to each by its index.
 * The data comes from the scenario's own members: configuration for per-device forms, device for
 * single-device forms, keys and firmware. CloseSteps runs last and puts the end item behind
 * whatever was appended, so builders leave it out.
 */
#include "protocol/Scenario.h"

#include "model/ByteWriter.h"
#include "model/ConfigStorage.h"

namespace {

using C = ScenarioCommand;

constexpr int consoleStateSteps = 6;
constexpr int switchRequestSize = 20;
// Words of the header's word table that the device takes.
constexpr int firmwareTableWords = 120;
constexpr int variantBitsPerBoard = 4;
constexpr quint8 variantMask = 0x0F;
constexpr int variantByte = 3;
const QByteArray ruleMaskRequest = QByteArray::fromHex("01000000");

// Portions of the key table: keys per portion, keys in all, portions.
struct KeyTablePortions
{
    quint16 partSize;
    quint16 partTotal;
    int parts;
};
// In both layouts partSize times parts equals partTotal, so the last portion is full too: 20 * 4 =
// 80 and 15 * 17 = 255.
constexpr KeyTablePortions olderKeyTable{20, 80, 4};
constexpr KeyTablePortions keyTable{15, 255, 17};

// The [slot, 0] selector that leads every per-slot request.
QByteArray SlotPrefix(int slot)
{
    QByteArray bytes;
    // The cast through quint8 keeps the upper byte zero, so slot 5 gives 05 00. Slots have to stay
    // within 0 to 255; 256 would come out as slot 0.
    ByteWriter(bytes).U16(quint16(quint8(slot)));
    return bytes;
}

// Appends a step of a multi-step command and returns its index.
int AddStep(ScenarioCommand &command, quint16 object, int expectedParts)
{
    // The count before the step is added is the new step's index. Callers switch multi-step mode
    // on first, because CloseSteps closes step by step only in that mode.
    const int step = command.GetStepCount();
    command.SetStepObject(object, step);
    command.SetExpectedParts(expectedParts, step);
    command.SetStepCount(quint16(step + 1));
    return step;
}

// One step per set bit of the selection, in slot order; fill(step, slot) adds the step's items.
template<typename Fill>
void ForEachSlot(ScenarioCommand &command, const QBitArray &selection, Fill fill)
{
    command.SetMultiStep(1);
    // Steps are dense while slots may have gaps: with bits 0 and 3 set, slot 3 takes the step
    // right after slot 0's, and the slot number is kept as the step's object. An empty selection
    // leaves the command multi-step but adds no step.
    for (int slot = 0; slot < selection.size(); ++slot) {
        if (selection.testBit(slot))
            fill(AddStep(command, quint16(slot), 1), slot);
    }
}

void CloseSteps(ScenarioCommand &command)
{
    const packetItem end(ItemTypes::deviceAddress, QByteArray(2, '\0'));
    if (!command.IsMultiStep()) {
        command.AppendItem(end);
        return;
    }
    for (int step = 0; step < command.GetStepCount(); ++step)
        command.AppendItem(end, step);
}

// Byte 3 of a zone block tells the device its board variants.
QByteArray WithBoardVariants(QByteArray block, const deviceConfiguration &device)
{
    // A block without a byte 3 is padded with zeros so that the write below stays in range: 1 byte
    // gets 3 more. A longer block keeps its length.
    if (block.size() <= variantByte)
        block.append(QByteArray(variantByte + 1 - block.size(), '\0'));
    // The main board's value takes the low four bits and the other board's the high four: 2 and 3
    // give 0x32. The masks keep one from spilling into the other.
    block[variantByte] = char((device.GetMainBoardRealiz() & variantMask)
                              | (device.GetExpBoardRealiz() & variantMask) << variantBitsPerBoard);
    return block;
}

} // namespace

// The type argument matters only to ReadDeviceState; builders that depend on the device go by the
// deviceType member. A code without a case, or ReadDeviceState for a type that is not a console,
// yields a command with just the end item.
ScenarioCommand Scenario::BuildCommand(int type, int code, const ScenarioBuildItem &item)
{
    ScenarioCommand command;
    command.SetCommand(code);
    switch (code) {
    case C::ReadLoops:
        BuildSlotRead(command, item, ItemTypes::loopConfig);
        break;
    case C::ReadRelays:
        BuildSlotRead(command, item, ItemTypes::relayConfig);
        break;
    case C::ReadAreas:
        BuildSlotRead(command, item, ItemTypes::areas);
        break;
    case C::ReadDirections:
        BuildSlotRead(command, item, ItemTypes::directions);
        break;
    case C::ReadKeys:
        BuildKeyTransfer(command, item, false);
        break;
    case C::WriteLoops:
        BuildLoopsWrite(command, item);
        break;
    case C::WriteAreas:
        BuildAreasWrite(command, item);
        break;
    case C::WriteRelays:
        BuildRelaysWrite(command, item);
        break;
    case C::WriteDirections:
        BuildDirectionsWrite(command, item);
        break;
    case C::WriteKeys:
        BuildKeyTransfer(command, item, true);
        break;
    case C::ReadDeviceState:
        if (deviceConfiguration::IsConsole(type)) {
            command.SetMultiStep(1);
            // The selectors run from 1 to 6, one per step. AddStep is an argument of AppendItem,
            // so the step exists before its item is put in.
            for (int k = 0; k < consoleStateSteps; ++k)
                command.AppendItem(packetItem(ItemTypes::selector, SlotPrefix(k + 1)), AddStep(command, 0, 1));
        }
        break;
    case C::Restart:
    case C::ReadService:
        command.SetExpectedParts(1);
        break;
    case C::ReadPiu:
        BuildSlotRead(command, item, ItemTypes::selector);
        break;
    case C::WriteIds:
        BuildIdListsWrite(command, item);
        break;
    case C::WritePiu:
        BuildPiuWrite(command, item);
        break;
    case C::Authorisation:
        command.AppendItem(AuthorisationItem());
        break;
    case C::ReadRules:
        command.SetExpectedParts(1);
        command.AppendItem(packetItem(ItemTypes::selector, ruleMaskRequest));
        break;
    case C::WriteRules:
        BuildRulesWrite(command);
        break;
    case C::ReadSms:
        BuildSlotRead(command, item, ItemTypes::sms);
        break;
    case C::WriteSms:
        BuildSmsWrite(command, item);
        break;
    case C::FirmwareBlock:
        BuildFirmwareBlocks(command);
        break;
    case C::FirmwareInfo:
        command.AppendItem(packetItem(ItemTypes::firmwareInfo, FirmwareInfoBlock(firmwareInfoSize)));
        break;
    case C::SwitchToBootloader:
        command.AppendItem(packetItem(ItemTypes::firmwareInfo, QByteArray(switchRequestSize, '\0')));
        break;
    default:
        break;
    }
    // Has to stay behind the switch, since the number of steps is final only here.
    CloseSteps(command);
    return command;
}

void Scenario::BuildSlotRead(ScenarioCommand &command, const ScenarioBuildItem &item, quint16 itemType)
{
    // Without perDevice the read names no slot and itemType goes unused. Otherwise each selected
    // slot is asked for in a step of its own, slot 4 by an item with the data 04 00.
    if (!item.perDevice) {
        command.SetExpectedParts(1);
        return;
    }
    ForEachSlot(command, item.selection,
                [&](int step, int slot) { command.AppendItem(packetItem(itemType, SlotPrefix(slot)), step); });
}

void Scenario::BuildKeyTransfer(ScenarioCommand &command, const ScenarioBuildItem &item, bool write)
{
    // A read sends only the four-byte start and count; a write sends the same head followed by the
    // encoded keys. Both start at key 0, so only the first portion is built here.
    auto request = [&](quint16 itemType, quint16 count) {
        return packetItem(itemType, write ? KeyPortion(itemType, 0, count) : PortionHead(0, count));
    };
    if (item.perKeyKind) {
        command.SetMultiStep(1);
        // The number of item types sets the number of steps; the other three lists run parallel to
        // it by index, and value() gives 0 where one of them is shorter.
        for (int k = 0; k < item.itemTypes.size(); ++k) {
            const quint16 partSize = item.partSizes.value(k);
            const int step = AddStep(command, 0, item.partCounts.value(k));
            command.SetPartSize(partSize, step);
            command.SetPartTotal(item.partTotals.value(k), step);
            command.AppendItem(request(quint16(item.itemTypes.at(k)), partSize), step);
        }
        return;
    }
    // Older firmware takes the key table in smaller portions; the K35 panel never had that form.
    const bool current = write ? HasExtendedBlocks() : IsExtended();
    // The first request therefore covers keys 0 to 14 as one of 17 parts, or keys 0 to 19 as one
    // of 4.
    const KeyTablePortions &portions = current ? keyTable : olderKeyTable;
    command.SetExpectedParts(portions.parts);
    command.SetPartSize(portions.partSize);
    command.SetPartTotal(portions.partTotal);
    command.AppendItem(request(ItemTypes::keyTable, portions.partSize));
}

QByteArray Scenario::PortionHead(quint16 start, quint16 count)
{
    QByteArray bytes;
    ByteWriter writer(bytes);
    writer.U16(start);
    writer.U16(count);
    return bytes;
}

QByteArray Scenario::KeyPortion(quint16 itemType, quint16 start, quint16 count) const
{
    const bool console = deviceConfiguration::IsConsole(deviceType);
    QByteArray bytes = PortionHead(start, count);
    // Consoles have encoders of their own for three of the key kinds, while the key table has one
    // for all devices. An item type outside these four gives the head alone.
    switch (itemType) {
    case ItemTypes::keyTable:
        bytes += ConfigStorage::EncodeKeyTable(start, count, keys);
        break;
    case ItemTypes::ownerKeys:
        bytes += console ? ConfigStorage::EncodeVpuOwnerKeys(start, count, keys)
                         : ConfigStorage::EncodeOwnerKeys(start, count, keys);
        break;
    case ItemTypes::gzKeys:
        bytes += console ? ConfigStorage::EncodeVpuGzKeys(start, count, keys)
                         : ConfigStorage::EncodeGzKeys(start, count, keys);
        break;
    case ItemTypes::installerKeys:
        bytes += console ? ConfigStorage::EncodeVpuInstallerKeys(start, count, keys)
                         : ConfigStorage::EncodeInstallerKeys(start, count, keys);
        break;
    default:
        break;
    }
    return bytes;
}

void Scenario::BuildLoopsWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    // The two forms decide on the extra items by different tests: IsExtended per device,
    // HasExtendedBlocks for the single device. The order loopConfig, loopParams, network is the
    // same in both.
    if (item.perDevice) {
        ForEachSlot(command, item.selection, [&](int step, int slot) {
            command.AppendItem(
                packetItem(ItemTypes::loopConfig, SlotPrefix(slot) + ConfigStorage::EncodeDeviceZoneTypes(configuration, slot)),
                step);
            if (IsExtended()) {
                command.AppendItem(packetItem(ItemTypes::loopParams, ConfigStorage::EncodeDeviceZoneParams(configuration, slot)),
                                   step);
                command.AppendItem(packetItem(ItemTypes::network, ConfigStorage::EncodeDeviceNetwork(configuration, slot)),
                                   step);
            }
        });
        return;
    }
    command.SetExpectedParts(1);
    command.AppendItem(packetItem(ItemTypes::loopConfig, ConfigStorage::EncodeZoneTypes(device)));
    if (HasExtendedBlocks()) {
        command.AppendItem(packetItem(ItemTypes::loopParams, ConfigStorage::EncodeZoneParams(device)));
        command.AppendItem(packetItem(ItemTypes::network, ConfigStorage::EncodeNetwork(device)));
    }
}

void Scenario::BuildAreasWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    if (item.perDevice) {
        ForEachSlot(command, item.selection, [&](int step, int slot) {
            // The variants go in before the slot prefix is put in front, because byte 3 is counted
            // from the start of the zone block; in the finished item it sits at offset 5. Each set
            // bit must name a slot for which GetDevice returns a device, as the result is
            // dereferenced.
            const QByteArray areas = WithBoardVariants(ConfigStorage::EncodeDeviceAreas(configuration, slot),
                                                       *configuration.GetDevice(slot));
            command.AppendItem(packetItem(ItemTypes::areas, SlotPrefix(slot) + areas), step);
            if (IsExtended()) {
                command.AppendItem(
                    packetItem(ItemTypes::expanded, SlotPrefix(slot) + ConfigStorage::EncodeDeviceExpanded(configuration, slot)),
                    step);
            }
        });
        return;
    }
    command.SetExpectedParts(1);
    QByteArray areas = ConfigStorage::EncodeAreas(device);
    // A K35 panel gets the block as EncodeAreas made it, with byte 3 untouched.
    if (deviceType != deviceConfiguration::K35Panel)
        areas = WithBoardVariants(areas, device);
    command.AppendItem(packetItem(ItemTypes::areas, areas));
    if (HasExtendedBlocks())
        command.AppendItem(packetItem(ItemTypes::expanded, ConfigStorage::EncodeExpanded(device)));
}

void Scenario::BuildRelaysWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    // The version alone does not bring in the address zones: the item is added only after the test
    // for extended items has passed as well.
    const bool addressZones = firmwareVersion >= addressZonesVersion;
    if (item.perDevice) {
        ForEachSlot(command, item.selection, [&](int step, int slot) {
            command.AppendItem(
                packetItem(ItemTypes::relayConfig, SlotPrefix(slot) + ConfigStorage::EncodeDeviceRelays(configuration, slot)), step);
            // This leaves the lambda, not the loop: the slot ends with relayConfig and ForEachSlot
            // goes on to the next one.
            if (!IsExtended())
                return;
            command.AppendItem(packetItem(ItemTypes::relayModes, ConfigStorage::EncodeDeviceRelayModes(configuration, slot)),
                               step);
            if (addressZones) {
                command.AppendItem(
                    packetItem(ItemTypes::addrZones, SlotPrefix(slot) + ConfigStorage::EncodeDeviceAddrZones(configuration, slot)),
                    step);
            }
        });
        return;
    }
    command.SetExpectedParts(1);
    command.AppendItem(packetItem(ItemTypes::relayConfig, ConfigStorage::EncodeRelays(device)));
    if (!HasExtendedBlocks())
        return;
    command.AppendItem(packetItem(ItemTypes::relayModes, ConfigStorage::EncodeRelayModes(device)));
    if (addressZones)
        command.AppendItem(packetItem(ItemTypes::addrZones, ConfigStorage::EncodeAddrZones(device)));
}

void Scenario::BuildDirectionsWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    if (item.perDevice) {
        ForEachSlot(command, item.selection, [&](int step, int slot) {
            command.AppendItem(
                packetItem(ItemTypes::directions, SlotPrefix(slot) + ConfigStorage::EncodeDeviceDirections(configuration, slot)),
                step);
        });
        return;
    }
    command.SetExpectedParts(1);
    command.AppendItem(packetItem(ItemTypes::directions, ConfigStorage::EncodeDirections(device)));
}

void Scenario::BuildSmsWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    if (item.perDevice) {
        ForEachSlot(command, item.selection, [&](int step, int slot) {
            command.AppendItem(packetItem(ItemTypes::sms, SlotPrefix(slot) + ConfigStorage::EncodeDeviceSms(configuration, slot)),
                               step);
        });
        return;
    }
    command.AppendItem(packetItem(ItemTypes::sms, ConfigStorage::EncodeSms(device)));
}

void Scenario::BuildIdListsWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    if (!item.perDevice) {
        command.SetExpectedParts(1);
        return;
    }
    // The bits here name ID lists, not device slots: bit 0 is the device list, any other bit the
    // PIU list. Selectors count from 1, so bit 0 sends 01 00 before the device IDs and bit 1 sends
    // 02 00 before the PIU IDs.
    ForEachSlot(command, item.selection, [&](int step, int list) {
        const QByteArray ids = list == 0 ? ConfigStorage::EncodeDeviceIds(configuration)
                                         : ConfigStorage::EncodePiuIds(configuration);
        command.AppendItem(packetItem(ItemTypes::selector, SlotPrefix(list + 1) + ids), step);
    });
}

void Scenario::BuildPiuWrite(ScenarioCommand &command, const ScenarioBuildItem &item)
{
    // The perDevice flag is not consulted: this write always has one step per selected slot, with
    // the selector ahead of the lines.
    ForEachSlot(command, item.selection, [&](int step, int slot) {
        command.AppendItem(packetItem(ItemTypes::selector, SlotPrefix(slot)), step);
        // Both encoders get the full slot number; the second does not count from basePiuCount.
        const QByteArray lines = slot < systemConfiguration::basePiuCount
                                     ? ConfigStorage::EncodePiuLines(configuration, slot)
                                     : ConfigStorage::EncodePiuAutLines(configuration, slot);
        command.AppendItem(packetItem(ItemTypes::piuLines, lines), step);
    });
}

void Scenario::BuildRulesWrite(ScenarioCommand &command)
{
    // There is no selection here: the whole rule set goes out, and the rule number serves as both
    // the step's object and its selector.
    command.SetMultiStep(1);
    for (int rule = 0; rule < systemConfiguration::ruleCount; ++rule) {
        const int step = AddStep(command, quint16(rule), 1);
        command.AppendItem(packetItem(ItemTypes::selector, SlotPrefix(rule)), step);
        command.AppendItem(packetItem(ItemTypes::dirRule, ConfigStorage::EncodeDirRule(configuration, rule)), step);
        command.AppendItem(packetItem(ItemTypes::relayRule, ConfigStorage::EncodeRelayRule(configuration, rule)), step);
    }
}

void Scenario::BuildFirmwareBlocks(ScenarioCommand &command)
{
    command.SetMultiStep(1);
    // The header decides how many steps there are. For a block that is not held, value() gives
    // empty data and the step is still built.
    for (int block = 0; block < firmware.header.blockCount; ++block) {
        const int step = AddStep(command, quint16(block), 1);
        // Blocks go in pairs under one number.
        QByteArray number;
        // Blocks 0 and 1 both carry number 0, blocks 2 and 3 carry 1; the step's object still
        // tells the two of a pair apart.
        ByteWriter(number).U16(quint16(block >> 1));
        command.AppendItem(packetItem(ItemTypes::firmwareInfo, number), step);
        command.AppendItem(packetItem(ItemTypes::firmwareBlock, firmware.blocks.value(block)), step);
    }
}

QByteArray Scenario::FirmwareInfoBlock(int size) const
{
    QByteArray block;
    if (deviceType == deviceConfiguration::PanelBootloader && firmware.parsed) {
        const FirmwareHeader &header = firmware.header;
        ByteWriter writer(block);
        // The order of the fields is the order of the bytes. With the table the header comes to 16
        // + 240 + 8 = 264 bytes.
        for (quint16 word : {header.crc, header.magic, header.version, header.word3, header.targetType, header.word5,
                             header.word6, header.blockCount})
            writer.U16(word);
        for (int i = 0; i < firmwareTableWords; ++i)
            writer.U16(header.infoArea[i]);
        writer.U32(header.extraLength);
        writer.U32(header.totalSize);
    }
    // This replaces and does not pad: without a parsed image for a bootloader the result is size
    // zero bytes, and a size above 264 would drop the header too. A header longer than size is not
    // cut.
    if (block.size() < size)
        block = QByteArray(size, '\0');
    return block;
}
