/*
 * Takes a device's answer into the scenario and decides what happens next. ApplyAnswer picks a
 * handler by the answer's command code; the handler checks the items, parses them into the device,
 * the configuration or the keys, and reports a Branch. Advance or Reject then turns that into an
 * AnswerResult, unless the handler brought a result of its own. Handlers find their place through
 * the current command's step index, step object and received parts, so these must still describe
 * the request being answered when ApplyAnswer runs.
 */
#include "protocol/Scenario.h"
#include "protocol/DeviceResult.h"
#include "protocol/ItemTypes.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/AreaBlock.h"
#include "model/ConfigStorage.h"
#include "model/DirBlock.h"
#include "model/NetworkBlock.h"
#include "model/PiuSettings.h"
#include "model/RelayBlocks.h"
#include "model/ZoneBlocks.h"

namespace {

// A rule mask answer must have exactly this length: two halves of ruleMaskHalf bytes, one for each
// kind of rule.
constexpr quint16 ruleMaskBytes = 16;
constexpr int ruleMaskHalf = 8;
// Compared with the whole result word, while taken below is compared with its first byte only.
constexpr quint16 confirmedPassword = 4;
constexpr quint8 taken = 1;
// A shorter expanded item is left unparsed but does not get the answer rejected.
constexpr int minExpandedBytes = 2;
constexpr int identityKeyOffset = 20;
constexpr char digitBase = 0x30;

// Block sizes of the answers as the model lays the blocks out; loop and relay blocks give theirs by form.
constexpr int networkBytes = NetworkBlock::size;
constexpr int areasBytes = AreaBlock::fullSize;
constexpr int k35AreasBytes = AreaBlock::shortSize;
constexpr int directionsBytes = DirBlock::size;
constexpr int basePiuLinesBytes = PiuSettings::linesBlockSize;
constexpr int autPiuLinesBytes = PiuSettings::autLinesBlockSize;

// Rule requests: item 24 opens with 2 for a direction rule and 3 for a fire-relay rule, then the
// rule number + 1 in its third byte.
constexpr quint8 dirRuleRequest = 2;
constexpr quint8 relayRuleRequest = 3;
constexpr int ruleNumberOffset = 2;

// Device statuses of the firmware answers and the results they end the update with.
const struct
{
    // Success is not in the table: TakeFirmwareStatus tests for it first. A status that is neither
    // success nor listed here leads to a retry.
    quint8 status;
    int result;
} firmwareFailures[] = {
    {2, Scenario::DeviceDataError},
    {4, Scenario::DeviceCipherError},
    {5, Scenario::DeviceCriticalError},
    {6, Scenario::UpdateDesync},
};

bool IsK35(int type)
{
    return type == deviceConfiguration::K35Panel;
}

bool Has(const Host &answer, quint16 type)
{
    // An absent item is recognised by the type of what FindItem hands back, so the type has to be
    // compared before its data or length means anything.
    return answer.FindItem(type).type == type;
}

// An item whose length field is the given size.
bool HasSized(const Host &answer, quint16 type, int size)
{
    const packetItem &item = answer.FindItem(type);
    return item.type == type && item.length == size;
}

// The presence mask of a masked block: the first four bytes of item 24, low byte first.
quint32 PresenceMask(const Host &answer)
{
    return ByteReader(answer.FindItem(ItemTypes::selector).data).U32At(0);
}

// The device's result item: length 2, its first byte.
int ResultByte(const Host &answer)
{
    // The -1 for a missing or odd-sized result equals neither taken nor any status in
    // firmwareFailures, so such an answer ends up rejected and the command is tried again.
    const DeviceResult result(answer);
    return result.IsWord() ? result.Status() : -1;
}

// Key lists by the item that carries them: bytes per key and the decoder, on panels and on consoles.
struct KeyCodec
{
    // The sizes are per key: an answer must be exactly the portion times the size long, and the
    // decoder's last argument is the index of the first key in it.
    quint16 item;
    int panelSize;
    int consoleSize;
    int (*decodePanel)(KeySettings &, const QByteArray &, quint16);
    int (*decodeConsole)(KeySettings &, const QByteArray &, quint16);
};

// The key table has one layout for panels and consoles; the other three kinds differ in decoder,
// so both columns must be filled in with care when a row is added.
const KeyCodec keyCodecs[] = {
    {ItemTypes::keyTable, KeySettings::entrySize, KeySettings::entrySize, &ConfigStorage::DecodeKeyTable, &ConfigStorage::DecodeKeyTable},
    {ItemTypes::ownerKeys, KeySettings::ownerEntrySize, KeySettings::vpuOwnerEntrySize, &ConfigStorage::DecodeOwnerKeys,
     &ConfigStorage::DecodeVpuOwnerKeys},
    {ItemTypes::gzKeys, KeySettings::entrySize, KeySettings::vpuKeyEntrySize, &ConfigStorage::DecodeGzKeys, &ConfigStorage::DecodeVpuGzKeys},
    {ItemTypes::installerKeys, KeySettings::entrySize, KeySettings::vpuKeyEntrySize, &ConfigStorage::DecodeInstallerKeys,
     &ConfigStorage::DecodeVpuInstallerKeys},
};

// TakeKeyPortion uses the result without a null test, so each item type it can choose must have a
// row in keyCodecs.
const KeyCodec *FindKeyCodec(quint16 item)
{
    for (const KeyCodec &codec : keyCodecs)
        if (codec.item == item)
            return &codec;
    return nullptr;
}

// The key kinds of a multi-kind read, by step: owner, "ГЗ" and installer keys.
const quint16 keyKindItems[] = {ItemTypes::ownerKeys, ItemTypes::gzKeys, ItemTypes::installerKeys};

}

// Handles one answer from start to end: choose the handler, store, count, move on. Storing comes
// before the verdict, so a rejected answer may already have left some of its blocks in the
// configuration.
int Scenario::ApplyAnswer(const Host &answer)
{
    // An answer that arrives after the list has run out is not looked at; it only confirms
    // completion.
    if (!HasCurrentCommand()) {
        complete = 1;
        return ScenarioComplete;
    }
    // The branch follows the answer's own command code.
    const Branch branch = TakeAnswer(answer.FindItem(ItemTypes::command).value, answer);
    // Accepted leaves the counting to this switch. Counted means the handler has already done it,
    // because it had to prepare the next portion or extend the command list; counting here again
    // would skip a portion. Uncounted adds no received part to the command.
    switch (branch.kind) {
    case Branch::Result:
        // No part is counted, no retry is used up and the command index stays put; moving on from
        // here is up to the caller.
        return branch.result;
    case Branch::Rejected:
        return Reject();
    case Branch::Accepted:
        CurrentCommand().CountReceivedPart();
        return Advance();
    case Branch::Counted:
    case Branch::Uncounted:
        return Advance();
    }
    return Advance();
}

Scenario::Branch Scenario::TakeAnswer(quint16 code, const Host &answer)
{
    // Write commands whose answer is nothing but a result share TakeWriteResult. Key writes have
    // their own handler because each confirmation must also load the next portion.
    static const struct
    {
        quint16 code;
        Branch (Scenario::*take)(const Host &);
    } branches[] = {
        {ScenarioCommand::ReadLoops, &Scenario::TakeLoops},
        {ScenarioCommand::ReadRelays, &Scenario::TakeRelays},
        {ScenarioCommand::ReadAreas, &Scenario::TakeAreas},
        {ScenarioCommand::ReadDirections, &Scenario::TakeDirections},
        {ScenarioCommand::ReadKeys, &Scenario::TakeKeyPortion},
        {ScenarioCommand::WriteLoops, &Scenario::TakeWriteResult},
        {ScenarioCommand::WriteAreas, &Scenario::TakeWriteResult},
        {ScenarioCommand::WriteRelays, &Scenario::TakeWriteResult},
        {ScenarioCommand::WriteDirections, &Scenario::TakeWriteResult},
        {ScenarioCommand::WriteKeys, &Scenario::TakeKeyWrite},
        {ScenarioCommand::ReadDeviceState, &Scenario::TakeConsoleLists},
        {ScenarioCommand::Restart, &Scenario::TakeRestart},
        {ScenarioCommand::ReadPiu, &Scenario::TakePiuLines},
        {ScenarioCommand::WriteIds, &Scenario::TakeWriteResult},
        {ScenarioCommand::WritePiu, &Scenario::TakeWriteResult},
        {ScenarioCommand::Authorisation, &Scenario::TakeAuthorisation},
        {ScenarioCommand::ReadRules, &Scenario::TakeRules},
        {ScenarioCommand::WriteRules, &Scenario::TakeWriteResult},
        {ScenarioCommand::ReadService, &Scenario::TakeService},
        {ScenarioCommand::ReadSms, &Scenario::TakeSms},
        {ScenarioCommand::WriteSms, &Scenario::TakeWriteResult},
        {ScenarioCommand::FirmwareBlock, &Scenario::TakeFirmwareStatus},
        {ScenarioCommand::FirmwareInfo, &Scenario::TakeFirmwareStatus},
        {ScenarioCommand::SwitchToBootloader, &Scenario::TakeWriteResult},
    };
    for (const auto &branch : branches)
        if (branch.code == code)
            return (this->*branch.take)(answer);
    // Any other code neither stores nor counts.
    return {Branch::Uncounted};
}

// Closes as much as the last answer completed: the part, then the step, then the command, then the
// scenario. The result names the outermost level that was closed, or StepOpen if more parts are
// due.
int Scenario::Advance()
{
    // The bound keeps doneParts from running past totalParts and so the percentage from passing
    // 100.
    if (doneParts < totalParts && hasProgress)
        ++doneParts;
    ScenarioCommand &command = CurrentCommand();
    if (command.GetReceivedParts() < command.GetExpectedParts())
        return StepOpen;
    int result = CommandDone;
    if (!command.IsMultiStep()) {
        command.SetDone(1);
        ++commandIndex;
    } else {
        // The step moves first and is compared afterwards. In a command of three steps, finishing
        // the first two gives StepDone and finishing the third closes the command.
        command.NextStep();
        if (command.GetStepIndex() >= command.GetStepCount()) {
            command.SetDone(1);
            ++commandIndex;
        } else {
            result = StepDone;
        }
    }
    // Tested after the index has moved, so it concerns the command that comes next. With five
    // commands and endsWithRestart set, the flag goes up when the index reaches 4.
    if (commandIndex == commands.size() - 1 && endsWithRestart)
        lastUnanswered = 1;
    // Overrides CommandDone, so the answer that finishes the last command reports only
    // ScenarioComplete.
    if (commandIndex >= commands.size()) {
        complete = 1;
        result = ScenarioComplete;
    }
    return result;
}

// Leaves the command and step where they are, so the same request can be repeated. The retry is
// counted before the comparison: with a limit of 3 and a count starting at 0, the first two
// rejections give RetryCommand and the third gives RetriesExhausted.
int Scenario::Reject()
{
    ScenarioCommand &command = CurrentCommand();
    command.CountRetry();
    return command.GetRetries() < command.GetRetryLimit() ? RetryCommand : RetriesExhausted;
}

deviceConfiguration *Scenario::AnswerTarget()
{
    ScenarioCommand &command = CurrentCommand();
    if (!command.IsMultiStep())
        return &device;
    // The step object is the slot of the subordinate device this step reads. The result can be
    // null, which is why the callers test it and reject the answer.
    return configuration.GetDevice(command.GetStepObject(command.GetStepIndex()));
}

Scenario::Branch Scenario::TakeLoops(const Host &answer)
{
    // The K35 panel has its own block sizes, no masked form and no dependence on the firmware
    // version: all three blocks are required.
    if (IsK35(deviceType)) {
        // Every block that has its size is stored, even when another is missing.
        const bool types = HasSized(answer, ItemTypes::loopConfig, ZoneBlocks::TypesSize(true)) && device.ParseZoneTypes(answer.FindItem(ItemTypes::loopConfig).data);
        const bool params = HasSized(answer, ItemTypes::loopParams, ZoneBlocks::ParamsSize(true)) && device.ParseZoneParams(answer.FindItem(ItemTypes::loopParams).data);
        const bool network = HasSized(answer, ItemTypes::network, networkBytes) && device.ParseNetwork(answer.FindItem(ItemTypes::network).data);
        return {types && params && network ? Branch::Accepted : Branch::Rejected};
    }
    deviceConfiguration *target = AnswerTarget();
    if (!target)
        return {Branch::Rejected};
    const QByteArray &types = answer.FindItem(ItemTypes::loopConfig).data;
    bool typesTaken = false;
    // The full block is recognised by its length. Any other length is read as the masked form,
    // which needs item 24 to tell which entries are present; without that item the types count as
    // not taken.
    if (HasSized(answer, ItemTypes::loopConfig, ZoneBlocks::TypesSize(false)))
        typesTaken = target->ParseZoneTypes(types);
    else if (Has(answer, ItemTypes::loopConfig) && Has(answer, ItemTypes::selector))
        typesTaken = target->ParseZoneTypesMasked(types, PresenceMask(answer));
    // Firmware below 200 is judged by the loop types alone. From 200 on, the parameters and the
    // network block must be there as well.
    if (firmwareVersion < Scenario::extendedVersion)
        return {typesTaken ? Branch::Accepted : Branch::Rejected};
    // Parsed even if the types failed, so whatever came intact is kept while the answer as a whole
    // is rejected.
    const bool paramsTaken = HasSized(answer, ItemTypes::loopParams, ZoneBlocks::ParamsSize(false)) && target->ParseZoneParams(answer.FindItem(ItemTypes::loopParams).data);
    const bool network = HasSized(answer, ItemTypes::network, networkBytes);
    if (network)
        target->ParseNetwork(answer.FindItem(ItemTypes::network).data);
    return {typesTaken && paramsTaken && network ? Branch::Accepted : Branch::Rejected};
}

// Which blocks are required depends on both device type and firmware version. A failure is mostly
// noted in a flag instead of returned at once, so that the remaining blocks of the same answer
// still get stored.
Scenario::Branch Scenario::TakeRelays(const Host &answer)
{
    if (IsK35(deviceType)) {
        const bool modes = HasSized(answer, ItemTypes::relayModes, RelayBlocks::ModesSize(true)) && device.ParseRelayModes(answer.FindItem(ItemTypes::relayModes).data);
        const bool relays = HasSized(answer, ItemTypes::relayConfig, RelayBlocks::RelaysSize(true)) && device.ParseRelays(answer.FindItem(ItemTypes::relayConfig).data);
        return {modes && relays ? Branch::Accepted : Branch::Rejected};
    }
    // These types store nothing here; the answer simply counts as a part so that the scenario can
    // go on.
    if (deviceType == deviceConfiguration::UnknownType || deviceType >= deviceConfiguration::PanelBootloader)
        return {Branch::Accepted};
    deviceConfiguration *target = AnswerTarget();
    if (!target)
        return {Branch::Rejected};
    bool failed = false;
    // The fire panel and fire console are not required to send relay modes. For the other types
    // reaching this line, modes that are absent or refused fail the answer.
    const bool separateModes = deviceType != deviceConfiguration::FirePanel && deviceType != deviceConfiguration::FireConsole;
    if (separateModes && TakeRelayModes(answer, *target) != RelayModes::Taken)
        failed = true;
    const QByteArray &relays = answer.FindItem(ItemTypes::relayConfig).data;
    bool relaysTaken = false;
    if (HasSized(answer, ItemTypes::relayConfig, RelayBlocks::RelaysSize(false)))
        relaysTaken = target->ParseRelays(relays);
    else if (Has(answer, ItemTypes::relayConfig) && Has(answer, ItemTypes::selector))
        relaysTaken = target->ParseRelaysMasked(relays, PresenceMask(answer));
    // Up to version 200 nothing further is read, so the answer can be rejected right away. From
    // 201 on, address zones and relay modes may follow and are still taken in before the
    // rejection.
    if (!relaysTaken) {
        if (firmwareVersion <= Scenario::extendedVersion)
            return {Branch::Rejected};
        failed = true;
    }
    if (firmwareVersion < Scenario::addressZonesVersion)
        return {failed ? Branch::Rejected : Branch::Accepted};
    if (Has(answer, ItemTypes::addrZones))
        target->ParseAddrZones(answer.FindItem(ItemTypes::addrZones).data);
    // For the fire types this is the only look at the modes, and only a refused item rejects:
    // leaving it out is allowed. For the other types an absent item has already set the flag
    // above.
    if (TakeRelayModes(answer, *target) == RelayModes::Refused)
        return {Branch::Rejected};
    return {failed ? Branch::Rejected : Branch::Accepted};
}

// Keeps a missing item apart from one that cannot be read, since TakeRelays treats the two
// differently for the fire types. An item of other than full size needs the presence mask, or it
// is refused.
Scenario::RelayModes Scenario::TakeRelayModes(const Host &answer, deviceConfiguration &target)
{
    if (!Has(answer, ItemTypes::relayModes))
        return RelayModes::Absent;
    const QByteArray &modes = answer.FindItem(ItemTypes::relayModes).data;
    if (HasSized(answer, ItemTypes::relayModes, RelayBlocks::ModesSize(false))) {
        target.ParseRelayModes(modes);
        return RelayModes::Taken;
    }
    if (!Has(answer, ItemTypes::selector))
        return RelayModes::Refused;
    target.ParseRelayModesMasked(modes, PresenceMask(answer));
    return RelayModes::Taken;
}

Scenario::Branch Scenario::TakeAreas(const Host &answer)
{
    const bool k35 = IsK35(deviceType);
    // The K35 panel's areas go to the scenario's own device whatever step the command is at; other
    // types follow the step object.
    deviceConfiguration *target = k35 ? &device : AnswerTarget();
    if (!target)
        return {Branch::Rejected};
    const QByteArray &areas = answer.FindItem(ItemTypes::areas).data;
    bool areasTaken = false;
    if (HasSized(answer, ItemTypes::areas, k35 ? k35AreasBytes : areasBytes))
        areasTaken = target->ParseAreas(areas);
    else if (!k35 && Has(answer, ItemTypes::areas) && Has(answer, ItemTypes::selector))
        areasTaken = target->ParseAreasMasked(areas, PresenceMask(answer));
    // Before version 200 the areas alone decide. From 200 on, and on the K35 panel at any version,
    // the expanded item must be present too, even if it turns out too short to parse.
    if (!k35 && firmwareVersion < Scenario::extendedVersion)
        return {areasTaken ? Branch::Accepted : Branch::Rejected};
    if (!Has(answer, ItemTypes::expanded))
        return {Branch::Rejected};
    if (answer.FindItem(ItemTypes::expanded).length >= minExpandedBytes)
        target->ParseExpanded(answer.FindItem(ItemTypes::expanded).data);
    return {areasTaken ? Branch::Accepted : Branch::Rejected};
}

// Works the same for every firmware version: a full-size block is parsed whole, any other size
// only together with its presence mask.
Scenario::Branch Scenario::TakeDirections(const Host &answer)
{
    deviceConfiguration *target = AnswerTarget();
    if (!target || !Has(answer, ItemTypes::directions))
        return {Branch::Rejected};
    const QByteArray &directions = answer.FindItem(ItemTypes::directions).data;
    if (HasSized(answer, ItemTypes::directions, directionsBytes)) {
        target->ParseDirections(directions);
        return {Branch::Accepted};
    }
    if (!Has(answer, ItemTypes::selector))
        return {Branch::Rejected};
    target->ParseDirectionsMasked(directions, PresenceMask(answer));
    return {Branch::Accepted};
}

// An answer without a proper result item counts as a refusal, so it uses up a retry just as a
// negative result does.
Scenario::Branch Scenario::TakeWriteResult(const Host &answer)
{
    return {ResultByte(answer) == taken ? Branch::Accepted : Branch::Rejected};
}

// Takes one portion of a key read and turns the command's request into the one for the next
// portion. The key kind is not taken from the answer: it follows from the device type and, where
// there are several kinds, from the step.
Scenario::Branch Scenario::TakeKeyPortion(const Host &answer)
{
    quint16 item = ItemTypes::keyTable;
    ScenarioCommand &command = CurrentCommand();
    if (deviceType == deviceConfiguration::SecurityPanel || deviceType == deviceConfiguration::K35Panel
        || deviceType == deviceConfiguration::SecurityConsole || deviceType == deviceConfiguration::CombinedConsole) {
        // Guards the array access below: keyKindItems has three entries, so only steps 0 to 2 can
        // be read.
        if (command.GetStepIndex() >= int(sizeof keyKindItems / sizeof *keyKindItems))
            return {Branch::Rejected};
        item = keyKindItems[command.GetStepIndex()];
    } else if (deviceType != deviceConfiguration::FirePanel && deviceType != deviceConfiguration::FireConsole) {
        // Types without key lists store nothing and count no part.
        return {Branch::Uncounted};
    }
    const KeyCodec *codec = FindKeyCodec(item);
    const bool console = deviceConfiguration::IsConsole(deviceType);
    const int portion = command.GetPartSize();
    // Read before the part is counted, so it is the number of earlier portions. With 20 keys per
    // portion and 3 received, this answer is decoded from key 60 and the next request starts at
    // key 80.
    const int received = command.GetReceivedParts();
    // Only a complete portion passes, so the decoder never gets a list cut short by its length
    // field.
    if (!Has(answer, item) || answer.FindItem(item).length != portion * (console ? codec->consoleSize : codec->panelSize))
        return {Branch::Rejected};
    (console ? codec->decodeConsole : codec->decodePanel)(keys, answer.FindItem(item).data, quint16(portion * received));
    command.CountReceivedPart();
    // Rewrites the request in place, which makes the next sending of the same step ask for the
    // following keys.
    command.SetItemData(item, PortionHead(quint16(portion * (received + 1)), quint16(portion)));
    return {Branch::Counted};
}

// A key write goes out in portions from one request item. Each confirmation counts the portion
// just written and loads the next into that item; a refusal leaves the item untouched, so a retry
// sends the same keys again.
Scenario::Branch Scenario::TakeKeyWrite(const Host &answer)
{
    if (deviceType == deviceConfiguration::UnknownType || deviceType > deviceConfiguration::K35Panel)
        return {Branch::Uncounted};
    if (ResultByte(answer) != taken)
        return {Branch::Rejected};
    ScenarioCommand &command = CurrentCommand();
    const int portion = command.GetPartSize();
    const int received = command.GetReceivedParts();
    command.CountReceivedPart();
    QList<packetItem> &items = command.CurrentStepItems();
    // The key item has to be the first of its step. AddDeviceIdItem keeps to this by appending the
    // ID item behind it.
    if (!items.isEmpty()) {
        // The next portion: where it starts, how many keys, then the keys themselves.
        packetItem &request = items.first();
        // With 20 keys per portion and 2 received before this answer, keys 40 to 59 have just been
        // confirmed and the next portion starts at 60.
        request.data = KeyPortion(request.type, quint16(portion * (received + 1)), quint16(portion));
        // The data is assigned directly, so the length field must be brought into line by hand; a
        // portion's size may change with the keys it holds.
        request.length = quint16(request.data.size());
    }
    return {Branch::Counted};
}

Scenario::Branch Scenario::TakeConsoleLists(const Host &answer)
{
    // Only consoles have these lists. Unknown types and those from PanelBootloader up pass without
    // counting a part, while any other type is rejected.
    if (!deviceConfiguration::IsConsole(deviceType))
        return {deviceType == deviceConfiguration::UnknownType || deviceType >= deviceConfiguration::PanelBootloader ? Branch::Uncounted
                                                                                                                 : Branch::Rejected};
    if (!Has(answer, ItemTypes::idList))
        return {Branch::Rejected};
    // Steps 0 to 5: device IDs, their read-back twins, the device mask, then the same for the panels.
    static const struct
    {
        int size;
        bool (systemConfiguration::*parse)(const QByteArray &);
    } lists[] = {
        {systemConfiguration::idBlockBytes, &systemConfiguration::ParseDeviceIds},
        {systemConfiguration::idBlockBytes, &systemConfiguration::ParseReadDeviceIds},
        {systemConfiguration::deviceMaskBlockBytes, &systemConfiguration::ParseDeviceMask},
        {systemConfiguration::idBlockBytes, &systemConfiguration::ParsePiuIds},
        {systemConfiguration::idBlockBytes, &systemConfiguration::ParseReadPiuIds},
        {systemConfiguration::piuMaskAnswerBytes, &systemConfiguration::ParsePiuMask},
    };
    ScenarioCommand &command = CurrentCommand();
    const int step = command.GetStepIndex();
    const int last = int(sizeof lists / sizeof *lists) - 1;
    // The step is compared first, because lists[step] would otherwise be read past its end.
    if (step > last || answer.FindItem(ItemTypes::idList).length != lists[step].size)
        return {Branch::Rejected};
    (configuration.*lists[step].parse)(answer.FindItem(ItemTypes::idList).data);
    if (step < last)
        return {Branch::Accepted};
    // With the panel mask known, the console's devices and panels can be read.
    command.CountReceivedPart();
    // The part is counted before this call because the expansion appends to commands, which can
    // move its elements and leave the command reference dangling. Advance fetches the current
    // command afresh.
    ExpandConsole(0);
    return {Branch::Counted};
}

// The content does not matter: any answer to a restart counts as its part.
Scenario::Branch Scenario::TakeRestart(const Host &)
{
    return {Branch::Accepted};
}

Scenario::Branch Scenario::TakePiuLines(const Host &answer)
{
    ScenarioCommand &command = CurrentCommand();
    // The slot decides twice: slots below basePiuCount answer with the base block size and the
    // rest with the other one, and the parser stores the lines under the same slot.
    const quint16 slot = command.GetStepObject(command.GetStepIndex());
    if (!HasSized(answer, ItemTypes::piuLines, slot < systemConfiguration::basePiuCount ? basePiuLinesBytes : autPiuLinesBytes))
        return {Branch::Rejected};
    configuration.ParsePiuLines(answer.FindItem(ItemTypes::piuLines).data, slot);
    return {Branch::Accepted};
}

Scenario::Branch Scenario::TakeAuthorisation(const Host &answer)
{
    const DeviceResult result(answer);
    const bool confirmed = result.IsWord() && result.Word() == confirmedPassword;
    // Both outcomes go straight to the caller, so a refused password uses up no retry here and a
    // confirmed one does not move the command index.
    return {Branch::Result, confirmed ? Authorised : PasswordRefused};
}

// Runs in two phases. The first answer carries the masks of the rules in use, from which
// AddRuleSteps gives the command one step per rule; each later answer carries one rule.
Scenario::Branch Scenario::TakeRules(const Host &answer)
{
    ScenarioCommand &command = CurrentCommand();
    if (Has(answer, ItemTypes::selector)) {
        // Steps are added only while the command is still single-step, so a repeated mask answer
        // cannot add them twice. A mask of another length is accepted but adds none.
        if (!command.IsMultiStep() && answer.FindItem(ItemTypes::selector).length == ruleMaskBytes)
            AddRuleSteps(command, answer.FindItem(ItemTypes::selector).data);
        return {Branch::Accepted};
    }
    if (!command.IsMultiStep())
        return {Branch::Rejected};
    // The rule's number is taken from the request of the current step, not from the answer, so the
    // request must stay unchanged until its answer is in.
    const packetItem *request = command.FindItem(ItemTypes::selector);
    if (!request)
        return {Branch::Rejected};
    const ByteReader selector(request->data);
    // Undoes the + 1 of AddRuleSteps: a request with 11 in its third byte stands for rule 10.
    const quint16 rule = quint16(selector.U8At(ruleNumberOffset) - 1);
    if (selector.U8At(0) == dirRuleRequest && Has(answer, ItemTypes::dirRule)) {
        configuration.ParseDirRule(answer.FindItem(ItemTypes::dirRule).data, rule);
        return {Branch::Accepted};
    }
    if (selector.U8At(0) == relayRuleRequest && Has(answer, ItemTypes::relayRule)) {
        configuration.ParseRelayRule(answer.FindItem(ItemTypes::relayRule).data, rule);
        return {Branch::Accepted};
    }
    return {Branch::Rejected};
}

// Step 0 is the mask request that has just been answered, so the rule steps begin at 1 and the
// count includes step 0. Masks naming two direction rules and one relay rule therefore give four
// steps.
void Scenario::AddRuleSteps(ScenarioCommand &command, const QByteArray &masks)
{
    // Direction rules in bytes 0 to 7, fire-relay rules in bytes 8 to 15, lowest bit first.
    int steps = 1;
    for (const quint8 request : {dirRuleRequest, relayRuleRequest}) {
        const int base = request == dirRuleRequest ? 0 : ruleMaskHalf;
        for (int r = 0; r < systemConfiguration::ruleCount; ++r) {
            // Rule 10 is bit 2 of byte 1 in its half: byte 1 for direction rules, byte 9 for
            // fire-relay rules. Eight bytes hold 64 bits, so ruleCount must not exceed 64.
            if (!(quint8(masks[base + r / 8]) & (1 << (r % 8))))
                continue;
            QByteArray selector;
            ByteWriter writer(selector);
            // Direction rule 10 becomes the bytes 2, 0, 11, 0. TakeRules reads the first and third
            // back to know where the answer belongs.
            writer.U8(request);
            writer.U8(0);
            writer.U8(quint8(r + 1));
            writer.U8(0);
            command.SetExpectedParts(1, steps);
            command.SetStepObject(quint16(r), steps);
            command.AppendItem(packetItem(ItemTypes::selector, selector), steps);
            ++steps;
        }
    }
    // No rule is in use: the command stays single-step, and Advance closes it after this answer.
    if (steps == 1)
        return;
    command.SetStepCount(quint16(steps));
    command.SetMultiStep(1);
    // Appended in a pass of its own, after the selectors, so that in each rule step this zero word
    // follows the selector.
    QByteArray end;
    ByteWriter(end).U16(0);
    for (int step = 0; step < steps; ++step)
        command.AppendItem(packetItem(ItemTypes::deviceAddress, end), step);
}

Scenario::Branch Scenario::TakeService(const Host &answer)
{
    // A console's service data belongs to the device named by the step object of step 0; on a
    // panel it belongs to the scenario's own device.
    deviceConfiguration *target = deviceConfiguration::IsConsole(deviceType) ? configuration.GetDevice(CurrentCommand().GetStepObject(0)) : &device;
    // Guards every write to target, which may be null. The master key goes to the key list and is
    // taken without this condition.
    const bool stores = target && deviceType != deviceConfiguration::UnknownType;
    if (Has(answer, ItemTypes::identity)) {
        const QByteArray &identity = answer.FindItem(ItemTypes::identity).data;
        if (stores)
            target->ParseIdentity(identity);
        // The device keeps its master key as digits; the key list keeps the characters.
        QByteArray masterKey = ByteReader(identity, identityKeyOffset).Bytes(KeySettings::masterKeySize);
        // A byte of 7 becomes 0x37, the character '7'.
        for (char &digit : masterKey)
            digit = char(digit + digitBase);
        ConfigStorage::DecodeMasterKey(keys, masterKey);
    }
    if (stores && Has(answer, ItemTypes::deviceTime))
        target->ParseServiceTime(answer.FindItem(ItemTypes::deviceTime).data);
    if (stores && Has(answer, ItemTypes::selector))
        target->ParseServiceWord(answer.FindItem(ItemTypes::selector).data);
    // Optional: the version is stored when it comes, but its absence does not reject the answer.
    if (stores && Has(answer, ItemTypes::firmwareInfo))
        target->ParseVersion(answer.FindItem(ItemTypes::firmwareInfo).data);
    // This local hides the member of the same name; the scenario's own flag is not touched here.
    // When one of the three items is missing, those that did come have already been stored.
    const bool complete = Has(answer, ItemTypes::identity) && Has(answer, ItemTypes::deviceTime) && Has(answer, ItemTypes::selector);
    return {complete ? Branch::Accepted : Branch::Rejected};
}

// The text block has no fixed size to check, so its presence is enough and it reaches the parser
// as received.
Scenario::Branch Scenario::TakeSms(const Host &answer)
{
    deviceConfiguration *target = AnswerTarget();
    if (!target || !Has(answer, ItemTypes::sms))
        return {Branch::Rejected};
    target->ParseSms(answer.FindItem(ItemTypes::sms).data);
    return {Branch::Accepted};
}

// Serves both the firmware header and the blocks. Status 4, for example, returns DeviceCipherError
// at once without using a retry, while a missing result or an unlisted status such as 3 goes
// through Reject and counts towards the limit.
Scenario::Branch Scenario::TakeFirmwareStatus(const Host &answer)
{
    const int status = ResultByte(answer);
    if (status == taken)
        return {Branch::Accepted};
    // The device's own errors end the update at once; anything else is retried.
    for (const auto &failure : firmwareFailures)
        if (failure.status == status)
            return {Branch::Result, failure.result};
    return {Branch::Rejected};
}
