#pragma once

#include "model/KeySettings.h"
#include "model/deviceConfiguration.h"
#include "model/systemConfiguration.h"
#include "protocol/FirmwareImage.h"
#include "protocol/ScenarioCommand.h"
#include "protocol/packetItem.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

// One job for one device: reading its configuration, writing one to it or updating its firmware, as
// an ordered list of commands together with the configuration it reads into or writes from. The main
// window and the engine each keep their own scenario and hand a snapshot over after every change
// (Snapshot on the sending side, AdoptSnapshot on the receiving one), so neither thread ever reads
// the other's object.
class Scenario
{
    friend class tst_Scenario;

public:
    // Request and answer items of the scenario commands.
    enum Item : quint16 {
        EndItem = 2,
        ResultItem = 13,
        LoopTypesItem = 5,
        AreasItem = 6,
        RelaysItem = 10,
        DirectionsItem = 14,
        KeyTableItem = 16,
        ServiceTimeItem = 19,
        IdListItem = 21,
        SelectorItem = 24,
        PiuLinesItem = 26,
        DeviceIdItem = 29,
        DirRuleItem = 31,
        RelayRuleItem = 32,
        LoopParamsItem = 33,
        OwnerKeysItem = 34,
        GzKeysItem = 35,
        InstallerKeysItem = 36,
        RelayModesItem = 37,
        NetworkItem = 38,
        ExpandedItem = 44,
        IdentityItem = 59,
        SmsItem = 63,
        FirmwareInfoItem = 69,
        FirmwareBlockItem = 70,
        AddrZonesItem = 71
    };

    static constexpr int passwordLength = 6;

    Scenario();

    // A new heap copy of this scenario as it stands, for a hand-over signal; the receiver owns it.
    Scenario *Snapshot() const { return new Scenario(*this); }
    // Takes a handed-over snapshot as this scenario and frees it; a null snapshot changes nothing.
    void AdoptSnapshot(Scenario *snapshot);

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

private:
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
Q_DECLARE_METATYPE(Scenario *)
