#include "protocol/UdpLink.h"

#include "protocol/DeviceDatagram.h"

UdpLink::UdpLink(QObject *parent) : ByteLink(parent), socket(this)
{
}

bool UdpLink::Open(const QString &targetAddr, const QString &sourceAddr, quint16 port)
{
    const QHostAddress source(sourceAddr);
    bool bound = false;
    // A port held by another socket is not free, so the bind never shares an address.
    for (uint candidate = port; !source.isNull() && !bound && candidate < uint(port) + portsTried && candidate <= 0xFFFF; ++candidate)
        bound = socket.bind(source, quint16(candidate), QUdpSocket::DontShareAddress);
    if (!bound)
        return false;
    target = QHostAddress(targetAddr);
    boundPort = socket.localPort();
    destinationPort = port;
    connect(&socket, &QUdpSocket::readyRead, this, &UdpLink::ReadPendingDatagrams);
    return true;
}

void UdpLink::Write(const QByteArray &bytes)
{
    socket.writeDatagram(bytes, target, destinationPort);
}

void UdpLink::Close()
{
    disconnect(&socket, &QUdpSocket::readyRead, this, nullptr);
    socket.close();
}

void UdpLink::ReadPendingDatagrams()
{
    // Qt does not notify again for datagrams left unread, so take them all now; each is framed on
    // its own, so that one cannot swallow or glue onto the next.
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        if (IsDeviceDatagram(datagram, target, boundPort))
            emit BytesArrived(datagram.data());
    }
}
