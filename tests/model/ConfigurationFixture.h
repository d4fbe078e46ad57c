/*
 * Supplies inputs and a comparison for configuration tests. Counting makes a block whose bytes
 * tell their own position, FilledConfiguration sets values in each kind of record, and
 * SameConfiguration compares two configurations across all those kinds, so a record lost on the
 * way shows as a difference.
 */
#pragma once

#include "model/ExpandedBlock.h"
#include "model/NetworkBlock.h"
#include "model/deviceConfiguration.h"

#include <QByteArray>

// Byte k of the block holds k + 1 (mod 256), so every field shows where it was read from.
inline QByteArray Counting(int size, int from = 1)
{
    QByteArray block;
    // The cast keeps the low byte: with from at 1, k = 254 gives 255, k = 255 gives 0 and k = 256
    // gives 1 again. Positions 256 apart therefore look alike.
    for (int k = 0; k < size; ++k)
        block.append(char(k + from));
    return block;
}

// A configuration whose every record differs from the defaults.
inline deviceConfiguration FilledConfiguration()
{
    deviceConfiguration c;
    c.SetType(deviceConfiguration::SecurityPanel);
    c.SetMainBoardRealiz(2);
    c.SetExpBoardRealiz(1);
    c.GetZone(4).SetType(1);
    c.GetZone(4).SetEntryTime(30);
    c.GetAreas()->SetZone(3, 4, true);
    c.GetAreas()->SetLinked(3, true);
    c.GetRelay(2).SetType(6);
    c.GetRelay(2).SetDelay(15);
    c.SetDirMode(0, 5);
    c.GetDir(5).SetKey(7);
    c.GetNetwork()->SetDevNum(1234);
    c.GetExpanded()->SetSzuTime(90);
    c.GetSms()->SetPhone("79001234567", 2);
    c.GetAddrZones()->SetEnabled(true);
    c.GetAddrZones()->SetSensorType(addrZoneSettings::HeatSensor, 9);
    c.GetServiceSettings()->SetServiceWord(0x5A5A);
    return c;
}

// Record by record, through each record's comparison or its block.
inline bool SameConfiguration(const deviceConfiguration &a, const deviceConfiguration &b)
{
    // Encode runs on these local copies, so the configurations being compared stay as they are.
    SmsSettings smsA = *a.GetSms();
    SmsSettings smsB = *b.GetSms();
    const serviceSettings &sa = *a.GetServiceSettings();
    const serviceSettings &sb = *b.GetServiceSettings();
    // Records compared through their blocks differ only where the encoder writes the difference. A
    // record added to the configuration needs its own term here, or a change in it goes unnoticed.
    return *a.GetZones() == *b.GetZones() && *a.GetAreas() == *b.GetAreas() && *a.GetRelays() == *b.GetRelays()
        && *a.GetDirs() == *b.GetDirs() && NetworkBlock::Encode(*a.GetNetwork()) == NetworkBlock::Encode(*b.GetNetwork())
        && ExpandedBlock::Encode(*a.GetExpanded()) == ExpandedBlock::Encode(*b.GetExpanded())
        && smsA.Encode() == smsB.Encode() && a.GetAddrZones()->Encode() == b.GetAddrZones()->Encode()
        && sa.GetServiceWord() == sb.GetServiceWord() && sa.GetDevTimeDate() == sb.GetDevTimeDate()
        && sa.GetIdentity().mac == sb.GetIdentity().mac && sa.GetIdentity().serialNumber == sb.GetIdentity().serialNumber
        && sa.GetVersion().firmwareVersion == sb.GetVersion().firmwareVersion && a.GetType() == b.GetType()
        && a.GetMainBoardRealiz() == b.GetMainBoardRealiz() && a.GetExpBoardRealiz() == b.GetExpBoardRealiz();
}
