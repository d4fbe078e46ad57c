#pragma once

#include <QtGlobal>

// Further operating settings of a device: buzzer, LED brightness, GSM technology, the reserve
// monitoring-station address and subnet mask, and the Contact ID and Tarkesh channels.
class ExpandedSettings
{
public:
    static constexpr int ipBytes = 4;
    static constexpr int tarkeshIdBytes = 20;
    static constexpr quint16 maxSzuTimeS = 65000;
    static constexpr quint16 minLedPercent = 25;
    static constexpr quint16 maxLedPercent = 100;
    static constexpr quint16 minCidRepeatCount = 2;
    static constexpr quint16 maxCidRepeatCount = 15;

    // Edited byte by byte by the network page, first octet first.
    quint8 reservePcnIp[ipBytes] = {};
    quint8 subnetMask[ipBytes] = {};
    quint16 cidAccount = 0;
    // Written directly by its editors; SetCidRepeatCount applies the 2..15 limit.
    quint16 cidRepeatCount = minCidRepeatCount;
    // Zero-terminated UTF-8 text of at most 19 bytes.
    quint8 tarkeshId[tarkeshIdBytes] = {};
    quint8 contactId = 0;
    quint8 tarkesh = 0;

    void SetSzuTime(quint16 seconds);
    quint16 GetSzuTime() const { return szuTimeS; }
    void SetSysLedPercent(quint16 percent) { sysLedPercent = LedPercent(percent); }
    quint16 GetSysLedPercent() const { return sysLedPercent; }
    void SetZoneLedPercent(quint16 percent) { zoneLedPercent = LedPercent(percent); }
    quint16 GetZoneLedPercent() const { return zoneLedPercent; }
    // Stored unchecked: what each technology value means is the settings page's business.
    void SetGsmTech(quint32 tech) { gsmTech = tech; }
    quint32 GetGsmTech() const { return gsmTech; }
    void SetAddrZoneMode(quint8 mode) { addrZoneMode = mode; }
    quint8 GetAddrZoneMode() const { return addrZoneMode; }
    void SetLedMode(quint8 mode) { ledMode = mode; }
    quint8 GetLedMode() const { return ledMode; }
    void SetIndicEntTime(quint8 on) { indicEntTime = on; }
    quint8 GetIndicEntTime() const { return indicEntTime; }
    void SetUsart(quint8 on) { usart = on; }
    quint8 GetUsart() const { return usart; }
    void SetCidRepeatCount(quint16 count);

private:
    static quint16 LedPercent(quint16 percent);

    quint16 szuTimeS = 0;
    quint16 zoneLedPercent = maxLedPercent;
    quint16 sysLedPercent = maxLedPercent;
    quint32 gsmTech = 0;
    quint8 addrZoneMode = 0;
    quint8 ledMode = 0;
    quint8 indicEntTime = 0;
    quint8 usart = 0;
};
