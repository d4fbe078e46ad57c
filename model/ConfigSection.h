#pragma once

// Section numbers of configuration records: one block of a settings record each.
enum class ConfigSection : int {
    ZoneTypes = 1,
    ZoneParams = 2,
    Areas = 3,
    Relays = 4,
    RelayModes = 5,
    Directions = 6,
    Network = 7,
    KeyTable = 8,
    OwnerKeys = 9,
    GzKeys = 10,
    InstallerKeys = 11,
    MasterKey = 12,
    PiuLines = 13,
    PiuAutLines = 14,
    DeviceIds = 15,
    PiuIds = 16,
    DeviceMask = 17,
    PiuMask = 18,
    DirRules = 19,
    RelayRules = 20,
    Expanded = 21,
    Journal = 22,
    Sms = 23,
    AddrZones = 24
};
