/*
 * Gives each setting a typed form and, for many, a byte form built on request from the same field,
 * so the two cannot drift apart. The accessors for mode, flags and resistors hold nothing of their
 * own: they work on bits of one option word, so SetOptions replaces the results of all those
 * setters at once. Indexed setters ignore an index out of range, while indexed getters fall back
 * to entry 0.
 */
#pragma once

#include "model/Bits.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Communication settings of one device: the Ethernet and two GSM channels to the monitoring
// station, ports, device number, base key and the option word.
class NetworkSettings
{
public:
    static constexpr int baseKeyBytes = 6;
    static constexpr int ipBytes = 4;
    // This width and the credential width apply to the encoded bytes only; the stored strings may
    // be longer.
    static constexpr int apnBytes = 30;
    static constexpr int credentialBytes = 20;
    static constexpr int gsmChannelCount = 2;
    static constexpr int gsmIpCount = 4;

    // Bits of the option word; the low byte is the mode.
    static constexpr quint16 modeMask = 0x00FF;
    // Bit positions, not masks. An option word of 0x0505 reads as mode 5, DHCP on (bit 8) and
    // device resistor 1 (bit 10).
    static constexpr int dhcpBit = 8;
    static constexpr int restoreBit = 9;
    // Each resistor takes two bits: this one fills bits 10 and 11 and the module's fills 12 and
    // 13, ending just below bit 14.
    static constexpr int devResistorShift = 10;
    static constexpr int moduleResistorShift = 12;
    static constexpr int bit14 = 14;
    static constexpr int gsmControlBit = 15;

    NetworkSettings();

    void SetBaseKey(const QByteArray &key);
    void SetPcnIp(const QByteArray &ip);
    void SetDevIp(const QByteArray &ip);
    void SetGateIp(const QByteArray &ip);
    void SetGsmIp(quint16 index, const QByteArray &ip);
    void SetGsmApn(quint16 channel, const QString &apn);
    void SetGsmLogin(quint16 channel, const QString &login);
    void SetGsmPassword(quint16 channel, const QString &password);
    void SetGsmPort(quint16 port) { gsmPort = port; }
    void SetEthPort(quint16 port) { ethPort = port; }
    void SetDevNum(quint16 number) { devNum = number; }
    // Taken over unchecked, so a resistor field can then hold 2 or 3, which SetResistor would have
    // stored as 0.
    void SetOptions(quint16 word) { options = word; }
    void SetMode(quint8 mode);
    // Expects a position such as dhcpBit, not a mask such as modeMask.
    void SetFlag(quint16 bit, bool on);
    void SetDhcp(bool on) { SetFlag(dhcpBit, on); }
    void SetRestore(bool on) { SetFlag(restoreBit, on); }
    void SetBit14(bool on) { SetFlag(bit14, on); }
    void SetGsmControl(bool on) { SetFlag(gsmControlBit, on); }
    void SetDevResistor(quint8 resistor) { SetResistor(devResistorShift, resistor); }
    void SetModuleResistor(quint8 resistor) { SetResistor(moduleResistorShift, resistor); }

    QByteArray GetBaseKey() const { return baseKey; }
    QByteArray GetPcnIp() const { return pcnIp; }
    QByteArray GetDevIp() const { return devIp; }
    QByteArray GetGateIp() const { return gateIp; }
    QByteArray GetGsmIp(quint16 index) const;
    QString GetGsmApn(quint16 channel) const { return apn[Channel(channel)]; }
    QString GetGsmLogin(quint16 channel) const { return login[Channel(channel)]; }
    QString GetGsmPassword(quint16 channel) const { return password[Channel(channel)]; }
    QByteArray GetGsmApnBytes(quint16 channel) const;
    QByteArray GetGsmLoginBytes(quint16 channel) const;
    QByteArray GetGsmPasswordBytes(quint16 channel) const;
    quint16 GetGsmPort() const { return gsmPort; }
    quint16 GetEthPort() const { return ethPort; }
    quint16 GetDevNum() const { return devNum; }
    quint16 GetOptions() const { return options; }
    QByteArray GetGsmPortBytes() const { return WordBytes(gsmPort); }
    QByteArray GetEthPortBytes() const { return WordBytes(ethPort); }
    QByteArray GetDevNumBytes() const { return WordBytes(devNum); }
    QByteArray GetOptionBytes() const { return WordBytes(options); }
    bool GetDhcp() const { return TestBit(options, dhcpBit); }
    bool GetRestore() const { return TestBit(options, restoreBit); }
    bool GetGsmControl() const { return TestBit(options, gsmControlBit); }
    quint8 GetDevResistor() const { return Resistor(devResistorShift); }
    quint8 GetModuleResistor() const { return Resistor(moduleResistorShift); }

private:
    // Keeps the text getters inside their vectors: channel 5 reads channel 0, so a caller cannot
    // tell a bad channel from the first one.
    static int Channel(quint16 channel) { return channel < gsmChannelCount ? channel : 0; }
    static QByteArray WordBytes(quint16 word);
    void SetResistor(int shift, quint8 resistor);
    quint8 Resistor(int shift) const { return quint8((options >> shift) & 3); }

    // Six bytes from construction on, as SetBaseKey is its only writer and both cuts and fills.
    QByteArray baseKey;
    QByteArray pcnIp;
    QByteArray devIp;
    QByteArray gateIp;
    QVector<QString> apn;
    QVector<QString> login;
    QVector<QString> password;
    QVector<QByteArray> gsmIps;
    quint16 gsmPort = 0;
    quint16 ethPort = 0;
    quint16 devNum = 0;
    // The single store behind the mode, flag and resistor accessors; zero means mode 0, flags off
    // and both resistors of kind 0.
    quint16 options = 0;
};
