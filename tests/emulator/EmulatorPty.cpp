/*
 * Opens a pseudo-terminal pair in raw mode and carries bytes over its master end. A notifier on
 * the master calls Read when data arrives, and Read passes each chunk on through Received; Write
 * sends the other way. Nothing flows until Open has succeeded.
 */
#include "EmulatorPty.h"

#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int readChunk = 4096;

}

EmulatorPty::EmulatorPty(QObject *parent) : QObject(parent)
{
}

EmulatorPty::~EmulatorPty()
{
    Close();
}

bool EmulatorPty::Open()
{
    char name[PATH_MAX] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return false;
    // The slave stays open here too, so the master never sees a hang-up while the program reopens it.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    slaveName = QString::fromLocal8Bit(name);
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EmulatorPty::Read);
    return true;
}

void EmulatorPty::Close()
{
    // The notifier goes before the descriptor it watches is closed.
    delete notifier;
    notifier = nullptr;
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    master = slave = -1;
}

void EmulatorPty::Write(const QByteArray &bytes)
{
    for (int written = 0; master >= 0 && written < bytes.size();) {
        const ssize_t n = ::write(master, bytes.constData() + written, size_t(bytes.size() - written));
        // An interrupted write is tried again from the same offset; another failure drops the rest
        // of the bytes.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += int(n);
    }
}

// A failed or empty read switches the notifier off, so it does not keep firing.
void EmulatorPty::Read()
{
    char buffer[readChunk];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0)
        emit Received(QByteArray(buffer, int(n)));
    else if (notifier)
        notifier->setEnabled(false);
}
