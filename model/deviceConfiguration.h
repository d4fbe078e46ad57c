#pragma once

#include "model/AreaSettings.h"
#include "model/DirSettings.h"
#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"
#include "model/RelaySettings.h"
#include "model/SmsSettings.h"
#include "model/ZoneSettings.h"
#include "model/addrZoneSettings.h"
#include "model/serviceSettings.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

// The whole configuration of one device (panel, console, K35 panel or bootloader): every settings
// record it has, its type and its board variants, and the decoders of its device items and file
// sections. Pages edit the owned records in place through the getters; the records never move for
// the life of the configuration, assignment included.
class deviceConfiguration
{
public:
    enum Type {
        UnknownType = 0,
        FirePanel = 1,          // "ППКПиУ"
        SecurityPanel = 2,      // "ППКО"
        CombinedPanel = 3,      // "ППК-Комбинированный"
        FireConsole = 4,        // "ВПУ-К70/700"
        SecurityConsole = 5,    // "ВПУ-К70/700 (О)"
        CombinedConsole = 6,    // "ВПУ-К70/700 (К)"
        K35Panel = 7,           // "ППКО-К35"
        PanelBootloader = 8,    // "Загрузчик Кxx"
        ConsoleBootloader = 9   // "Загрузчик ВПУ-К70"
    };

    static constexpr int typeCount = 10;
    // Type groups: bit t of a mask stands for type t.
    static constexpr quint32 panelMask = 0x8E;
    static constexpr quint32 consoleMask = 0x70;
    static constexpr quint32 mainDeviceMask = 0x38E; // panels and bootloaders
    static constexpr quint32 bootloaderMask = 0x300;
    static constexpr quint32 addressLoopMask = 0x36; // fire and security panels and consoles

    static constexpr int loopCount = 24;
    static constexpr int zoneCount = 24;
    static constexpr int relayCount = 10;
    static constexpr int dirCount = 8;
    static constexpr int k35LoopCount = 14;
    static constexpr int k35ZoneCount = 12;
    static constexpr int k35RelayCount = 3;

    static constexpr int deviceTimeBytes = 4;
    static constexpr int serviceWordBytes = 2;
    static constexpr int identityMinBytes = 18;
    static constexpr int versionMinBytes = 12;

    // A type outside 0..9 belongs to no group, has kind 0 and the caption of type 0.
    static bool InGroup(int type, quint32 mask);
    static bool IsPanel(int type) { return InGroup(type, panelMask); }
    static bool IsConsole(int type) { return InGroup(type, consoleMask); }
    static bool IsMainDevice(int type) { return InGroup(type, mainDeviceMask); }
    static bool IsBootloader(int type) { return InGroup(type, bootloaderMask); }
    // The types whose boards carry an address loop on loops 1 and 2.
    static bool HasAddressLoop(int type) { return InGroup(type, addressLoopMask); }
    static QString TypeCaption(int type);
    // The loop kind of the type's loops (ZoneSettings::Kind).
    static int DeviceKind(int type);
    // How many loops, zones and relays the type's blocks carry.
    static int LoopCount(int type);
    static int ZoneCount(int type);
    static int RelayCount(int type);

    deviceConfiguration();
    // A device of the type that holds nothing, as a file of it loads: the loops its blocks carry out
    // of use in the type's kind, its relays' intervals at their shortest.
    static deviceConfiguration Empty(int type);
    deviceConfiguration(const deviceConfiguration &other);
    // Copies record by record into the records this configuration already owns.
    deviceConfiguration &operator=(const deviceConfiguration &other);

    // The decoders read the stored type: set it before decoding blocks.
    void SetType(int value) { type = value; }
    int GetType() const { return type; }
    // Only the low byte of a variant index is kept.
    void SetMainBoardRealiz(int index) { mainBoard = quint8(index); }
    void SetExpBoardRealiz(int index) { expBoard = quint8(index); }
    quint16 GetMainBoardRealiz() const { return mainBoard; }
    quint16 GetExpBoardRealiz() const { return expBoard; }
    void SetServiceSettings(const serviceSettings &settings) { service = settings; }

    QVector<ZoneSettings> *GetZones() { return &zones; }
    const QVector<ZoneSettings> *GetZones() const { return &zones; }
    AreaSettings *GetAreas() { return &areas; }
    const AreaSettings *GetAreas() const { return &areas; }
    QVector<RelaySettings> *GetRelays() { return &relays; }
    const QVector<RelaySettings> *GetRelays() const { return &relays; }
    QVector<DirSettings> *GetDirs() { return &dirs; }
    const QVector<DirSettings> *GetDirs() const { return &dirs; }
    NetworkSettings *GetNetwork() { return &network; }
    const NetworkSettings *GetNetwork() const { return &network; }
    ExpandedSettings *GetExpanded() { return &expanded; }
    const ExpandedSettings *GetExpanded() const { return &expanded; }
    serviceSettings *GetServiceSettings() { return &service; }
    const serviceSettings *GetServiceSettings() const { return &service; }
    SmsSettings *GetSms() { return &sms; }
    const SmsSettings *GetSms() const { return &sms; }
    addrZoneSettings *GetAddrZones() { return &addrZones; }
    const addrZoneSettings *GetAddrZones() const { return &addrZones; }

    // An index out of range reads entry 0 and writes nothing.
    ZoneSettings &GetZone(quint16 i);
    void InitZone(quint16 i, int deviceType);
    RelaySettings &GetRelay(quint16 i);
    int GetRelayType(quint16 i) const;
    void SetRelayType(quint16 i, int function);
    DirSettings &GetDir(quint16 i);
    void SetDirMode(int mode, quint16 i);
    void ResetDir(quint16 i);
    void DeleteArea(quint16 zone) { areas.DeleteArea(zone); }
    // A zone can be named while it exists in the zone table or has addressable sensors.
    bool AreaAvailable(quint16 zone) const { return areas.Exists(zone) || addrZones.AreaHasMembers(zone); }
    // The addressable loop is on while the device's switch in its extended settings says so, for every
    // page and the write: a map the switch holds off counts for nothing and goes out as zeros, whatever
    // sensors it came with. Switching sets both; switching off also empties the map.
    bool IsAddressLoopOn() const { return expanded.GetAddrZoneMode() != 0; }
    void SetAddressLoop(bool on);
    // The device's directions no longer name a deleted zone or direction (index from 0): its zone
    // sets, reserve, launch conditions and switch-on interlocks.
    void ForgetArea(quint16 zone);
    void ForgetDirection(quint16 direction);

    // Each returns false and changes nothing when it refuses the block. Fixed blocks are taken only
    // at the size of the stored type (the short K35 form for type 7, the full form otherwise).
    bool ParseZoneTypes(const QByteArray &block);
    bool ParseZoneParams(const QByteArray &block);
    bool ParseAreas(const QByteArray &block);
    bool ParseRelays(const QByteArray &block);
    bool ParseRelayModes(const QByteArray &block);
    bool ParseDirections(const QByteArray &block);
    bool ParseNetwork(const QByteArray &block);
    // Older devices send shorter blocks: whatever the block holds is read, and it always succeeds.
    bool ParseExpanded(const QByteArray &block);
    bool ParseSms(const QByteArray &block);
    bool ParseAddrZones(const QByteArray &block);
    bool ParseIdentity(const QByteArray &block);
    bool ParseServiceTime(const QByteArray &block);
    bool ParseServiceWord(const QByteArray &block);
    bool ParseVersion(const QByteArray &block);

    // Masked answers carry records only for the entries whose bit is set in mask; absent entries
    // take fixed values. A block too short for its present records is refused.
    bool ParseZoneTypesMasked(const QByteArray &block, quint32 mask);
    bool ParseAreasMasked(const QByteArray &block, quint32 mask);
    bool ParseRelaysMasked(const QByteArray &block, quint32 mask);
    bool ParseRelayModesMasked(const QByteArray &block, quint32 mask);
    bool ParseDirectionsMasked(const QByteArray &block, quint32 mask);

private:
    bool IsShortForm() const { return type == K35Panel; }
    void KeepEntriesInPlace();
    // The map counts while the switch is on, even before it holds a sensor, and only then.
    void KeepMapWithSwitch();
    // Through the setters, so only the low byte is kept.
    void StoreVariants(int main, int exp);

    QVector<ZoneSettings> zones;
    AreaSettings areas;
    QVector<RelaySettings> relays;
    QVector<DirSettings> dirs;
    NetworkSettings network;
    ExpandedSettings expanded;
    serviceSettings service;
    SmsSettings sms;
    addrZoneSettings addrZones;
    int type = UnknownType;
    quint16 mainBoard = 0;
    quint16 expBoard = 0;
};

Q_DECLARE_METATYPE(deviceConfiguration::Type)
