#pragma once

#include "model/DeviceOffer.h"
#include "model/DirRuleSettings.h"
#include "model/KeySettings.h"
#include "model/PiuSettings.h"
#include "model/RelayRuleSettings.h"
#include "model/deviceConfiguration.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QVector>

// The configuration of a whole installation: the main device, and for a console its subordinate
// devices and indication panels with their twelve-byte IDs, the key tables and the inter-device
// rules. Pages keep pointers into it; no owned part ever moves, assignment included (it copies
// slot by slot into the parts this configuration already owns).
class systemConfiguration
{
public:
    static constexpr int deviceSlots = 30;
    static constexpr int piuMaskBits = 24;
    static constexpr int piuSlots = 21;
    static constexpr int basePiuCount = 6;
    static constexpr int autPiuCount = 15;
    static constexpr int ruleCount = 60;
    static constexpr int idBytes = 12;
    static constexpr int idBlockBytes = deviceSlots * idBytes;
    static constexpr int deviceMaskBlockBytes = 4;
    static constexpr int piuMaskBlockBytes = 3;
    static constexpr int piuMaskAnswerBytes = 4;

    systemConfiguration();
    // An installation of the type that holds nothing, as a file of it loads: a panel's own device, or
    // every device slot of a console, empty (deviceConfiguration::Empty).
    static systemConfiguration Empty(int type);

    deviceConfiguration *GetMainConfiguration() { return &mainConfiguration; }
    const deviceConfiguration *GetMainConfiguration() const { return &mainConfiguration; }
    void SetMainConfiguration(const deviceConfiguration &configuration) { mainConfiguration = configuration; }
    KeySettings *GetKeySettings() { return &keys; }
    const KeySettings *GetKeySettings() const { return &keys; }
    void SetKeySettings(const KeySettings &settings) { keys = settings; }

    // The owned sets, for editing in place.
    QBitArray &GetDeviceMask() { return deviceMask; }
    const QBitArray &GetDeviceMask() const { return deviceMask; }
    QBitArray &GetPiuMask() { return piuMask; }
    const QBitArray &GetPiuMask() const { return piuMask; }
    // The rule masks change through SetDirRule, SetRelayRule and UpdateRuleMasks.
    const QBitArray &GetDirRuleMask() const { return dirRuleMask; }
    const QBitArray &GetRelayRuleMask() const { return relayRuleMask; }
    QBitArray GetReadDeviceMask() const { return readDeviceMask; }
    QBitArray GetReadPiuMask() const { return readPiuMask; }
    // Resized to 30 and 24 bits; added bits are clear.
    void SetReadDeviceMask(const QBitArray &mask);
    void SetReadPiuMask(const QBitArray &mask);

    int GetBasePiuCount() const { return basePiuCount; }
    int GetAutPiuCount() const { return autPiuCount; }

    // An index out of range reads false and changes nothing.
    bool HasDevice(quint16 i) const;
    bool HasPiu(quint16 i) const;
    bool HasReadDeviceId(quint16 i) const;
    bool HasReadPiuId(quint16 i) const;
    bool HasDirRule(quint16 i) const;
    bool HasRelayRule(quint16 i) const;
    void SetDevice(quint16 i, bool on);
    void SetPiu(quint16 i, bool on);
    void SetDirRule(quint16 i, bool on);
    void SetRelayRule(quint16 i, bool on);
    bool AnyDevice() const;
    bool AnyPiu() const;
    bool AnyReadDeviceId() const;
    bool AnyReadPiuId() const;
    bool AnyBasePiu() const;
    bool AnyAutPiu() const;

    // An ID is present when one of its bytes is neither 0x00 nor 0xFF; 12 × 0xFF is the empty ID.
    static bool IsIdPresent(const QByteArray &id);
    // A device or panel slot as a console keeps it: not listed, listed without an ID, or listed with
    // its ID. A listed slot's own settings are written and read whatever its ID.
    enum class SlotState { Absent, ListedWithoutId, Identified };
    SlotState DeviceSlot(quint16 i) const;
    SlotState PiuSlot(quint16 i) const;
    // The twelve bytes that tell a console the slot's state: it lists a slot whose ID is not all
    // zeros, so an absent slot goes as 0x00 × 12, one listed without an ID as held unless it holds
    // zeros (then as the empty ID), and an ID as held.
    QByteArray DeviceIdOnWire(quint16 i) const;
    QByteArray PiuIdOnWire(quint16 i) const;
    // IDs are kept at 12 bytes (cut, or padded with 0xFF) so that every ID block keeps its size.
    // A slot out of range reads the empty ID and changes nothing.
    QByteArray GetDeviceId(quint16 i) const;
    QByteArray GetPiuId(quint16 i) const;
    QByteArray GetReadDeviceId(quint16 i) const;
    QByteArray GetReadPiuId(quint16 i) const;
    void SetDeviceId(const QByteArray &id, quint16 i);
    void SetPiuId(const QByteArray &id, quint16 i);
    void SetReadDeviceId(const QByteArray &id, quint16 i);
    void SetReadPiuId(const QByteArray &id, quint16 i);
    void ClearDeviceId(quint16 i);
    void ClearPiuId(quint16 i);

    // No device out of range.
    deviceConfiguration *GetDevice(quint16 i);
    const deviceConfiguration *GetDevice(quint16 i) const;
    // Back to an empty device of the slot's type in place, as a file or the console gives back a slot
    // that holds none; the masks and IDs stay.
    void ResetDevice(quint16 i);
    // Slot 0 out of range.
    PiuSettings *GetPiu(quint16 i);
    const PiuSettings *GetPiu(quint16 i) const;
    void ClearPiu(quint16 i);
    // No rule out of range.
    DirRuleSettings *GetDirRule(quint16 i);
    const DirRuleSettings *GetDirRule(quint16 i) const;
    RelayRuleSettings *GetRelayRule(quint16 i);
    const RelayRuleSettings *GetRelayRule(quint16 i) const;

    // ID blocks: 30 records of 12 bytes, exactly 360 bytes. The read forms also rebuild their
    // presence mask from the records.
    bool ParseDeviceIds(const QByteArray &block);
    bool ParsePiuIds(const QByteArray &block);
    bool ParseReadDeviceIds(const QByteArray &block);
    bool ParseReadPiuIds(const QByteArray &block);
    // Exactly 4 bytes, bits 0..29.
    bool ParseDeviceMask(const QByteArray &block);
    // 3 bytes from a file or 4 from the console, bits 0..20; bits 21..23 stay.
    bool ParsePiuMask(const QByteArray &block);
    // Slots 0..5 take a base panel's line block, 6..20 an automatic panel's autonomous lines; the
    // block is cut or zero-padded to the size first. Other slots are ignored.
    void ParsePiuLines(const QByteArray &block, quint16 slot);
    void ParseDirRule(const QByteArray &block, quint16 i);
    void ParseRelayRule(const QByteArray &block, quint16 i);

    // Rule masks are not stored in files: they follow whether each rule is set.
    void UpdateRuleMasks();
    // A rule ends whole: unlisted, and cleared, so that the rule added next in its place starts
    // empty. Out of range nothing happens.
    void EndDirRule(quint16 r);
    void EndRelayRule(quint16 r);
    // Listed rules without their target or its direction or relay end: no file lists them again
    // and no device keeps them. For a copy to save: the window keeps them waiting.
    void EndUnsetRules();
    // A deletion reaches everything that names the deleted item. dev is the main configuration or a
    // slot's; rules, panel lines and console keys name only a slot's zones and directions.
    // A zone ends whole: its loops and its address sensors leave it (the sensors stay, in no zone).
    void ForgetArea(deviceConfiguration *dev, quint16 zone);
    void ForgetDirection(deviceConfiguration *dev, quint16 direction);
    // Rules and panel lines of a deleted subordinate device. A rule it was the target of stays
    // listed, waiting for a new target with its sources, as does one whose target direction or fire
    // relay an edit takes: the user may aim it again; until then no file or device keeps it.
    void ForgetDevice(quint16 slot);
    // An edit of dev's loops, zones, sensors, relays, boards or address loop reaches everything that
    // named what the edit took away, zones included, as a deletion does; before is what dev held when
    // the edit began. A loop the edit took out of dev's offer counts as switched off; what dev held
    // beyond its offer before the edit and still holds stays as it was. Returns the zones the edit
    // ended, bit z for zone index z.
    quint32 CarryEdit(deviceConfiguration *dev, const DeviceOffer &before);
    // A device added in a slot is an edit like any other: whatever a key, rule or panel line names of
    // the slot (a zone, loop, sensor, relay or direction) that the device now there lacks is let go,
    // as an edit that took it away lets go of it; what the device has stays named.
    void CarryAddedDevice(quint16 slot);
    // Frees every console key of subordinate device slot d.
    void DeleteDeviceKeys(quint16 d);

private:
    // The slot whose configuration dev is, -1 for the main one or none.
    int SlotOf(const deviceConfiguration *dev) const;
    void CarryLoopEdit(deviceConfiguration *dev, int slot, quint16 loop, const DeviceOffer::Loop &was,
                       const DeviceOffer::Loop &now);
    void CarrySensorEdit(deviceConfiguration *dev, int slot, quint16 address, int was, int now);
    void CarryRelayEdit(deviceConfiguration *dev, int slot, quint16 relay, int was, int now);

    static QByteArray EmptyId() { return QByteArray(idBytes, '\xFF'); }
    static SlotState StateOf(bool listed, const QByteArray &id);
    static QByteArray OnWire(SlotState state, const QByteArray &id);
    static QByteArray IdOf(const QVector<QByteArray> &ids, quint16 i);
    static void StoreId(QVector<QByteArray> &ids, const QByteArray &id, quint16 i);
    static bool ParseIds(QVector<QByteArray> &ids, const QByteArray &block);
    static bool ParseReadIds(QVector<QByteArray> &ids, QBitArray &mask, const QByteArray &block);
    static void ReadMaskBits(QBitArray &mask, const QByteArray &block, int bits);

    QBitArray deviceMask;
    QBitArray piuMask;
    QBitArray readDeviceMask;
    QBitArray readPiuMask;
    QVector<QByteArray> deviceIds;
    QVector<QByteArray> piuIds;
    QVector<QByteArray> readDeviceIds;
    QVector<QByteArray> readPiuIds;
    // Plain arrays: the implicit copy assigns them element by element, so every slot keeps its
    // address for the life of the configuration.
    deviceConfiguration devices[deviceSlots];
    deviceConfiguration mainConfiguration;
    KeySettings keys;
    PiuSettings pius[piuSlots];
    DirRuleSettings dirRules[ruleCount];
    RelayRuleSettings relayRules[ruleCount];
    QBitArray dirRuleMask;
    QBitArray relayRuleMask;
};
