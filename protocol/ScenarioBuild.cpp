/*
 * Turns a device type, a firmware version and a read or write flag into the ordered command list
 * of a scenario. Build picks a table through Sequence, and AppendCommands drops the entries whose
 * condition fails and hands the rest to BuildCommand with the split made by MakeBuildItem. Before
 * a console write the configuration itself is changed: ids are put in their on-wire form and, for
 * the fire console, rules that nothing can trigger are cleared. A console read starts with a short
 * list, and ExpandConsole appends the remaining reads once the device and panel masks can be used.
 * Progress totals are counted after the list is complete and again after an expansion.
 */
#include "protocol/Scenario.h"

#include "model/DirRuleSettings.h"
#include "model/RelayRuleSettings.h"
#include "model/RuleSources.h"

namespace {

// Keys per portion, keys in all and portions of the three key kinds.
const QVector<int> keyKindItems = {ItemTypes::ownerKeys, ItemTypes::gzKeys, ItemTypes::installerKeys};
// This list and the five after it are indexed like keyKindItems, so position 0 is owner keys, 1 is
// gz keys and 2 is installer keys; reordering one list means reordering all of them.
const QVector<quint16> panelKeyPartSizes = {15, 30, 30};
const QVector<quint16> panelKeyPartTotals = {KeySettings::maxOwnerKeys, KeySettings::maxGzKeys,
                                             KeySettings::maxInstallerKeys};
// Portions times portion size gives the room for each kind: 17 * 15 = 255 owner keys, and a single
// portion of 30 for each of the other two.
const QVector<quint16> panelKeyPartCounts = {17, 1, 1};
const QVector<quint16> consoleKeyPartSizes = {20, 15, 15};
const QVector<quint16> consoleKeyPartTotals = {KeySettings::maxVpuOwnerKeys, KeySettings::maxVpuGzKeys,
                                               KeySettings::maxVpuInstallerKeys};
// Room on a console is 100 * 20 = 2000 owner keys and 17 * 15 = 255 keys for each of the other
// kinds.
const QVector<quint16> consoleKeyPartCounts = {100, 17, 17};

// Width of the selection MakeBuildItem makes for ID lists; both bits are set there, so neither
// list depends on a device mask.
constexpr int idListCount = 2;
// A rule's target and source device numbers are slot + 1.
constexpr quint8 noDevice = 0;
// A direction in this mode counts as absent, and a rule that targets it is dropped.
constexpr int noDirection = DirSettings::ModeNone;
// A relay of any other type cannot be the target of a relay rule.
constexpr int fireRelayFunction = 1;
constexpr int noLoopType = 0;
constexpr int guardedLoopMode = 1;

// Either condition is enough: an area that does not exist by itself still feeds a rule when
// address zones have members in it.
bool AreaUsable(const deviceConfiguration &device, int k)
{
    return device.GetAreas()->Exists(k) || device.GetAddrZones()->AreaHasMembers(k);
}

// Both conditions must hold, so a loop that has a type but stands in another mode loses its bit in
// the rule.
bool LoopUsable(const deviceConfiguration &device, int k)
{
    const ZoneSettings zone = device.GetZones()->value(k);
    return zone.GetType() != noLoopType && zone.GetMode() == guardedLoopMode;
}

// Drops the bits of a rule source that the installation cannot feed; a source left without bits
// loses its device. Returns whether the source still feeds the rule.
bool CleanSource(const systemConfiguration &configuration, quint8 target, quint8 &source, quint32 &mask,
                 bool (*usable)(const deviceConfiguration &, int))
{
    // A device may not feed a rule that targets itself. This test also keeps source - 1 from going
    // below 0 in the lookups that follow.
    if (source == noDevice || source == target)
        mask = 0;
    if (mask && !configuration.HasDevice(source - 1))
        mask = 0;
    if (mask) {
        const deviceConfiguration &device = *configuration.GetDevice(source - 1);
        // Bit k stands for area or loop k of the source device. With mask 0b101 and item 2
        // unusable, the mask becomes 0b101 & ~0b100 = 0b001 and the source survives on item 0.
        for (int k = 0; k < RuleSources::usedBits; ++k) {
            if ((mask >> k & 1) && !usable(device, k))
                mask &= ~(quint32(1) << k);
        }
    }
    // Device and mask are cleared together, so a source emptied here never names a device without
    // any bits.
    if (!mask)
        source = noDevice;
    return mask != 0;
}

// Written once for direction and relay rules, which offer the same area accessors. CleanSource
// edits the local copies, and both are stored back even when the source no longer feeds the rule,
// so the cleared values reach the rule.
template<typename Rule>
bool CleanAreaSource(const systemConfiguration &configuration, Rule &rule, int j)
{
    quint8 source = rule.GetAreaSource(j);
    quint32 mask = rule.GetAreaMask(j);
    const bool fed = CleanSource(configuration, rule.GetDevice(), source, mask, AreaUsable);
    rule.SetAreaSource(j, source);
    rule.SetAreaMask(j, mask);
    return fed;
}

// Counterpart of CleanAreaSource for loops. It takes only direction rules, since relay rules are
// fed by areas alone.
bool CleanLoopSource(const systemConfiguration &configuration, DirRuleSettings &rule, int j)
{
    quint8 source = rule.GetZoneSource(j);
    quint32 mask = rule.GetZoneMask(j);
    const bool fed = CleanSource(configuration, rule.GetDevice(), source, mask, LoopUsable);
    rule.SetZoneSource(j, source);
    rule.SetZoneMask(j, mask);
    return fed;
}

// Decides whether a direction rule stays, and trims its sources on the way. The target is checked
// first, so a rule whose device or direction is missing returns early with its sources untouched;
// the caller clears it anyway.
bool KeepDirRule(systemConfiguration &configuration, DirRuleSettings &rule)
{
    const quint8 target = rule.GetDevice();
    if (!rule.IsSet() || !configuration.HasDevice(target - 1))
        return false;
    // Device and direction numbers in a rule start at 1 while the lookups start at 0, so device 3
    // with direction 1 means slot 2 and direction 0.
    if (configuration.GetDevice(target - 1)->GetDir(rule.GetDirection() - 1).GetMode() == noDirection)
        return false;
    bool fed = false;
    for (int j = 0; j < RuleSources::sourceCount; ++j) {
        // The |= operator calls the cleaner on every pass. A short-circuiting || would stop at the
        // first source that feeds the rule and leave the later ones uncleaned.
        fed |= CleanAreaSource(configuration, rule, j);
        fed |= CleanLoopSource(configuration, rule, j);
    }
    return fed;
}

// Works like KeepDirRule, but the target must be a relay with the fire function and only area
// sources are considered.
bool KeepRelayRule(const systemConfiguration &configuration, RelayRuleSettings &rule)
{
    const quint8 target = rule.GetDevice();
    if (!rule.IsSet() || !configuration.HasDevice(target - 1))
        return false;
    if (configuration.GetDevice(target - 1)->GetRelayType(rule.GetRelay() - 1) != fireRelayFunction)
        return false;
    bool fed = false;
    for (int j = 0; j < RuleSources::sourceCount; ++j)
        fed |= CleanAreaSource(configuration, rule, j);
    return fed;
}

} // namespace

// The tables are indexed by device type, so their rows must stay in the order of the type numbers,
// with empty rows for types that have no commands. They are static, which keeps the returned
// reference valid after the call.
const QVector<Scenario::Entry> &Scenario::Sequence(int type, quint8 write)
{
    using C = ScenarioCommand;
    using W = When;
    using S = Split;
    static const Entry authorise{C::Authorisation, W::Always, S::Single};
    static const Entry restart{C::Restart, W::Always, S::Single};
    static const QVector<Entry> none;
    static const QVector<Entry> reads[deviceConfiguration::typeCount] = {
        {},
        {authorise, {C::ReadLoops, W::Always, S::Single}, {C::ReadRelays, W::Always, S::Single},
         {C::ReadAreas, W::Always, S::Single}, {C::ReadDirections, W::Always, S::Single},
         {C::ReadKeys, W::Always, S::Single}, {C::ReadService, W::IfExtended, S::Single},
         {C::ReadSms, W::IfExtended, S::Single}},
        {authorise, {C::ReadLoops, W::Always, S::Single}, {C::ReadRelays, W::Always, S::Single},
         {C::ReadAreas, W::Always, S::Single}, {C::ReadKeys, W::Always, S::PanelKeyKinds},
         {C::ReadService, W::IfExtended, S::Single}, {C::ReadSms, W::IfExtended, S::Single}},
        {authorise, {C::ReadLoops, W::Always, S::Single}, {C::ReadRelays, W::Always, S::Single},
         {C::ReadAreas, W::Always, S::Single}, {C::ReadDirections, W::Always, S::Single},
         {C::ReadKeys, W::Always, S::PanelKeyKinds}, {C::ReadService, W::IfExtended, S::Single},
         {C::ReadSms, W::IfExtended, S::Single}},
        {authorise, {C::ReadDeviceState, W::Always, S::Single}, {C::ReadService, W::Always, S::Single},
         {C::ReadRules, W::Always, S::Single}},
        {authorise, {C::ReadDeviceState, W::Always, S::Single}, {C::ReadService, W::Always, S::Single}},
        {},
        {authorise, {C::ReadLoops, W::Always, S::Single}, {C::ReadRelays, W::Always, S::Single},
         {C::ReadAreas, W::Always, S::Single}, {C::ReadKeys, W::Always, S::PanelKeyKinds},
         {C::ReadService, W::Always, S::Single}, {C::ReadSms, W::Always, S::Single}},
        {authorise, {C::ReadService, W::Always, S::Single}},
        {authorise, {C::ReadService, W::Always, S::Single}},
    };
    // When a switch to the bootloader is needed, a second authorisation follows it before the
    // firmware information is sent. Without the switch both entries are dropped and the list is
    // authorisation, information, blocks, restart.
    static const QVector<Entry> firmwareUpdate = {
        authorise, {C::SwitchToBootloader, W::IfBootloaderSwitch, S::Single},
        {C::Authorisation, W::IfBootloaderSwitch, S::Single}, {C::FirmwareInfo, W::Always, S::Single},
        {C::FirmwareBlock, W::Always, S::Single}, restart};
    // Each non-empty row ends with the restart command, which Build relies on when it sets
    // endsWithRestart for a write.
    static const QVector<Entry> writes[deviceConfiguration::typeCount] = {
        {},
        {authorise, {C::WriteLoops, W::Always, S::Single}, {C::WriteRelays, W::Always, S::Single},
         {C::WriteAreas, W::Always, S::Single}, {C::WriteDirections, W::Always, S::Single},
         {C::WriteKeys, W::Always, S::Single}, {C::WriteSms, W::IfExtended, S::Single}, restart},
        {authorise, {C::WriteLoops, W::Always, S::Single}, {C::WriteRelays, W::Always, S::Single},
         {C::WriteAreas, W::Always, S::Single}, {C::WriteKeys, W::Always, S::PanelKeyKinds},
         {C::WriteSms, W::IfExtended, S::Single}, restart},
        {authorise, {C::WriteLoops, W::Always, S::Single}, {C::WriteRelays, W::Always, S::Single},
         {C::WriteAreas, W::Always, S::Single}, {C::WriteDirections, W::Always, S::Single},
         {C::WriteKeys, W::Always, S::PanelKeyKinds}, {C::WriteSms, W::IfExtended, S::Single}, restart},
        {authorise, {C::WriteLoops, W::IfSelected, S::PerDevice}, {C::WriteRelays, W::IfSelected, S::PerDevice},
         {C::WriteAreas, W::IfSelected, S::PerDevice}, {C::WriteDirections, W::IfSelected, S::PerDevice},
         {C::WriteSms, W::IfSelected, S::PerDevice}, {C::WriteKeys, W::Always, S::Single},
         {C::WritePiu, W::IfSelected, S::PerPiu}, {C::WriteRules, W::Always, S::Single},
         {C::WriteIds, W::Always, S::IdLists}, restart},
        {authorise, {C::WriteLoops, W::IfSelected, S::PerDevice}, {C::WriteRelays, W::IfSelected, S::PerDevice},
         {C::WriteAreas, W::IfSelected, S::PerDevice}, {C::WriteSms, W::IfSelected, S::PerDevice},
         {C::WriteKeys, W::Always, S::ConsoleKeyKinds}, {C::WritePiu, W::IfSelectedFrom201, S::PerBasePiu},
         {C::WriteIds, W::Always, S::IdLists}, restart},
        {},
        {authorise, {C::WriteLoops, W::Always, S::Single}, {C::WriteRelays, W::Always, S::Single},
         {C::WriteAreas, W::Always, S::Single}, {C::WriteKeys, W::Always, S::PanelKeyKinds},
         {C::WriteSms, W::Always, S::Single}, restart},
        firmwareUpdate,
        firmwareUpdate,
    };
    // The bounds are checked before indexing, so an unknown type gets an empty list instead of a
    // read past the table.
    if (type < 0 || type >= deviceConfiguration::typeCount)
        return none;
    return write ? writes[type] : reads[type];
}

// Second half of a console read. These entries depend on the device and panel masks, so they are
// kept out of Sequence and evaluated only when ExpandConsole runs; other types get an empty list.
const QVector<Scenario::Entry> &Scenario::Expansion(int type)
{
    using C = ScenarioCommand;
    using W = When;
    using S = Split;
    static const QVector<Entry> none;
    static const QVector<Entry> fireConsole = {
        {C::ReadLoops, W::IfSelected, S::PerDevice}, {C::ReadRelays, W::IfSelected, S::PerDevice},
        {C::ReadAreas, W::IfSelected, S::PerDevice}, {C::ReadDirections, W::IfSelected, S::PerDevice},
        {C::ReadKeys, W::Always, S::Single}, {C::ReadSms, W::IfSelected, S::PerDevice},
        {C::ReadPiu, W::IfSelected, S::PerPiu}};
    // Unlike the fire console, this one has no direction reads, reads its keys kind by kind, and
    // reads panels only from the version held in addressZonesVersion.
    static const QVector<Entry> securityConsole = {
        {C::ReadLoops, W::IfSelected, S::PerDevice}, {C::ReadRelays, W::IfSelected, S::PerDevice},
        {C::ReadAreas, W::IfSelected, S::PerDevice}, {C::ReadSms, W::IfSelected, S::PerDevice},
        {C::ReadKeys, W::Always, S::ConsoleKeyKinds}, {C::ReadPiu, W::IfSelectedFrom201, S::PerPiu}};
    switch (type) {
    case deviceConfiguration::FireConsole:
        return fireConsole;
    case deviceConfiguration::SecurityConsole:
        return securityConsole;
    default:
        return none;
    }
}

// Returns 1 when a scenario was built and 0 when it was refused. A refusal comes after the old
// commands were dropped and the types were set, so the previous scenario cannot be continued after
// it.
int Scenario::Build(int type, quint16 version, quint8 write)
{
    commands.clear();
    device.SetType(type);
    configuration.GetMainConfiguration()->SetType(type);
    for (int slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        configuration.GetDevice(slot)->SetType(type);
    // Type and version must be stored before AppendCommands and PutIdsOnWire run, because both
    // methods read these fields rather than take parameters.
    deviceType = type;
    hasProgress = 0;
    firmwareVersion = version;
    // A type-6 console has no commands: an empty scenario would read as finished at its first answer.
    if (type <= deviceConfiguration::UnknownType || type >= deviceConfiguration::typeCount
        || type == deviceConfiguration::CombinedConsole)
        return 0;
    if (write && deviceConfiguration::IsBootloader(type) && !IsFirmwareImageUsable())
        return 0;

    const bool console = deviceConfiguration::IsConsole(type);
    // Rules are pruned and ids rewritten before any command is appended, so the commands are built
    // on a configuration that is already in its final form.
    if (write && type == deviceConfiguration::FireConsole)
        PruneRules();
    if (write && console)
        PutIdsOnWire();
    AppendCommands(Sequence(type, write));

    if (deviceConfiguration::IsPanel(type)) {
        // The authorisation and the single-step SMS write then count one part each.
        for (ScenarioCommand &command : commands) {
            // A command that expects 0 parts would add nothing to the total, so this has to happen
            // before CountTotalParts.
            if (command.GetExpectedParts() == 0)
                command.SetExpectedParts(1);
        }
        hasProgress = 1;
    }
    if (write) {
        endsWithRestart = 1;
        // A console read gets no progress here, because its total is not known until ExpandConsole
        // has appended the rest.
        if (console || deviceConfiguration::IsBootloader(type))
            hasProgress = 1;
    }
    CountTotalParts();
    doneParts = 0;
    percent = 0.0;
    built = 1;
    return 1;
}

bool Scenario::IsFirmwareImageUsable() const
{
    // A command has only so many steps: a longer image would be cut short and still end as a success.
    const int blocks = firmware.blocks.size();
    // The block list must also agree with its own header: 119 blocks under a header that announces
    // 120 are refused, as is an empty image.
    return blocks > 0 && blocks <= maxFirmwareBlocks && blocks == firmware.header.blockCount;
}

// Rewrites the ids inside the configuration, not in a copy, so whoever reads them after a write
// build sees the on-wire form.
void Scenario::PutIdsOnWire()
{
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        configuration.SetDeviceId(configuration.DeviceIdOnWire(slot), slot);
    // For the security console only the base panel slots are converted, the same range that the
    // PerBasePiu split leaves selected for writing.
    const int piuSlots = deviceType == deviceConfiguration::SecurityConsole ? systemConfiguration::basePiuCount
                                                                              : systemConfiguration::piuSlots;
    for (quint16 slot = 0; slot < piuSlots; ++slot)
        configuration.SetPiuId(configuration.PiuIdOnWire(slot), slot);
}

// Describes how a command is split. A split that works by slot fills the selection, a key split
// fills the part lists, and Single leaves the item at its defaults.
ScenarioBuildItem Scenario::MakeBuildItem(Split split) const
{
    ScenarioBuildItem item;
    switch (split) {
    case Split::Single:
        break;
    case Split::PanelKeyKinds:
    case Split::ConsoleKeyKinds: {
        const bool panel = split == Split::PanelKeyKinds;
        item.perKeyKind = 1;
        item.itemTypes = keyKindItems;
        item.partSizes = panel ? panelKeyPartSizes : consoleKeyPartSizes;
        item.partTotals = panel ? panelKeyPartTotals : consoleKeyPartTotals;
        item.partCounts = panel ? panelKeyPartCounts : consoleKeyPartCounts;
        break;
    }
    case Split::PerDevice:
        item.perDevice = 1;
        item.selection = configuration.GetDeviceMask();
        // QBitArray fills added bits with false, so a shorter mask simply leaves the extra slots
        // unselected.
        item.selection.resize(systemConfiguration::deviceSlots);
        break;
    case Split::PerPiu:
    case Split::PerBasePiu:
        item.perDevice = 1;
        item.selection = configuration.GetPiuMask();
        item.selection.resize(systemConfiguration::piuSlots);
        // Clears the slots from basePiuCount up to the last one. The resize above has to come
        // first so that this range exists in the array.
        if (split == Split::PerBasePiu)
            item.selection.fill(false, systemConfiguration::basePiuCount, systemConfiguration::piuSlots);
        break;
    case Split::IdLists:
        item.perDevice = 1;
        item.selection = QBitArray(idListCount, true);
        break;
    }
    return item;
}

void Scenario::AppendCommands(const QVector<Entry> &entries)
{
    for (const Entry &entry : entries) {
        const ScenarioBuildItem item = MakeBuildItem(entry.split);
        // A split without a selection has an empty bit array and counts as not selected, so the
        // IfSelected conditions make sense only with the device and panel splits.
        const bool selected = item.selection.count(true) > 0;
        bool wanted = true;
        switch (entry.when) {
        case When::Always:
            break;
        case When::IfExtended:
            wanted = IsExtended();
            break;
        case When::IfBootloaderSwitch:
            wanted = bootloaderSwitch;
            break;
        case When::IfSelected:
            wanted = selected;
            break;
        case When::IfSelectedFrom201:
            // Both parts are needed: an old console is not sent the panel command even when panels
            // are selected.
            wanted = selected && firmwareVersion >= addressZonesVersion;
            break;
        }
        if (wanted)
            commands.append(BuildCommand(deviceType, entry.code, item));
    }
}

// Starts from zero on each call, so it can be repeated after commands were appended without
// counting the earlier ones twice. Steps that expect 17, 1 and 1 parts add 19 to the total.
void Scenario::CountTotalParts()
{
    int total = 0;
    for (const ScenarioCommand &command : commands) {
        if (!command.IsMultiStep()) {
            total += command.GetExpectedParts();
            continue;
        }
        for (int step = 0; step < command.GetStepCount(); ++step)
            total += command.GetExpectedParts(step);
    }
    totalParts = quint16(total);
}

// Acts only on flag 0 and only while consoleExpanded is clear; without that guard a repeated call
// would append the same reads again.
void Scenario::ExpandConsole(int flag)
{
    if (flag != 0 || consoleExpanded)
        return;
    // New commands go behind the existing ones, so the position of a command that is already under
    // way does not shift.
    AppendCommands(Expansion(deviceType));
    CountTotalParts();
    hasProgress = 1;
    consoleExpanded = 1;
}

// Clears dropped rules in place and does not move the others up, so each surviving rule keeps its
// index. The cleaners work through the pointers, which means that a kept rule also loses its dead
// sources.
void Scenario::PruneRules()
{
    for (int r = 0; r < systemConfiguration::ruleCount; ++r) {
        DirRuleSettings *dirRule = configuration.GetDirRule(r);
        if (!KeepDirRule(configuration, *dirRule))
            dirRule->Clear();
        RelayRuleSettings *relayRule = configuration.GetRelayRule(r);
        if (!KeepRelayRule(configuration, *relayRule))
            relayRule->Clear();
    }
}
