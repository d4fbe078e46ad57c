/*
 * Supplies the serial port names and IPv4 addresses as replaceable functions, so each call asks
 * the system afresh, and sorts port names by number.
 */
#include "app/PortLists.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// "COM12" gives 12; a name such as "ttyUSB0" is no number and gives 0.
int PortNumber(const QString& name)
{
    QString rest = name;
    rest.remove(QStringLiteral("COM"), Qt::CaseSensitive);
    bool ok = false;
    const int number = rest.toInt(&ok, 10);
    return ok ? number : 0;
}

}

PortLists PortLists::System()
{
    PortLists lists;
    lists.portNames = [] {
        QStringList names;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            names.append(info.portName());
        return names;
    };
    lists.hostAddresses = [] {
        QStringList addresses;
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            bool isIpv4 = false;
            address.toIPv4Address(&isIpv4);
            // Rebuilt from the 32-bit value, so a mapped IPv6 address is also listed in dotted
            // form.
            if (isIpv4)
                addresses.append(QHostAddress(address.toIPv4Address()).toString());
        }
        return addresses;
    };
    return lists;
}

QStringList PortLists::SortedByPortNumber(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int na = PortNumber(a);
        const int nb = PortNumber(b);
        // Puts COM9 before COM10, which plain text order would reverse.
        return na != nb ? na < nb : a < b;
    });
    return names;
}
