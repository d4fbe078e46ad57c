/*
 * Decides from a datagram's sender and destination port whether the link takes it.
 */
#include "protocol/DeviceDatagram.h"

bool IsDeviceDatagram(const QNetworkDatagram &datagram, const QHostAddress &device, quint16 boundPort)
{
    const int port = datagram.destinationPort();
    // The tolerant comparison lets an IPv4 device match a sender address reported in IPv4-mapped
    // IPv6 form.
    return (port == -1 || port == boundPort) && datagram.senderAddress().isEqual(device, QHostAddress::TolerantConversion);
}
