#pragma once

#include "protocol/ByteLink.h"

#include <QHostAddress>
#include <QUdpSocket>

// Datagrams with the device: bound to the first free local port of twenty from the device's own,
// taking only what the device's address sends to that port.
class UdpLink : public ByteLink
{
    Q_OBJECT

public:
    static constexpr int portsTried = 20;

    explicit UdpLink(QObject *parent = nullptr);

    // False when no port of the twenty is free or the local address is no address.
    bool Open(const QString &targetAddr, const QString &sourceAddr, quint16 port);
    void Write(const QByteArray &bytes) override;
    void Close() override;
    bool IsStream() const override { return false; }
    quint16 BoundPort() const { return boundPort; }

private:
    void ReadPendingDatagrams();

    QUdpSocket socket;
    QHostAddress target;
    quint16 destinationPort = 0;
    quint16 boundPort = 0;
};
