#pragma once

#include <QHostAddress>
#include <QNetworkDatagram>

// A datagram belongs to the link when it comes from the device's address to the bound local port.
// Some platforms do not report the destination port (-1): such a datagram is taken.
bool IsDeviceDatagram(const QNetworkDatagram &datagram, const QHostAddress &device, quint16 boundPort);
