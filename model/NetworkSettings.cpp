/*
 * Brings what callers pass in to a fixed shape. Addresses go through a four-byte field and the
 * base key is made six characters long when they are set, while the GSM texts are stored as given
 * and brought to width only when their byte form is asked for. Mode, flags and resistors share the
 * option word, so their setters replace their own bits and keep the rest.
 */
#include "model/NetworkSettings.h"

#include "model/ByteWriter.h"

namespace {

const char baseKeyFiller = ' ';
// End-of-line resistors: 0 "2.7k", 1 "4.7k".
const quint8 resistorKinds = 2;

QByteArray FixedBytes(const QByteArray &bytes, int width)
{
    QByteArray field;
    ByteWriter(field).Bytes(bytes, width);
    return field;
}

QByteArray FixedText(const QString &text, int width)
{
    QByteArray field;
    ByteWriter(field).Text(text, width);
    return field;
}

} // namespace

// The vectors get their full length here and no setter resizes them; the index checks in the
// setters and getters rely on that.
NetworkSettings::NetworkSettings()
    : baseKey(baseKeyBytes, baseKeyFiller),
      pcnIp(ipBytes, '\0'),
      devIp(ipBytes, '\0'),
      gateIp(ipBytes, '\0'),
      apn(gsmChannelCount),
      login(gsmChannelCount),
      password(gsmChannelCount),
      gsmIps(gsmIpCount, QByteArray(ipBytes, '\0'))
{
}

void NetworkSettings::SetBaseKey(const QByteArray &key)
{
    // Kept normalised so that every copy and every block carries exactly six characters.
    baseKey = key.left(baseKeyBytes);
    // A key of four characters gains two spaces. A longer key was already cut to six, so the fill
    // count never drops below zero.
    baseKey.append(QByteArray(baseKeyBytes - baseKey.size(), baseKeyFiller));
}

void NetworkSettings::SetPcnIp(const QByteArray &ip)
{
    pcnIp = FixedBytes(ip, ipBytes);
}

void NetworkSettings::SetDevIp(const QByteArray &ip)
{
    devIp = FixedBytes(ip, ipBytes);
}

void NetworkSettings::SetGateIp(const QByteArray &ip)
{
    gateIp = FixedBytes(ip, ipBytes);
}

void NetworkSettings::SetGsmIp(quint16 index, const QByteArray &ip)
{
    // An index past the last address is ignored, whereas GetGsmIp answers one with address 0.
    if (index < gsmIpCount)
        gsmIps[index] = FixedBytes(ip, ipBytes);
}

void NetworkSettings::SetGsmApn(quint16 channel, const QString &text)
{
    if (channel < gsmChannelCount)
        apn[channel] = text;
}

void NetworkSettings::SetGsmLogin(quint16 channel, const QString &text)
{
    if (channel < gsmChannelCount)
        login[channel] = text;
}

void NetworkSettings::SetGsmPassword(quint16 channel, const QString &text)
{
    if (channel < gsmChannelCount)
        password[channel] = text;
}

void NetworkSettings::SetMode(quint8 mode)
{
    // Only the low byte changes: 0x8103 with mode 5 becomes 0x8105.
    options = quint16((options & ~modeMask) | mode);
}

void NetworkSettings::SetFlag(quint16 bit, bool on)
{
    SetBit(options, bit, on);
}

void NetworkSettings::SetResistor(int shift, quint8 resistor)
{
    // An unknown kind falls back to 0, which also keeps the value from reaching the neighbouring
    // bits.
    const quint16 value = resistor < resistorKinds ? resistor : 0;
    // Both bits are cleared before the new value goes in: resistor 1 at shift 10 clears bits 10
    // and 11 and sets 0x0400.
    options = quint16((options & ~(3u << shift)) | (value << shift));
}

QByteArray NetworkSettings::GetGsmIp(quint16 index) const
{
    return gsmIps[index < gsmIpCount ? index : 0];
}

QByteArray NetworkSettings::GetGsmApnBytes(quint16 channel) const
{
    return FixedText(GetGsmApn(channel), apnBytes);
}

QByteArray NetworkSettings::GetGsmLoginBytes(quint16 channel) const
{
    return FixedText(GetGsmLogin(channel), credentialBytes);
}

QByteArray NetworkSettings::GetGsmPasswordBytes(quint16 channel) const
{
    return FixedText(GetGsmPassword(channel), credentialBytes);
}

QByteArray NetworkSettings::WordBytes(quint16 word)
{
    QByteArray bytes;
    ByteWriter(bytes).U16(word);
    return bytes;
}
