/*
 * Converts network settings to one flat block of bytes and back. The block carries no tags or
 * field lengths, so a field is known only by its place: Encode and Decode must go through the same
 * fields in the same order and widths. A change in one needs the same change in the other and in
 * the size that Decode expects.
 */
#include "model/NetworkBlock.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

QByteArray NetworkBlock::Encode(const NetworkSettings &settings)
{
    QByteArray block;
    ByteWriter writer(block);
    writer.Bytes(settings.GetBaseKey(), NetworkSettings::baseKeyBytes);
    writer.Bytes(settings.GetPcnIp(), NetworkSettings::ipBytes);
    writer.Bytes(settings.GetDevIp(), NetworkSettings::ipBytes);
    writer.Bytes(settings.GetGateIp(), NetworkSettings::ipBytes);
    // The texts are grouped by kind, not by channel: the APNs of all channels come first, then all
    // logins, then all passwords. Merging the three loops would change the layout.
    for (quint16 channel = 0; channel < NetworkSettings::gsmChannelCount; ++channel)
        writer.Text(settings.GetGsmApn(channel), NetworkSettings::apnBytes);
    for (quint16 channel = 0; channel < NetworkSettings::gsmChannelCount; ++channel)
        writer.Text(settings.GetGsmLogin(channel), NetworkSettings::credentialBytes);
    for (quint16 channel = 0; channel < NetworkSettings::gsmChannelCount; ++channel)
        writer.Text(settings.GetGsmPassword(channel), NetworkSettings::credentialBytes);
    for (quint16 index = 0; index < NetworkSettings::gsmIpCount; ++index)
        writer.Bytes(settings.GetGsmIp(index), NetworkSettings::ipBytes);
    writer.U16(settings.GetGsmPort());
    writer.U16(settings.GetEthPort());
    writer.U16(settings.GetDevNum());
    writer.U16(settings.GetOptions());
    return block;
}

bool NetworkBlock::Decode(const QByteArray &block, NetworkSettings &settings)
{
    // Any other length, longer or shorter, is refused before the first setter runs, so the
    // settings stay untouched on false.
    if (block.size() != size)
        return false;
    ByteReader reader(block);
    settings.SetBaseKey(reader.Bytes(NetworkSettings::baseKeyBytes));
    settings.SetPcnIp(reader.Bytes(NetworkSettings::ipBytes));
    settings.SetDevIp(reader.Bytes(NetworkSettings::ipBytes));
    settings.SetGateIp(reader.Bytes(NetworkSettings::ipBytes));
    for (quint16 channel = 0; channel < NetworkSettings::gsmChannelCount; ++channel)
        settings.SetGsmApn(channel, reader.Text(NetworkSettings::apnBytes));
    for (quint16 channel = 0; channel < NetworkSettings::gsmChannelCount; ++channel)
        settings.SetGsmLogin(channel, reader.Text(NetworkSettings::credentialBytes));
    for (quint16 channel = 0; channel < NetworkSettings::gsmChannelCount; ++channel)
        settings.SetGsmPassword(channel, reader.Text(NetworkSettings::credentialBytes));
    for (quint16 index = 0; index < NetworkSettings::gsmIpCount; ++index)
        settings.SetGsmIp(index, reader.Bytes(NetworkSettings::ipBytes));
    settings.SetGsmPort(reader.U16());
    settings.SetEthPort(reader.U16());
    settings.SetDevNum(reader.U16());
    settings.SetOptions(reader.U16());
    return true;
}
