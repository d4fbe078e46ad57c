#pragma once

#include "model/KeySettings.h"
#include "model/deviceConfiguration.h"
#include "model/systemConfiguration.h"
#include "protocol/FirmwareImage.h"
#include "protocol/Host.h"
#include "protocol/ItemTypes.h"
#include "protocol/ScenarioBuildItem.h"
#include "protocol/ScenarioCommand.h"
#include "protocol/packetItem.h"

#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class Scenario;
// A scenario in flight between the threads. Its last holder frees it, so a hand-over that no slot
// receives, or a queued one dropped with its thread, leaves nothing behind.
using ScenarioSnapshot = QSharedPointer<const Scenario>;

// One job for one device: reading its configuration, writing one to it or updating its firmware, as
// an ordered list of commands together with the configuration it reads into or writes from. The main
// window and the engine each keep their own scenario and hand a snapshot over after every change
// (Snapshot on the sending side, AdoptSnapshot on the receiving one), so neither thread ever reads
// the other's object.
class Scenario
{
    friend class tst_Scenario;

public:
    // What an answer did to the scenario; the main window acts on it.
    enum AnswerResult {
        StepOpen = 0,
        RetriesExhausted = 1,
        RetryCommand = 2,
        StepDone = 3,
        CommandDone = 4,
        PasswordRefused = 5,
        Authorised = 6,
        ScenarioComplete = 7,
        DeviceDataError = 8,
        DeviceCipherError = 9,
        DeviceCriticalError = 10,
        UpdateDesync = 11
    };

    static constexpr int passwordLength = 6;
    // One firmware block per step of a single command.
    static constexpr int maxFirmwareBlocks = ScenarioCommand::stepSlots;
    static_assert(maxFirmwareBlocks == FirmwareImage::maxBlocks, "the service page refuses what the update cannot send");
    static constexpr int firmwareBlockSize = 1024;
    static constexpr int firmwareInfoSize = 264;
    static constexpr quint16 extendedVersion = 200;
    static constexpr quint16 addressZonesVersion = 201;

    Scenario();

    // A copy of this scenario as it stands, for a hand-over signal.
    ScenarioSnapshot Snapshot() const;
    // Takes a handed-over snapshot as this scenario; a null snapshot changes nothing.
    void AdoptSnapshot(const ScenarioSnapshot &snapshot);

    void SetDeviceConfiguration(const deviceConfiguration &configuration) { device = configuration; }
    void SetKeySettings(const KeySettings &settings) { keys = settings; }
    // Also takes the installation's keys.
    void SetSystemConfiguration(const systemConfiguration &settings);
    deviceConfiguration *GetDeviceConfiguration() { return &device; }
    const deviceConfiguration *GetDeviceConfiguration() const { return &device; }
    systemConfiguration *GetSystemConfiguration() { return &configuration; }
    const systemConfiguration *GetSystemConfiguration() const { return &configuration; }
    KeySettings *GetKeySettings() { return &keys; }
    const KeySettings *GetKeySettings() const { return &keys; }

    int GetDeviceType() const { return deviceType; }
    quint16 GetFirmwareVersion() const { return firmwareVersion; }
    void SetAddress(quint16 value) { address = value; }
    quint16 GetAddress() const { return address; }
    void SetFirmwareImage(const FirmwareImage &image) { firmware = image; }
    const FirmwareImage &GetFirmwareImage() const { return firmware; }
    void SetBootloaderSwitch(quint8 value) { bootloaderSwitch = value; }

    void SetAnswerPending(quint8 value) { answerPending = value; }
    quint8 IsAnswerPending() const { return answerPending; }
    void SetPasswordPending(quint8 value) { passwordPending = value; }
    quint8 IsPasswordPending() const { return passwordPending; }
    quint8 IsBuilt() const { return built; }
    quint8 IsComplete() const { return complete; }
    quint8 IsLastUnanswered() const { return lastUnanswered; }
    quint8 HasProgress() const { return hasProgress; }
    quint8 EndsWithRestart() const { return endsWithRestart; }
    quint8 IsConsoleExpanded() const { return consoleExpanded; }

    // Padded with '0' or cut to six characters; a built scenario's authorisation items take it at once.
    void SetPassword(const QString &text);
    void SetPasswordText(const QString &text) { password = text; }
    QString GetPassword() const { return password; }
    // The authorisation item's data: the password's UTF-8 form fitted to exactly six bytes (cut at a
    // character boundary, zero-padded), so the item never holds more than its length field says.
    static QByteArray PasswordData(const QString &text);
    packetItem AuthorisationItem() const;

    const QVector<ScenarioCommand> &GetCommands() const { return commands; }
    int GetCommandCount() const { return commands.size(); }
    quint16 GetCommandIndex() const { return commandIndex; }
    bool HasCurrentCommand() const { return commandIndex < commands.size(); }
    // Past the last command this is an empty command (code 0), never another object.
    ScenarioCommand &CurrentCommand();
    void NextCommand();

    quint16 GetTotalParts() const { return totalParts; }
    quint16 GetDoneParts() const { return doneParts; }
    double GetPercent() const { return percent; }
    // 0.0 while there is nothing to count.
    double UpdateProgress();

    // Appended to every step of every command; the engine adds the target's ID item this way.
    void AddDeviceIdItem(const packetItem &item);

    // 1 built; 0 for a type outside 1..9, for type 6 (it has no commands) and for a firmware update
    // whose image is not 1 to 200 blocks in agreement with its header.
    int Build(int type, quint16 version, quint8 write);
    ScenarioCommand BuildCommand(int type, int code, const ScenarioBuildItem &item);
    QByteArray FirmwareInfoBlock(int size) const;
    // A key portion request or write: u16 start, u16 count, then for a write the count keys from start
    // in the layout of the item type (16 key table, 34 owner, 35 "ГЗ", 36 installer keys) and the
    // scenario's device type.
    static QByteArray PortionHead(quint16 start, quint16 count);
    QByteArray KeyPortion(quint16 itemType, quint16 start, quint16 count) const;
    // Adds a console's per-device read commands once it has reported its devices; flag 0 only, once.
    void ExpandConsole(int flag);
    // Clears the inter-device rules of a console write that point at what the installation lacks.
    void PruneRules();

    // Stores what an answer of the device carries, counts it against the current step and moves the
    // scenario on; an AnswerResult.
    int ApplyAnswer(const Host &answer);

private:
    // A command of a sequence: whether it is wanted, and how it splits into steps. A command without
    // a split has one step; the key commands then carry the key table.
    enum class When { Always, IfExtended, IfBootloaderSwitch, IfSelected, IfSelectedFrom201 };
    enum class Split { Single, PanelKeyKinds, ConsoleKeyKinds, PerDevice, PerPiu, PerBasePiu, IdLists };
    struct Entry
    {
        int code;
        When when;
        Split split;
    };

    static const QVector<Entry> &Sequence(int type, quint8 write);
    static const QVector<Entry> &Expansion(int type);
    void AppendCommands(const QVector<Entry> &entries);
    ScenarioBuildItem MakeBuildItem(Split split) const;
    bool IsFirmwareImageUsable() const;
    // The ID lists of a console write tell it which slots it lists: each slot goes as its state's bytes.
    void PutIdsOnWire();
    void CountTotalParts();
    bool IsExtended() const { return firmwareVersion >= extendedVersion; }
    // The K35 panel always carries the extended blocks of its single-device commands.
    bool HasExtendedBlocks() const { return IsExtended() || deviceType == deviceConfiguration::K35Panel; }

    void BuildSlotRead(ScenarioCommand &command, const ScenarioBuildItem &item, quint16 itemType);
    void BuildKeyTransfer(ScenarioCommand &command, const ScenarioBuildItem &item, bool write);
    void BuildLoopsWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildAreasWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildRelaysWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildDirectionsWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildSmsWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildIdListsWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildPiuWrite(ScenarioCommand &command, const ScenarioBuildItem &item);
    void BuildRulesWrite(ScenarioCommand &command);
    void BuildFirmwareBlocks(ScenarioCommand &command);

    // How an answer branch ended: taken (its part still to count, or counted already), rejected,
    // taken without a part, or with a result of its own.
    struct Branch
    {
        enum Kind { Accepted, Counted, Uncounted, Rejected, Result } kind;
        int result = 0;
    };
    enum class RelayModes { Absent, Taken, Refused };

    Branch TakeAnswer(quint16 code, const Host &answer);
    int Advance();
    int Reject();
    // The configuration a block answer goes to: the subordinate device of the current step, or the
    // scenario's own device.
    deviceConfiguration *AnswerTarget();
    Branch TakeLoops(const Host &answer);
    Branch TakeRelays(const Host &answer);
    RelayModes TakeRelayModes(const Host &answer, deviceConfiguration &target);
    Branch TakeAreas(const Host &answer);
    Branch TakeDirections(const Host &answer);
    Branch TakeWriteResult(const Host &answer);
    Branch TakeKeyPortion(const Host &answer);
    Branch TakeKeyWrite(const Host &answer);
    Branch TakeConsoleLists(const Host &answer);
    Branch TakeRestart(const Host &answer);
    Branch TakePiuLines(const Host &answer);
    Branch TakeAuthorisation(const Host &answer);
    Branch TakeRules(const Host &answer);
    void AddRuleSteps(ScenarioCommand &command, const QByteArray &masks);
    Branch TakeService(const Host &answer);
    Branch TakeSms(const Host &answer);
    Branch TakeFirmwareStatus(const Host &answer);

    QVector<ScenarioCommand> commands;
    int deviceType = deviceConfiguration::UnknownType;
    systemConfiguration configuration;
    deviceConfiguration device;
    KeySettings keys;
    QString password;
    quint8 built = 0;
    quint8 complete = 0;
    quint8 endsWithRestart = 0;
    quint8 lastUnanswered = 0;
    quint8 answerPending = 0;
    quint8 passwordPending = 0;
    quint8 consoleExpanded = 0;
    quint16 address = 0;
    quint16 firmwareVersion = 0;
    quint16 commandIndex = 0;
    quint16 totalParts = 0;
    quint16 doneParts = 0;
    double percent = 0.0;
    quint8 hasProgress = 0;
    quint8 bootloaderSwitch = 0;
    FirmwareImage firmware;
    // Stands in for the current command once the list has run out.
    ScenarioCommand noCommand;
};

Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(ScenarioSnapshot)
