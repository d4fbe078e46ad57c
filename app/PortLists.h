#pragma once

#include <QStringList>

#include <functional>

// Where the window's link lists come from: the serial ports present and the host's IPv4 addresses,
// and the port the devices listen on.
// Tests put fixed lists here so that the polls do not depend on the machine.
struct PortLists
{
    std::function<QStringList()> portNames;
    std::function<QStringList()> hostAddresses;
    // The devices' UDP port, a privileged one; tests put an emulator's free port here.
    uint devicePort = 703;

    static PortLists System();
    // Ordered by the number left after every "COM" is removed (no number counts as 0), ties by name.
    static QStringList SortedByPortNumber(QStringList names);
};
