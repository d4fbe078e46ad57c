#pragma once

#include "model/ConfigStorage.h"
#include "model/ExpandedBlock.h"
#include "model/NetworkBlock.h"

#include <QByteArray>
#include <QString>

// Configurations with every record that a configuration file carries away from its defaults, for
// the file tests and the file benchmark. Each Fill returns whether every block was taken.

// Deterministic bytes that differ per seed, so a block that lands in the wrong slot shows.
inline QByteArray Noise(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = seed * 2654435761u + 1u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xFF);
    }
    return bytes;
}

inline QByteArray Key(quint8 family, quint32 seed, int size = KeySettings::entrySize)
{
    QByteArray code = Noise(size, seed);
    code[0] = char(family);
    return code;
}

// The device's records filled through its own decoders, with blocks of the sizes its type uses.
inline bool FillDevice(deviceConfiguration &device, int type, quint32 seed)
{
    deviceConfiguration blank;
    blank.SetType(type);
    device.SetType(type);
    // Noise can give a security loop type 2 or a mode its setters never take, which the loop
    // block reads back otherwise: the loops take what a block of the noisy loops holds.
    deviceConfiguration noisy = blank;
    bool taken = noisy.ParseZoneTypes(Noise(ConfigStorage::EncodeZoneTypes(blank).size(), seed + 1))
        && device.ParseZoneTypes(ConfigStorage::EncodeZoneTypes(noisy))
        && device.ParseZoneParams(Noise(ConfigStorage::EncodeZoneParams(blank).size(), seed + 2))
        && device.ParseAreas(Noise(ConfigStorage::EncodeAreas(blank).size(), seed + 3))
        && device.ParseRelays(Noise(ConfigStorage::EncodeRelays(blank).size(), seed + 4))
        && device.ParseRelayModes(Noise(ConfigStorage::EncodeRelayModes(blank).size(), seed + 5))
        && device.ParseNetwork(Noise(NetworkBlock::size, seed + 7))
        && device.ParseExpanded(Noise(ExpandedBlock::size, seed + 8))
        && device.ParseAddrZones(Noise(addrZoneSettings::blockSize, seed + 9));
    // Security devices have no directions, and their files carry none.
    if (deviceConfiguration::DeviceKind(type) != ZoneSettings::KindSecurity)
        taken = taken && device.ParseDirections(Noise(ConfigStorage::EncodeDirections(blank).size(), seed + 6));
    for (quint16 entry = 0; entry < SmsSettings::entryCount; entry += 3) {
        device.GetSms()->SetPhone(QString::number(7900000000ull + seed * 100 + entry), entry);
        device.GetSms()->SetEventFlag(entry % 8, entry, true);
    }
    return taken;
}

inline void FillKeys(KeySettings &keys, quint32 seed)
{
    for (quint16 i = 0; i < KeySettings::maxOwnerKeys; ++i) {
        keys.SetKeyTableItem(Key(0x01, seed + i), i);
        KeySettings::OwnerKeyItem owner;
        owner.code = Key(i % 2 ? 0x33 : 0x01, seed + 1000 + i);
        owner.zones = Noise(KeySettings::channelCount, seed + 2000 + i);
        owner.relays = Noise(KeySettings::relayBytes, seed + 3000 + i);
        keys.SetOwnerKey(owner, i);
    }
    for (quint16 i = 0; i < KeySettings::maxGzKeys; ++i) {
        keys.SetGzKey(Key(0x01, seed + 4000 + i), i);
        keys.SetInstallerKey(Key(0x33, seed + 5000 + i), i);
    }
    for (quint16 i = 0; i < KeySettings::maxVpuOwnerKeys; ++i) {
        keys.SetVpuOwnerCode(Key(0x01, seed + 6000 + i), i);
        keys.SetVpuOwnerDevice(i, quint8(1 + i % 30));
        for (quint16 j = 0; j < KeySettings::channelCount; ++j) {
            keys.SetVpuOwnerChannelArea(quint8(1 + (i + j) % 24), i, j);
            keys.SetVpuOwnerSkdRelay(quint8((i + j) % 10), i, j);
        }
    }
    for (quint16 i = 0; i < KeySettings::maxVpuGzKeys; ++i) {
        QByteArray gz = Key(0x01, seed + 9000 + i, KeySettings::vpuKeyEntrySize);
        gz[KeySettings::codeSize] = char(1 + i % 30);
        keys.SetVpuGzKey(gz, i);
        QByteArray installer = Key(0x33, seed + 9500 + i, KeySettings::vpuKeyEntrySize);
        installer[KeySettings::codeSize] = char(30 - i % 30);
        keys.SetVpuInstallerKey(installer, i);
    }
    keys.StoreMasterKey("402715");
}

// A console's installation with every slot, panel, key and rule in use; the slots have the
// console's type, as a console's file gives them.
inline bool FillConsole(systemConfiguration &configuration, int type)
{
    bool taken = true;
    for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i) {
        configuration.SetDevice(i, true);
        configuration.SetDeviceId(Noise(systemConfiguration::idBytes, 100 + i), i);
        taken = FillDevice(*configuration.GetDevice(i), type, 1000 * (i + 1)) && taken;
    }
    for (quint16 i = 0; i < systemConfiguration::piuSlots; ++i) {
        configuration.SetPiu(i, true);
        configuration.SetPiuId(Noise(systemConfiguration::idBytes, 200 + i), i);
        const int size = i < systemConfiguration::basePiuCount ? PiuSettings::linesBlockSize : PiuSettings::autLinesBlockSize;
        configuration.ParsePiuLines(Noise(size, 300 + i), i);
    }
    for (quint16 i = 0; i < systemConfiguration::ruleCount; ++i) {
        configuration.ParseDirRule(Noise(DirRuleSettings::blockSize, 400 + i), i);
        configuration.ParseRelayRule(Noise(RelayRuleSettings::blockSize, 500 + i), i);
    }
    FillKeys(*configuration.GetKeySettings(), 7);
    return taken;
}
